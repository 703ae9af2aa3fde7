// The headless interface fixture: design, windows by number, deck, board and the recording engine.
#include "tests/client/interface_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/offline_game.h"
#include "client/client_session.h"
#include "client/lobby_lists.h"
#include "client/server_messages.h"
#include "client/user_interface.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "game/game_interface.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "gui/host_functions.h"
#include "gui/typeface.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "support/localisation.h"
#include "script/library_table.h"
#include "script/script.h"
#include "support/network_message.h"
#include "support/tasks.h"
#include "tests/client/client_test_support.h"
#include "tests/client/match_reset.h"

namespace fs = std::filesystem;

// Converts through Utf16ToUtf8, so u16 control texts can go into gtest failure messages and engine
// log lines.
std::string U8(std::u16string_view text) { return Utf16ToUtf8(text); }

namespace {

// Same path on every call within one process, so SetUpTestSuite writes the deck where SetUp later
// loads it; the pid suffix keeps test processes sharing one temp directory apart.
fs::path CardFolder() {
  return fs::path(::testing::TempDir()) / ("quorvel_net_cards_" + std::to_string(getpid()));
}

// Translations of some of the keys the messages use; the others stay untranslated, as keys.
constexpr const char* kLanguage = R"(<?xml version="1.0" encoding="UTF-8"?>
<Language Name="Test">
  <Translate Name="ok">OK</Translate>
  <Translate Name="level">Stufe</Translate>
  <Translate Name="loading">lädt</Translate>
  <Translate Name="no players available">niemand da</Translate>
  <Translate Name="no matches available">keine Partien</Translate>
  <Translate Name="wrong password">falsches Passwort</Translate>
  <Translate Name="code expired">Code abgelaufen</Translate>
  <Translate Name="would like to join" Parameters="%name%, %level%, %coins%">%name% (Stufe %level%, %coins% Münzen) möchte mitspielen</Translate>
  <Translate Name="connection to server lost">Verbindung verloren</Translate>
  <Translate Name="registration successful">Registriert</Translate>
  <Translate Name="joining was denied">abgelehnt</Translate>
  <Translate Name="double chance">Doppelchance</Translate>
  <Translate Name="mission">Mission</Translate>
  <Translate Name="attack">Angriff</Translate>
  <Translate Name="should attack 1">Erster Angriff?</Translate>
  <Translate Name="should attack 3">Dritter Angriff?</Translate>
  <Translate Name="attack or instant victory">Angriff oder Sofortsieg</Translate>
  <Translate Name="instant victory">Sofortsieg</Translate>
  <Translate Name="4-card victory">Vierersieg</Translate>
  <Translate Name="you start the match">Du beginnst</Translate>
  <Translate Name="your opponent starts the match">Dein Gegner beginnt</Translate>
  <Translate Name="choose card">Karte wählen</Translate>
  <Translate Name="pick">nehmen</Translate>
  <Translate Name="no">nein</Translate>
  <Translate Name="9th officer">9. Offizier</Translate>
</Language>
)";

// The program folder is pointed here only while SetUp loads the languages, so LoadLanguages finds
// the Resources/Languages/Test.xml that WriteLanguage put under it.
fs::path ProgramFolderForTests() {
  return fs::path(::testing::TempDir()) / ("quorvel_net_program_" + std::to_string(getpid()));
}

void WriteLanguage() {
  const fs::path folder = ProgramFolderForTests() / "Resources" / "Languages";
  fs::create_directories(folder);
  // Binary mode writes the UTF-8 bytes of the translations (ä, ü) exactly as they stand in the
  // literal.
  std::ofstream(folder / "Test.xml", std::ios::binary) << kLanguage;
}

// Graphics 1 (the card back), 5 and 6 (the opening draw's markers) with pictures of their own.
void MakeNumberedPictures(RecordingSurface& surface) {
  // The shade rises by 40 per graphic (1, 41, 81), so the three 2×2 opaque grey pictures differ
  // and PictureOf can tell them apart.
  uint8_t shade = 1;
  for (int64_t number : {1, 5, 6}) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {shade, shade, shade, 255});
    shade = static_cast<uint8_t>(shade + 40);
    CreateGraphic(number);
    AddGraphicFrame(number, surface.AddPicture(2, 2, rgba));
  }
}

// ---- The recording engine

std::vector<std::string> engine_log;
// Millisecond time that logged steps are measured from; SetUp sets it to the fixed start clock and
// each Deliver resets it.
int64_t steps_base = 0;

std::string Number(int64_t value) { return std::to_string(value); }

