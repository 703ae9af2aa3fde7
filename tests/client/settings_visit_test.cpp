// Several settings changed in one visit of the settings window, clicked through the real input pass on
// the interface built at 1600 x 900: what the window shows before it is left, and what the saved file
// and the window opened again hold afterwards. A language preview builds every window again, and a new
// window size applied loads everything again and builds it once more (with the real resources), so
// either could drop a choice the player made before it. And every way out of the window while it
// holds a preview: only Apply keeps it; any other way leaves the configured language on screen and the
// configured music playing, as the close box does. And the screen under the open window changed by the
// server, a login or a log-out: the window offers a new language or size only where building every
// window again loses nothing, what it plays on trial goes on, and nothing else hides it unnoticed. And
// Apply that cannot save while a request waits in the progress window, which keeps the window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/configuration.h"
#include "client/interface_access.h"
#include "client/lobby_lists.h"
#include "client/login_tasks.h"
#include "client/progress_window.h"
#include "client/main_loop.h"
#include "client/offline_game.h"
#include "client/resources.h"
#include "client/server_connection.h"
#include "client/settings_visit.h"
#include "client/sounds.h"
#include "client/ui_scale.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "game/game_sound.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/music.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/core/utf.h"
#include "platform/testing/hang_limit.h"
#include "support/tasks.h"
#include "tests/client/client_test_support.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/shell_fakes.h"
#include "tests/client/test_server.h"

namespace {

// The player's choices as the window shows them: the language list's item (0 English, 1 German), the
// window size's index among the five offered sizes, the sound switch, the three volumes in percent and
// the hints switch.
struct Choices {
  int64_t language = 0;
  int64_t size = 3;
  int64_t sound = 1;
  int64_t effects = 25;
  int64_t voice = 50;
  int64_t music = 25;
  int64_t tips = 1;
};

// The fixture's configuration (see SetUp).
constexpr Choices kConfigured{};

enum class Choice { kGerman, kSize1280x720, kVoice40, kMusic60, kHintsOff, kSoundOff };

// The settings window on the interface built at 1600 x 900, with a settings file of the fixture's
// configuration and the menu's music playing at its volume.
class SettingsWindow : public BuiltInterface {
 public:
  ScopedFakeShell shell;
  TemporaryFolder folder;
  std::string file;
  std::string file_before;

  void SetUp() override {
    BuiltInterface::SetUp();
    // A new window size loads and builds as the program does; the fake shell's window opens at once.
    ClientSteps().load_resources = [](bool first_time) { LoadResources(first_time); };
    ClientSteps().board_geometry = [] { BoardGeometry(Session().Width, Session().Height, CurrentUiScale().scale); };
    ClientSteps().build_user_interface = BuildUserInterface;
    ClientSteps().follow_screen = FollowScreenUnderSettings;
    ClientSession& session = Session();
    session.DataFolder = folder.path() + "/";
    file = folder.path() + "/Configuration.ini";
    file_before = ConfigurationFileBytes(session);
    WriteFileBytes(file, file_before);
    // The menu's music plays at the configured volume.
    sound.Start();
    LoadSounds(ResourceFolder());
    UpdateMusic(-1.0f, kMusicNormal);
    ASSERT_TRUE(MusicPlaysAt(kConfigured.music));
  }
  void TearDown() override {
    FreeLoadedResources();
    BuiltInterface::TearDown();
  }

  bool MusicPlaysAt(int64_t percent) const {
    const FakeSound* music = sound.Find(kMusicLobby);
    return music != nullptr && music->playing && music->volume == SoundServiceVolume(float(percent) / 100.0f);
  }
  bool MusicPlays() const {
    const FakeSound* music = sound.Find(kMusicLobby);
    return music != nullptr && music->playing;
  }

  // One choice, clicked where the design puts its control in the settings window (500 x 480 around
  // (800, 462)). The window is given time to settle first: a preview shows it again.
  void Make(Choice choice) {
    Frame(500);
    switch (choice) {
      case Choice::kGerman:
        // The list opens under its box; German is its second row.
        Click(800, 277);
        EXPECT_EQ(Click(800, 277 + 20 + 26 + 13), std::vector<std::string>{"50 Change"});
        break;
      case Choice::kSize1280x720:
        // The second of five sizes on the slider from x 720, 150 wide.
        EXPECT_EQ(Click(720 + 150 / 4, 407), std::vector<std::string>{"52 Change"});
        break;
      case Choice::kVoice40:
        EXPECT_EQ(Click(720 + 250 * 40 / 100, 562), std::vector<std::string>{"58 Change"});
        break;
      case Choice::kMusic60:
        EXPECT_EQ(Click(720 + 250 * 60 / 100, 592), std::vector<std::string>{"59 Change"});
        break;
      case Choice::kHintsOff:
        EXPECT_EQ(Click(742, 317), std::vector<std::string>{"48 Click"});
        break;
      case Choice::kSoundOff:
        EXPECT_EQ(Click(742, 497), std::vector<std::string>{"56 Click"});
        break;
    }
  }

  // What the settings window shows, with what goes with it: the size's text, the volumes' group
  // enabled with the sound, the menu behind in the window's language.
  void ExpectShown(const Choices& c, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(Shown(kSettingsWindow));
    EXPECT_EQ(Var(kLanguageSelect, u"State"), std::to_string(c.language));
    EXPECT_EQ(Var(kMainMenuWindow, u"Title"), c.language == 1 ? "Hauptmenü" : "Main menu");
    EXPECT_EQ(Var(kWindowSizeSlider, u"State"), std::to_string(c.size));
    EXPECT_EQ(Var(kWindowSizeText, u"Text"), SizeText(c.size));
    EXPECT_EQ(Var(kSoundSwitch, u"State"), std::to_string(c.sound));
    EXPECT_EQ(Disabled(kVolumeGroup), c.sound == 0);
    EXPECT_EQ(Var(kEffectsSlider, u"State"), std::to_string(c.effects));
    EXPECT_EQ(Var(kVoiceSlider, u"State"), std::to_string(c.voice));
    EXPECT_EQ(Var(kMusicSlider, u"State"), std::to_string(c.music));
    EXPECT_EQ(Var(kGameTipsSwitch, u"State"), std::to_string(c.tips));
  }

