// The reaction table: for every control number with a reaction, its event fired on the built interface
// (headless, fake clock, connected to the scripted server over loopback unless the row says offline),
// and what it does: windows shown and hidden, values and texts, the message the server receives with
// its bytes (or that none is sent), tasks created, what the card game is asked to do.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/configuration.h"
#include "client/lobby_lists.h"
#include "client/login_tasks.h"
#include "client/match_engine.h"
#include "client/offline_game.h"
#include "client/resources.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/input_state.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"
#include "support/tasks.h"
#include "tests/client/client_test_support.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/shell_fakes.h"
#include "tests/client/test_server.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Points at the running test's call list while a test runs and is null otherwise; the recorder
// lambdas capture nothing, so this global is how they reach the fixture's list.
std::vector<std::string>* game_calls = nullptr;

// With no test running (null pointer) the call is dropped instead of recorded.
void Note(const std::string& call) {
  if (game_calls) game_calls->push_back(call);
}

// The card game as a recorder of what the reactions ask of it.
OfflineGame RecordingGame() {
  // Each hook appends a fixed text, with the card or choice id added where the hook receives one.
  // After-checks can then compare the whole ordered list, for example {"choose 18"} or {"smash
  // 35"}.
  OfflineGame game;
  game.start_tutorial = [] { Note("start tutorial"); };
  game.advance_tutorial = [] { Note("advance tutorial"); };
  game.leave_tutorial = [] { Note("leave tutorial"); };
  // Answers yes for every card and records nothing, so no row depends on a card's own release
  // rule.
  game.allows_release = [](const CardInstance&) { return true; };
  game.play_released_card = [](CardInstance* card) { Note("play released " + std::to_string(card->card_id)); };
  game.choose_card = [](int64_t id) { Note("choose " + std::to_string(id)); };
  // The flag picks the word: true gives "smash 35" and false gives "single 23", as the tutorial
  // smash row and the offline double-chance row expect.
  game.play_equal_cards = [](CardInstance* card, bool smash) {
    Note(std::string(smash ? "smash " : "single ") + std::to_string(card->card_id));
  };
  game.attack = [] { Note("attack"); };
  game.instant_victory = [] { Note("instant victory"); };
  return game;
}

// Needed because Row's hooks take a Reactions& before the fixture class is defined.
class Reactions;

// One case of the table: which control gets which event, in what setting, and what must follow.
struct Row {
  std::string name;
  int64_t control;
  // Passed unchanged to HandleControlEvent; the rows use u"Click", u"Change", u"Close" and
  // u"DoubleClick".
  std::u16string event;
  // True connects to the scripted server before `before` runs. False leaves the session
  // unconnected and skips the silence check for rows that expect no message.
  bool online;
  // Prepares windows, values and session fields before the event fires; may be null.
  std::function<void(Reactions&)> before;
  Bytes message;  // the payload the server receives (type byte first); empty: nothing is sent
  // Runs after the message check, so it may fire further events and expect more silence; may be
  // null.
  std::function<void(Reactions&)> after;
};

// Each table row runs as one instance of this fixture. Members that are not declared here, such as
// sound, clock and the Shown, Disabled, Var and Value checks, are used as BuiltInterface members.
class Reactions : public BuiltInterface, public ::testing::WithParamInterface<Row> {
 public:
  // The server end of the loopback connection; rows read from it what a reaction sent.
  TestServer server;
  ScopedFakeShell shell;
  // Holds the data folder the session saves its configuration into, fresh for each row.
  TemporaryFolder folder;
  // Game and engine calls in the order they were made; game_calls points here during a test.
  std::vector<std::string> calls;
  // These copies are taken when the fixture is constructed, before SetUp replaces the hooks.
  // TearDown puts them back so that later tests get the original hooks.
  OfflineGame saved_game = CurrentOfflineGame();
  MatchEngine saved_engine = CurrentMatchEngine();

  // The base interface is set up first; only then are sound, the recording game and the session
  // folder and port put in place over it.
  void SetUp() override {
    BuiltInterface::SetUp();
    // Started here, so rows that load or play sounds find the sound system running.
    sound.Start();
    game_calls = &calls;
    CurrentOfflineGame() = RecordingGame();
    // Only reset_match is replaced; the engine's other hooks stay as they were saved.
    CurrentMatchEngine().reset_match = [] { Note("reset match"); };
    // Rows read the saved settings from folder.path() + "/Configuration.ini", so the data folder
    // is given with its trailing slash.
    Session().DataFolder = folder.path() + "/";
    // Anything that connects by the session's port reaches the same scripted server.
    Session().ServerPort = server.port();
  }
  void TearDown() override {
    // The hooks are restored and the pointer cleared before the base teardown, so nothing recorded
    // later lands in this fixture's list.
    CurrentOfflineGame() = saved_game;
    CurrentMatchEngine() = saved_engine;
    game_calls = nullptr;
    BuiltInterface::TearDown();
  }

  void Connect() {
    // A real socket over loopback; 0 means the connect failed. The server must accept it before
    // the reaction fires, so that Receive and Silent watch this connection.
    Session().Connection = TcpConnect("127.0.0.1", server.port());
    ASSERT_NE(Session().Connection, 0);
    ASSERT_TRUE(server.Accept());
  }

  // An online match in progress: id 7, both seats human.
  void OpenMatch() {
    // A nonzero id marks the match as open; the leave rows check that it falls back to 0.
    Match& match = CurrentMatch();
    match.id = 7;
    match.players[0].kind = kPlayerHuman;
    match.players[1].kind = kPlayerHuman;
    // The leave icon is enabled, so LeaveMatchIconOnline can see the click disable it again.
    SetControlDisabled(kLeaveMatchIcon, 0);
  }