// Logs a step with its parameters and the time it ran, relative to the last delivery.
void LogStep(const char* name, int64_t task) {
  // A step run at clock 1000300 after a delivery at 1000000 is logged as "+300".
  std::string line = std::string("task ") + name + " +" + Number(NowMilliseconds() - steps_base);
  for (int i = 0; i < 3; ++i) {
    // At most three integer parameters are read; the INT64_MIN default ends the loop early, so the
    // line holds only the parameters that came back.
    const int64_t value = ReceiveTaskInteger(task, 0, INT64_MIN);
    if (value == INT64_MIN) break;
    // A card is logged by its id and its place.
    if (std::string(name) == "play" && i == 1) {
      // The second value of a play step is looked up as a card instance, and the instance's
      // card_id is logged; "no-card" when the lookup finds nothing.
      const CardInstance* card = FindCardInstance(value);
      line += card ? " card" + Number(card->card_id) : " no-card";
      continue;
    }
    line += " " + Number(value);
  }
  engine_log.push_back(line);
  // Each logged step frees its task, which lets CountTasks fall to zero and ends the waiting loop
  // in TakeScheduledSteps.
  FreeTask(task);
}

// Every hook only appends one line to engine_log; check_mission_cards always returns 0.
MatchEngine RecordingEngine() {
  MatchEngine engine;
  engine.start_match = [](int64_t message, int64_t) {
    const int64_t at = MessageSeek(message, kSeekQuery, 0);
    engine_log.push_back("start seat" + Number(MessageReadByte(message)) + " at" + Number(at));
  };
  engine.reset_match = [] { engine_log.push_back("reset"); };
  engine.play_hand_card = [](int64_t task) { LogStep("play", task); };
  engine.turn_change = [](int64_t task) { LogStep("turn", task); };
  engine.resolve_stacks = [](int64_t task) { LogStep("resolve", task); };
  engine.announce_combo = [](int64_t task) { LogStep("announce-combo", task); };
  engine.show_announcement = [](std::u16string_view text, int64_t value, float scale, float x, float y,
                                int64_t display_ms, int64_t slot) {
    // The scale keeps the first four characters of std::to_string's six-decimal form (1.5f gives
    // "1.500000", logged "1.50"); x and y are truncated to integers.
    engine_log.push_back("announce '" + U8(text) + "' " + Number(value) + " scale" + std::to_string(scale).substr(0, 4) +
                         " at" + Number(static_cast<int64_t>(x)) + "," + Number(static_cast<int64_t>(y)) + " " +
                         Number(display_ms) + "ms slot" + Number(slot));
  };
  engine.score_match = [](Match&, int64_t end) { engine_log.push_back("score " + Number(end)); };
  engine.check_mission_cards = [](Match&, int64_t player) -> int64_t {
    engine_log.push_back("mission " + Number(player));
    return 0;
  };
  engine.show_match_result = [](int64_t winner, int64_t settlement, int64_t coins) {
    engine_log.push_back("result " + Number(winner) + " " + Number(settlement) + " " + Number(coins));
  };
  return engine;
}

// Blanks both profiles along with the match so no player data from one test reaches the next.
void ClearMatch() {
  ResetTheMatch();
  OwnProfile() = PlayerProfile{};
  OpponentProfile() = PlayerProfile{};
}

}  // namespace

// Returns the live vector by reference, so tests can read or clear what the engine logged.
std::vector<std::string>& EngineLog() { return engine_log; }

void InterfaceTest::SetUpTestSuite() {
  // Suites of other fixtures may have registered another set of functions since.
  RegisterGuiScriptLibrary();
  // The files are written once per process, though each derived suite calls SetUpTestSuite; the
  // library registration above runs on every call.
  static bool written = false;
  if (!written) {
    WriteFixtureDeck(CardFolder().string());
    WriteLanguage();
  }
  written = true;
}

