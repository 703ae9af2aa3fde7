// The real program and the scripted server, clicked through under a virtual display: the main menu's
// online button, the guest login, the lobby filling with players and matches, a chat line typed, sent
// and shown, creating a match, the server opening it, the match against the computer player, the
// opening draw's pick, the deal on the match screen, a hand card hovered and released on this client's
// turn, the server's answer laying it onto the table and the pair captured; then the close request ends
// the program with 0 (and, in the sanitizer build, without a report).
//
// Every click is checked by what the server receives because of it, so a window that was not where the
// design puts it, or not shown, fails the walk at that step. A click that has to wait for a window or a
// turn is repeated until the server hears of it.
//
// And the settings window opened while the login waits for the server: the login and the lobby are kept.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"
#include "tests/client/test_server.h"
#include "tests/client/window_capture.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
namespace sm = server_message;

// Light pixels (every channel at least 200) in a rectangle of the window.
int BrightIn(const std::string& window, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  if (!CaptureWindow(std::stoul(window), rgb, width, height) || width < x1 || height < y1) return -1;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const size_t k = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
      count += rgb[k] >= 200 && rgb[k + 1] >= 200 && rgb[k + 2] >= 200 ? 1 : 0;
    }
  return count;
}

// The rectangle's pixels as RGB rows; empty while the window cannot be read.
Bytes PixelsIn(const std::string& window, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  if (!CaptureWindow(std::stoul(window), rgb, width, height) || width < x1 || height < y1) return {};
  Bytes part;
  for (int y = y0; y < y1; ++y) {
    const auto row = rgb.begin() + (static_cast<ptrdiff_t>(y) * width + x0) * 3;
    part.insert(part.end(), row, row + static_cast<ptrdiff_t>(x1 - x0) * 3);
  }
  return part;
}

class Walk {
 public:
  explicit Walk(std::string window) : window_(std::move(window)) {}
  // A click at a point of the window's inner area (the design's coordinates at 1600 x 900).
  void Click(int x, int y) const { ClickInWindow(window_, x, y); }
  void Type(const std::string& text) const {
    Shell("timeout 120 xdotool windowfocus --sync " + window_ + " type --delay 40 '" + text + "'");
  }
  void Key(const std::string& key) const { Shell("timeout 120 xdotool windowfocus --sync " + window_ + " key " + key); }

 private:
  std::string window_;
};

// Clicks the point until the server receives a message; the message, none when only a hang would still
// click.
std::optional<Bytes> ClickUntilSent(const Walk& walk, TestServer& server, int x, int y) {
  std::optional<Bytes> message;
  Retried([&] {
    walk.Click(x, y);
    return (message = server.Receive(1500)).has_value();
  });
  return message;
}

// The centre of card `index` of the local hand holding `count` cards, in a window of 1600 x 900 (scale
// 1: gap 12, cards 72 x 108, the board the 875 pixels below the title strip): the first card at the
// draw pile's x (800 + 12) less 3 x 72 + 6, at y 25 + 108 + (875 - 2 x 108); up to seven cards stand a
// card width apart, more are spread evenly over the hand's seven card widths.
int HandCardX(int index, int count) {
  const double left = 812 - 3 * 72 - 6;
  return static_cast<int>(std::lround(count <= 7 ? left + 72 * index : left + 6.0 * 72 * index / (count - 1)));
}
constexpr int kHandY = 792;

// The program configured for the scripted server (English, sound off, 1600 x 900) and its window.
class OnlineWalkProgram : public ::testing::Test {
 protected:
  std::optional<ProgramSurroundings> surroundings;
  TestServer server;
  std::string errors;
  std::optional<ProgramProcess> program;
  std::string window;

  void SetUp() override {
    if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
    surroundings.emplace();
    const std::string folder = surroundings->folder.path();
    WriteFileBytes(folder + "/Halvenmark/Quorvel/Configuration.ini",
                   "\xEF\xBB\xBF\r\n[General]\r\nServerAddress = 127.0.0.1\r\nServerPort = " +
                       std::to_string(server.port()) +
                       "\r\nLanguage = English\r\n[Sound]\r\nEnabled = 0\r\n[Window]\r\nWidth = 1600\r\nHeight = "
                       "900\r\n");
    errors = folder + "/stderr.txt";
    program.emplace(errors);
    ASSERT_GT(program->pid(), 0);
    window = FindProgramWindow(program->pid());
    ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);
  }

  // The main menu's online button (200 x 30 around (210, 457)), then the guest button of the online
  // window (150 x 30 around (1065, 412)), until the server has the guest's login: until the logo has
  // gone nothing answers.
  void GuestLogin(const Walk& walk) {
    ASSERT_TRUE(Retried([&] {
      walk.Click(210, 457);
      walk.Click(1065, 412);
      return server.Accept(500);
    })) << ReadFileBytes(errors);
    EXPECT_EQ(server.Receive(), (Bytes{3, 0, 0, 0x00, 0x01, 0x04, 0x00})) << "the guest's login";
  }
};