  // The saved file read back as the program reads it at start-up.
  void ExpectSaved(const Choices& c) {
    const std::string bytes = ReadFileBytes(file);
    ClientSession saved;
    ASSERT_EQ(ReadConfiguration(saved, bytes, "en"), "") << bytes;
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Utf16ToUtf8(saved.Language), c.language == 1 ? "German" : "English");
    EXPECT_EQ(saved.Width, kWidths[c.size]);
    EXPECT_EQ(saved.Height, kHeights[c.size]);
    EXPECT_EQ(saved.SoundEnabled, c.sound);
    EXPECT_EQ(saved.EffectVolume, float(c.effects) / 100.0f);
    EXPECT_EQ(saved.VoiceVolume, float(c.voice) / 100.0f);
    EXPECT_EQ(saved.MusicVolume, float(c.music) / 100.0f);
    EXPECT_EQ(saved.GameTips, c.tips);
  }

  static std::string SizeText(int64_t size) {
    return std::to_string(kWidths[size]) + " × " + std::to_string(kHeights[size]);
  }
  static constexpr int64_t kWidths[] = {1200, 1280, 1366, 1600, 1920};
  static constexpr int64_t kHeights[] = {675, 720, 768, 900, 1080};
};

struct Visit {
  std::string name;
  std::vector<Choice> choices;  // clicked in this order
  Choices shown;                // what the window shows after them
  bool apply;                   // left with Apply, else with the close box
};

void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.name; }

class SettingsVisit : public SettingsWindow, public ::testing::WithParamInterface<Visit> {};

TEST_P(SettingsVisit, KeepsEveryChoiceOnlyWhenApplied) {
  const Visit& visit = GetParam();
  // The settings button of the main menu (260 x 300 around (210, 462)).
  Frame(500);
  ASSERT_EQ(Click(210, 507), std::vector<std::string>{"89 Click"});
  ExpectShown(kConfigured, "opened");
  for (Choice choice : visit.choices) Make(choice);
  ExpectShown(visit.shown, "before leaving");
  // The music follows the window: off with its switch, else at its slider's volume.
  if (visit.shown.sound == 0) {
    EXPECT_FALSE(MusicPlays());
  } else {
    EXPECT_TRUE(MusicPlaysAt(visit.shown.music));
  }

  Frame(500);
  if (visit.apply) {
    EXPECT_EQ(Click(800, 667), std::vector<std::string>{"47 Click"});
  } else {
    // The close box at the window's top right corner.
    EXPECT_EQ(Click(1035, 207), std::vector<std::string>{"46 Close"});
  }
  EXPECT_EQ(Report(), "");
  EXPECT_FALSE(Shown(kSettingsWindow));

  const Choices kept = visit.apply ? visit.shown : kConfigured;
  if (visit.apply) {
    ExpectSaved(kept);
  } else {
    EXPECT_EQ(ReadFileBytes(file), file_before) << "closing saves nothing";
  }
  // A new size opens the window again at that size; nothing else opens one.
  const bool new_size = visit.apply && kept.size != kConfigured.size;
  ASSERT_EQ(Fake().opened.size(), new_size ? 1u : 0u);
  if (new_size) {
    EXPECT_EQ(Fake().opened[0].substr(0, Fake().opened[0].find(' ')),
              std::to_string(kWidths[kept.size]) + "x" + std::to_string(kHeights[kept.size]));
  }
  // Opened again (the menu's button moves with a new size), the window shows what is kept.
  HandleControlEvent(kSettingsButton, u"Click");
  ExpectShown(kept, "opened again");
}

using C = Choice;
const Visit kVisits[] = {
    {"LanguageThenSize", {C::kGerman, C::kSize1280x720}, {.language = 1, .size = 1}, true},
    {"SizeThenLanguage", {C::kSize1280x720, C::kGerman}, {.language = 1, .size = 1}, true},
    {"VolumesThenLanguage", {C::kVoice40, C::kMusic60, C::kGerman}, {.language = 1, .voice = 40, .music = 60}, true},
    {"HintsThenLanguageThenSize", {C::kHintsOff, C::kGerman, C::kSize1280x720},
     {.language = 1, .size = 1, .tips = 0}, true},
    {"SoundOffThenLanguage", {C::kSoundOff, C::kGerman}, {.language = 1, .sound = 0}, true},
    {"SizeAndVolumeThenLanguageClosedWithoutApplying", {C::kSize1280x720, C::kVoice40, C::kGerman},
     {.language = 1, .size = 1, .voice = 40}, false},
};

INSTANTIATE_TEST_SUITE_P(Together, SettingsVisit, ::testing::ValuesIn(kVisits),
                         [](const ::testing::TestParamInfo<Visit>& info) { return info.param.name; });

// ---- Ways out of the window while it previews German, the music at 60 and the hints off.

constexpr Choices kPreviewed{.language = 1, .music = 60, .tips = 0};

enum class SavedFile { kUntouched, kSaved };

struct WayOut {
  std::string name;
  int x, y;           // where it is clicked (at 1600 x 900)
  std::string fired;  // the event the click fires
  int64_t in_view;    // the window in view afterwards
  Choices kept;       // the language on screen, the music heard and what the window shows opened again
  SavedFile file;     // with `kept` when saved
  bool ends;          // the program ends: only the file is left to look at
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

// With the real tutorial, whose start hides the settings window through the card game's interface
// and whose leaving builds every window again.
class SettingsAndTutorial : public SettingsWindow {
 public:
  void SetUp() override {
    SettingsWindow::SetUp();
    LoadCardTables(std::string(QV_SOURCE_DIR) + "/Resources");
    InstallClientGameInterface();
  }
  void TearDown() override {
    SetGameInterface(GameInterface{});
    SetResultShownProcedure(nullptr);
    SettingsWindow::TearDown();
    ClearCardTables();
  }