  // A hand card of the local player, lifted under the mouse.
  CardInstance* LiftHandCard(int64_t card_id, std::u16string_view name) {
    // The card is added to the match, put into seat 0's hand and set as LiftedCard, which the
    // smash and double-chance reactions read. For example, LiftHandCard(33, u"4") followed by the
    // smash-play click sends {22, 3, 33}.
    Match& match = CurrentMatch();
    CardInstance* card = AddCardInstance(match, &Definition(name), card_id);
    match.players[0].hand.cards.push_back(card);
    LiftedCard = card;
    return card;
  }
  const CardDefinition& Definition(std::u16string_view name) {
    // Each definition is a separate heap object owned by the fixture, so the references and
    // pointers handed out stay valid while the vector grows and for the whole row.
    definitions.push_back(std::make_unique<CardDefinition>());
    CardDefinition& d = *definitions.back();
    d.Name = name;
    // Every definition gets Number 4 and the soldier type; only the name differs between calls.
    d.Number = 4;
    d.Type = kTypeSoldier;
    return d;
  }

  // The value an animated value comes to rest at.
  float RestingValue(int64_t value) {
    // Advances the fake clock by 5000 before reading. Rows compare the result to end values such
    // as -100 and -200, not to any value on the way.
    clock.Advance(5000);
    return AnimatedValueNow(value);
  }

  bool GameSoundsLoaded() const {
    // Numbers 1 to 22 inclusive must all be found; the first missing one gives false.
    for (int64_t number = 1; number <= 22; ++number)
      if (sound.Find(number) == nullptr) return false;
    return true;
  }

  std::vector<std::unique_ptr<CardDefinition>> definitions;
};

// Makes gtest print a failing parameter by its row name rather than by its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Text("K7-Q") gives 'K', '7', '-', 'Q', 0: the terminating zero is part of the expected payload.
Bytes Text(std::string_view utf8) {
  Bytes bytes(utf8.begin(), utf8.end());
  bytes.push_back(0);
  return bytes;
}
// Concatenates in order: Cat({{2}, Text("K7-Q")}) gives 2, 'K', '7', '-', 'Q', 0.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_P(Reactions, FireAndObserve) {
  const Row& row = GetParam();
  // Offline rows never open a connection, so their reactions find none.
  if (row.online) Connect();
  if (row.before) row.before(*this);
  HandleControlEvent(row.control, row.event);
  // For an online row, 50 of silence counts as nothing sent. An offline row has no connection to
  // watch, so nothing is checked here.
  if (row.message.empty()) {
    if (row.online) {
      EXPECT_TRUE(server.Silent(50)) << "nothing is sent";
    }
  } else {
    // Exactly one message is expected and compared whole, type byte first. A further 20 of silence
    // shows that no second message followed it.
    const auto sent = server.Receive();
    ASSERT_TRUE(sent) << "a message is sent";
    EXPECT_EQ(*sent, row.message);
    EXPECT_TRUE(server.Silent(20)) << "and only one";
  }
  // Runs after the server check, so a row like OpeningDrawPick can fire a second click and expect
  // silence on its own.
  if (row.after) row.after(*this);
}

using R = Reactions;
// Named constants for the online column, so that the table reads as words.
constexpr bool kOnline = true;
constexpr bool kOffline = false;