TEST_F(OnlineWalkProgram, LoginLobbyChatCreatePlayACardAndClose) {
  const Walk walk(window);
  GuestLogin(walk);

  // The lobby: the players' list (its rows in 360 x 515 from (1200, 85)) and the matches' list (from
  // (40, 140)) fill from the server's updates.
  // Their baseline is taken once the lobby has come: the create button's caption (160 x 30 around
  // (120, 105)) light, and both lists' rows the same in two looks in a row.
  server.Send(sm::LoginAccepted(42, "Guest", 0, 0, 0, 25000));
  Bytes lists_before;
  ASSERT_TRUE(Eventually([&] {
    Bytes lists = PixelsIn(window, 1200, 111, 1560, 200);
    const Bytes matches = PixelsIn(window, 40, 166, 1140, 240);
    lists.insert(lists.end(), matches.begin(), matches.end());
    const bool settled = !lists.empty() && lists == lists_before && BrightIn(window, 60, 95, 180, 115) > 25;
    lists_before = std::move(lists);
    return settled;
  })) << "no lobby; " << ReadFileBytes(errors);
  const int players_before = BrightIn(window, 1200, 111, 1560, 200);
  const int matches_before = BrightIn(window, 40, 166, 1140, 240);
  server.Send(sm::PlayerUpdate({{0x61, 7, "Bea", 0, 0, 200, 900}, {0x61, 8, "Carl", 0, 0, 1200, 70000}}));
  server.Send(sm::MatchUpdate({{11, 100.0f, 0, {2, 7, "Bea", 200, 900}, {0, 0, "", 0, 0}},
                               {12, 500.0f, 0, {2, 8, "Carl", 1200, 70000}, {0, 0, "", 0, 0}}}));
  EXPECT_TRUE(Eventually([&] { return BrightIn(window, 1200, 111, 1560, 200) > players_before + 100; }))
      << "two players listed";
  EXPECT_TRUE(Eventually([&] { return BrightIn(window, 40, 166, 1140, 240) > matches_before + 100; }))
      << "two matches listed";

  // A chat line: the input (x 400..1460 at y 825), typed, sent with Return, shown once the server
  // sends it back (the list's rows from (400, 700)).
  walk.Click(500, 825);
  walk.Type("hello");
  walk.Key("Return");
  const auto chat = server.Receive();
  ASSERT_TRUE(chat);
  EXPECT_EQ(*chat, (Bytes{9, 'h', 'e', 'l', 'l', 'o', 0}));
  const int chat_before = BrightIn(window, 400, 700, 1560, 800);
  server.Send(sm::ChatLine("Guest: hello"));
  EXPECT_TRUE(Eventually([&] { return BrightIn(window, 400, 700, 1560, 800) > chat_before + 50; }))
      << "the line is shown";

  // Create a match: the create button of the matches' window (160 x 30 around (120, 105)), then the
  // create window's button (150 x 30 around (800, 497)) with the configured stake of 50 per point.
  walk.Click(120, 105);
  walk.Click(800, 497);
  const auto create = server.Receive();
  ASSERT_TRUE(create);
  EXPECT_EQ(*create, (Bytes{10, 0x00, 0x00, 0x48, 0x42}));

  // The server opens it: the waiting window's button plays against the computer (200 x 30 around
  // (800, 492)); the opening draw follows, and its first pick (100 x 30 around (560, 530)) is sent.
  server.Send(sm::CreateMatchReply(1));
  server.Send(sm::MatchOpened(31, 50.0f, 0.1f, 0));
  server.Send(sm::MatchUpdate({{31, 50.0f, 0, {2, 42, "Guest", 0, 25000}, {0, 0, "", 0, 0}}}));
  const auto computer = ClickUntilSent(walk, server, 800, 492);
  ASSERT_TRUE(computer);
  EXPECT_EQ(*computer, (Bytes{20}));
  server.Send(Payload(17));
  const auto pick = ClickUntilSent(walk, server, 560, 530);
  ASSERT_TRUE(pick);
  EXPECT_EQ(*pick, (Bytes{18, 1}));
  walk.Click(680, 530);
  EXPECT_TRUE(server.Silent(500)) << "one pick per draw";

  // The deal (this client's seat starts): its hand "1" to "10" (card ids 3, 7, ..., 39, one of each
  // number), the table one card each of 4, 11, 3, 5, 6, 7, 8 and 9, the draw pile hidden. Then its turn.
  // The soldiers pile (from (1180, 702)) is empty until a pair is captured.
  server.Send(sm::OpeningCardShown(1, 40, 42));
  Payload deal(19);
  deal.Byte(0).Bytes({3, 7, 11, 15, 19, 23, 27, 31, 35, 39}).Bytes({16, 44, 12, 20, 24, 28, 32, 36});
  for (int i = 0; i < 22; ++i) deal.Byte(0);
  server.Send(deal);
  server.Send(sm::TurnStart(0, 60));
  const int soldiers_before = BrightIn(window, 1150, 660, 1210, 740);
  EXPECT_LT(soldiers_before, 100);

  // The "4" (15), fourth of the ten hand cards, hovered and released once it may be played (it rises
  // under the pointer only on this client's turn, after the deal).
  const auto play = ClickUntilSent(walk, server, HandCardX(3, 10), kHandY);
  ASSERT_TRUE(play) << ReadFileBytes(errors);
  EXPECT_EQ(*play, (Bytes{22, 1, 15})) << "a single card, by its id";
  EXPECT_TRUE(server.Silent(500)) << "one play per release";

  // The server lays it onto the table's 4 and turns up the draw pile's top card, an 11 for the table's
  // 11: both pairs go to this client's soldiers.
  Payload played(22);
  played.Bytes({0, 1, 15, 43});
  server.Send(played);
  EXPECT_TRUE(Eventually([&] { return BrightIn(window, 1150, 660, 1210, 740) > soldiers_before + 500; }))
      << "no captured card among the soldiers";

  // Closing ends the program with 0 and sends nothing.
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program->WaitForExit(), 0) << ReadFileBytes(errors);
  EXPECT_TRUE(server.Silent(100));
  EXPECT_EQ(SanitizerReport(errors), "");
}