  // The volume of the one music track that plays; -1 when none plays, -2 when several do.
  int MusicVolume() const {
    int volume = -1;
    for (int64_t track = kMusicLobby; track <= kMusicResult; ++track) {
      const FakeSound* music = sound.Find(track);
      if (music == nullptr || !music->playing) continue;
      if (volume != -1) return -2;
      volume = music->volume;
    }
    return volume;
  }
};

class SettingsWayOut : public SettingsAndTutorial, public ::testing::WithParamInterface<WayOut> {};

TEST_P(SettingsWayOut, KeepsThePreviewOnlyWhenApplied) {
  const WayOut& way = GetParam();
  Frame(500);
  ASSERT_EQ(Click(210, 507), std::vector<std::string>{"89 Click"});
  for (Choice choice : {Choice::kMusic60, Choice::kGerman, Choice::kHintsOff}) Make(choice);
  ExpectShown(kPreviewed, "previewed");
  ASSERT_TRUE(MusicPlaysAt(kPreviewed.music));

  Frame(500);
  EXPECT_EQ(Click(way.x, way.y), std::vector<std::string>{way.fired});
  EXPECT_EQ(Report(), "");
  if (way.file == SavedFile::kSaved) {
    ExpectSaved(way.kept);
  } else {
    EXPECT_EQ(ReadFileBytes(file), file_before) << "nothing is saved";
  }
  if (way.ends) {
    EXPECT_EQ(Fake().end_codes, (std::vector<int>{0}));
    return;
  }
  EXPECT_TRUE(Fake().end_codes.empty());

  EXPECT_TRUE(Shown(way.in_view));
  EXPECT_EQ(Shown(kSettingsWindow), way.in_view == kSettingsWindow);
  // What is on screen and what is translated from now on (the tutorial's texts) speak one language.
  const std::string menu = way.kept.language == 1 ? "Hauptmenü" : "Main menu";
  EXPECT_EQ(Var(kMainMenuWindow, u"Title"), menu);
  EXPECT_EQ(Utf16ToUtf8(Tr(u"main menu")), menu);
  if (way.in_view == kTutorialWindow) {
    EXPECT_EQ(Var(kTutorialWindow, u"Title"), way.kept.language == 1 ? "Einführung" : "Tutorial");
  }
  EXPECT_EQ(MusicVolume(), SoundServiceVolume(float(way.kept.music) / 100.0f));

  // The icon opens the window in the tutorial too, where the menu's button is hidden.
  if (way.in_view != kSettingsWindow) HandleControlEvent(kSettingsIcon, u"Click");
  ExpectShown(way.kept, "opened again");
  EXPECT_EQ(MusicVolume(), SoundServiceVolume(float(way.kept.music) / 100.0f));
}

// The main menu's buttons (260 x 300 around (210, 462)) stay clickable beside the window; the close
// box is at the window's top right corner, Apply at its foot, the icon in the top strip.
const WayOut kWaysOut[] = {
    {"CloseBox", 1035, 207, "46 Close", kMainMenuWindow, kConfigured, SavedFile::kUntouched, false},
    {"Apply", 800, 667, "47 Click", kMainMenuWindow, kPreviewed, SavedFile::kSaved, false},
    {"Tutorial", 210, 357, "87 Click", kTutorialWindow, kConfigured, SavedFile::kUntouched, false},
    {"OnlineMatch", 210, 457, "88 Click", kOnlineWindow, kConfigured, SavedFile::kUntouched, false},
    {"SettingsAgain", 210, 507, "89 Click", kSettingsWindow, kConfigured, SavedFile::kUntouched, false},
    {"SettingsIcon", 1512, 12, "93 Click", kSettingsWindow, kConfigured, SavedFile::kUntouched, false},
    {"Quit", 210, 557, "91 Click", kMainMenuWindow, kConfigured, SavedFile::kSaved, true},
};

INSTANTIATE_TEST_SUITE_P(WithAPreview, SettingsWayOut, ::testing::ValuesIn(kWaysOut),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return info.param.name; });

// The tutorial's leaving builds every window again, which hides the settings window opened by the icon
// but chooses the music by the configuration only where sound is on: music that the sound switch's
// preview started while sound is configured off would play on.
TEST_F(SettingsAndTutorial, LeavingTheTutorialStopsTheMusicASoundPreviewStarted) {
  Session().SoundEnabled = 0;
  sound.StopSound(kMusicLobby);
  HandleControlEvent(kTutorialButton, u"Click");
  ASSERT_TRUE(Shown(kTutorialWindow));
  Frame(500);
  ASSERT_EQ(Click(1512, 12), std::vector<std::string>{"93 Click"});
  Make(Choice::kSoundOff);  // the switch, on now
  ASSERT_EQ(Var(kSoundSwitch, u"State"), "1");
  ASSERT_EQ(MusicVolume(), SoundServiceVolume(0.25f)) << "the preview plays the match's music";

  HandleControlEvent(kTutorialLeaveButton, u"Click");
  EXPECT_TRUE(Shown(kMainMenuWindow));
  EXPECT_FALSE(Shown(kSettingsWindow));
  EXPECT_EQ(MusicVolume(), -1) << "sound is configured off";
  HandleControlEvent(kSettingsButton, u"Click");
  EXPECT_EQ(Var(kSoundSwitch, u"State"), "0");
  EXPECT_EQ(Report(), "");
}

// ---- The screen under the open window changes, with the music at 60 and the hints off on trial.

// Where a login or the lobby starts when the window is opened over it.
enum class Under { kLogin, kRegistration, kValidation, kLobby };

// Where the login stands afterwards.
enum class LoginState { kOnItsWay, kLoggedIn, kNotLoggedIn, kNoConnection };

class ServerUnderSettings;

