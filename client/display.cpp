// ApplyDisplaySize: scale, window, shortcut, surface, then the size-dependent steps.
#include "client/display.h"

#include <cstdio>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/shell_platform.h"
#include "client/ui_scale.h"
#include "platform/surface.h"

namespace {
// This is false until open_surface reports success, and CloseDisplaySurface resets it.
bool surface_open = false;
}  // namespace

bool DisplaySurfaceOpen() { return surface_open; }

void CloseDisplaySurface() {
  ShellPlatform& platform = CurrentShellPlatform();
  // close_surface may be absent from the platform table; the flag is cleared either way.
  if (platform.close_surface) platform.close_surface();
  surface_open = false;
}

void ApplyDisplaySize(bool first_time) {
  ClientSession& session = Session();
  ShellPlatform& platform = CurrentShellPlatform();
  // The scale comes from the session's size before the window opens.
  SetCurrentUiScale(ComputeUiScale(session.Width, session.Height));

  // open_window is tried only when a display is available.
  if (!platform.display_available() ||
      !platform.open_window(static_cast<int>(session.Width), static_cast<int>(session.Height), kMainWindowTitle)) {
    std::fprintf(stderr,
                 "quorvel: cannot open the main window (%lldx%lld): no display is available. "
                 "Start it inside a graphical session (is DISPLAY set?).\n",
                 static_cast<long long>(session.Width), static_cast<long long>(session.Height));
    EndProcess(1);
    // The return keeps the steps below from running should EndProcess come back.
    return;
  }
  platform.add_shortcut(kScreenshotKey, kScreenshotItem);
  // The flag takes open_surface's result, and filtering is set on the current surface either way.
  surface_open = platform.open_surface();
  CurrentSurface().SetBilinearFiltering(true);

  const ClientStepTable& steps = ClientSteps();
  // Each step is optional and runs in this order: resources, then board geometry, then the
  // interface.
  if (steps.load_resources) steps.load_resources(first_time);
  if (steps.board_geometry) steps.board_geometry();
  if (steps.build_user_interface) steps.build_user_interface();
}
