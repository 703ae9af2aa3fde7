// A recording stand-in for the platform table of the client shell and a log of the client steps, so
// the start-up order, the loop's passes and the raw window events can be checked without a display.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "client/client_steps.h"
#include "client/shell_platform.h"

struct FakeShell {
  std::deque<WindowEvent> events;
  int mouse_x = 0, mouse_y = 0;    // desktop
  int window_x = 160, window_y = 90;
  std::vector<std::pair<int, int>> moves;
  std::vector<int> end_codes;
  std::vector<std::string> screenshots;
  bool screenshot_creates_file = true;
  LocalDateTime time{2026, 3, 5, 14, 7, 9};
  bool display = true;
  bool window_opens = true;
  std::vector<std::string> opened;  // "1600x900 <title>"
  std::vector<std::pair<int, int>> shortcuts;
  std::vector<std::string> log;     // every step and platform call, in order
};

// The fake in force while a ScopedFakeShell lives.
FakeShell& Fake();

// Installs the fake platform and an empty step table. Afterwards restores both and the handlers of
// the control events, and closes a drawing surface the display set-up opened through the fake: left
// marked open, it would keep the main loop of later tests from pacing its frames.
class ScopedFakeShell {
 public:
  ScopedFakeShell();
  ~ScopedFakeShell();
  ScopedFakeShell(const ScopedFakeShell&) = delete;
  ScopedFakeShell& operator=(const ScopedFakeShell&) = delete;

 private:
  ShellPlatform saved_platform_;
  ClientStepTable saved_steps_;
  std::array<ControlEventHandler, kControlCount> saved_handlers_{};
  bool surface_was_open_ = false;
};
