// Setting up the display: interface scale, the borderless main window with its F12 shortcut, the
// drawing surface, then everything that depends on the size (resources, board, interface).
#pragma once

inline constexpr char16_t kMainWindowTitle[] = u"Quorvel - Version 0.4.1.362 Alpha";
inline constexpr int kScreenshotKey = 123;  // F12
inline constexpr int kScreenshotItem = 1;

// Opens window and surface at the session's Width x Height and builds what depends on them. Without a
// display the program cannot run: it says so on standard error and ends with exit code 1.
void ApplyDisplaySize(bool first_time);

// Whether the drawing surface opened; without it presenting does not wait, so the loop paces itself.
bool DisplaySurfaceOpen();

// Closes the drawing surface through the shell platform (before the display is set up again at
// another size); until then the loop paces itself.
void CloseDisplaySurface();