// Each row becomes one test named after it. The seven columns are: name, control, event, online,
// before, expected payload (empty for none) and after.
const std::vector<Row> kRows = {
    // ---- Main menu, icons, tutorial.
    {"OnlineMatch", 88, u"Click", kOffline,
     [](R&) { SetControlHidden(46, 0); },
     {},
     [](R& t) {
       // Opening the online window from the menu hides the settings window 46 and shows 111.
       EXPECT_FALSE(t.Shown(46));
       EXPECT_TRUE(t.Shown(111));
     }},
    {"SettingsFromTheMenu", 89, u"Click", kOffline,
     [](R&) {
       Session().EffectVolume = 0.125f;  // 12.5 rounds to the even 12
       // 0.135 is expected to show as "14" on slider 58 below.
       Session().VoiceVolume = 0.135f;
       SetControlHidden(111, 0);
     },
     {},
     [](R& t) {
       EXPECT_TRUE(t.Shown(46));
       EXPECT_FALSE(t.Shown(111));
       EXPECT_FALSE(t.Disabled(51));
       EXPECT_FALSE(t.Disabled(49));
       // The session's size is shown as slider state 3, and its text, State and value agree.
       EXPECT_EQ(t.Var(53, u"Text"), "1600 × 900");
       EXPECT_EQ(t.Var(52, u"State"), "3");
       EXPECT_EQ(t.Value(52), 3);
       EXPECT_EQ(t.Var(56, u"State"), "1");
       EXPECT_EQ(t.Var(57, u"State"), "12");
       EXPECT_EQ(t.Var(58, u"State"), "14");
       // This row does not set the music volume; the "25" comes from the session as it was set up.
       EXPECT_EQ(t.Var(59, u"State"), "25");
       EXPECT_EQ(t.Var(48, u"State"), "1");
     }},
    {"SettingsIconOutsideTheMenu", 93, u"Click", kOffline,
     [](R&) {
       // With the main menu hidden and sound off, the after-check expects 51, 49 and 55 disabled;
       // in the row opened from the menu, 51 and 49 stay enabled.
       SetControlHidden(86, 1);
       Session().SoundEnabled = 0;
       Session().Width = 1024;  // not offered: the first size is shown
       Session().Height = 576;
     },
     {},
     [](R& t) {
       EXPECT_TRUE(t.Shown(46));
       EXPECT_TRUE(t.Disabled(51));
       EXPECT_TRUE(t.Disabled(49));
       EXPECT_TRUE(t.Disabled(55));
       EXPECT_EQ(t.Var(53, u"Text"), "1200 × 675");
     }},
    {"MinimiseIcon", 94, u"Click", kOffline, nullptr, {},
     [](R&) { EXPECT_EQ(Fake().log, (std::vector<std::string>{"minimise_window"})); }},
    {"QuitButtonSavesAndEnds", 91, u"Click", kOffline, nullptr, {},
     [](R& t) {
       // Quitting ends with code 0 after writing the configuration, which is checked by its
       // [General] group.
       EXPECT_EQ(Fake().end_codes, (std::vector<int>{0}));
       EXPECT_NE(ReadFileBytes(t.folder.path() + "/Configuration.ini").find("[General]"), std::string::npos);
     }},
    {"QuitIcon", 95, u"Click", kOffline, nullptr, {},
     [](R&) { EXPECT_EQ(Fake().end_codes, (std::vector<int>{0})); }},
    {"LeaveMatchIconOnline", 92, u"Click", kOnline, [](R& t) { t.OpenMatch(); }, {15},
     [](R& t) {
       // Leaving sends {15}, clears the match id, asks the engine for "reset match", shows the
       // lobby windows 0, 125, 69 and 37, and keeps the main menu 86 hidden.
       EXPECT_EQ(CurrentMatch().id, 0);
       EXPECT_TRUE(t.Disabled(92));
       EXPECT_FALSE(t.Shown(169));
       EXPECT_EQ(t.calls, (std::vector<std::string>{"reset match"}));
       // The streamed w names the window when one of the four fails.
       for (int64_t w : {0, 125, 69, 37}) EXPECT_TRUE(t.Shown(w)) << w;
       EXPECT_FALSE(t.Shown(86));
     }},
    {"TutorialButton", 87, u"Click", kOffline, nullptr, {},
     [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"start tutorial"})); }},
    {"TutorialNext", 165, u"Click", kOffline, nullptr, {},
     [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"advance tutorial"})); }},
    {"TutorialLeave", 164, u"Click", kOffline, nullptr, {},
     [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"leave tutorial"})); }},

    // ---- Settings window.
    {"LanguagePreview", 50, u"Change", kOffline, [](R&) { SetControlVariable(50, u"State", u"1"); }, {},
     [](R& t) {
       // State "1" previews German: the interface is rebuilt in it, while Session().Language stays
       // "English".
       EXPECT_EQ(t.Var(86, u"Title"), "Hauptmenü") << "built again in the previewed language";
       EXPECT_TRUE(t.Shown(46));
       EXPECT_EQ(t.Var(50, u"State"), "1");
       EXPECT_EQ(Utf16ToUtf8(Session().Language), "English") << "a preview configures nothing";
     }},
    {"ClosingUndoesTheLanguagePreview", 46, u"Close", kOffline,
     [](R&) {
       // First previews German through the same Change event, so that the Close has a preview to
       // undo.
       SetControlVariable(50, u"State", u"1");
       HandleControlEvent(50, u"Change");
     },
     {},
     [](R& t) {
       // After Close, the title is English again and the select is back at state "0".
       EXPECT_FALSE(t.Shown(46));
       EXPECT_EQ(t.Var(86, u"Title"), "Main menu");
       EXPECT_EQ(t.Var(50, u"State"), "0");
     }},
    {"ClosingWithoutAKnownLanguageBuildsNothing", 46, u"Close", kOffline,
     [](R&) {
       Session().Language = u"Klingon";  // its file is missing: the select chose nothing
       // A select state of -1 means no entry is chosen.
       SetControlVariable(50, u"State", u"-1");
       SetControlHidden(46, 0);
       // A marker text: a rebuild would replace it, so "kept" afterwards shows that nothing was
       // built.
       SetControlVariable(53, u"Text", u"kept");
     },
     {},
     [](R& t) {
       EXPECT_EQ(t.Var(53, u"Text"), "kept") << "not built again";
       EXPECT_EQ(t.Var(86, u"Title"), "Main menu");
     }},
    {"ClosingAfterAPreviewFallsBackToEnglishWhenTheConfiguredFileCannotBeRead", 46, u"Close", kOffline,
     [](R&) {
       // The configured language file cannot be read and a preview is active; on Close the texts
       // come back in English, while the setting itself stays "Klingon".
       Session().Language = u"Klingon";
       SetControlVariable(50, u"State", u"1");
       HandleControlEvent(50, u"Change");
     },
     {},
     [](R& t) {
       EXPECT_EQ(t.Var(86, u"Title"), "Main menu") << "English, not the bare keys";
       EXPECT_EQ(Utf16ToUtf8(Session().Language), "Klingon") << "the setting is the player's";
     }},
    {"ClosingStopsThePreviewedSound", 46, u"Close", kOffline,
     [](R& t) {
       // Sound is switched off while the lobby track plays; the Close must stop track 18.
       Session().SoundEnabled = 0;
       t.sound.LoadSound(18, "Lobby.ogg");
       t.sound.PlaySound(18, 1, 25);
     },
     {}, [](R& t) { EXPECT_FALSE(t.sound.Find(18)->playing); }},
    {"ApplyStoresAndSaves", 47, u"Click", kOffline,
     [](R&) {
       // The after-check expects 57 at 40 to give 0.4, 58 at 7 to give 0.07, 59 at 100 to give
       // 1.0, 48 at 0 to give GameTips 0, and 50 at 1 to give German.
       SetControlVariable(56, u"State", u"1");
       SetControlVariable(57, u"State", u"40");
       SetControlVariable(58, u"State", u"7");
       SetControlVariable(59, u"State", u"100");
       SetControlVariable(48, u"State", u"0");
       SetControlVariable(50, u"State", u"1");
       SetControlHidden(46, 0);
     },
     {},
     [](R& t) {
       const ClientSession& s = Session();
       EXPECT_EQ(s.EffectVolume, 0.4f);
       EXPECT_EQ(s.VoiceVolume, 0.07f);
       EXPECT_EQ(s.MusicVolume, 1.0f);
       EXPECT_EQ(s.GameTips, 0);
       EXPECT_EQ(Utf16ToUtf8(s.Language), "German");
       EXPECT_FALSE(t.Shown(46));
       const std::string saved = ReadFileBytes(t.folder.path() + "/Configuration.ini");
       // Saved lines take the form "key = value\r\n", with floats written with six decimals, as in
       // "EffectVolume = 0.400000".
       EXPECT_NE(saved.find("Language = German\r\n"), std::string::npos) << saved;
       EXPECT_NE(saved.find("EffectVolume = 0.400000\r\n"), std::string::npos) << saved;
       // The size is unchanged, so no window is opened.
       EXPECT_TRUE(Fake().opened.empty()) << "the same window size opens nothing";
       EXPECT_TRUE(t.GameSoundsLoaded()) << "sound was never loaded: loaded now";
     }},
    {"ApplyANewWindowSize", 47, u"Click", kOffline,
     [](R&) {
       // Slider state 1 is 1280 × 720. The after-check expects the surface closed, the window
       // opened at that size and the surface opened again, in that order.
       SetControlVariable(52, u"State", u"1");
       SetControlHidden(46, 0);
     },
     {},
     [](R& t) {
       EXPECT_EQ(Session().Width, 1280);
       EXPECT_EQ(Session().Height, 720);
       EXPECT_EQ(Fake().log, (std::vector<std::string>{"close_surface", "open_window", "open_surface"}));
       EXPECT_EQ(Fake().opened, (std::vector<std::string>{"1280x720 Quorvel - Version 0.4.1.362 Alpha"}));
       EXPECT_NE(ReadFileBytes(t.folder.path() + "/Configuration.ini").find("Width = 1280\r\n"), std::string::npos);
     }},
    {"ApplyThatCannotSaveSaysSo", 47, u"Click", kOffline,
     [](R& t) {
       // A folder in the file's place: the new file cannot be renamed over it.
       std::filesystem::create_directories(t.folder.path() + "/Configuration.ini");
       SetControlHidden(46, 0);
       // Captures standard error until the after-check reads it with GetCapturedStderr.
       testing::internal::CaptureStderr();
     },
     {},
     [](R& t) {
       // The settings window closes, the notice window 127 reports the failure, and the log says
       // the settings were not saved.
       const std::string said = testing::internal::GetCapturedStderr();
       EXPECT_FALSE(t.Shown(46));
       EXPECT_TRUE(t.Shown(127));
       EXPECT_EQ(t.Var(127, u"Title"), "Settings");
       EXPECT_EQ(t.Var(128, u"Text"), "The settings could not be saved.");
       EXPECT_EQ(t.Var(129, u"Text"), "OK");
       EXPECT_NE(said.find("the settings were not saved"), std::string::npos) << said;
       // The directory is left where it was: nothing was renamed over it.
       EXPECT_TRUE(std::filesystem::is_directory(t.folder.path() + "/Configuration.ini"));
     }},
    // A named pipe that took the file's place could not be read at the start, and is no file to keep.
    {"ApplyLeavesAFileThatCouldNotBeReadAndCannotBeKept", 47, u"Click", kOffline,
     [](R& t) {
       // 0600 makes the pipe readable and writable by the owner only.
       ASSERT_EQ(::mkfifo((t.folder.path() + "/Configuration.ini").c_str(), 0600), 0);
       // Marks the configuration as unreadable, as a failed read at the start would leave it.
       Session().ConfigurationUnreadable = true;
       SetControlHidden(46, 0);
       testing::internal::CaptureStderr();
     },
     {},
     [](R& t) {
       const std::string said = testing::internal::GetCapturedStderr();
       EXPECT_TRUE(t.Shown(127));
       EXPECT_EQ(t.Var(128, u"Text"), "Not saved: the settings file cannot be read.");
       EXPECT_NE(said.find("is left as it is: it is not a regular file"), std::string::npos) << said;
       EXPECT_EQ(std::filesystem::status(t.folder.path() + "/Configuration.ini").type(),
                 std::filesystem::file_type::fifo);
     }},
    // A folder that refuses new files (read-only) keeps a damaged file from being kept: the player is
    // told that the folder cannot be written, not that the file cannot be read.
    {"ApplyInAFolderThatCannotBeWrittenSaysSo", 47, u"Click", kOffline,
     [](R& t) {
       // The length is passed explicitly so that the embedded NUL, and what follows it, are
       // written into the file.
       WriteFileBytes(t.folder.path() + "/Configuration.ini", std::string("[Gen\0eral]\r\nServerPort = 7100\r\n", 30));
       Session().ConfigurationUnreadable = true;
       // Its error EACCES is what the after-check finds in the log as "Permission denied".
       RefuseNewSettingsFiles<EACCES>(false);
       SetControlHidden(46, 0);
       testing::internal::CaptureStderr();
     },
     {},
     [](R& t) {
       // Put back first, so that later rows use the default file calls.
       CurrentConfigurationFileCalls() = DefaultConfigurationFileCalls();
       const std::string said = testing::internal::GetCapturedStderr();
       EXPECT_TRUE(t.Shown(127));
       EXPECT_EQ(t.Var(128, u"Text"), "Not saved: the settings folder cannot be written.");
       EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
       // The damaged file is unchanged byte for byte, and no copy named .unreadable-1 was made.
       EXPECT_EQ(ReadFileBytes(t.folder.path() + "/Configuration.ini"),
                 std::string("[Gen\0eral]\r\nServerPort = 7100\r\n", 30));
       // The damaged file was neither copied nor kept beside the original.
       EXPECT_FALSE(std::filesystem::exists(t.folder.path() + "/Configuration.ini.unreadable-1"));
     }},
    // A file that could not be read is kept beside it, and the settings are saved.
    {"ApplyKeepsAFileThatCouldNotBeReadAndSaves", 47, u"Click", kOffline,
     [](R& t) {
       WriteFileBytes(t.folder.path() + "/Configuration.ini", std::string("[Gen\0eral]\r\nServerPort = 7100\r\n", 30));
       Session().ConfigurationUnreadable = true;
       // This reason is given alongside the unreadable flag; the row then expects the file kept as
       // .unreadable-1 and a notice-free save.
       Session().ConfigurationUnreadableReason = "the group or key name on line 1 holds a NUL";
       SetControlHidden(46, 0);
       testing::internal::CaptureStderr();
     },
     {},
     [](R& t) {
       const std::string said = testing::internal::GetCapturedStderr();
       // Saving succeeded, so no notice window appears.
       EXPECT_FALSE(t.Shown(127));
       EXPECT_NE(said.find("it is kept as " + t.folder.path() + "/Configuration.ini.unreadable-1"), std::string::npos)
           << said;
       EXPECT_EQ(ReadFileBytes(t.folder.path() + "/Configuration.ini.unreadable-1"),
                 std::string("[Gen\0eral]\r\nServerPort = 7100\r\n", 30));
       // The new file starts a clean [General] group in place of the damaged one.
       EXPECT_NE(ReadFileBytes(t.folder.path() + "/Configuration.ini").find("[General]\r\n"), std::string::npos);
     }},
    {"WindowSizeSlider", 52, u"Change", kOffline, [](R&) { SetControlVariable(52, u"State", u"2"); }, {},
     [](R& t) { EXPECT_EQ(t.Var(53, u"Text"), "1366 × 768"); }},
    {"SoundSwitchedOff", 56, u"Click", kOffline,
     [](R& t) {
       // State 0 switches sound off while the lobby track plays; 55 is then disabled and track 18
       // stopped.
       SetControlVariable(56, u"State", u"0");
       t.sound.LoadSound(18, "Lobby.ogg");
       t.sound.PlaySound(18, 1, 25);
     },
     {},
     [](R& t) {
       EXPECT_TRUE(t.Disabled(55));
       EXPECT_FALSE(t.sound.Find(18)->playing);
     }},
    {"SoundSwitchedOnIsHeardAtOnce", 56, u"Click", kOffline,
     [](R&) {
       // Sound starts off with 55 disabled. Switching it on with music at 40 enables 55, loads
       // sounds 1 to 22 and plays track 18 at volume 40.
       Session().SoundEnabled = 0;
       SetControlDisabled(55, 1);
       SetControlVariable(56, u"State", u"1");
       SetControlVariable(59, u"State", u"40");
     },
     {},
     [](R& t) {
       EXPECT_FALSE(t.Disabled(55));
       EXPECT_TRUE(t.GameSoundsLoaded());
       // The expected path is the resource folder joined with "/Music/Lobby.ogg".
       const std::string lobby = ResourceFolder() + "/Music/Lobby.ogg";
       EXPECT_EQ(t.sound.Find(18)->path, lobby) << "loaded by its absolute path";
       EXPECT_TRUE(t.sound.Find(18)->playing);
       EXPECT_EQ(t.sound.Find(18)->volume, 40);
     }},
    {"EffectsVolumeSample", 57, u"Change", kOffline,
     [](R& t) {
       // Sample 2 is loaded but not playing; the Change at 40 starts it at volume 40.
       t.sound.LoadSound(2, "Move.ogg");
       SetControlVariable(57, u"State", u"40");
     },
     {},
     [](R& t) {
       EXPECT_TRUE(t.sound.Find(2)->playing);
       EXPECT_EQ(t.sound.Find(2)->volume, 40);
       SetControlVariable(57, u"State", u"60");
       HandleControlEvent(57, u"Change");
       // A second Change to 60 retunes the sample already playing, and its play count stays 1.
       EXPECT_EQ(t.sound.Find(2)->volume, 60) << "the sample that plays takes the volume";
       EXPECT_EQ(t.sound.Find(2)->plays, 1) << "and is not started again";
     }},
    {"VoiceVolumeSample", 58, u"Change", kOffline,
     [](R& t) {
       // The voice slider plays sample 5 at the slider's value, 33 here.
       t.sound.LoadSound(5, "AKiss.ogg");
       SetControlVariable(58, u"State", u"33");
     },
     {},
     [](R& t) {
       EXPECT_TRUE(t.sound.Find(5)->playing);
       EXPECT_EQ(t.sound.Find(5)->volume, 33);
     }},
    {"MusicVolume", 59, u"Change", kOffline,
     [](R& t) {
       // Only the volume of the playing track changes, from 25 to 40.
       t.sound.LoadSound(18, "Lobby.ogg");
       t.sound.PlaySound(18, 1, 25);
       SetControlVariable(59, u"State", u"40");
     },
     {}, [](R& t) { EXPECT_EQ(t.sound.Find(18)->volume, 40); }},

    // ---- Online, validation and progress windows.
    {"RegistrationPage", 112, u"Change", kOffline, [](R&) { SetControlVariable(112, u"State", u"1"); }, {},
     [](R& t) {
       // Page state 1 gives heights 370 and 270; the LoginPage row returns them to 280 and 180, 90
       // less each.
       EXPECT_EQ(t.Var(111, u"Height"), "370");
       EXPECT_EQ(t.Var(112, u"Height"), "270");
     }},
    {"LoginPage", 112, u"Change", kOffline,
     [](R&) {
       SetControlVariable(111, u"Height", u"370");
       SetControlVariable(112, u"State", u"0");
     },
     {},
     [](R& t) {
       // Both windows shrink by the same 90 when the login page is chosen.
       EXPECT_EQ(t.Var(111, u"Height"), "280");
       EXPECT_EQ(t.Var(112, u"Height"), "180");
     }},
    {"LoginCreatesTask5", 115, u"Click", kOffline, [](R&) { SetControlVariable(113, u"Text", u"it's me"); }, {},
     [](R& t) {
       // A login task exists, the name in 113 is taken as typed (apostrophe included), the
       // progress window holds the login state, and 111 is disabled.
       EXPECT_NE(FindTask(kLoginTask), 0);
       EXPECT_EQ(Utf16ToUtf8(Session().LoginName), "it's me");
       EXPECT_EQ(t.Value(127), kProgressLogin);
       EXPECT_TRUE(t.Disabled(111));
     }},
    {"GuestCreatesTask5", 116, u"Click", kOffline, nullptr, {},
     [](R& t) {
       // Playing as a guest creates the same login task without any name being set by the row.
       EXPECT_NE(FindTask(kLoginTask), 0);
       EXPECT_EQ(t.Value(127), kProgressLogin);
     }},
    {"TransmitCreatesTask6", 120, u"Click", kOffline, nullptr, {},
     [](R& t) {
       // Registering creates the registration task and titles the progress window "Register".
       EXPECT_NE(FindTask(kRegistrationTask), 0);
       EXPECT_EQ(t.Value(127), kProgressRegistration);
       EXPECT_EQ(t.Var(127, u"Title"), "Register");
     }},
    {"ValidationWindowClosed", 166, u"Close", kOffline,
     [](R&) {
       // Closing the validation window enables 111 again.
       SetControlHidden(166, 0);
       SetControlDisabled(111, 1);
     },
     {},
     [](R& t) {
       EXPECT_FALSE(t.Shown(166));
       EXPECT_FALSE(t.Disabled(111));
     }},
    {"VerifySendsTheCode", 168, u"Click", kOnline,
     [](R&) {
       // The code "K7-Q" goes out as {2, 'K', '7', '-', 'Q', 0}. Window 166 is then disabled and
       // the progress window waits with a Cancel button.
       SetControlHidden(166, 0);
       SetControlVariable(167, u"Text", u"K7-Q");
     },
     Cat({{2}, Text("K7-Q")}),
     [](R& t) {
       EXPECT_TRUE(t.Disabled(166));
       EXPECT_TRUE(t.Shown(127));
       EXPECT_EQ(t.Value(127), kProgressValidation);
       EXPECT_EQ(t.Var(128, u"Text"), "Checking the validation code...");
       EXPECT_EQ(t.Var(129, u"Text"), "Cancel");
     }},
    {"VerifyOfflineDoesNothing", 168, u"Click", kOffline, [](R&) { SetControlHidden(166, 0); }, {},
     [](R& t) {
       // Without a connection, the click changes neither window.
       EXPECT_FALSE(t.Disabled(166));
       EXPECT_FALSE(t.Shown(127));
     }},
    {"ProgressCancelsAJoinRequest", 129, u"Click", kOnline,
     [](R&) {
       // Cancelling a join request sends {12}, resets the progress value and enables 69 again.
       SetControlValue(127, kProgressJoinRequest);
       SetControlHidden(127, 0);
       SetControlDisabled(69, 1);
     },
     {12},
     [](R& t) {
       EXPECT_FALSE(t.Shown(127));
       EXPECT_EQ(t.Value(127), kProgressNothing);
       EXPECT_FALSE(t.Disabled(69));
     }},
    {"ProgressCancelsAValidation", 129, u"Click", kOnline,
     [](R&) {
       // Cancelling a validation sends nothing and enables 166 again.
       SetControlValue(127, kProgressValidation);
       SetControlHidden(127, 0);
       SetControlDisabled(166, 1);
     },
     {},
     [](R& t) {
       EXPECT_FALSE(t.Shown(127));
       EXPECT_FALSE(t.Disabled(166));
     }},
    {"ProgressNoticeOnlyCloses", 129, u"Click", kOnline,
     [](R&) { SetControlHidden(127, 0); }, {},
     [](R& t) { EXPECT_FALSE(t.Shown(127)); }},

    // ---- Lobby.
    {"Logout", 6, u"Click", kOnline,
     [](R&) {
       // Logging out from the lobby with a join request pending sends {4}. It hides the lobby and
       // progress windows, resets the progress value and shows login 111 enabled with the main
       // menu 86.
       for (int64_t w : {0, 125, 69, 37, 127}) SetControlHidden(w, 0);
       SetControlValue(127, kProgressJoinRequest);
       SetControlHidden(86, 1);
       SetControlDisabled(111, 1);
     },
     {4},
     [](R& t) {
       for (int64_t w : {0, 125, 69, 37, 127}) EXPECT_FALSE(t.Shown(w)) << w;
       EXPECT_EQ(t.Value(127), kProgressNothing);
       EXPECT_TRUE(t.Shown(111));
       EXPECT_FALSE(t.Disabled(111));
       EXPECT_TRUE(t.Shown(86));
       // Logging out keeps the socket open.
       EXPECT_NE(Session().Connection, 0) << "the connection stays open";
     }},
    {"LogoutOffline", 6, u"Click", kOffline, nullptr, {}, [](R& t) { EXPECT_TRUE(t.Shown(111)); }},
    {"ReloadCoins", 5, u"Click", kOnline, nullptr, {16}, nullptr},
    {"CreateMatchOpensTheStake", 73, u"Click", kOnline, nullptr, {},
     [](R& t) {
       // With the stake untouched, the text reads "50 coins per point".
       EXPECT_TRUE(t.Shown(121));
       // At slider state 10 the text reads "50 000 coins per point", with a no-break space as the
       // thousands separator.
       EXPECT_EQ(t.Var(123, u"Text"), "50 coins per point");
     }},
    {"StakeSlider", 122, u"Change", kOnline, [](R&) { SetControlVariable(122, u"State", u"10"); }, {},
     [](R& t) { EXPECT_EQ(t.Var(123, u"Text"), "50\u00A0000 coins per point"); }},
    {"CreateMatchWindowClosed", 121, u"Close", kOnline, [](R&) { SetControlHidden(121, 0); }, {},
     [](R& t) { EXPECT_FALSE(t.Shown(121)); }},
    {"CreateSendsTheStake", 124, u"Click", kOnline,
     [](R&) {
       // Stake state 5 is stored as CoinsFactorState 5 and sent as type 10 with four following
       // bytes. Window 69 is disabled, and the progress window shows "Opening your match..." with
       // its value reset.
       SetControlHidden(121, 0);
       SetControlVariable(122, u"State", u"5");
       // A join request that was answered long ago: its cancel must not come back.
       SetControlValue(127, kProgressJoinRequest);
       SetControlVariable(129, u"Text", u"OK");
     },
     {10, 0x00, 0x00, 0x7A, 0x44},
     [](R& t) {
       EXPECT_EQ(Session().CoinsFactorState, 5);
       EXPECT_TRUE(t.Disabled(69));
       EXPECT_FALSE(t.Shown(121));
       EXPECT_TRUE(t.Shown(127));
       EXPECT_EQ(t.Value(127), kProgressNothing);
       EXPECT_EQ(t.Var(128, u"Text"), "Opening your match...");
       EXPECT_EQ(t.Var(129, u"Text"), "Cancel");
     }},
    {"CreateOffline", 124, u"Click", kOffline, [](R&) { SetControlHidden(121, 0); }, {},
     [](R& t) { EXPECT_TRUE(t.Shown(121)); }},
    {"MatchRowPickedEnablesJoin", 70, u"Click", kOnline,
     [](R&) {
       // Selecting a row that has an id (77 here) enables the join button 72.
       ClearRows(70);
       AppendRow(70, u"anna (Lvl 3)\t\t50\t1 000\t", 77);
       SetControlVariable(70, u"State", u"0");
     },
     {},
     [](R& t) { EXPECT_FALSE(t.Disabled(72)); }},
    {"MatchRowDoubleClickedAsksToJoin", 70, u"DoubleClick", kOnline,
     [](R&) {
       // State 1 picks the second row; its id 0x12345678 is sent low byte first as 78 56 34 12
       // after type 11.
       ClearRows(70);
       AppendRow(70, u"a\t\t50\t\t", 12);
       AppendRow(70, u"b\t\t50\t\t", 0x12345678);
       SetControlVariable(70, u"State", u"1");
     },
     {11, 0x78, 0x56, 0x34, 0x12},
     [](R& t) {
       EXPECT_TRUE(t.Disabled(69));
       EXPECT_TRUE(t.Shown(127));
       EXPECT_EQ(t.Value(127), kProgressJoinRequest);
       EXPECT_EQ(t.Var(127, u"Title"), "Request to join");
       EXPECT_EQ(t.Var(128, u"Text"), "Waiting for the other player to accept...");
       EXPECT_EQ(t.Var(129, u"Text"), "Cancel");
     }},
    {"JoinButton", 72, u"Click", kOnline,
     [](R&) {
       // Row id 9 is sent as {11, 9, 0, 0, 0}.
       ClearRows(70);
       AppendRow(70, u"a\t\t50\t\t", 9);
       SetControlVariable(70, u"State", u"0");
     },
     {11, 9, 0, 0, 0}, nullptr},
    {"PlaceholderRowJoinsNothing", 70, u"DoubleClick", kOnline,
     [](R&) { SetControlVariable(70, u"State", u"0"); },  // the "loading" row
     {},
     [](R& t) {
       // The placeholder row at state 0 keeps join disabled and opens no progress window.
       EXPECT_TRUE(t.Disabled(72));
       EXPECT_FALSE(t.Shown(127));
     }},
    {"ClosedMatchJoinsNothing", 72, u"Click", kOnline,
     [](R&) {
       // With item 0 disabled, the join click sends nothing.
       ClearRows(70);
       AppendRow(70, u"a\t\t50\t\t", 9);
       SetItemDisabled(70, 0, 1);
       SetControlVariable(70, u"State", u"0");
     },
     {}, nullptr},
    {"ChatSendsAsTyped", 40, u"Click", kOnline,
     [](R&) {
       // Chat is sent exactly as typed, blanks included: {9, ' ', ' ', 'h', 'i', ' ', 0}. The
       // input field is cleared and list 38 stays empty.
       SetControlHidden(37, 0);
       SetControlVariable(39, u"Text", u"  hi ");
     },
     Cat({{9}, Text("  hi ")}),
     [](R& t) {
       EXPECT_EQ(t.Var(39, u"Text"), "");
       EXPECT_EQ(ItemCount(38), 0);
     }},
    {"ChatOfBlanksSendsNothing", 40, u"Click", kOnline,
     [](R&) {
       // A line of blanks sends nothing, but the field is still cleared.
       SetControlHidden(37, 0);
       SetControlVariable(39, u"Text", u"   ");
     },
     {}, [](R& t) { EXPECT_EQ(t.Var(39, u"Text"), ""); }},
    {"ChatOfflineEchoesTheLine", 40, u"Click", kOffline,
     [](R&) {
       // Offline, the line goes straight into list 38 with its backslash kept and a tab appended.
       SetControlHidden(37, 0);
       SetControlVariable(39, u"Text", u"it's \\ me");
     },
     {},
     [](R& t) {
       EXPECT_EQ(ItemCount(38), 1);
       EXPECT_EQ(t.ItemText(38, 0), "it's \\ me\t");
       EXPECT_EQ(t.Var(39, u"Text"), "");
     }},
    {"ChatHiddenIgnoresReturn", 40, u"Click", kOnline,
     [](R&) { SetControlVariable(39, u"Text", u"hello"); }, {},
     [](R& t) {
       // With chat window 37 hidden, the text stays and focus is not moved to the chat field.
       EXPECT_EQ(t.Var(39, u"Text"), "hello");
       EXPECT_NE(CurrentInput().EditedControl, GetControl(39)) << "the focus stays where it was";
     }},
    {"AcceptJoin", 137, u"Click", kOnline,
     [](R&) {
       // The join id 0x0A0B0C0D is sent as 0D 0C 0B 0A followed by 1 for accept; RejectJoin sends
       // 5 as 5 0 0 0 and then 0. Value 9 starts at 218.75 and comes to rest at -100.
       SetControlValue(136, 0x0A0B0C0D);
       AnimateValue(9, 218.75f, 0, nullptr, 0);
     },
     {13, 0x0D, 0x0C, 0x0B, 0x0A, 1},
     [](R& t) { EXPECT_EQ(t.RestingValue(9), -100.0f); }},
    {"RejectJoin", 138, u"Click", kOnline, [](R&) { SetControlValue(136, 5); }, {13, 5, 0, 0, 0, 0}, nullptr},
    {"PlayAgainstTheComputer", 170, u"Click", kOnline, [](R&) { SetControlHidden(169, 0); }, {20},
     [](R& t) { EXPECT_FALSE(t.Shown(169)); }},
    {"PlayAgainstTheComputerOffline", 170, u"Click", kOffline, [](R&) { SetControlHidden(169, 0); }, {},
     [](R& t) { EXPECT_FALSE(t.Shown(169)); }},

    // ---- Match windows.
    {"OpeningDrawPick", 27, u"Click", kOnline,
     [](R& t) {
       // Pick 27 sends {18, 3}, and the pick buttons hide with 23.
       t.OpenMatch();
       SetControlHidden(12, 0);
     },
     {18, 3},
     [](R& t) {
       EXPECT_FALSE(t.Shown(23)) << "the pick buttons go";
       // A second pick, with 28, sends nothing.
       HandleControlEvent(28, u"Click");
       EXPECT_TRUE(t.server.Silent(50)) << "a second pick sends nothing";
     }},
    {"CardChoiceFirst", 44, u"Click", kOnline,
     [](R& t) {
       // The first choice sends the value held by 42: {23, 17}.
       t.OpenMatch();
       SetControlHidden(41, 0);
       SetControlValue(42, 17);
       SetControlValue(43, 18);
     },
     {23, 17},
     [](R& t) {
       EXPECT_FALSE(t.Shown(41));
       // The other choice button, clicked afterwards, sends nothing.
       HandleControlEvent(45, u"Click");
       EXPECT_TRUE(t.server.Silent(50)) << "taken once";
     }},
    {"CardChoiceInTheTutorial", 45, u"Click", kOnline,
     [](R&) {
       // At tutorial step 9 the choice goes to the game as "choose 18", the value of 43, and
       // nothing is sent although a connection is open.
       Session().TutorialStep = 9;
       SetControlHidden(41, 0);
       SetControlValue(43, 18);
     },
     {}, [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"choose 18"})); }},
    {"NinthOfficerYes", 109, u"Click", kOnline, [](R&) { SetControlHidden(106, 0); }, {27, 1},
     [](R& t) { EXPECT_FALSE(t.Shown(106)); }},
    {"NinthOfficerNo", 110, u"Click", kOnline, [](R&) { SetControlHidden(106, 0); }, {27, 0}, nullptr},
    {"Attack", 10, u"Click", kOnline, [](R&) { SetControlHidden(7, 0); }, {29, 1},
     [](R& t) { EXPECT_FALSE(t.Shown(7)); }},
    {"InstantVictory", 11, u"Click", kOnline, [](R&) { SetControlHidden(7, 0); }, {29, 0}, nullptr},
    {"AttackOffline", 10, u"Click", kOffline, [](R&) { SetControlHidden(7, 0); }, {},
     [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"attack"})); }},
    {"InstantVictoryInTheTutorial", 11, u"Click", kOnline,
     [](R&) {
       // At tutorial step 16 the instant victory goes to the game, not to the server.
       Session().TutorialStep = 16;
       SetControlHidden(7, 0);
     },
     {}, [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"instant victory"})); }},
    {"SmashPlay", 35, u"Click", kOnline,
     [](R& t) {
       // Smash play with card 33 sends {22, 3, 33}, and value 8 comes to rest at -200 from 20. The
       // other plays send 22 with 1, 2 or 3 and the card id.
       t.OpenMatch();
       SetControlHidden(30, 0);
       t.LiftHandCard(33, u"4");
       AnimateValue(8, 20.0f, 0, nullptr, 0);
     },
     {22, 3, 33},
     [](R& t) {
       EXPECT_FALSE(t.Shown(30));
       EXPECT_EQ(t.RestingValue(8), -200.0f);
     }},
    {"SmashHold", 36, u"Click", kOnline,
     [](R& t) {
       // No match is opened here; the lifted card alone decides the message {22, 1, 34}.
       SetControlHidden(30, 0);
       t.LiftHandCard(34, u"4");
     },
     {22, 1, 34}, nullptr},
    {"SmashWithoutALiftedCard", 35, u"Click", kOnline, [](R&) { SetControlHidden(30, 0); }, {},
     [](R& t) { EXPECT_FALSE(t.Shown(30)); }},
    {"SmashInTheTutorial", 35, u"Click", kOffline,
     [](R& t) {
       // At tutorial step 12, offline, card 35 (named "11") goes to the game as "smash 35".
       Session().TutorialStep = 12;
       SetControlHidden(30, 0);
       t.LiftHandCard(35, u"11");
     },
     {}, [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"smash 35"})); }},
    {"DoubleChanceShow", 67, u"Click", kOnline,
     [](R& t) {
       // Showing a double chance sends {22, 2, 21} and hides window 62.
       SetControlHidden(62, 0);
       t.LiftHandCard(21, u"7");
     },
     {22, 2, 21}, [](R& t) { EXPECT_FALSE(t.Shown(62)); }},
    {"DoubleChanceHide", 68, u"Click", kOnline,
     [](R& t) {
       // Hiding the card sends {22, 1, 22}, the same second byte as the smash hold.
       SetControlHidden(62, 0);
       t.LiftHandCard(22, u"7");
     },
     {22, 1, 22}, nullptr},
    {"DoubleChanceOffline", 67, u"Click", kOffline,
     [](R& t) {
       // Offline, the double chance goes to the game as "single 23".
       SetControlHidden(62, 0);
       t.LiftHandCard(23, u"7");
     },
     {}, [](R& t) { EXPECT_EQ(t.calls, (std::vector<std::string>{"single 23"})); }},
    {"ResultLeave", 158, u"Click", kOnline,
     [](R& t) {
       // Leaving from the result window sends {15}, clears the match id and shows window 0.
       t.OpenMatch();
       SetControlHidden(139, 0);
     },
     {15},
     [](R& t) {
       EXPECT_EQ(CurrentMatch().id, 0);
       EXPECT_TRUE(t.Shown(0));
     }},
    {"ResultContinue", 159, u"Click", kOnline,
     [](R& t) {
       // Continuing sends {31}, titles window 61 "Next match", hides the result window 139 and
       // resets the match through the engine.
       t.OpenMatch();
       SetControlHidden(139, 0);
     },
     {31},
     [](R& t) {
       EXPECT_EQ(t.Var(61, u"Title"), "Next match");
       EXPECT_TRUE(t.Shown(61));
       EXPECT_FALSE(t.Shown(139));
       EXPECT_EQ(t.calls, (std::vector<std::string>{"reset match"}));
     }},
    {"ResultContinueAgainstTheComputer", 159, u"Click", kOnline,
     [](R& t) {
       t.OpenMatch();
       // With seat 1 played by the computer, {31} is still sent, but window 61 stays hidden.
       CurrentMatch().players[1].kind = kPlayerComputer;
       SetControlHidden(139, 0);
     },
     {31}, [](R& t) { EXPECT_FALSE(t.Shown(61)); }},
    {"ResultContinueOffline", 159, u"Click", kOffline, [](R&) { SetControlHidden(139, 0); }, {},
     [](R& t) {
       // Offline, the result window stays open and neither the game nor the engine is called.
       EXPECT_TRUE(t.Shown(139));
       EXPECT_TRUE(t.calls.empty());
     }},
    {"HintWindow", 74, u"Click", kOffline, [](R&) { AnimateValue(8, 30.0f, 0, nullptr, 0); }, {},
     [](R& t) { EXPECT_EQ(t.RestingValue(8), -200.0f); }},
};

// Each test takes its row's name, so names must be unique and use only letters, digits and
// underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(EveryControl, Reactions, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