struct ScreenChange {
  std::string name;
  Under under;
  void (*change)(ServerUnderSettings& t);
  int64_t in_view;  // a window the new screen shows
  bool main_menu;   // the main menu shown
  bool offers;      // the window offers the language and the window size
  LoginState login;
};

void PrintTo(const ScreenChange& change, std::ostream* out) { *out << change.name; }

// The real main loop's frame phase (tasks, their results, the server, the window following) and the
// scripted server over loopback.
class ServerUnderSettings : public SettingsAndTutorial {
 public:
  TestServer server;

  void SetUp() override {
    SettingsAndTutorial::SetUp();
    Session().ServerPort = server.port();
    ClientStepTable& steps = ClientSteps();
    steps.run_due_tasks = [] { RunDueTasks(); };
    steps.collect_task_results = CollectLoginResults;
    steps.any_task_exists = [] { return CountTasks(-1) != 0; };
    steps.poll_server = PollServer;
  }
  void TearDown() override {
    CancelServerTask(kLoginTask);
    CancelServerTask(kRegistrationTask);
    SettingsAndTutorial::TearDown();
  }

  // Frame phases until `done`; false when only a hang would still wait.
  bool Until(const std::function<bool()>& done) {
    return WaitUntil([&] {
      RunFramePhase();
      return done();
    });
  }

  // The progress window's button (200 x 30 at (800, 482) in the window of 600 x 120 around (800, 462)).
  std::vector<std::string> ClickProgressButton() { return Click(800, 482); }

  // Online match, then the guest button (150 x 30 around (1065, 412)) or the registration sent; its
  // request reaches the server and the reply is awaited.
  void StartRequest(bool registration) {
    Frame(500);
    ASSERT_EQ(Click(210, 457), std::vector<std::string>{"88 Click"});
    if (registration) {
      SetControlVariable(kOnlinePages, u"State", u"1");
      HandleControlEvent(kOnlinePages, u"Change");
      SetControlVariable(kRegisterName, u"Text", u"Ann");
      SetControlVariable(kRegisterPassword, u"Text", u"secret");
      SetControlVariable(kRegisterMail, u"Text", u"ann@example.org");
      HandleControlEvent(kTransmitButton, u"Click");
    } else {
      ASSERT_EQ(Click(1065, 412), std::vector<std::string>{"116 Click"});
    }
    ASSERT_TRUE(server.Accept());
    const auto request = server.Receive();
    ASSERT_TRUE(request);
    ASSERT_EQ((*request)[0], registration ? 1 : 3);
    ASSERT_TRUE(Until([] { return FindTask(kLoginTask) == 0 && FindTask(kRegistrationTask) == 0; }))
        << Var(kProgressText, u"Text") << " " << FindTask(kLoginTask) << " " << FindTask(kRegistrationTask);
    ASSERT_EQ(Var(kProgressText, u"Text"), registration ? "Registering..." : "Logging in...");
  }

  void Start(Under under) {
    switch (under) {
      case Under::kLogin:
        StartRequest(false);
        break;
      case Under::kRegistration:
        StartRequest(true);
        break;
      case Under::kValidation: {
        StartRequest(true);
        server.Send(server_message::RegisterReply(1));
        ASSERT_TRUE(Until([] { return Shown(kValidationWindow); }));
        SetControlVariable(kValidationCode, u"Text", u"1234");
        HandleControlEvent(kVerifyButton, u"Click");
        const auto request = server.Receive();
        ASSERT_TRUE(request);
        ASSERT_EQ((*request)[0], 2);
        ASSERT_EQ(Var(kProgressText, u"Text"), "Checking the validation code...");
        break;
      }
      case Under::kLobby:
        StartRequest(false);
        server.Send(server_message::LoginAccepted(42, "Guest", 0, 0, 0, 25000));
        ASSERT_TRUE(Until([] { return Shown(kProfileWindow); }));
        break;
    }
  }

  // The window as opened by the icon in the top strip, the music and the hints tried in it.
  void OpenAndTry() {
    Frame(500);
    ASSERT_EQ(Click(1512, 12), std::vector<std::string>{"93 Click"});
    Make(Choice::kMusic60);
    Make(Choice::kHintsOff);
    ASSERT_EQ(MusicVolume(), SoundServiceVolume(0.6f));
  }

  bool Offered() { return !Disabled(kLanguageGroup) && !Disabled(kVideoGroup); }

  // A join denial nobody asked for, then a chat line to know that it was read.
  void SendUnaskedDenial() { SendUnasked(Payload(13)); }

  // Sends a message that answers nothing asked, then a chat line, and waits until that line is read:
  // the request shown in the progress window keeps its text and its Cancel.
  void SendUnasked(const Payload& message) {
    const std::string waiting = Var(kProgressText, u"Text");
    const int64_t rows = RowCount(kChatList);
    server.Send(message);
    server.Send(server_message::ChatLine("read"));
    ASSERT_TRUE(Until([rows] { return RowCount(kChatList) > rows; }));
    EXPECT_EQ(Var(kProgressText, u"Text"), waiting);
    EXPECT_EQ(Var(kProgressButton, u"Text"), "Cancel");
  }

  void ExpectLogin(LoginState state) {
    switch (state) {
      case LoginState::kOnItsWay:
        EXPECT_TRUE(LoginOrRegistrationOnItsWay());
        break;
      case LoginState::kLoggedIn:
        EXPECT_TRUE(Connected());
        EXPECT_EQ(OwnProfile().id, 42);
        EXPECT_FALSE(Shown(kMainMenuWindow)) << "never on the main menu while logged in";
        break;
      case LoginState::kNotLoggedIn:
        EXPECT_TRUE(Connected());
        EXPECT_FALSE(LoginOrRegistrationOnItsWay());
        break;
      case LoginState::kNoConnection:
        EXPECT_FALSE(Connected());
        EXPECT_FALSE(LoginOrRegistrationOnItsWay());
        break;
    }
  }
};

