// The client started in the test's own process with the shipped data, as the program starts, for the
// tests that look at its window from inside: on the display of such tests, with the default steps but
// the runtime's set-up (the test installs its own report window and sound) and without the loading's
// waits. Afterwards the window is closed, everything the start-up and the test made is freed, and every
// table, registry and setting they replaced is as it was.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/main_loop.h"
#include "client/resources.h"
#include "game/game_interface.h"
#include "gui/input_services.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_report.h"
#include "tests/client/client_test_support.h"
#include "tests/client/program_support.h"

class ClientInThisProcess {
 public:
  // Prepares the start; the test then calls StartClient().
  ClientInThisProcess();
  ~ClientInThisProcess();
  ClientInThisProcess(const ClientInThisProcess&) = delete;
  ClientInThisProcess& operator=(const ClientInThisProcess&) = delete;

 private:
  ScopedEnvironment display_{"DISPLAY", InProcessDisplay()};
  ScopedScriptFunctions functions_;
  ScopedUiScale scale_;
  ClientStepTable saved_steps_ = ClientSteps();
  LoadingTimer saved_timer_ = CurrentLoadingTimer();
  GameInterface saved_game_interface_ = CurrentGameInterface();
  ClientSession saved_session_ = Session();
  WindowSizeList saved_sizes_ = WindowSizes();
  WindowDrag saved_drag_ = CurrentWindowDrag();
  std::string saved_program_folder_;
};

// A test of the program's window as the player sees it: the client started in this process at
// 1600 x 900 in English with the shipped data, its configuration in a folder of the test's own, a fake
// clock (every animation and pulse stands still between frames), silent sound and the pointer resting
// outside the window, so that nothing is hovered. Skipped without a display.
class ProgramOnScreen : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Passes of the main loop, each 50 ms of the clock later than the one before.
  void Frames(int count);

  FakeClock clock;
  ScopedClock installed_clock{clock};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  // Outlives TearDown, which closes the program's window.
  TemporaryFolder folder;
  ScopedEnvironment appdata{"APPDATA", folder.path().c_str()};

 private:
  std::optional<ClientInThisProcess> client_;
  GuiInputServices saved_input_;
};
