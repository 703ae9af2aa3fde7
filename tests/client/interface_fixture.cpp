// The headless interface fixture: design, windows by number, deck, board and the recording engine.
#include "tests/client/interface_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/client_session.h"
#include "client/control_numbers.h"
#include "client/lobby_lists.h"
#include "client/server_messages.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "gui/host_functions.h"
#include "gui/typeface.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "support/localisation.h"
#include "platform/png_writer.h"
#include "script/library_table.h"
#include "script/script.h"
#include "support/network_message.h"
#include "support/tasks.h"

namespace fs = std::filesystem;

std::string U8(std::u16string_view text) { return Utf16ToUtf8(text); }

namespace {

constexpr const char* kCards = R"(<?xml version="1.0" encoding="UTF-8"?>
<Cards>
  <Card Name="1" Count="3" Number="1" Type="Soldier" Image="1.png"/>
  <Card Name="1H" Number="1" Type="Hero" Image="1H.png"/>
  <Card Name="2" Count="3" Number="2" Type="Soldier" Image="2.png"/>
  <Card Name="5K" Number="5" Type="King" Set="GreenKings" Image="5K.png"/>
  <Card Name="9Oxx" Number="9" Type="Officer" Set="GoldenOfficers" Image="9Oxx.png"/>
  <Card Name="xx" Number="0" Type="Soldier" Valence="2" Image="xx.png"/>
  <Card Name="12O" Number="12" Type="Officer" Image="12O.png"/>
  <Card Name="4" Count="2" Number="4" Type="Soldier" Image="4.png"/>
  <Card Name="7K" Number="7" Type="King" Set="GreenKings" Image="7K.png"/>
</Cards>
)";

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

fs::path ProgramFolderForTests() {
  return fs::path(::testing::TempDir()) / ("quorvel_net_program_" + std::to_string(getpid()));
}

void WriteLanguage() {
  const fs::path folder = ProgramFolderForTests() / "Resources" / "Languages";
  fs::create_directories(folder);
  std::ofstream(folder / "Test.xml", std::ios::binary) << kLanguage;
}

// Graphics 1 (the card back), 5 and 6 (the opening draw's markers) with pictures of their own.
void MakeNumberedPictures(RecordingSurface& surface) {
  uint8_t shade = 1;
  for (int64_t number : {1, 5, 6}) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4; ++i) rgba.insert(rgba.end(), {shade, shade, shade, 255});
    shade = static_cast<uint8_t>(shade + 40);
    CreateGraphic(number);
    AddGraphicFrame(number, surface.AddPicture(2, 2, rgba));
  }
}

fs::path CardFolder() {
  return fs::path(::testing::TempDir()) / ("quorvel_net_cards_" + std::to_string(getpid()));
}

