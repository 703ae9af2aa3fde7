// The recording stand-in for the client shell's platform table.
#include "tests/client/shell_fakes.h"

#include <algorithm>
#include <fstream>

#include "client/display.h"
#include "platform/core/utf.h"

namespace {

// Set by ScopedFakeShell's constructor and cleared by its destructor; every platform function
// below reads through it, so they rely on a ScopedFakeShell being alive.
FakeShell* fake = nullptr;

bool OpenWindow(int width, int height, std::u16string_view title) {
  fake->log.push_back("open_window");
  // Recorded as width x height, a space, then the title converted from UTF-16 to UTF-8, e.g.
  // "1600x900 " followed by the title.
  fake->opened.push_back(std::to_string(width) + "x" + std::to_string(height) + " " + Utf16ToUtf8(title));
  // Tests clear window_opens to make the window fail to open.
  return fake->window_opens;
}
void AddShortcut(int key, int item) { fake->shortcuts.push_back({key, item}); }
bool OpenSurface() {
  fake->log.push_back("open_surface");
  return true;
}
void CloseSurface() { fake->log.push_back("close_surface"); }
void Minimise() { fake->log.push_back("minimise_window"); }
// Hands out queued events first in, first out; false once the queue is empty.
bool Poll(WindowEvent& event) {
  if (fake->events.empty()) return false;
  event = fake->events.front();
  fake->events.pop_front();
  return true;
}
void MouseDesktop(int& x, int& y) {
  x = fake->mouse_x;
  y = fake->mouse_y;
}
void WindowPosition(int& x, int& y) {
  x = fake->window_x;
  y = fake->window_y;
}
// Also updates the stored position, so a later WindowPosition reports the move.
void MoveWindow(int x, int y) {
  fake->moves.push_back({x, y});
  fake->window_x = x;
  fake->window_y = y;
}
LocalDateTime Time() { return fake->time; }
bool Screenshot(const std::string& path) {
  fake->screenshots.push_back(path);
  // Writes a small file so code looking for the screenshot finds it; tests can turn this off.
  if (fake->screenshot_creates_file) std::ofstream(path) << "png";
  return true;
}
void End(int code) {
  fake->log.push_back("end " + std::to_string(code));
  fake->end_codes.push_back(code);
}
bool Display() { return fake->display; }

}  // namespace

FakeShell& Fake() { return *fake; }

ScopedFakeShell::ScopedFakeShell()
    : saved_platform_(CurrentShellPlatform()), saved_steps_(ClientSteps()), surface_was_open_(DisplaySurfaceOpen()) {
  // Saved before the fake is installed and copied back in the destructor.
  std::copy_n(ControlEventHandlers(), kControlCount, saved_handlers_.begin());
  fake = new FakeShell;
  ShellPlatform& p = CurrentShellPlatform();
  p.display_available = Display;
  p.open_window = OpenWindow;
  p.add_shortcut = AddShortcut;
  p.open_surface = OpenSurface;
  p.close_surface = CloseSurface;
  p.minimise_window = Minimise;
  p.poll_event = Poll;
  p.mouse_desktop = MouseDesktop;
  p.window_position = WindowPosition;
  p.move_window = MoveWindow;
  p.local_time = Time;
  p.save_screenshot = Screenshot;
  p.end_process = End;
  // An empty step table replaces the real one for the fake's lifetime.
  ClientSteps() = ClientStepTable{};
}

ScopedFakeShell::~ScopedFakeShell() {
  // Closed while the fake is still installed: the surface it opened is no real one.
  if (DisplaySurfaceOpen() && !surface_was_open_) CloseDisplaySurface();
  CurrentShellPlatform() = saved_platform_;
  ClientSteps() = saved_steps_;
  std::copy(saved_handlers_.begin(), saved_handlers_.end(), ControlEventHandlers());
  // Freed only after the real platform table is back in place.
  delete fake;
  fake = nullptr;
}
