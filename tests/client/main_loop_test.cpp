// The client shell without a display: start-up order, display set-up, the loop's phases, window drag,
// named events by control number, screenshots and Quit.
#include "client/main_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "client/client_session.h"
#include "client/shell_platform.h"
#include "gui/control_lifecycle.h"
#include "platform/core/clock.h"
#include "client/client_steps.h"
#include "client/display.h"
#include "client/main_program.h"
#include "client/screenshot.h"
#include "client/ui_scale.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "gui/control.h"
#include "gui/design_file.h"
#include "gui/input_state.h"
#include "platform/core/utf.h"
#include "platform/end_request.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/recording_surface.h"
#include "script/function_registry.h"
#include "script/script.h"
#include "support/tasks.h"
#include "tests/client/client_test_support.h"
#include "tests/client/match_reset.h"
#include "tests/client/shell_fakes.h"

namespace {

WindowEvent Event(WindowEventKind kind, int x = -1, int y = -1, int item = 0) {
  WindowEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.item = item;
  return event;
}

void Log(const char* step) { Fake().log.push_back(step); }

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientState();
    CurrentWindowDrag() = WindowDrag{};
    Session().Width = 1600;
    Session().Height = 900;
    Session().DataFolder = folder.path() + "/Halvenmark/Quorvel/";
  }
  void TearDown() override {
    ResetClientState();
    CurrentWindowDrag() = WindowDrag{};
    // The default steps' game tables: the hidden card and the game's way to the windows.
    ClearCardTables();
    SetGameInterface(saved_game_interface);
    // The default steps lay out the board, which makes the banner's values.
    ResetTheMatch();
  }

  TemporaryFolder folder;
  ScopedEnvironment appdata{"APPDATA", folder.path().c_str()};
  ScopedFakeShell shell;
  // The start-up registers the script library and the display set-up scales the interface.
  ScopedScriptFunctions functions;
  ScopedUiScale scale;
  GameInterface saved_game_interface = CurrentGameInterface();
  RecordingSurface surface{1600, 900};
  ScopedSurface installed{surface};
};

TEST_F(ShellTest, StartUpRunsItsStepsInOrderThenReadsTheConfigurationAndOpensTheDisplay) {
  ClientStepTable& steps = ClientSteps();
  steps.create_locks = [] { Log("locks"); };
  steps.register_script_library = [] { Log("script library"); };
  steps.create_game_tables = [] { Log("game tables"); };
  steps.load_resources = [](bool first_time) { Log(first_time ? "resources first" : "resources again"); };
  steps.board_geometry = [] { Log("board"); };
  steps.build_user_interface = [] { Log("interface"); };
  WriteFileBytes(folder.path() + "/Halvenmark/Quorvel/Configuration.ini", "[Window]\r\nWidth=1280\r\nHeight=720\r\n");

  StartClient();

  EXPECT_EQ(Fake().log, (std::vector<std::string>{"locks", "script library", "game tables", "open_window",
                                                   "open_surface", "resources first", "board", "interface"}));
  ASSERT_EQ(Fake().opened.size(), 1u);
  EXPECT_EQ(Fake().opened[0], "1280x720 Quorvel - Version 0.4.1.362 Alpha");
  EXPECT_EQ(Fake().shortcuts, (std::vector<std::pair<int, int>>{{123, 1}}));
  EXPECT_EQ(CurrentUiScale().scale, 0.8f);
  EXPECT_EQ(CurrentUiScale().card_width, 58);
  EXPECT_GE(Session().WindowSizeCount, 1);
  EXPECT_TRUE(Fake().end_codes.empty());

  // A new size chosen in the settings opens everything again at that size.
  Fake().log.clear();
  Session().Width = 1920;
  Session().Height = 1080;
  ApplyDisplaySize(false);
  EXPECT_EQ(Fake().log, (std::vector<std::string>{"open_window", "open_surface", "resources again", "board", "interface"}));
  EXPECT_EQ(Fake().opened.back(), "1920x1080 Quorvel - Version 0.4.1.362 Alpha");
  EXPECT_EQ(CurrentUiScale().gap, 14);
}

