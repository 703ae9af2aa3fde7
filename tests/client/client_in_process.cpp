// The client started in the test's own process, and everything it made undone afterwards.
#include "tests/client/client_in_process.h"

#include <libgen.h>

#include "client/display.h"
#include "game/match.h"
#include "gui/control_events.h"
#include "gui/input_state.h"
#include "platform/core/paths.h"
#include "platform/window.h"
#include "support/tasks.h"

namespace {

void NoWait(int64_t) {}

}  // namespace

ClientInThisProcess::ClientInThisProcess() : saved_program_folder_(ProgramFolder()) {
  // The program finds its data beside itself.
  std::string program_path = QV_PROGRAM_PATH;
  SetProgramFolder(dirname(program_path.data()));
  ClientSteps() = DefaultClientSteps();
  ClientSteps().set_up_runtime = nullptr;
  CurrentLoadingTimer().sleep = NoWait;
  ClearScriptFunctions();
}

ClientInThisProcess::~ClientInThisProcess() {
  FreeTask(-1);
  CloseDisplaySurface();
  CloseMainWindow();
  RemoveAllCards(CurrentMatch());
  CurrentMatch() = Match{};
  LiftedCard = nullptr;
  PreviousLiftedCard = nullptr;
  OwnProfile() = PlayerProfile{};
  OpponentProfile() = PlayerProfile{};
  FreeLoadedResources();
  ResetInputState();
  ClearEventQueue();

  CurrentWindowDrag() = saved_drag_;
  WindowSizes() = saved_sizes_;
  Session() = saved_session_;
  SetGameInterface(saved_game_interface_);
  CurrentLoadingTimer() = saved_timer_;
  ClientSteps() = saved_steps_;
  SetProgramFolder(saved_program_folder_);
}
