// XGetImage on the main window through SDL's own connection, so it comes after the last swap.
#include "tests/platform/window_pixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/sdl_window.h"

namespace {

// Finds the X display connection and window behind the main SDL window, giving false when there is
// no main window or it is not on X11, so callers fail instead of using unset values. The display
// is the connection SDL itself holds, so requests on it are ordered after SDL's own.
bool X11Window(Display*& display, Window& window) {
  SDL_Window* sdl = MainSdlWindow();
  if (!sdl) return false;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs info.version filled with the compiled SDL version before the call,
  // or it fails.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return true;
}

}  // namespace

bool ReadWindowPixels(std::vector<uint8_t>& rgb, int& width, int& height) {
  Display* display = nullptr;
  Window window = 0;
  if (!X11Window(display, window)) return false;
  // XSync flushes what SDL has queued on this connection and waits until the server has handled
  // it, so the image read below reflects the last swap.
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  // The whole window is read at its current size from the attributes, not at a size the caller
  // assumes, with all planes in ZPixmap form so XGetPixel can decode any visual.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  width = attributes.width;
  height = attributes.height;
  rgb.resize(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      // Each channel is masked, then shifted down by its mask's count of trailing zero bits; with
      // a red_mask of 0xFF0000 the shift is 16, so a pixel 0x12FF34 gives red 0x12.
      out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
      out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
      out[2] = static_cast<uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
    }
  // XDestroyImage frees both the XImage and the pixel data XGetImage allocated.
  XDestroyImage(image);
  return true;
}

bool DamageWindow() {
  Display* display = nullptr;
  Window window = 0;
  if (!X11Window(display, window)) return false;
  GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
  // A 10000 by 10000 fill covers the whole window at any size the tests use; the server clips it
  // to the window.
  XFillRectangle(display, window, gc, 0, 0, 10000, 10000);
  XFreeGC(display, gc);
  // An exposure of the whole window, as the server sends when an overlapping window goes away.
  XEvent event{};
  event.xexpose.type = Expose;
  event.xexpose.display = display;
  event.xexpose.window = window;
  event.xexpose.width = 10000;
  event.xexpose.height = 10000;
  // XSendEvent delivers the event only to clients that selected ExposureMask on the window, and
  // the XSync that follows makes sure the fill and the event reach the server before the caller
  // reads pixels or polls events.
  XSendEvent(display, window, False, ExposureMask, &event);
  XSync(display, False);
  return true;
}
