// The start-up order of the client and its entry.
#include "client/main_program.h"

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/configuration.h"
#include "client/display.h"
#include "client/main_loop.h"
#include "client/shell_platform.h"
#include "client/ui_scale.h"
#include "platform/end_request.h"

namespace {

void RunStep(void (*step)()) {
  if (step) step();
}

}  // namespace

void StartClient() {
  ResetClientState();
  CurrentWindowDrag() = WindowDrag{};
  SetCurrentUiScale(UiScale{});

  const ClientStepTable& steps = ClientSteps();
  RunStep(steps.set_up_runtime);
  // Every lock exists before any thread can start; none is ever destroyed.
  RunStep(steps.create_locks);
  // Every built-in exists before the first script (the design file) is compiled.
  RunStep(steps.register_script_library);
  RunStep(steps.create_game_tables);

  LoadConfiguration();
  ApplyDisplaySize(true);
}

void MainProgram() {
  StartClient();
  // After the window system's start, whose own handler then hears the request as well.
  WatchEndRequests();
  RunMainLoop();
  // Only a test's process end lets the loop return; the program still ends with 0.
  EndProcessNow(0);
}
