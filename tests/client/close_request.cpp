// Sends the window manager's close request (WM_DELETE_WINDOW through WM_PROTOCOLS), which Xvfb alone
// has no window manager to send. Kept apart: Xlib's macros clash with the test framework's names.
#include "tests/client/close_request.h"

#include <X11/Xlib.h>

namespace {

// Xlib's own handler ends the process on any error; a window that has gone (its program ended) must
// only make the request fail.
bool x_error = false;
int NoteXError(Display*, XErrorEvent*) {
  x_error = true;
  return 0;
}

}  // namespace

bool SendCloseRequest(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XErrorHandler previous = XSetErrorHandler(NoteXError);
  x_error = false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  XSetErrorHandler(previous);
  return sent != 0 && !x_error;
}