class ScreenUnderSettings : public ServerUnderSettings, public ::testing::WithParamInterface<ScreenChange> {};

TEST_P(ScreenUnderSettings, TheWindowFollows) {
  const ScreenChange& row = GetParam();
  Start(row.under);
  OpenAndTry();
  EXPECT_FALSE(Offered()) << "nothing that builds every window again is offered over a login or the lobby";

  row.change(*this);
  EXPECT_TRUE(Until([&] { return Shown(row.in_view); })) << "the new screen";
  RunFramePhase();
  EXPECT_EQ(Report(), "");
  EXPECT_TRUE(Shown(kSettingsWindow));
  EXPECT_EQ(Shown(kMainMenuWindow), row.main_menu);
  EXPECT_EQ(Offered(), row.offers);
  EXPECT_EQ(Var(kMainMenuWindow, u"Title"), "Main menu");
  EXPECT_EQ(Var(kGameTipsSwitch, u"State"), "0") << "the hints as tried";
  EXPECT_EQ(Var(kWindowSizeSlider, u"State"), "3") << "the configured size";
  EXPECT_EQ(Var(kWindowSizeText, u"Text"), "1600 × 900");
  EXPECT_EQ(MusicVolume(), SoundServiceVolume(0.6f)) << "the music as tried";
  ExpectLogin(row.login);

  // A choice of German that reaches the list all the same (in one pass with the change) builds
  // nothing where it is not offered.
  if (!row.offers) {
    SetControlVariable(kLanguageSelect, u"State", u"1");
    HandleControlEvent(kLanguageSelect, u"Change");
    EXPECT_EQ(Var(kLanguageSelect, u"State"), "0");
    EXPECT_EQ(Var(kMainMenuWindow, u"Title"), "Main menu");
    EXPECT_TRUE(Shown(row.in_view));
    EXPECT_TRUE(Shown(kSettingsWindow));
    ExpectLogin(row.login);
  }

  // Left by its close box, the window leaves the new screen and the configured music.
  Frame(500);
  EXPECT_EQ(Click(1035, 207), std::vector<std::string>{"46 Close"});
  RunFramePhase();
  EXPECT_FALSE(Shown(kSettingsWindow));
  EXPECT_TRUE(Shown(row.in_view));
  EXPECT_EQ(Shown(kMainMenuWindow), row.main_menu);
  EXPECT_EQ(MusicVolume(), SoundServiceVolume(0.25f));
  ExpectLogin(row.login);
  EXPECT_TRUE(server.Silent()) << "no second login, nothing unasked";
}

const ScreenChange kScreenChanges[] = {
    {"LoginAccepted", Under::kLogin,
     [](ServerUnderSettings& t) { t.server.Send(server_message::LoginAccepted(42, "Guest", 0, 0, 0, 25000)); },
     kProfileWindow, false, false, LoginState::kLoggedIn},
    {"LoginRefused", Under::kLogin,
     [](ServerUnderSettings& t) {
       t.server.Send(server_message::LoginRefused("wrong password"));
       ASSERT_TRUE(t.Until([] { return BuiltInterface::Var(kProgressButton, u"Text") == "OK"; }));
     },
     kProgressWindow, true, false, LoginState::kNotLoggedIn},
    {"LoginRefusedAndRead", Under::kLogin,
     [](ServerUnderSettings& t) {
       t.server.Send(server_message::LoginRefused("wrong password"));
       ASSERT_TRUE(t.Until([] { return BuiltInterface::Var(kProgressButton, u"Text") == "OK"; }));
       EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"});
     },
     kMainMenuWindow, true, true, LoginState::kNotLoggedIn},
    {"LoginCancelled", Under::kLogin,
     [](ServerUnderSettings& t) {
       EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"}) << "its Cancel is in reach";
     },
     kMainMenuWindow, true, true, LoginState::kNoConnection},
    {"RegistrationAccepted", Under::kRegistration,
     [](ServerUnderSettings& t) { t.server.Send(server_message::RegisterReply(1)); }, kValidationWindow, true, false,
     LoginState::kNotLoggedIn},
    {"LogOut", Under::kLobby,
     [](ServerUnderSettings& t) {
       // The profile window's logout button (100 x 30 around (90, 825)).
       EXPECT_EQ(t.Click(90, 825), std::vector<std::string>{"6 Click"});
       const auto logout = t.server.Receive();
       ASSERT_TRUE(logout);
       EXPECT_EQ(*logout, std::vector<uint8_t>{4});
     },
     kMainMenuWindow, true, true, LoginState::kNotLoggedIn},
    {"LoginStartedBesideIt", Under::kLobby,
     [](ServerUnderSettings& t) {
       // Logged out, the online window shows beside the window (its guest button, 150 x 30 around
       // (1065, 412), reaches past the settings window's right edge at 1050), and a login starts.
       EXPECT_EQ(t.Click(90, 825), std::vector<std::string>{"6 Click"});
       ASSERT_TRUE(t.server.Receive());
       RunFramePhase();
       EXPECT_TRUE(t.Offered());
       // A size tried now is not one the new screen can take.
       t.Make(Choice::kSize1280x720);
       EXPECT_EQ(t.Click(1110, 412), std::vector<std::string>{"116 Click"});
       const auto login = t.server.Receive();
       ASSERT_TRUE(login);
       EXPECT_EQ((*login)[0], 3);
     },
     kProgressWindow, true, false, LoginState::kOnItsWay},
    {"ConnectionLost", Under::kLobby, [](ServerUnderSettings& t) { t.server.Close(); }, kProgressWindow, false,
     false, LoginState::kNoConnection},
    // The loss takes the progress window from the request; until it is read, nothing is offered.
    {"ConnectionLostDuringTheLogin", Under::kLogin,
     [](ServerUnderSettings& t) {
       t.server.Close();
       ASSERT_TRUE(t.Until([] { return !Connected(); }));
     },
     kProgressWindow, true, false, LoginState::kNoConnection},
    {"ConnectionLostDuringTheRegistration", Under::kRegistration,
     [](ServerUnderSettings& t) {
       t.server.Close();
       ASSERT_TRUE(t.Until([] { return !Connected(); }));
     },
     kProgressWindow, true, false, LoginState::kNoConnection},
    {"ConnectionLostDuringTheLoginAndRead", Under::kLogin,
     [](ServerUnderSettings& t) {
       t.server.Close();
       ASSERT_TRUE(t.Until([] { return !Connected(); }));
       EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"});
     },
     kMainMenuWindow, true, true, LoginState::kNoConnection},
    {"MatchOpened", Under::kLobby,
     [](ServerUnderSettings& t) { t.server.Send(server_message::MatchOpened(31, 50.0f, 0.1f, 0)); },
     kWaitingForOpponentWindow, false, false, LoginState::kLoggedIn},
    {"MatchOpenedUnaskedAfterLogOut", Under::kLobby,
     [](ServerUnderSettings& t) {
       EXPECT_EQ(t.Click(90, 825), std::vector<std::string>{"6 Click"});
       ASSERT_TRUE(t.server.Receive());
       RunFramePhase();
       EXPECT_TRUE(t.Offered());
       t.server.Send(server_message::MatchOpened(31, 50.0f, 0.1f, 0));
     },
     kWaitingForOpponentWindow, true, false, LoginState::kNotLoggedIn},
    // A message that answers nothing the client asked takes nothing from the request that waits: its
    // text, its Cancel and its reply stay, and nothing that builds every window again is offered.
    {"UnaskedDenialDuringTheLogin", Under::kLogin, [](ServerUnderSettings& t) { t.SendUnaskedDenial(); },
     kProgressWindow, true, false, LoginState::kOnItsWay},
    {"UnaskedDenialDuringTheRegistration", Under::kRegistration,
     [](ServerUnderSettings& t) { t.SendUnaskedDenial(); }, kProgressWindow, true, false, LoginState::kOnItsWay},
    {"MatchOpenedUnaskedDuringTheLogin", Under::kLogin,
     [](ServerUnderSettings& t) { t.SendUnasked(server_message::MatchOpened(31, 50.0f, 0.1f, 0)); },
     kProgressWindow, true, false, LoginState::kOnItsWay},
    {"MatchOpenedUnaskedDuringTheRegistration", Under::kRegistration,
     [](ServerUnderSettings& t) { t.SendUnasked(server_message::MatchOpened(31, 50.0f, 0.1f, 0)); },
     kProgressWindow, true, false, LoginState::kOnItsWay},
};