TEST_F(ShellTest, WithoutADisplayStartUpEndsWithAnErrorInsteadOfRunningBlind) {
  for (bool display : {false, true}) {
    Fake().display = display;
    Fake().window_opens = false;
    Fake().end_codes.clear();
    testing::internal::CaptureStderr();
    ApplyDisplaySize(true);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Fake().end_codes, std::vector<int>{1});
    EXPECT_NE(message.find("no display"), std::string::npos) << message;
  }
}

TEST_F(ShellTest, EventPhaseDrainsEveryEventAndFramePhaseRunsInOrder) {
  ClientStepTable& steps = ClientSteps();
  steps.input_pass = [](const WindowEvent& event) -> int64_t {
    Fake().log.push_back("input " + std::to_string(event.kind));
    return 0;
  };
  steps.run_due_tasks = [] { Log("tasks"); };
  steps.collect_task_results = [] { Log("results"); };
  steps.poll_server = [] { Log("server"); };
  steps.tutorial_frame_step = [] { Log("tutorial"); };
  steps.follow_screen = [] { Log("follow"); };
  steps.draw_frame = [] { Log("draw"); };
  Fake().events = {Event(kWindowMouseMove, 5, 5), Event(kWindowKeyDown), Event(kWindowRightUp)};

  EXPECT_TRUE(RunEventPhase());
  RunFramePhase();
  // The input pass also runs for the final empty poll; no server without a connection, no tutorial. What
  // each event and the frame's tasks changed is followed before the next event and before drawing.
  EXPECT_EQ(Fake().log, (std::vector<std::string>{"follow", "input 6", "follow", "input 8", "follow", "input 5",
                                                   "follow", "input 0", "tasks", "results", "follow", "draw"}));
  EXPECT_EQ(surface.clears, 1);
  EXPECT_EQ(surface.presents, 1);
}

TEST_F(ShellTest, ServerIsPolledOnlyWithAConnectionAndNoTask) {
  static bool task_exists = false;
  ClientStepTable& steps = ClientSteps();
  steps.any_task_exists = [] { return task_exists; };
  steps.poll_server = [] { Log("server"); };
  steps.tutorial_frame_step = [] { Log("tutorial"); };
  const struct {
    int64_t connection;
    bool task;
    int64_t tutorial;
    std::vector<std::string> expected;
  } cases[] = {
      {0, false, 0, {}},
      {7, true, 0, {}},
      {7, false, 0, {"server"}},
      {0, true, 3, {"tutorial"}},
  };
  for (const auto& c : cases) {
    Fake().log.clear();
    Session().Connection = c.connection;
    Session().TutorialStep = c.tutorial;
    task_exists = c.task;
    RunFramePhase();
    EXPECT_EQ(Fake().log, c.expected) << c.connection << c.task << c.tutorial;
  }
}

TEST_F(ShellTest, NamedEventsAreHandledByControlNumber) {
  static std::vector<std::pair<int64_t, std::u16string>> queue;
  static std::vector<std::string> handled;
  queue = {{5, u"Click"}, {170, u"Change"}, {171, u"Click"}, {-1, u"Click"}, {6, u"Click"}};
  handled.clear();
  ClientStepTable& steps = ClientSteps();
  steps.input_pass = [](const WindowEvent&) -> int64_t { return static_cast<int64_t>(queue.size()); };
  steps.next_control_event = [](int64_t& control, std::u16string& name) {
    if (queue.empty()) return false;
    control = queue.front().first;
    name = queue.front().second;
    queue.erase(queue.begin());
    return true;
  };
  ControlEventHandler* handlers = ControlEventHandlers();
  auto record = [](int64_t control, const std::u16string& name) {
    handled.push_back(std::to_string(control) + " " + Utf16ToUtf8(name));
  };
  handlers[5] = record;
  handlers[170] = record;
  EXPECT_TRUE(RunEventPhase());
  // 171 and -1 are no controls; 6 has no handler.
  EXPECT_EQ(handled, (std::vector<std::string>{"5 Click", "170 Change"}));
  EXPECT_TRUE(queue.empty());
}

