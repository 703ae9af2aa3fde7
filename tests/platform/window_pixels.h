// What the X server shows of the main window, and damage done to it from outside, for checking that
// the drawing surface's frames and screenshots are what is on screen. Kept apart: Xlib's macros clash
// with the test framework's names.
#pragma once

#include <cstdint>
#include <vector>

// The main window's pixels as 8-bit RGB rows, top row first; false without a window on X11.
bool ReadWindowPixels(std::vector<uint8_t>& rgb, int& width, int& height);
// Paints the main window black behind the program's back and sends it an expose event, as when a
// window that covered it goes away.
bool DamageWindow();