INSTANTIATE_TEST_SUITE_P(WithMusicAndHintsOnTrial, ScreenUnderSettings, ::testing::ValuesIn(kScreenChanges),
                         [](const ::testing::TestParamInfo<ScreenChange>& info) { return info.param.name; });

// Apply reached in the lobby with another size on the slider all the same (in one pass with the change
// that disabled it) keeps the size and builds nothing: the lobby stays.
TEST_F(ScreenUnderSettings, ApplyInTheLobbyBuildsNothingForASizeOnTheSlider) {
  Start(Under::kLobby);
  OpenAndTry();
  SetControlVariable(kWindowSizeSlider, u"State", u"1");
  HandleControlEvent(kApplyButton, u"Click");
  EXPECT_EQ(Report(), "");
  EXPECT_TRUE(Fake().opened.empty()) << "no window opened at another size";
  EXPECT_EQ(Session().Width, 1600);
  EXPECT_TRUE(Shown(kProfileWindow));
  EXPECT_FALSE(Shown(kMainMenuWindow));
  ExpectSaved({.music = 60, .tips = 0});
  ExpectLogin(LoginState::kLoggedIn);
}

// A language on trial is undone by building every window again, which would drop whatever a message of
// the server showed meanwhile: the messages wait until the window is left. Here the connection a log-out
// kept open is lost while German is tried.
TEST_F(ScreenUnderSettings, ALanguageOnTrialHoldsTheServerUntilTheWindowIsLeft) {
  Start(Under::kLobby);
  Frame(500);
  ASSERT_EQ(Click(90, 825), std::vector<std::string>{"6 Click"});
  ASSERT_TRUE(server.Receive());
  Frame(500);
  ASSERT_EQ(Click(210, 507), std::vector<std::string>{"89 Click"});
  Make(Choice::kGerman);
  ASSERT_EQ(Var(kMainMenuWindow, u"Title"), "Hauptmenü");

  server.Close();
  for (int i = 0; i < 20; ++i) RunFramePhase();
  EXPECT_TRUE(Connected()) << "the loss is not read yet";
  EXPECT_FALSE(Shown(kProgressWindow));

  Frame(500);
  EXPECT_EQ(Click(1035, 207), std::vector<std::string>{"46 Close"});
  EXPECT_EQ(Var(kMainMenuWindow, u"Title"), "Main menu");
  ASSERT_TRUE(Until([] { return !Connected(); }));
  EXPECT_TRUE(Shown(kProgressWindow));
  EXPECT_EQ(Var(kProgressText, u"Text"), "The connection to the server was lost.");
}

// After a log-out the online window shows beside the open settings window, which offers the language
// and the size again: building every window again, in a language tried, undone or with a new size
// applied, keeps that window in view with its page and what was typed into it.
struct OnlineBuild {
  std::string name;
  void (*build)(ServerUnderSettings& t);
  const char* title;  // the online window's title afterwards
};

void PrintTo(const OnlineBuild& row, std::ostream* out) { *out << row.name; }

class OnlineWindowBesideSettings : public ServerUnderSettings, public ::testing::WithParamInterface<OnlineBuild> {};