TEST_F(ShellTest, LeftPressInTheTopStripStartsADrag) {
  const struct {
    int x, y;
    bool drags;
  } cases[] = {
      {0, 0, true}, {1449, 24, true}, {1450, 10, false}, {1599, 0, false}, {10, 25, false}, {700, 400, false},
  };
  for (const auto& c : cases) {
    CurrentWindowDrag() = WindowDrag{};
    Fake().mouse_x = 160 + c.x;
    Fake().mouse_y = 90 + c.y;
    Fake().events = {Event(kWindowLeftDown, c.x, c.y)};
    RunEventPhase();
    EXPECT_EQ(CurrentWindowDrag().Active, c.drags) << c.x << "," << c.y;
    if (c.drags) {
      EXPECT_EQ(CurrentWindowDrag().GrabX, c.x);
      EXPECT_EQ(CurrentWindowDrag().GrabY, c.y);
    }
  }
}

TEST_F(ShellTest, DraggedWindowFollowsTheMouseUntilAnyRelease) {
  static int releases = 0;
  releases = 0;
  ClientSteps().left_button_released = [] { ++releases; };
  Fake().mouse_x = 160 + 100;
  Fake().mouse_y = 90 + 10;
  Fake().events = {Event(kWindowLeftDown, 100, 10)};
  RunEventPhase();
  // The press itself starts the drag; the final empty poll already follows the (unmoved) mouse.
  EXPECT_EQ(Fake().moves, (std::vector<std::pair<int, int>>{{160, 90}}));

  // Two moves arrive, then nothing: the window is moved for each event and for the final empty poll.
  Fake().moves.clear();
  Fake().mouse_x = 400;
  Fake().mouse_y = 300;
  Fake().events = {Event(kWindowMouseMove, 40, 200), Event(kWindowMouseMove, 40, 200)};
  RunEventPhase();
  ASSERT_EQ(Fake().moves.size(), 3u);
  EXPECT_EQ(Fake().moves.back(), std::make_pair(300, 290));

  // The release ends the drag wherever it happens, and the release rule still runs.
  Fake().events = {Event(kWindowLeftUp, 800, 500)};
  RunEventPhase();
  EXPECT_FALSE(CurrentWindowDrag().Active);
  EXPECT_EQ(releases, 1);
  Fake().moves.clear();
  Fake().mouse_x = 0;
  RunEventPhase();
  EXPECT_TRUE(Fake().moves.empty());
}

TEST_F(ShellTest, CloseRequestSavesTheConfigurationAndEndsWithZero) {
  FakeSoundService sound;
  ScopedSoundService sound_installed(sound);
  Session().ServerPort = 7100;
  Fake().events = {Event(kWindowClose), Event(kWindowShortcut, -1, -1, 1)};
  EXPECT_FALSE(RunEventPhase());
  EXPECT_EQ(Fake().end_codes, std::vector<int>{0});
  std::string saved = ReadFileBytes(folder.path() + "/Halvenmark/Quorvel/Configuration.ini");
  EXPECT_NE(saved.find("ServerPort = 7100\r\n"), std::string::npos);
  // Nothing after the close request is taken.
  EXPECT_EQ(Fake().events.size(), 1u);
  EXPECT_TRUE(Fake().screenshots.empty());
  // The device finishes what it wrote before the process ends.
  ASSERT_FALSE(sound.calls.empty());
  EXPECT_EQ(sound.calls.back().kind, SoundCallKind::kClose);
}