void WriteCardFolder() {
  const fs::path folder = CardFolder() / "Cards";
  fs::create_directories(folder);
  std::ofstream(folder / "Cards.xml", std::ios::binary) << kCards;
  uint8_t red = 10;
  for (const char* name : {"1", "1H", "2", "5K", "9Oxx", "xx", "12O", "4", "7K"}) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 4 * 6; ++i) rgba.insert(rgba.end(), {red, 50, 50, 255});
    red = static_cast<uint8_t>(red + 10);
    std::vector<uint8_t> png = EncodePng(4, 6, 4, rgba);
    std::ofstream(folder / (std::string(name) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}

// ---- The windows the server's messages reach, with the numbers, types and arguments of the real
// interface at 1600 × 900 (board 1600 × 875 from y = 25).

struct Made {
  int64_t number;
  const char16_t* type;
  const char16_t* parameters;
};

void Make(const Made& made) { CreateControl(made.number, made.type, made.parameters); }

void Window(const Made& window, std::initializer_list<Made> children, bool hidden = true) {
  Make(window);
  if (PushContext(window.number, -1)) {
    for (const Made& child : children) Make(child);
    PopContext();
  }
  if (hidden) SetControlHidden(window.number, 1);
}

void BuildFixtureInterface() {
  CreateAnimatedValue(kMissionSlideValue, EaseCosine, 1850);
  CreateAnimatedValue(kHintSlideValue, EaseCosine, -200);
  CreateAnimatedValue(kJoinRequestSlideValue, EaseCosine, -150);

  Make({92, u"Menu", u"1460, 35, 'leave match', 0, 5"});
  SetControlDisabled(92, 1);
  Window({12, u"Window", u"800, 462, 620, 205, 'choose card'"},
         {{13, u"Image", u"70, 80, 96, 132, 0"},   {18, u"Image", u"70, 80, 96, 132"},
          {14, u"Image", u"190, 80, 96, 132, 0"},  {19, u"Image", u"190, 80, 96, 132"},
          {15, u"Image", u"310, 80, 96, 132, 0"},  {20, u"Image", u"310, 80, 96, 132"},
          {16, u"Image", u"430, 80, 96, 132, 0"},  {21, u"Image", u"430, 80, 96, 132"},
          {17, u"Image", u"550, 80, 96, 132, 0"},  {22, u"Image", u"550, 80, 96, 132"},
          {23, u"Container", u"0, 160, 620, 70"}});
  if (PushContext(23, -1)) {
    for (int64_t i = 0; i < 5; ++i)
      CreateControl(25 + i, u"Button", u"" + Utf8ToUtf16(std::to_string(70 + 120 * i)) + u", 10, 100, 30, 'pick'");
    PopContext();
  }
  if (PushContext(12, -1)) {
    Make({24, u"Text", u"310, 170, '', 0.8, 0.5"});
    PopContext();
  }
  Window({41, u"Window", u"800, 462, 300, 205, 'choose card'"},
         {{42, u"Image", u"150-70, 80, 96, 132, 0"},
          {43, u"Image", u"150+70, 80, 96, 132, 0"},
          {44, u"Button", u"150-70, 170, 100, 30, 'pick'"},
          {45, u"Button", u"150+70, 170, 100, 30, 'pick'"}});
  Window({106, u"Window", u"800, 462, 480, 150, '9th officer'"},
         {{107, u"Image", u"60, 75, 96, 132, 0"},
          {108, u"Text", u"290, 50, 'should drawn 9th officer', 0.6, 0.5, $FFFFFF, 340"},
          {109, u"Button", u"290-80, 110, 120, 30, 'yes'"},
          {110, u"Button", u"290+80, 110, 120, 30, 'no'"}});
  Window({62, u"Window", u"800, 462, 540, 150, 'double chance (×2)'"},
         {{67, u"Button", u"350-100, 110, 120, 30, 'show'"}, {68, u"Button", u"350+80, 110, 160, 30, 'hide'"}});
  Window({30, u"Window", u"800, 462, 540, 150, 'smash (×2)'"},
         {{35, u"Button", u"350-100, 110, 120, 30, 'play'"}, {36, u"Button", u"350+80, 110, 160, 30, 'hold'"}});
  Window({7, u"Window", u"800, 462, 500, 150, ''"},
         {{8, u"Image", u"60, 75, 100, 100, 0"},
          {9, u"Text", u"300, 50, '', 0.6, 0.5, $FFFFFF, 340"},
          {10, u"Button", u"300-100, 110, 130, 30, 'attack'"},
          {11, u"Button", u"300+80, 110, 170, 30, 'instant victory'"}});
  Window({96, u"Window", u"1850, 422, 372, 156, 'mission'"},
         {{97, u"Image", u"60, 78, 96, 132, 0"},  {101, u"Image", u"60, 78, 96, 132, 0"},
          {98, u"Image", u"144, 78, 96, 132, 0"}, {102, u"Image", u"144, 78, 96, 132, 0"},
          {99, u"Image", u"228, 78, 96, 132, 0"}, {103, u"Image", u"228, 78, 96, 132, 0"},
          {100, u"Image", u"312, 78, 96, 132, 0"}, {104, u"Image", u"312, 78, 96, 132, 0"}},
         false);
  Window({161, u"Window", u"220, 350, 380, 360, 'tutorial'"}, {});
  Window({86, u"Window", u"210, 462, 260, 300, 'main menu'"}, {{87, u"Button", u"130, 45, 200, 30, 'tutorial'"}},
         false);
  Window({111, u"Window", u"880, 462, 560, 280, 'online match'"}, {{112, u"Panel", u"20, 80, 520, 180"}});
  AddItem(112, 0, u"'login'");
  AddItem(112, 1, u"'register'");
  Window({166, u"Window", u"800, 462, 300, 140, 'account validation', 0.8, 1"},
         {{167, u"Input", u"20, 65, 260, 30, ''"}, {168, u"Button", u"150, 105, 150, 30, 'verify'"}});
  Window({169, u"Window", u"800, 462, 600, 140, 'waiting for opponent'"},
         {{170, u"Button", u"300, 100, 200, 30, 'play against AI'"}});
  Window({135, u"Window", u"800, -150, 500, 140, 'request to join'"},
         {{136, u"Text", u"250, 45, '', 0.6, 0.5, $FFFFFF, 460"},
          {137, u"Button", u"130, 100, 170, 30, 'accept'"},
          {138, u"Button", u"370, 100, 170, 30, 'reject'"}},
         false);
  Window({0, u"Window", u"190, 770, 340, 180, '', 0.7"},
         {{1, u"Item", u"20, 30, 'experience:', 300, '0', 0.5, $FFFFFF, $FFC040"},
          {2, u"Item", u"20, 55, 'coins:', 300, '0', 0.5, $FFFFFF, $00E0FF"},
          {3, u"Item", u"20, 80, 'won games:', 300, '0', 0.5, $FFFFFF, $00C040"},
          {4, u"Item", u"20, 105, 'lost games:', 300, '0', 0.5, $FFFFFF, $0020FF"},
          {5, u"Button", u"230, 145, 180, 30, 'reload coins'"},
          {6, u"Button", u"70, 145, 100, 30, 'logout'"}});
  Window({125, u"Window", u"1380, 342, 400, 555, 'connected players', 0.7"},
         {{126, u"List", u"20, 20, 360, 515, 'name\tcoins\tlevel'"}});
  AppendPlaceholderRow(126, u"loading", u"...");
  Window({69, u"Window", u"590, 342, 1140, 555, 'current matches', 0.7"},
         {{72, u"Button", u"1040, 40, 160, 30, 'join'"},
          {73, u"Button", u"100, 40, 160, 30, 'create match'"},
          {70, u"List", u"20, 75, 1100, 455, 'player (level)\tplayer (level)\tentry\tcoins\tcoins'"}});
  SetControlDisabled(72, 1);
  AppendPlaceholderRow(70, u"loading", u"...");
  Window({37, u"Window", u"980, 770, 1200, 180, 'chat', 0.7"},
         {{38, u"List", u"20, 20, 1160, 100, '', 20"},
          {39, u"Input", u"20, 145, 1060, 30, ''"},
          {40, u"Button", u"1140, 145, 80, 30, 'send'"}});
  Window({127, u"Window", u"800, 462, 600, 120, ''"},
         {{128, u"Text", u"300, 35, ''"}, {129, u"Button", u"300, 80, 200, 30, 'cancel'"}});
  Window({139, u"Window", u"800, 462, 500, 430, ''"}, {{158, u"Button", u"120, 395, 160, 30, 'leave'"}});
  Window({61, u"Window", u"800, 134, 400, 70, ''"}, {{-1, u"Text", u"200, 35, 'waiting for decision'"}});
}

// ---- The recording engine

std::vector<std::string> engine_log;
int64_t steps_base = 0;

std::string Number(int64_t value) { return std::to_string(value); }

// Logs a step with its parameters and the time it ran, relative to the last delivery.
void LogStep(const char* name, int64_t task) {
  std::string line = std::string("task ") + name + " +" + Number(NowMilliseconds() - steps_base);
  for (int i = 0; i < 3; ++i) {
    const int64_t value = ReceiveTaskInteger(task, 0, INT64_MIN);
    if (value == INT64_MIN) break;
    // A card is logged by its id and its place.
    if (std::string(name) == "play" && i == 1) {
      const CardInstance* card = FindCardInstance(value);
      line += card ? " card" + Number(card->card_id) : " no-card";
      continue;
    }
    line += " " + Number(value);
  }
  engine_log.push_back(line);
  FreeTask(task);
}

MatchEngine RecordingEngine() {
  MatchEngine engine;
  engine.start_match = [](int64_t message, int64_t) -> int64_t {
    const int64_t at = MessageSeek(message, kSeekQuery, 0);
    engine_log.push_back("start seat" + Number(MessageReadByte(message)) + " at" + Number(at));
    return 0;
  };
  engine.reset_match = []() -> int64_t {
    engine_log.push_back("reset");
    return 0;
  };
  engine.play_hand_card = [](int64_t task) { LogStep("play", task); };
  engine.turn_change = [](int64_t task) { LogStep("turn", task); };
  engine.resolve_stacks = [](int64_t task) { LogStep("resolve", task); };
  engine.announce_combo = [](int64_t task) { LogStep("announce-combo", task); };
  engine.show_announcement = [](std::u16string_view text, int64_t value, float scale, float x, float y,
                                int64_t display_ms, int64_t slot) -> int64_t {
    engine_log.push_back("announce '" + U8(text) + "' " + Number(value) + " scale" + std::to_string(scale).substr(0, 4) +
                         " at" + Number(static_cast<int64_t>(x)) + "," + Number(static_cast<int64_t>(y)) + " " +
                         Number(display_ms) + "ms slot" + Number(slot));
    return 0;
  };
  engine.score_match = [](Match&, int64_t end) -> int64_t {
    engine_log.push_back("score " + Number(end));
    return 0;
  };
  engine.check_mission_cards = [](Match&, int64_t player) -> int64_t {
    engine_log.push_back("mission " + Number(player));
    return 0;
  };
  engine.show_match_result = [](int64_t winner, int64_t settlement, int64_t coins) -> int64_t {
    engine_log.push_back("result " + Number(winner) + " " + Number(settlement) + " " + Number(coins));
    return 0;
  };
  return engine;
}

void ClearMatch() {
  Match& match = CurrentMatch();
  RemoveAllCards(match);
  match.id = 0;
  match.own_seat = 0;
  match.current_player = 0;
  match.state = MatchState::None;
  match.mission = Mission{};
  match.turn_deadline = 0;
  for (MatchPlayer& player : match.players) {
    player.kind = kPlayerNotSet;
    player.attacks = 0;
    player.double_chances = 0;
    player.combo_flags = 0;
  }
  OwnProfile() = PlayerProfile{};
  OpponentProfile() = PlayerProfile{};
}

}  // namespace