TEST_P(OnlineWindowBesideSettings, OutlivesEveryBuild) {
  const OnlineBuild& row = GetParam();
  Start(Under::kLobby);
  OpenAndTry();
  EXPECT_EQ(Click(90, 825), std::vector<std::string>{"6 Click"});
  ASSERT_TRUE(server.Receive());
  RunFramePhase();
  ASSERT_TRUE(Offered());
  ASSERT_TRUE(Shown(kOnlineWindow));
  // What the player typed: a name to log in with, and a registration begun on the second page.
  SetControlVariable(kLoginName, u"Text", u"ann");
  SetControlVariable(kLoginPassword, u"Text", u"secret");
  SetControlVariable(kOnlinePages, u"State", u"1");
  HandleControlEvent(kOnlinePages, u"Change");
  SetControlVariable(kRegisterName, u"Text", u"Bea");
  SetControlVariable(kRegisterMail, u"Text", u"bea@example.org");

  row.build(*this);
  RunFramePhase();
  EXPECT_EQ(Report(), "");
  EXPECT_TRUE(Shown(kOnlineWindow));
  EXPECT_EQ(Var(kOnlineWindow, u"Title"), row.title);
  EXPECT_EQ(Var(kLoginName, u"Text"), "ann");
  EXPECT_EQ(Var(kLoginPassword, u"Text"), "secret");
  EXPECT_EQ(Var(kRegisterName, u"Text"), "Bea");
  EXPECT_EQ(Var(kRegisterPassword, u"Text"), "");
  EXPECT_EQ(Var(kRegisterMail, u"Text"), "bea@example.org");
  EXPECT_EQ(Var(kOnlinePages, u"State"), "1");
  EXPECT_EQ(Var(kOnlineWindow, u"Height"), "370") << "the registration page's height";
  EXPECT_FALSE(Disabled(kOnlineWindow));
}

const OnlineBuild kOnlineBuilds[] = {
    {"GermanTried", [](ServerUnderSettings& t) { t.Make(Choice::kGerman); }, "Online-Spiel"},
    {"GermanTriedAndUndone",
     [](ServerUnderSettings& t) {
       t.Make(Choice::kGerman);
       t.Frame(500);
       EXPECT_EQ(t.Click(1035, 207), std::vector<std::string>{"46 Close"});
     },
     "Online match"},
    {"NewSizeApplied",
     [](ServerUnderSettings& t) {
       t.Make(Choice::kSize1280x720);
       t.Frame(500);
       EXPECT_EQ(t.Click(800, 667), std::vector<std::string>{"47 Click"});
       EXPECT_EQ(Session().Width, 1280);
     },
     "Online match"},
};

INSTANTIATE_TEST_SUITE_P(AfterALogOut, OnlineWindowBesideSettings, ::testing::ValuesIn(kOnlineBuilds),
                         [](const ::testing::TestParamInfo<OnlineBuild>& info) { return info.param.name; });

// Apply with the settings folder refusing new files while a request waits in the progress window: the
// request keeps the window, its text and its Cancel, and its reply is taken; the notice that the
// settings were not saved comes once the window is free, and afterwards nothing keeps the language
// and the size from being offered again on the main menu.
struct FailedSave {
  std::string name;
  Under under;
  void (*end)(ServerUnderSettings& t);  // what ends the wait
  int64_t in_view;                      // a window the screen shows then
  LoginState login;
};

void PrintTo(const FailedSave& row, std::ostream* out) { *out << row.name; }

class FailedSaveWhileWaiting : public ServerUnderSettings, public ::testing::WithParamInterface<FailedSave> {};

constexpr const char* kNotSaved = "Not saved: the settings folder cannot be written.";

TEST_P(FailedSaveWhileWaiting, WaitsForTheRequestAndLeavesItWhole) {
  const FailedSave& row = GetParam();
  Start(row.under);
  const std::string title = Var(kProgressWindow, u"Title");
  const std::string text = Var(kProgressText, u"Text");
  const int64_t waits_for = Value(kProgressWindow);
  OpenAndTry();

  RefuseNewSettingsFiles<EACCES>(true);
  testing::internal::CaptureStderr();
  Frame(500);
  EXPECT_EQ(Click(800, 667), std::vector<std::string>{"47 Click"});
  RunFramePhase();
  const std::string said = testing::internal::GetCapturedStderr();
  CurrentConfigurationFileCalls() = DefaultConfigurationFileCalls();
  EXPECT_NE(said.find("the settings were not saved"), std::string::npos) << said;

  EXPECT_FALSE(Shown(kSettingsWindow));
  EXPECT_TRUE(Shown(kProgressWindow)) << "the wait goes on in view";
  EXPECT_EQ(Var(kProgressWindow, u"Title"), title);
  EXPECT_EQ(Var(kProgressText, u"Text"), text);
  EXPECT_EQ(Var(kProgressButton, u"Text"), "Cancel");
  EXPECT_EQ(Value(kProgressWindow), waits_for);

  row.end(*this);
  EXPECT_TRUE(Until([&] { return Shown(row.in_view); }));
  ASSERT_TRUE(Until([] { return Var(kProgressText, u"Text") == kNotSaved; })) << Var(kProgressText, u"Text");
  EXPECT_TRUE(Shown(kProgressWindow));
  EXPECT_EQ(Var(kProgressWindow, u"Title"), "Settings");
  EXPECT_EQ(Var(kProgressButton, u"Text"), "OK");
  EXPECT_EQ(ClickProgressButton(), std::vector<std::string>{"129 Click"});
  RunFramePhase();
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_TRUE(Shown(row.in_view));
  ExpectLogin(row.login);
  EXPECT_EQ(Report(), "");

  // Opened again where the wait left the main menu, the window offers the language and the size.
  if (Shown(kMainMenuWindow)) {
    Frame(500);
    ASSERT_EQ(Click(1512, 12), std::vector<std::string>{"93 Click"});
    RunFramePhase();
    EXPECT_TRUE(Offered());
  }
  EXPECT_TRUE(server.Silent()) << "no second request, nothing unasked";
}