// SIGTERM (a log-out, a service manager) takes the same way out as the window's close. A process of
// its own receives the signal.
TEST_F(ShellTest, TheEndSignalEndsLikeTheWindowsClose) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Session().ServerPort = 7300;
        FakeSoundService sound;
        ScopedSoundService sound_installed(sound);
        Fake().events = {Event(kWindowShortcut, -1, -1, 1)};
        WatchEndRequests();
        std::raise(SIGTERM);
        const bool went_on = RunEventPhase();
        const bool closed = !sound.calls.empty() && sound.calls.back().kind == SoundCallKind::kClose;
        const bool saved = ReadFileBytes(folder.path() + "/Halvenmark/Quorvel/Configuration.ini")
                               .find("ServerPort = 7300\r\n") != std::string::npos;
        const bool like_close = !went_on && Fake().end_codes == std::vector<int>{0} && Fake().screenshots.empty();
        std::fprintf(stderr, "ended like the close: %d, saved: %d, sound closed: %d\n", like_close, saved, closed);
        std::_Exit(like_close && saved && closed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The window is closing, so a save that fails is said on standard error; the program still ends.
TEST_F(ShellTest, CloseRequestThatCannotSaveSaysSoOnStandardError) {
  const std::string file = folder.path() + "/Halvenmark/Quorvel/Configuration.ini";
  std::filesystem::create_directories(file);
  Fake().events = {Event(kWindowClose)};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(RunEventPhase());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Fake().end_codes, std::vector<int>{0});
  EXPECT_NE(said.find("quorvel: the settings were not saved: " + file + ": "), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

// Damaged settings files, each started, changed by the player and closed: a file the run can read
// keeps its settings; any other leaves its exact bytes in a copy beside it, and the file then holds
// the run's settings. Standard error says why the file was not read and names the copy.
TEST_F(ShellTest, DamagedSettingsFileIsReadOrKeptAndTheSettingsAreSavedAtClose) {
  const std::string file = folder.path() + "/Halvenmark/Quorvel/Configuration.ini";
  const std::string kept = file + ".unreadable-1";
  const std::u16string players = u"[General]\r\nLoginName = anna\r\nServerPort = 7100\r\n";
  const std::string utf8 = Utf16ToUtf8(players);
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;  // nullptr: read
  } cases[] = {
      // What a crash can leave: the file's length written, its last bytes not.
      {"NUL padding after the last line", utf8 + std::string(4096, '\0'), nullptr},
      {"NUL padding in the last value", utf8.substr(0, utf8.size() - 2) + std::string(11, '\0'), nullptr},
      {"UTF-16 with its mark, odd NUL padding", Utf16FileBytes(players, false) + std::string(3, '\0'), nullptr},
      {"UTF-16 without a mark, NUL padding", Utf16Bytes(players, true) + std::string(6, '\0'), nullptr},
      {"a NUL in a name", utf8 + "Sound" + std::string(1, '\0') + "Volume = 1\r\n",
       "the group or key name on line 4 holds a NUL"},
      {"one line of little-endian UTF-16", Utf16Bytes(u"[General]", false), "no setting could be read from it"},
      {"one line of big-endian UTF-16", Utf16Bytes(u"[General]", true), "no setting could be read from it"},
      {"a UTF-16 mark over UTF-8", "\xFF\xFE" + utf8,
       "it begins with UTF-16's byte-order mark, but what follows is not UTF-16"},
      // U+0D2E has 0D, a line end's byte, where little-endian puts a unit's high byte.
      {"UTF-16 without a mark whose byte order is unclear",
       Utf16Bytes(u"[General]\r\nLoginName = \u0D2E\r\nServerPort = 7100\r\n", false),
       "it has line ends of UTF-16 without a byte-order mark, but their byte order is unclear"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    WriteFileBytes(file, c.bytes);
    Fake().end_codes.clear();
    testing::internal::CaptureStderr();
    StartClient();
    Session().GameTips = 0;
    Fake().events = {Event(kWindowClose)};
    EXPECT_FALSE(RunEventPhase());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Fake().end_codes, std::vector<int>{0});
    const std::string saved = ReadFileBytes(file);
    EXPECT_NE(saved.find("GameTips = 0\r\n"), std::string::npos) << saved;
    if (!c.reason) {
      EXPECT_EQ(said, "");
      EXPECT_NE(saved.find("LoginName = anna\r\nServerAddress = play.quorvel.net\r\nServerPort = 7100\r\n"),
                std::string::npos)
          << saved;
      EXPECT_FALSE(std::filesystem::exists(kept));
      continue;
    }
    EXPECT_TRUE(ReadFileBytes(kept) == c.bytes) << "the kept copy differs from the file";
    EXPECT_NE(said.find("cannot read the settings file " + file + " (" + c.reason + ")"), std::string::npos) << said;
    EXPECT_NE(said.find("it is kept as " + kept + ", and the settings are saved"), std::string::npos) << said;
    EXPECT_EQ(said.find("not saved"), std::string::npos) << said;
    EXPECT_NE(saved.find("LoginName = \r\n"), std::string::npos) << saved;
  }
}

TEST_F(ShellTest, F12SavesNumberedScreenshotsInTheConfigurationFolder) {
  const std::string expected_folder = folder.path() + "/Halvenmark/Quorvel/";
  ASSERT_FALSE(std::filesystem::exists(expected_folder));
  Fake().events = {Event(kWindowShortcut, -1, -1, 1), Event(kWindowShortcut, -1, -1, 2),
                   Event(kWindowShortcut, -1, -1, 1), Event(kWindowShortcut, -1, -1, 1)};
  RunEventPhase();
  EXPECT_EQ(Fake().screenshots,
            (std::vector<std::string>{expected_folder + "26-03-05-14-07-09.png", expected_folder + "26-03-05-14-07-09-2.png",
                                      expected_folder + "26-03-05-14-07-09-3.png"}));
}

TEST(ScreenshotNames, TwoDigitFields) {
  const struct {
    LocalDateTime time;
    const char* name;
  } cases[] = {
      {{2026, 3, 5, 14, 7, 9}, "26-03-05-14-07-09"},
      {{2000, 12, 31, 23, 59, 59}, "00-12-31-23-59-59"},
      {{2109, 1, 1, 0, 0, 0}, "09-01-01-00-00-00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenshotName(c.time), c.name);
}

}  // namespace

namespace {

TEST_F(ShellTest, DefaultStepsRegisterTheWholeScriptLibraryAndRunDueTasks) {
  ClientSteps() = DefaultClientSteps();
  // The real report window would outlive the test.
  ClientSteps().set_up_runtime = nullptr;
  // This test has no data tree to load and no interface to build.
  ClientSteps().load_resources = nullptr;
  ClientSteps().build_user_interface = nullptr;
  static bool host_asked = false;
  host_asked = false;
  ClientSteps().fill_host_functions = [](HostFunctions&) { host_asked = (ScriptFunctionOverloadCount() == 0); };
  ClearScriptFunctions();
  StartClient();
  EXPECT_TRUE(host_asked);  // before the first registration
  EXPECT_EQ(ScriptFunctionOverloadCount(), 171u);
  ClearScriptFunctions();

  // A pending task holds the server back; the due task runs in the frame phase and frees itself.
  static int ran = 0;
  static int polls = 0;
  ran = polls = 0;
  ClientSteps().poll_server = [] { ++polls; };
  Session().Connection = 7;
  ASSERT_NE(CreateTask(-1, [](int64_t task) { ++ran; FreeTask(task); }, kTimerTask, 0, kAfterNoTask), 0);
  ASSERT_NE(CreateTask(-1, [](int64_t task) { ++ran; FreeTask(task); }, kTimerTask, 100000, kAfterNoTask), 0);
  RunFramePhase();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(polls, 0);
  FreeTask(-1);
  RunFramePhase();
  EXPECT_EQ(polls, 1);
  Session().Connection = 0;
}

}  // namespace

namespace {

// The default steps carry window events through the GUI's input pass to the handler of the control
// that fired, and draw the control trees in the frame.
TEST_F(ShellTest, DefaultStepsCarryWindowEventsToControlHandlersAndDrawTheControls) {
  ClientSteps() = DefaultClientSteps();
  ClientSteps().set_up_runtime = nullptr;
  // This test brings its own design; the shipped data tree is not loaded.
  ClientSteps().load_resources = nullptr;
  ClientSteps().build_user_interface = nullptr;
  ClearScriptFunctions();
  StartClient();
  const std::string design = folder.path() + "/design.xml";
  WriteFileBytes(design, R"xml(<Controls>
    <ControlType Name="Button" Parameters="X.i, Y.i, Picture.i" Variables="Wide.i">
      <Design Name="Look"><Layer Image="Picture" X="X" Y="Y" Width="Wide" Height="-1" /></Design>
      <EventArea X="X" Y="Y" Width="100" Height="40">
        <Event Type="MouseDown" />
        <Event Type="MouseClick" Name="Click" />
      </EventArea>
      <Evaluate Term="Wide = OutputWidth() / 16" />
    </ControlType>
  </Controls>)xml");
  ASSERT_EQ(LoadDesignFile(design), 1);
  Picture picture = surface.AddPicture(50, 20);
  ASSERT_NE(CreateControl(5, u"Button", u"200, 300, " + Utf8ToUtf16(std::to_string(picture))), nullptr);

  static std::vector<std::string> handled;
  handled.clear();
  ControlEventHandlers()[5] = [](int64_t control, const std::u16string& name) {
    handled.push_back(std::to_string(control) + " " + Utf16ToUtf8(name));
  };
  Fake().events = {Event(kWindowMouseMove, 210, 310), Event(kWindowLeftDown, 210, 310), Event(kWindowLeftUp, 210, 310)};
  EXPECT_TRUE(RunEventPhase());
  EXPECT_EQ(handled, std::vector<std::string>{"5 Click"});

  RunFramePhase();
  ASSERT_EQ(surface.draws.size(), 1u);
  EXPECT_EQ(surface.draws[0].picture, picture);
  EXPECT_EQ(surface.draws[0].x, 200);
  // The interface-bound functions are the GUI's: the surface is 1600 wide.
  EXPECT_EQ(surface.draws[0].corners[2].x, 100);
  EXPECT_EQ(surface.draws[0].corners[2].y, 40);

  FreeDesign();
  ResetInputState();
  ClearScriptFunctions();
  ResetScriptLanguage();
}

}  // namespace

namespace {

// Quit does not wait for a worker task that is still busy (a login still connecting): the
// configuration is saved and the process ends with 0 at once, without tearing down under the thread.
TEST(QuitTest, EndsWithZeroWhileAWorkerTaskStillRuns) {
  TemporaryFolder folder;
  ScopedEnvironment appdata("APPDATA", folder.path().c_str());
  const std::string file = folder.path() + "/Halvenmark/Quorvel/Configuration.ini";
  EXPECT_EXIT(
      {
        ResetClientState();
        Session().DataFolder = folder.path() + "/Halvenmark/Quorvel/";
        Session().ServerPort = 7200;
        CreateTask(
            -1,
            [](int64_t task) {
              while (!IsTaskEndRequested(task)) SleepMilliseconds(1);
            },
            kThreadTask, 0, kAfterNoTask);
        SleepMilliseconds(20);
        Quit();
        std::fprintf(stderr, "Quit returned\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(ReadFileBytes(file).find("ServerPort = 7200\r\n"), std::string::npos);
}

}  // namespace