std::vector<std::string>& EngineLog() { return engine_log; }

void InterfaceTest::SetUpTestSuite() {
  static bool registered = false;
  if (!registered) {
    HostFunctions host;
    FillGuiHostFunctions(host);
    RegisterScriptLibrary(host);
    WriteCardFolder();
    WriteLanguage();
  }
  registered = true;
}

void InterfaceTest::SetUp() {
  ResetClientState();
  Session().Width = 1600;
  Session().Height = 900;
  clock.now = 1000000;
  saved_engine = CurrentMatchEngine();
  CurrentMatchEngine() = RecordingEngine();
  engine_log.clear();
  ASSERT_EQ(LoadDesignFile(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml"), 1)
      << (report.reports.empty() ? std::string() : U8(report.reports.front().text));
  SetProgramFolder(ProgramFolderForTests().string());
  std::vector<LanguageEntry> languages;
  LoadLanguages(u"Test.xml", u"", languages);
  SetProgramFolder("");
  MakeNumberedPictures(surface);
  LoadCardTables(CardFolder().string());
  ASSERT_EQ(DeckSize(), kFixtureDeckSize);
  BoardGeometry(1600, 900, 1.0f);
  BuildFixtureInterface();
}

void InterfaceTest::TearDown() {
  FreeTask(-1);
  ClearMatch();
  FreeDesign();
  ResetRootContainer();
  ClearCardTables();
  for (int64_t graphic : {1, 5, 6}) FreeGraphic(graphic);
  std::vector<LanguageEntry> none;
  LoadLanguages(u"none.xml", u"", none);
  for (int64_t value : {7, 8, 9}) FreeAnimatedValue(value);
  ResetScriptLanguage();
  CurrentMatchEngine() = saved_engine;
  ResetClientState();
  EXPECT_EQ(CountMessages(), 0);
  EXPECT_TRUE(report.reports.empty()) << U8(report.reports.front().text);
}

void InterfaceTest::Deliver(const Payload& message) {
  const std::vector<uint8_t> frame = message.Frame();
  const int64_t m = MessageNew(-1, -1);
  MessageWriteData(m, std::span<const uint8_t>(frame).subspan(12));
  MessageFinish(m);
  steps_base = NowMilliseconds();
  DispatchServerMessage(m);
  MessageFree(m);
}

std::vector<std::string> InterfaceTest::TakeScheduledSteps() {
  const size_t before = engine_log.size();
  const int64_t start = clock.now;
  for (int64_t waited = 0; waited <= 10000 && CountTasks(-1) != 0; waited += 100) {
    RunDueTasks();
    clock.now += 100;
  }
  clock.now = start;
  std::vector<std::string> steps(engine_log.begin() + static_cast<std::ptrdiff_t>(before), engine_log.end());
  engine_log.resize(before);
  FreeTask(-1);
  return steps;
}

std::u16string InterfaceTest::Var(int64_t control, std::u16string_view name) { return GetControlVariable(control, name); }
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

int64_t InterfaceTest::CardPictureOf(int64_t card_id) { return GraphicSprite(DeckDefinition(card_id)->Image, 0); }
int64_t InterfaceTest::PictureOf(int64_t graphic) { return GraphicSprite(graphic, 0); }

void InterfaceTest::OpenOnlineMatch(int64_t id, int64_t own_seat) {
  Match& match = CurrentMatch();
  match.id = id;
  match.own_seat = own_seat;
}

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
