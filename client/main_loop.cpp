// The main loop: event phase, frame phase, window drag, raw window events and Quit.
#include "client/main_loop.h"

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/configuration.h"
#include "client/display.h"
#include "client/screenshot.h"
#include "client/shell_platform.h"
#include "platform/core/clock.h"
#include "platform/end_request.h"
#include "platform/sound.h"
#include "platform/surface.h"

namespace {

WindowDrag window_drag;

// Without a drawing surface presenting returns at once; this keeps the loop near the display's rate.
constexpr int64_t kFrameWithoutSurfaceMs = 16;

void FollowMouseWithWindow(ShellPlatform& platform) {
  int mouse_x = 0, mouse_y = 0;
  platform.mouse_desktop(mouse_x, mouse_y);
  platform.move_window(static_cast<int>(mouse_x - window_drag.GrabX), static_cast<int>(mouse_y - window_drag.GrabY));
}

void StartDragWhenInTopStrip(ShellPlatform& platform, const WindowEvent& event) {
  // The board is as wide as the window's inner area.
  const int64_t board_width = Session().Width;
  if (event.x < 0 || event.y < 0 || event.x >= board_width - kTopStripIconsWidth || event.y >= kTopStripHeight) return;
  int mouse_x = 0, mouse_y = 0, frame_x = 0, frame_y = 0;
  platform.mouse_desktop(mouse_x, mouse_y);
  platform.window_position(frame_x, frame_y);
  window_drag.GrabX = mouse_x - frame_x;
  window_drag.GrabY = mouse_y - frame_y;
  window_drag.Active = true;
}

}  // namespace

WindowDrag& CurrentWindowDrag() { return window_drag; }

void Quit() {
  // The window is gone a moment later, so standard error is the only place left to say it.
  ReportUnsavedConfiguration(SaveConfiguration());
  // The process ends without tearing anything down; a device that writes a file finishes it only
  // when it is closed.
  CurrentSoundService().Close();
  EndProcess(0);
}

bool RunEventPhase() {
  ShellPlatform& platform = CurrentShellPlatform();
  const ClientStepTable& steps = ClientSteps();
  for (;;) {
    // A request to end from outside is the window's close by other means.
    if (EndRequested()) {
      Quit();
      return false;
    }
    // What the last event changed is followed before the next one reaches a control.
    if (steps.follow_screen) steps.follow_screen();
    WindowEvent event;
    if (!platform.poll_event(event)) event = WindowEvent{};

    const int64_t queued = steps.input_pass ? steps.input_pass(event) : 0;
    if (queued != 0 && steps.next_control_event) {
      int64_t control = 0;
      std::u16string name;
      while (steps.next_control_event(control, name)) HandleControlEvent(control, name);
    }

    if (window_drag.Active) FollowMouseWithWindow(platform);

    switch (event.kind) {
      case kWindowClose:
        Quit();
        return false;
      case kWindowLeftDown:
        StartDragWhenInTopStrip(platform, event);
        break;
      case kWindowLeftUp:
        window_drag.Active = false;
        if (steps.left_button_released) steps.left_button_released();
        break;
      case kWindowShortcut:
        if (event.item == 1) TakeScreenshot();
        break;
      case kWindowNone:
        return true;
      default:
        break;
    }
  }
}

void RunFramePhase() {
  const ClientStepTable& steps = ClientSteps();
  if (steps.run_due_tasks) steps.run_due_tasks();
  if (steps.collect_task_results) steps.collect_task_results();
  const bool any_task = steps.any_task_exists && steps.any_task_exists();
  // While a task exists the server's messages wait, so an animation chain ends before the next one.
  if (Session().Connection != 0 && !any_task && steps.poll_server) steps.poll_server();
  if (Session().TutorialStep != 0 && steps.tutorial_frame_step) steps.tutorial_frame_step();
  if (steps.follow_screen) steps.follow_screen();

  DrawingSurface& surface = CurrentSurface();
  surface.Clear(0);
  if (steps.draw_frame) steps.draw_frame();
  surface.Present();
  if (!DisplaySurfaceOpen()) SleepMilliseconds(kFrameWithoutSurfaceMs);
}

void RunMainLoop() {
  while (RunEventPhase()) RunFramePhase();
}
