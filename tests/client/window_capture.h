// What a window of the display shows now, read back from the X server. Kept apart: Xlib's macros clash
// with the test framework's names.
#pragma once

#include <cstdint>
#include <vector>

// The window's pixels as 8-bit RGB rows, top row first; false when the display or the window cannot
// be read.
bool CaptureWindow(unsigned long window, std::vector<uint8_t>& rgb, int& width, int& height);