const FailedSave kFailedSaves[] = {
    {"LoginAccepted", Under::kLogin,
     [](ServerUnderSettings& t) { t.server.Send(server_message::LoginAccepted(42, "Guest", 0, 0, 0, 25000)); },
     kProfileWindow, LoginState::kLoggedIn},
    {"LoginCancelled", Under::kLogin,
     [](ServerUnderSettings& t) { EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"}); },
     kMainMenuWindow, LoginState::kNoConnection},
    {"LoginRefusedAndRead", Under::kLogin,
     [](ServerUnderSettings& t) {
       t.server.Send(server_message::LoginRefused("wrong password"));
       ASSERT_TRUE(t.Until([] { return BuiltInterface::Var(kProgressButton, u"Text") == "OK"; }));
       EXPECT_NE(BuiltInterface::Var(kProgressText, u"Text"), kNotSaved) << "the refusal is read first";
       EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"});
     },
     kMainMenuWindow, LoginState::kNotLoggedIn},
    // The validation window asks for the code whose check shows in the progress window next: the
    // notice waits until it is closed.
    {"RegistrationAcceptedThenTheValidationClosed", Under::kRegistration,
     [](ServerUnderSettings& t) {
       t.server.Send(server_message::RegisterReply(1));
       ASSERT_TRUE(t.Until([] { return BuiltInterface::Shown(kValidationWindow); }));
       RunFramePhase();
       EXPECT_FALSE(BuiltInterface::Shown(kProgressWindow)) << "nothing over the validation window";
       HandleControlEvent(kValidationWindow, u"Close");
     },
     kMainMenuWindow, LoginState::kNotLoggedIn},
    {"RegistrationCancelled", Under::kRegistration,
     [](ServerUnderSettings& t) { EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"}); },
     kMainMenuWindow, LoginState::kNoConnection},
    {"ValidationAcceptedAndRead", Under::kValidation,
     [](ServerUnderSettings& t) {
       t.server.Send(server_message::ValidationReply(1));
       ASSERT_TRUE(t.Until([] { return !BuiltInterface::Shown(kValidationWindow); }));
       EXPECT_EQ(BuiltInterface::Var(kProgressText, u"Text"), "Registration successful!");
       EXPECT_EQ(t.ClickProgressButton(), std::vector<std::string>{"129 Click"});
     },
     kMainMenuWindow, LoginState::kNotLoggedIn},
};

INSTANTIATE_TEST_SUITE_P(SettingsFolderRefusesNewFiles, FailedSaveWhileWaiting, ::testing::ValuesIn(kFailedSaves),
                         [](const ::testing::TestParamInfo<FailedSave>& info) { return info.param.name; });

// Whatever hides the window without ending its visit (a new way out, the tutorial's start through the
// card game's interface, a build of every window) is met by the next pass: what was tried is undone.
struct OtherWay {
  std::string name;
  bool german;  // German tried too
  void (*hide)();
  int64_t in_view = kMainMenuWindow;  // shown afterwards
  bool message = false;               // a message in the progress window, read afterwards
};

void PrintTo(const OtherWay& way, std::ostream* out) { *out << way.name; }

class SettingsHiddenByAnotherWay : public SettingsAndTutorial, public ::testing::WithParamInterface<OtherWay> {};

TEST_P(SettingsHiddenByAnotherWay, UndoesWhatWasTried) {
  const OtherWay& way = GetParam();
  Frame(500);
  ASSERT_EQ(Click(210, 507), std::vector<std::string>{"89 Click"});
  Make(Choice::kMusic60);
  if (way.german) Make(Choice::kGerman);
  ASSERT_EQ(MusicVolume(), SoundServiceVolume(0.6f));

  way.hide();
  Frame(500);
  EXPECT_FALSE(Shown(kSettingsWindow));
  EXPECT_FALSE(SettingsVisitOpen());
  EXPECT_EQ(MusicVolume(), SoundServiceVolume(0.25f));
  // Building every window again would drop the message: the screen keeps the language it shows, for
  // every text still to come too, until the message is read.
  EXPECT_EQ(Var(kMainMenuWindow, u"Title"), Utf16ToUtf8(Tr(u"main menu"))) << "one language on screen";
  if (way.message) {
    EXPECT_TRUE(Shown(kProgressWindow));
    EXPECT_EQ(Click(800, 482), std::vector<std::string>{"129 Click"});
    Frame(500);
  }
  EXPECT_TRUE(Shown(way.in_view));
  EXPECT_EQ(Var(kMainMenuWindow, u"Title"), "Main menu");
  EXPECT_EQ(Utf16ToUtf8(Tr(u"main menu")), "Main menu");
  EXPECT_EQ(Report(), "");
}

const OtherWay kOtherWays[] = {
    {"Hidden", false, [] { Hide(kSettingsWindow); }},
    {"EveryWindowBuilt", false, [] { BuildUserInterface(); }},
    {"EveryWindowBuiltWithGermanOnTrial", true, [] { BuildUserInterface(); }},
    {"HiddenThroughTheGamesInterface", false, [] { HideGameControl(kSettingsWindow); }},
    {"HiddenWithGermanOnTrialWhileAMessageShows", true,
     [] {
       ShowProgress(kProgressNothing, u"", u"A message");
       SetControlVariable(kProgressButton, u"Text", u"OK");
       Hide(kSettingsWindow);
     },
     kMainMenuWindow, true},
    // Hidden, then a button of the menu in the same pass, before the loop's next look.
    {"HiddenThenTheOnlineMatchInOnePass", true,
     [] {
       Hide(kSettingsWindow);
       HandleControlEvent(kOnlineMatchButton, u"Click");
     },
     kOnlineWindow},
    {"HiddenThenTheTutorialInOnePass", true,
     [] {
       Hide(kSettingsWindow);
       HandleControlEvent(kTutorialButton, u"Click");
     },
     kTutorialWindow},
};

INSTANTIATE_TEST_SUITE_P(WithMusicOnTrial, SettingsHiddenByAnotherWay, ::testing::ValuesIn(kOtherWays),
                         [](const ::testing::TestParamInfo<OtherWay>& info) { return info.param.name; });

}  // namespace
