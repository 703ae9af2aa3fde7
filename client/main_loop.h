// The main loop: an event phase that drains every pending window event without waiting, then a frame
// phase (due tasks, task results, server, tutorial, drawing) ended by presenting the frame, which
// waits for the display's vertical retrace. Left only by Quit.
//
// Call flow of one pass: RunEventPhase { end requested from outside: Quit; poll -> input pass ->
// named events by control number -> window drag -> raw event (close: Quit; left press: start drag;
// left release: end drag, release rule; F12: TakeScreenshot) } -> RunFramePhase { due tasks ->
// results -> server poll when no task -> tutorial -> clear, draw -> present }.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The state of dragging the borderless window by its top strip.
struct WindowDrag {
  bool Active = false;
  int64_t GrabX = 0;  // desktop distance from the window's left edge to the mouse at the press
  int64_t GrabY = 0;
};
WindowDrag& CurrentWindowDrag();

// The strip above the board that drags the window, less the icons at its right end.
inline constexpr int kTopStripHeight = 25;
inline constexpr int kTopStripIconsWidth = 150;

// Saves the configuration, closes the sound device and ends the process with exit code 0.
void Quit();

// One event phase; false when Quit ran (only a test's process end returns).
bool RunEventPhase();
void RunFramePhase();
// Runs passes until Quit.
void RunMainLoop();
