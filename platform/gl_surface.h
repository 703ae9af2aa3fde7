// What measurements and tests need beyond the drawing surface interface; no GL types here.
#pragma once

#include <cstdint>

// Waits until every draw so far has reached the window's back buffer (a no-op without a surface).
void FinishWindowSurfaceDrawing();

// Frames presented since the surface opened: drawn and swapped, or left on screen because they
// were the same as the frame already shown.
struct WindowSurfaceFrames {
  int64_t shown = 0;
  int64_t unchanged = 0;
};
WindowSurfaceFrames WindowSurfaceFrameCounts();

// The bytes of pictures' pixels the open surface holds in main memory beside their textures: only those
// of locked pictures, since a picture's texture is its one copy otherwise; 0 without a surface.
int64_t WindowSurfaceHeldPixelBytes();

// The window's contents were lost (exposed, restored, resized): the surface draws and shows the next
// frame even when it is the same as the last one. Also what a measurement of drawing calls for.
void RedrawWindowSurface();
