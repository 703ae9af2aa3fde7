// The client started in the test's own process, and everything it made undone afterwards.
#include "tests/client/client_in_process.h"

#include <libgen.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/display.h"
#include "client/main_program.h"
#include "game/match.h"
#include "gui/control_events.h"
#include "gui/input_state.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/window.h"
#include "support/tasks.h"
#include "tests/client/match_reset.h"

namespace {

void NoWait(int64_t) {}
void NoMouse(int& x, int& y) { x = y = -1; }

}  // namespace

// The program folder is saved here, before the body replaces it, and the destructor puts it back
// last.
ClientInThisProcess::ClientInThisProcess() : saved_program_folder_(ProgramFolder()) {
  // The program finds its data beside itself.
  std::string program_path = QV_PROGRAM_PATH;
  // dirname may write into the text it is given, so it gets the buffer of a copy rather than the
  // macro's literal.
  SetProgramFolder(dirname(program_path.data()));
  // The default steps without the runtime's set-up, so the report window and sound that the test
  // installed stay in place.
  ClientSteps() = DefaultClientSteps();
  ClientSteps().set_up_runtime = nullptr;
  CurrentLoadingTimer().sleep = NoWait;
  // The start-up registers the script library afresh; the registrations from before are kept by
  // the functions_ member and put back with it.
  ClearScriptFunctions();
}

// Everything the start-up and the test made is freed first; only then are the saved tables, the
// registry and the settings put back, the program folder last.
ClientInThisProcess::~ClientInThisProcess() {
  FreeTask(-1);
  CloseDisplaySurface();
  CloseMainWindow();
  ResetTheMatch();
  FreeSlideValues();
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

void ProgramOnScreen::SetUp() {
  const char* display = std::getenv("DISPLAY");
  // A skip in SetUp leaves client_ empty, so TearDown returns at once.
  if (!display || !*display) GTEST_SKIP() << "needs a display (run under Xvfb)";
  // APPDATA points into this folder, so the client reads this configuration, written with CRLF
  // line ends.
  std::filesystem::create_directories(folder.path() + "/Halvenmark/Quorvel");
  std::ofstream(folder.path() + "/Halvenmark/Quorvel/Configuration.ini", std::ios::binary)
      << "[General]\r\nLanguage = English\r\n[Window]\r\nWidth = 1600\r\nHeight = 900\r\n";
  clock.now = 1000000;
  // The constructor saves the tables before StartClient changes them.
  client_.emplace();
  StartClient();
  // The text after << is built only when the assertion fails, that is when there is a report, so
  // front() always has one to read.
  ASSERT_TRUE(report.reports.empty()) << Utf16ToUtf8(report.reports.front().text);
  // Saved after the start-up, so TearDown can put back the services the client had.
  saved_input_ = CurrentGuiInputServices();
  GuiInputServices input = saved_input_;
  input.mouse_position = NoMouse;
  CurrentGuiInputServices() = input;
}

void ProgramOnScreen::TearDown() {
  // Nothing to undo when SetUp skipped or stopped before the client was made.
  if (!client_) return;
  CurrentGuiInputServices() = saved_input_;
  // Destroying the client closes the window while folder, a member, still exists.
  client_.reset();
}

void ProgramOnScreen::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    // Each pass moves the fake clock 50 ms before the event phase and then the frame phase run.
    clock.Advance(50);
    RunEventPhase();
    RunFramePhase();
  }
}
