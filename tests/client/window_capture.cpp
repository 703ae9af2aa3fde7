// Reads a window's pixels with XGetImage.
#include "tests/client/window_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The 8-bit channel under `mask` of a pixel.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long top = mask >> shift;
  return static_cast<uint8_t>(value * 255 / top);
}

// Xlib's own handler ends the process on any error; a window that goes away between the search and
// the capture (its program ended) must only fail the capture.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool CaptureWindow(unsigned long window, std::vector<uint8_t>& rgb, int& width, int& height) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes{};
  bool ok = XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
  XImage* image = ok ? XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                 static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)
                     : nullptr;
  if (image) {
    width = attributes.width;
    height = attributes.height;
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    size_t k = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        unsigned long pixel = XGetPixel(image, x, y);
        rgb[k++] = Channel(pixel, image->red_mask);
        rgb[k++] = Channel(pixel, image->green_mask);
        rgb[k++] = Channel(pixel, image->blue_mask);
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  XSetErrorHandler(previous);
  return image != nullptr;
}
