// The interface headless: the fixture deck and the windows by number.
#include "tests/client/headless_interface.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

#include "client/control_numbers.h"
#include "client/lobby_lists.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "platform/core/utf.h"
#include "platform/png_writer.h"

namespace fs = std::filesystem;

namespace {

// Nine card entries whose Image attributes name the pictures WriteFixtureDeck writes beside this
// XML; only some entries carry a Count.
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

}  // namespace

void WriteFixtureDeck(const std::string& resource_folder) {
  // Cards.xml and the pictures go into a Cards folder under the given resource folder;
  // create_directories makes any missing levels before the files are opened.
  const fs::path folder = fs::path(resource_folder) / "Cards";
  fs::create_directories(folder);
  std::ofstream(folder / "Cards.xml", std::ios::binary) << kCards;
  // The red channel starts at 10 and rises by 10 per card, so the nine pictures differ: 10 for "1"
  // up to 90 for "7K".
  uint8_t red = 10;
  // These names must match the Image attributes in kCards, one picture per card entry.
  for (const char* name : {"1", "1H", "2", "5K", "9Oxx", "xx", "12O", "4", "7K"}) {
    std::vector<uint8_t> rgba;
    // Each picture is 4 × 6 = 24 pixels of red, 50, 50 and full alpha, 96 bytes in all.
    for (int i = 0; i < 4 * 6; ++i) rgba.insert(rgba.end(), {red, 50, 50, 255});
    red = static_cast<uint8_t>(red + 10);
    std::vector<uint8_t> png = EncodePng(4, 6, 4, rgba);
    // Written in binary with an explicit size, since the PNG bytes may contain zeros.
    std::ofstream(folder / (std::string(name) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
}

namespace {

// The windows the server's messages reach, with the numbers, types and arguments of the real
// interface at 1600 × 900 (board 1600 × 875 from y = 25).

struct Made {
  // The number the control is created under and later addressed by.
  int64_t number;
  const char16_t* type;
  // The parameter text in the interface's own syntax, passed unevaluated, expressions such as
  // 150-70 included.
  const char16_t* parameters;
};

void Make(const Made& made) { CreateControl(made.number, made.type, made.parameters); }

// Children are created inside the window's context, so their coordinates count from the window;
// the context is popped only when pushing it succeeded.
void Window(const Made& window, std::initializer_list<Made> children, bool hidden = true) {
  Make(window);
  if (PushContext(window.number, -1)) {
    for (const Made& child : children) Make(child);
    PopContext();
  }
  // Windows start hidden unless the caller passes false, as the mission, main menu, join request
  // and profile-style windows below do.
  if (hidden) SetControlHidden(window.number, 1);
}

}  // namespace

// Numbers, types and parameters follow the real interface at 1600 × 900, so tests can address each
// window and control by number.
void BuildFixtureInterface() {
  // The mission and join-request start values equal those windows' off-board places below: x 1850
  // lies beyond the 1600-wide board, y -150 above it.
  CreateAnimatedValue(kMissionSlideValue, EaseCosine, 1850);
  CreateAnimatedValue(kHintSlideValue, EaseCosine, -200);
  CreateAnimatedValue(kJoinRequestSlideValue, EaseCosine, -150);

  Make({92, u"Menu", u"1460, 35, 'leave match', 0, 5"});
  // The leave-match menu starts disabled.
  SetControlDisabled(92, 1);
  // Five card columns at x 70 + 120 k, each with one image whose parameters end in 0 and one
  // without.
  Window({12, u"Window", u"800, 462, 620, 205, 'choose card'"},
         {{13, u"Image", u"70, 80, 96, 132, 0"},   {18, u"Image", u"70, 80, 96, 132"},
          {14, u"Image", u"190, 80, 96, 132, 0"},  {19, u"Image", u"190, 80, 96, 132"},
          {15, u"Image", u"310, 80, 96, 132, 0"},  {20, u"Image", u"310, 80, 96, 132"},
          {16, u"Image", u"430, 80, 96, 132, 0"},  {21, u"Image", u"430, 80, 96, 132"},
          {17, u"Image", u"550, 80, 96, 132, 0"},  {22, u"Image", u"550, 80, 96, 132"},
          {23, u"Container", u"0, 160, 620, 70"}});
  // Buttons 25 to 29 go into container 23, one under each column: i = 0 gives x 70, i = 4 gives
  // 550.
  if (PushContext(23, -1)) {
    for (int64_t i = 0; i < 5; ++i)
      CreateControl(25 + i, u"Button", u"" + Utf8ToUtf16(std::to_string(70 + 120 * i)) + u", 10, 100, 30, 'pick'");
    PopContext();
  }
  // Window 12 is entered again so its text control 24 is created after the container's buttons.
  if (PushContext(12, -1)) {
    Make({24, u"Text", u"310, 170, '', 0.8, 0.5"});
    PopContext();
  }
  // A two-card pick whose images 42 and 43 carry the offered cards' values and pictures, as the
  // hostile-server tests read them.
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
  // The double-chance window; the value of its button 68 holds the countdown the release tests
  // read.
  Window({62, u"Window", u"800, 462, 540, 150, 'double chance (×2)'"},
         {{67, u"Button", u"350-100, 110, 120, 30, 'show'"}, {68, u"Button", u"350+80, 110, 160, 30, 'hide'"}});
  // The smash window; the value of its button 36 holds the countdown.
  Window({30, u"Window", u"800, 462, 540, 150, 'smash (×2)'"},
         {{35, u"Button", u"350-100, 110, 120, 30, 'play'"}, {36, u"Button", u"350+80, 110, 160, 30, 'hold'"}});
  Window({7, u"Window", u"800, 462, 500, 150, ''"},
         {{8, u"Image", u"60, 75, 100, 100, 0"},
          {9, u"Text", u"300, 50, '', 0.6, 0.5, $FFFFFF, 340"},
          {10, u"Button", u"300-100, 110, 130, 30, 'attack'"},
          {11, u"Button", u"300+80, 110, 170, 30, 'instant victory'"}});
  // Left visible but placed at x 1850, off the 1600-wide board; eight images in four columns 84
  // apart.
  Window({96, u"Window", u"1850, 422, 372, 156, 'mission'"},
         {{97, u"Image", u"60, 78, 96, 132, 0"},  {101, u"Image", u"60, 78, 96, 132, 0"},
          {98, u"Image", u"144, 78, 96, 132, 0"}, {102, u"Image", u"144, 78, 96, 132, 0"},
          {99, u"Image", u"228, 78, 96, 132, 0"}, {103, u"Image", u"228, 78, 96, 132, 0"},
          {100, u"Image", u"312, 78, 96, 132, 0"}, {104, u"Image", u"312, 78, 96, 132, 0"}},
         false);
  Window({161, u"Window", u"220, 350, 380, 360, 'tutorial'"}, {});
  Window({86, u"Window", u"210, 462, 260, 300, 'main menu'"}, {{87, u"Button", u"130, 45, 200, 30, 'tutorial'"}},
         false);
  // Panel 112's two items are the login page 0 and the registration page 1.
  Window({111, u"Window", u"880, 462, 560, 280, 'online match'"}, {{112, u"Panel", u"20, 80, 520, 180"}});
  AddItem(112, 0, u"'login'");
  AddItem(112, 1, u"'register'");
  Window({166, u"Window", u"800, 462, 300, 140, 'account validation', 0.8, 1"},
         {{167, u"Input", u"20, 65, 260, 30, ''"}, {168, u"Button", u"150, 105, 150, 30, 'verify'"}});
  Window({169, u"Window", u"800, 462, 600, 140, 'waiting for opponent'"},
         {{170, u"Button", u"300, 100, 200, 30, 'play against AI'"}});
  // Left visible but placed above the board at y -150.
  Window({135, u"Window", u"800, -150, 500, 140, 'request to join'"},
         {{136, u"Text", u"250, 45, '', 0.6, 0.5, $FFFFFF, 460"},
          {137, u"Button", u"130, 100, 170, 30, 'accept'"},
          {138, u"Button", u"370, 100, 170, 30, 'reject'"}},
         false);
  // The profile window; its Title carries the player's name and level.
  Window({0, u"Window", u"190, 770, 340, 180, '', 0.7"},
         {{1, u"Item", u"20, 30, 'experience:', 300, '0', 0.5, $FFFFFF, $FFC040"},
          {2, u"Item", u"20, 55, 'coins:', 300, '0', 0.5, $FFFFFF, $00E0FF"},
          {3, u"Item", u"20, 80, 'won games:', 300, '0', 0.5, $FFFFFF, $00C040"},
          {4, u"Item", u"20, 105, 'lost games:', 300, '0', 0.5, $FFFFFF, $0020FF"},
          {5, u"Button", u"230, 145, 180, 30, 'reload coins'"},
          {6, u"Button", u"70, 145, 100, 30, 'logout'"}});
  Window({125, u"Window", u"1380, 342, 400, 555, 'connected players', 0.7"},
         {{126, u"List", u"20, 20, 360, 515, 'name\tcoins\tlevel'"}});
  // Each list starts with one loading placeholder row.
  AppendPlaceholderRow(126, u"loading", u"...");
  Window({69, u"Window", u"590, 342, 1140, 555, 'current matches', 0.7"},
         {{72, u"Button", u"1040, 40, 160, 30, 'join'"},
          {73, u"Button", u"100, 40, 160, 30, 'create match'"},
          {70, u"List", u"20, 75, 1100, 455, 'player (level)\tplayer (level)\tentry\tcoins\tcoins'"}});
  // The join button starts disabled.
  SetControlDisabled(72, 1);
  AppendPlaceholderRow(70, u"loading", u"...");
  Window({37, u"Window", u"980, 770, 1200, 180, 'chat', 0.7"},
         {{38, u"List", u"20, 20, 1160, 100, '', 20"},
          {39, u"Input", u"20, 145, 1060, 30, ''"},
          {40, u"Button", u"1140, 145, 80, 30, 'send'"}});
  // The progress window: a reply is taken only while it shows with the request's number as its
  // value, and its text 128 shows the server's refusals.
  Window({127, u"Window", u"800, 462, 600, 120, ''"},
         {{128, u"Text", u"300, 35, ''"}, {129, u"Button", u"300, 80, 200, 30, 'cancel'"}});
  Window({139, u"Window", u"800, 462, 500, 430, ''"}, {{158, u"Button", u"120, 395, 160, 30, 'leave'"}});
  // The only child made with number -1, one no code addresses.
  Window({61, u"Window", u"800, 134, 400, 70, ''"}, {{-1, u"Text", u"200, 35, 'waiting for decision'"}});
}

