/*
 * Builds a WM_PROTOCOLS client message carrying the WM_DELETE_WINDOW atom and sends it to the X
 * window behind an SDL window, over an X connection opened and closed inside the call. The result
 * is whether XSendEvent reported the event sent.
 */
#include "tests/platform/x_close_request.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

bool SendXCloseRequest(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = info.info.x11.window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, info.info.x11.window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0;
}