void InterfaceTest::SetUp() {
  ResetClientState();
  // The same 1600 × 900 as the recording surface and BoardGeometry below.
  Session().Width = 1600;
  Session().Height = 900;
  // A fixed clock makes logged step times the same in every run.
  clock.now = 1000000;
  // Steps are logged relative to the last delivery; one of an earlier test is no base for this one's.
  steps_base = clock.now;
  // Saved so TearDown can give later fixtures back the engine and game interface they expect.
  saved_engine = CurrentMatchEngine();
  saved_game_interface = CurrentGameInterface();
  InstallClientGameInterface();
  CurrentMatchEngine() = RecordingEngine();
  engine_log.clear();
  // The design must load with result 1; otherwise the first report's text explains why.
  ASSERT_EQ(LoadDesignFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml"), 1)
      << (report.reports.empty() ? std::string() : U8(report.reports.front().text));
  SetProgramFolder(ProgramFolderForTests().string());
  std::vector<LanguageEntry> languages;
  LoadLanguages(u"Test.xml", u"", languages);
  // Cleared right after the language load, so only that load looks in the test program folder.
  SetProgramFolder("");
  MakeNumberedPictures(surface);
  LoadCardTables(CardFolder().string());
  // Checks that the card tables came from the deck written by SetUpTestSuite.
  ASSERT_EQ(DeckSize(), kFixtureDeckSize);
  BoardGeometry(1600, 900, 1.0f);
  BuildUserInterface();
}

void InterfaceTest::TearDown() {
  // Tasks are freed first, before the match, design and cards they could refer to.
  FreeTask(-1);
  ClearMatch();
  FreeDesign();
  ResetRootContainer();
  ClearCardTables();
  for (int64_t graphic : {1, 5, 6}) FreeGraphic(graphic);
  std::vector<LanguageEntry> none;
  // Loading with an empty list replaces the Test translations before the next test starts.
  LoadLanguages(u"none.xml", u"", none);
  FreeSlideValues();
  ResetScriptLanguage();
  CurrentMatchEngine() = saved_engine;
  SetGameInterface(saved_game_interface);
  ResetClientState();
  EXPECT_EQ(CountMessages(), 0);
  // gtest evaluates the streamed message only on failure, so front() is reached only when reports
  // is not empty.
  EXPECT_TRUE(report.reports.empty()) << U8(report.reports.front().text);
}

void InterfaceTest::Deliver(const Payload& message) {
  const std::vector<uint8_t> frame = message.Frame();
  const int64_t m = MessageNew(-1, -1);
  // The first 12 bytes of the frame are skipped; only the rest is written into the new message.
  MessageWriteData(m, std::span<const uint8_t>(frame).subspan(12));
  MessageFinish(m);
  // Set just before dispatch, so the steps the message schedules are timed from this delivery.
  steps_base = NowMilliseconds();
  DispatchServerMessage(m);
  MessageFree(m);
}

std::vector<std::string> InterfaceTest::TakeScheduledSteps() {
  const size_t before = engine_log.size();
  const int64_t start = clock.now;
  // Advances the fake clock in 100 ms rounds for at most 10 s (101 rounds) while tasks remain; a
  // step due 250 ms after the start runs on the fourth round and logs "+300".
  for (int64_t waited = 0; waited <= 10000 && CountTasks(-1) != 0; waited += 100) {
    RunDueTasks();
    clock.now += 100;
  }
  // The clock goes back to where it was, so the test continues at the same time; the steps taken
  // are cut from engine_log, and whatever is still pending after 10 s is freed.
  clock.now = start;
  std::vector<std::string> steps(engine_log.begin() + static_cast<std::ptrdiff_t>(before), engine_log.end());
  engine_log.resize(before);
  FreeTask(-1);
  return steps;
}

std::u16string InterfaceTest::Var(int64_t control, std::u16string_view name) { return GetControlVariable(control, name); }
// Bit value 8 of the control state is read as hidden, 2 as disabled.
bool InterfaceTest::Hidden(int64_t control) { return (ControlState(control) & 8) != 0; }
bool InterfaceTest::Disabled(int64_t control) { return (ControlState(control) & 2) != 0; }

std::vector<std::u16string> InterfaceTest::Rows(int64_t list) {
  std::vector<std::u16string> rows;
  for (int64_t i = 0; i < RowCount(list); ++i) rows.push_back(RowText(list, i));
  return rows;
}

std::vector<int64_t> InterfaceTest::RowValues(int64_t list) {
  std::vector<int64_t> values;
  for (int64_t i = 0; i < RowCount(list); ++i) values.push_back(RowValue(list, i));
  return values;
}

// Frame 0 of the Image graphic of the card's deck definition.
int64_t InterfaceTest::CardPictureOf(int64_t card_id) { return GraphicSprite(DeckDefinition(card_id)->Image, 0); }
int64_t InterfaceTest::PictureOf(int64_t graphic) { return GraphicSprite(graphic, 0); }

// Only id and seat are set; cards come from DealCards.
void InterfaceTest::OpenOnlineMatch(int64_t id, int64_t own_seat) {
  Match& match = CurrentMatch();
  match.id = id;
  match.own_seat = own_seat;
}

// Own cards always go to players[0] and hidden ones to players[1], whatever seat OpenOnlineMatch
// set; each opponent card is made from id 0, and stacks beyond the match's table_stacks are
// dropped.
void InterfaceTest::DealCards(const std::vector<int64_t>& own_hand, int64_t opponent_hand,
                              const std::vector<std::vector<int64_t>>& stacks, const std::vector<int64_t>& draw_pile) {
  Match& match = CurrentMatch();
  auto make = [&](int64_t id, CardPile& pile) {
    CardInstance* card = AddCardInstance(match, DeckDefinition(id), id);
    pile.cards.push_back(card);
  };
  for (int64_t id : own_hand) make(id, match.players[0].hand);
  for (int64_t i = 0; i < opponent_hand; ++i) make(0, match.players[1].hand);
  for (size_t s = 0; s < stacks.size() && s < match.table_stacks.size(); ++s)
    for (int64_t id : stacks[s]) make(id, match.table_stacks[s]);
  for (int64_t id : draw_pile) make(id, match.draw_pile);
}
