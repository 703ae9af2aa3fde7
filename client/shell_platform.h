// What the client shell asks of the platform, as a table of procedures: the real window, events,
// screenshot and process end by default; tests put recording fakes in their place.
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

// Whether the program runs inside a graphical session (DISPLAY or WAYLAND_DISPLAY set, or a video
// driver chosen through SDL_VIDEODRIVER). Without one the window system would fall back to an
// invisible off-screen window that nobody can see or close.
bool DesktopSessionAvailable();

struct ShellPlatform {
  bool (*display_available)() = DesktopSessionAvailable;
  bool (*open_window)(int width, int height, std::u16string_view title) = OpenMainWindow;
  void (*add_shortcut)(int virtual_key, int item) = AddWindowShortcut;
  bool (*open_surface)() = OpenWindowSurface;
  void (*close_surface)() = CloseWindowSurface;
  void (*minimise_window)() = MinimiseMainWindow;
  bool (*poll_event)(WindowEvent& event) = PollWindowEvent;
  void (*mouse_desktop)(int& x, int& y) = MouseDesktopPosition;
  void (*window_position)(int& x, int& y) = MainWindowPosition;
  void (*move_window)(int x, int y) = MoveMainWindow;
  LocalDateTime (*local_time)() = CurrentLocalDateTime;
  bool (*save_screenshot)(const std::string& path) = SaveScreenshot;
  // Ends the process with `code`; a test fake records it and returns.
  void (*end_process)(int code) = nullptr;
};

// The table in force; a default-constructed one (with the real process end) until replaced.
ShellPlatform& CurrentShellPlatform();

// Flushes the standard streams and ends the process at once with `code`: no destructors of globals and
// no waiting for worker threads, so a login task still connecting cannot race the end of the process.
[[noreturn]] void EndProcessNow(int code);

// Ends through the table (normally EndProcessNow).
void EndProcess(int code);