// Settings opened by the top strip's icon while the server has not yet answered the guest's login: the
// window offers no language, so German chosen in it changes nothing; the server's late acceptance
// brings the lobby behind the window, and closing the window leaves the player in the lobby with the
// one login. Opened again there, the window follows the Log out under it to the main menu. Places as
// in the walk above; the settings window (500 x 480 around (800, 462)) has its language list at (820,
// 277) with German in its second row (800, 336) and its close box at (1035, 207).
TEST_F(OnlineWalkProgram, SettingsOpenedWhileTheLoginWaitsKeepTheLoginAndBringTheLobby) {
  const Walk walk(window);
  GuestLogin(walk);

  // The login waits for the server's answer; the settings window opens over it. It is told by its
  // label "Show hints:" (in 600..700, 306..326; the other labels are greyed here), where the menu shows
  // the bare table and the lobby the empty rows of its matches.
  int label_closed = -1;
  ASSERT_TRUE(Eventually([&] { return (label_closed = BrightNow(window, 600, 306, 700, 326, 190)) >= 0; }));
  const auto settings_open = [&] { return BrightNow(window, 600, 306, 700, 326, 190) > label_closed + 25; };
  const auto settings_closed = [&] {
    const int now = BrightNow(window, 600, 306, 700, 326, 190);
    return now >= 0 && now <= label_closed + 5;
  };
  ASSERT_TRUE(Retried([&] {
    walk.Click(1512, 12);
    return Eventually(settings_open, 5s);
  })) << "the settings window";
  walk.Click(820, 277);
  walk.Click(800, 336);

  // The answer comes late; the lobby's create button (its caption in (60..180, 95..115)) shows behind
  // the window, which stays open.
  server.Send(sm::LoginAccepted(42, "Guest", 0, 0, 0, 25000));
  ASSERT_TRUE(Eventually([&] { return BrightIn(window, 60, 95, 180, 115) > 25; })) << "no lobby";
  EXPECT_TRUE(Eventually(settings_open)) << "the settings window still open";

  ASSERT_TRUE(Retried([&] {
    walk.Click(1035, 207);
    return Eventually(settings_closed, 5s);
  })) << "the settings window closed";
  EXPECT_TRUE(Eventually([&] { return BrightIn(window, 60, 95, 180, 115) > 25; })) << "still the lobby";
  EXPECT_TRUE(server.Silent(1000)) << "no second login, no log-out";

  // Opened again over the lobby, the window offers no language: its label "Language:" (in 600..700,
  // 266..286) is greyed. The lobby's Log out (100 x 30 around (90, 825), beside the window) brings the
  // main menu under it, and the window that stays open offers the language again.
  const auto language_label = [&] { return BrightNow(window, 600, 266, 700, 286, 190); };
  ASSERT_TRUE(Retried([&] {
    walk.Click(1512, 12);
    return Eventually(settings_open, 5s);
  })) << "the settings window over the lobby";
  int greyed = -1;
  ASSERT_TRUE(Eventually([&] { return (greyed = language_label()) >= 0; }));
  walk.Click(90, 825);
  const auto logout = server.Receive();
  ASSERT_TRUE(logout);
  EXPECT_EQ(*logout, Bytes{4});
  EXPECT_TRUE(Eventually([&] { return language_label() > greyed + 25; })) << "the language offered again";
  EXPECT_TRUE(Eventually(settings_open)) << "the settings window still open";

  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program->WaitForExit(), 0) << ReadFileBytes(errors);
  EXPECT_EQ(SanitizerReport(errors), "");
}

}  // namespace
