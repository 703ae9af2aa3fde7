// The first layers of every frame: the background over the whole window, the main menu's decoration
// (the logo and a fan of thirteen cards, while the main menu is shown) and the window's title in the
// top strip.
#pragma once

#include <cstdint>

// Numbered pictures of these layers (loaded by the resource loading).
inline constexpr int64_t kBackgroundPicture = 3;
inline constexpr int64_t kMenuLogoPicture = 28;

// The frame's background colour, under the background picture.
inline constexpr uint32_t kBackgroundColour = 0x004020;

// Clears the frame and covers the window with the background picture.
void DrawBackground();
// The logo and the card fan; the fan reseeds the random generator with 1, so it is the same in every
// frame. Call only while the main menu is shown.
void DrawMenuDecoration();
// The main window's title at the top left of the strip above the board.
void DrawWindowTitle();
