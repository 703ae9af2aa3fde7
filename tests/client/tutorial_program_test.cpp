// The real program, started fresh under a virtual display of its own with an empty configuration
// folder, played through the whole tutorial by the pointer alone: the main menu's tutorial button, the
// next button, the marked hand cards hovered and released where the board lays them out, the pick, the
// smash, the attack and the instant victory, to the result window; its F12 screenshot shows the
// victory. Then a close request ends the program with 0 (in the sanitizer build without a report).
// And with OpenAL Soft's wave writer as the sound device: the first pages played, with the cards'
// sounds loud over quiet music.
//
// Nothing waits a fixed time for the program: every page is recognised by its headline changing on the
// screen, and a move is tried again until it took (a release before the card may be played, or a click
// on a window still sliding in, does nothing); the next button only when the program's own screenshot
// after the click still shows the page. A move never taken fails the walk at its page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture_decode.h"
#include "platform/png_writer.h"
#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"
#include "tests/client/wave_output.h"
#include "tests/client/window_capture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Rect {
  int x0, y0, x1, y1;
};

// A picture of the window (or of the program's screenshot) as RGB rows.
struct Shot {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;

  bool Take(const std::string& window) { return CaptureWindow(std::stoul(window), rgb, width, height); }
  // Whether the rectangle lies within the picture (a failed capture holds none).
  bool Holds(const Rect& r) const { return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= width && r.y1 <= height; }
  const uint8_t* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
  // Pixels of the rectangle whose every channel is at least `level`.
  int Bright(const Rect& r, int level = 200) const {
    int count = 0;
    if (!Holds(r)) return 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) {
        const uint8_t* c = At(x, y);
        count += c[0] >= level && c[1] >= level && c[2] >= level ? 1 : 0;
      }
    return count;
  }
  // The rectangle's pixels, row by row.
  std::vector<uint8_t> Cut(const Rect& r) const {
    std::vector<uint8_t> part;
    if (!Holds(r)) return part;
    for (int y = r.y0; y < r.y1; ++y) part.insert(part.end(), At(r.x0, y), At(r.x1, y));
    return part;
  }
  size_t Colours(const Rect& r) const {
    std::set<int> seen;
    if (!Holds(r)) return 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) seen.insert(At(x, y)[0] << 16 | At(x, y)[1] << 8 | At(x, y)[2]);
    return seen.size();
  }
};

// Pixels that differ by more than a shade between two cuts of the same rectangle (none when either
// capture failed).
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.empty() || b.empty() || a.size() != b.size()) return 0;
  int count = 0;
  for (size_t k = 0; k + 2 < a.size(); k += 3) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[k + c]) - int(b[k + c])));
    count += most > 8 ? 1 : 0;
  }
  return count;
}

// ---- Where things are, for a window of 1600 x 900 -----------------------------------------------------

// The centre of card `index` of the local hand holding `count` unplayed cards. The board is the window
// below the 25 pixels of the title strip; s the interface scale, g the gap, w and h a card's size; the
// hand's first card stands at the draw pile's x (W/2 + g) less 3w + g/2, at y 25 + h + (H - 2h). Up to
// seven cards stand w apart; more are spread evenly over the hand's 7w, the last at its right end.
struct Point {
  int x, y;
};
Point HandCard(int index, int count, int width, int height) {
  const double board_height = height - 25;
  const double s = board_height / 9 < width / 16.0 ? height / 900.0 : width / 1600.0;
  const double g = std::nearbyint(12 * s), w = std::nearbyint(72 * s), h = std::nearbyint(108 * s);
  const double left = width / 2.0 + g - 3 * w - g / 2;
  const double y = 25 + h + (board_height - 2 * h);
  const double x = w + (count - 1) * w <= 7 * w ? left + index * w : left + (7 * w - w) * index / (count - 1);
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Windows are laid out around their centres; a child's place is measured from its window's top left.
// The main menu (260 x 300 around (210, 462)): the tutorial button at (130, 45).
constexpr Point kTutorialButton{210, 357};
// The tutorial window (380 x 360 around (220, 350)): the headline near its top, the next button at
// (280, 325).
constexpr Rect kHeadline{40, 186, 400, 220};
constexpr Point kNextButton{310, 495};
constexpr Rect kNextCaption{250, 482, 370, 508};
// The pick window (300 x 205 around (1040, 462) on that page): its first button at (80, 170).
constexpr Point kPickButton{970, 530};
// The smash window (540 x 150 around (1120, 462)): its play button at (250, 110).
constexpr Point kSmashButton{1100, 497};
constexpr Rect kSmashCaption{1040, 484, 1160, 510};
// The attack window (500 x 150 around (1040, 462), then around (1120, 462)): attack at (200, 110),
// instant victory at (380, 110).
constexpr Point kAttackButton{990, 497};
constexpr Point kVictoryButton{1250, 497};
// The result window (500 x 430 around (960, 462)): its title bar lies above its top edge.
constexpr Rect kResultTitle{860, 220, 1060, 247};

// ---- The course -------------------------------------------------------------------------------------

enum class Move { kNext, kCard, kPick, kSmash, kAttack, kVictory };

// Each page and the move that leaves it. A card is named by its place in the hand, which keeps its cards
// in ascending card id with the extra cards last: 16 of 9, 16, 26, 27, 30, 35, 41, 42, 44, 47; 27 of 9,
// 26, 27, ...; 26 of 9, 26, 30, ...; 9 first of seven; 47 last of 30, 35, 41, 42, 44, 47; an 11 (41)
// of 30, 35, 41, 42, 44, which opens the smash; the extra card 7 of 30, 35, 7, 33.
struct Page {
  int step;
  Move move;
  int index = 0, count = 0;
};
const Page kCourse[] = {
    {1, Move::kNext},      {2, Move::kNext},         {4, Move::kCard, 1, 10}, {5, Move::kNext},
    {6, Move::kCard, 2, 9}, {7, Move::kCard, 1, 8}, {8, Move::kCard, 0, 7},  {9, Move::kPick},
    {10, Move::kCard, 5, 6}, {11, Move::kNext},      {12, Move::kSmash, 2, 5}, {13, Move::kNext},
    {14, Move::kAttack},   {15, Move::kCard, 2, 4}, {16, Move::kVictory},
};

class TutorialWalk {
 public:
  // `folder`: the program's data folder, where F12 writes its screenshots.
  TutorialWalk(std::string window, std::string folder, int width, int height)
      : window_(std::move(window)), folder_(std::move(folder)), width_(width), height_(height) {}

  Shot Now() const {
    Shot shot;
    Eventually([&] { return shot.Take(window_); });
    return shot;
  }
  bool HeadlineShown() const { return Now().Bright(kHeadline) > 100; }

  // The program's own screenshot of a frame it drew after taking every event the window got before the
  // call; false when none came before only a hang would still wait. Events are taken in order, so the
  // picture of an F12 pressed now is written once every earlier event is taken; it shows the frame last
  // drawn then, and the program draws a frame after every pass over its events. So the picture of a
  // second F12, pressed only once the first's is written whole, shows a frame drawn after the first was
  // taken: the program ends its pass as soon as it finds no further event after writing, while the test
  // still reads the picture and starts xdotool. A picture is matched to its press by count: one of an
  // earlier press can still be on its way.
  bool Screenshot(Shot& shot) {
    for (int press = 0; press < 2; ++press) {
      if (!Retried([&] { return PressF12(); })) return false;
      ++pressed_;
      if (!Eventually([&] { return Pictures().size() >= pressed_ && Newest(shot); })) return false;
    }
    return true;
  }

  // The headline once two of the program's screenshots in a row show it the same (the tutorial window
  // slides in); false when it still moved when only a hang would still wait.
  bool SettledHeadline(std::vector<uint8_t>& headline) {
    Shot shot;
    if (!Screenshot(shot)) return false;
    std::vector<uint8_t> last = shot.Cut(kHeadline);
    for (auto end = Clock::now() + kHangLimit; Clock::now() < end;) {
      if (!Screenshot(shot)) return false;
      std::vector<uint8_t> now = shot.Cut(kHeadline);
      if (!now.empty() && Differing(now, last) == 0) {
        headline = std::move(now);
        return true;
      }
      last = std::move(now);
    }
    return false;
  }

  // Whether the main menu shows, the logo gone (the loading screen is light grey from corner to
  // corner): the tutorial button's caption light on the dark design.
  bool MainMenuShown() const {
    const Shot shot = Now();
    return shot.width == 1600 && shot.At(5, 40)[0] < 150 && shot.Bright({140, 349, 280, 366}) > 25;
  }
  // The main menu's tutorial button, clicked until the tutorial's first page shows; false when it
  // never did within the limit.
  bool OpenTutorial() const {
    return Retried([&] {
      Click(kTutorialButton.x, kTutorialButton.y);
      return Eventually([&] { return HeadlineShown(); }, 3s);
    });
  }

  // Makes the page's move until the headline changes; false when only a hang would still try.
  bool Leave(const Page& page) {
    std::vector<uint8_t> before;
    if (!SettledHeadline(before)) return false;
    // The window shows the program's frames as they come: the settled headline there is looked at
    // against the window's later pictures, the screenshot's against the program's later screenshots.
    const std::vector<uint8_t> shown = Now().Cut(kHeadline);
    const auto changed = [&] { return Differing(Now().Cut(kHeadline), shown) > 40; };
    for (auto end = Clock::now() + kHangLimit; Clock::now() < end;) {
      // A move on a card or a window that is not there yet does nothing, and once taken it cannot be
      // taken twice (the next page marks another card, and the window has gone), so it is simply
      // tried again.
      switch (page.move) {
        case Move::kNext: {
          // The next button is disabled until the page's steps have run, and a click it took turns the
          // page at once: a second click would turn the next page too. So it is clicked again only
          // when a frame the program drew after taking the click still shows the page.
          if (!Eventually([&] { return Now().Bright(kNextCaption) > 60; })) return false;
          Click(kNextButton.x, kNextButton.y);
          Shot after;
          if (!Screenshot(after)) return false;
          if (Differing(after.Cut(kHeadline), before) > 40) return Eventually(changed);
          continue;
        }
        case Move::kCard:
        case Move::kSmash: {
          const Point card = HandCard(page.index, page.count, width_, height_);
          Click(card.x, card.y);
          if (page.move == Move::kSmash && Eventually([&] { return Now().Bright(kSmashCaption) > 60; }, 1500ms))
            Click(kSmashButton.x, kSmashButton.y);
          break;
        }
        case Move::kPick: Click(kPickButton.x, kPickButton.y); break;
        case Move::kAttack: Click(kAttackButton.x, kAttackButton.y); break;
        case Move::kVictory: Click(kVictoryButton.x, kVictoryButton.y); break;
      }
      if (Eventually(changed, 1500ms)) return true;
    }
    return false;
  }

  // What the window shows, written into the build folder for a look after a failure.
  void SaveScreen(const std::string& name) const {
    const Shot shot = Now();
    if (shot.rgb.empty()) return;
    const std::vector<uint8_t> png = EncodePng(shot.width, shot.height, 3, shot.rgb);
    std::ofstream(std::string(QV_BINARY_DIR) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

 private:
  void Click(int x, int y) const { ClickInWindow(window_, x, y); }

  // Presses F12 on the window and says whether xdotool delivered it: a command that failed or was cut
  // short may or may not have pressed the key.
  bool PressF12() const {
    return Shell("timeout 120 xdotool windowraise " + window_ + " windowfocus --sync " + window_ +
                 " key F12 && echo pressed") == "pressed\n";
  }

  std::vector<std::filesystem::path> Pictures() const {
    std::vector<std::filesystem::path> found;
    std::error_code absent;  // the folder comes with the first screenshot
    for (const auto& entry : std::filesystem::directory_iterator(folder_, absent))
      if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
  }

  // The picture written last, decoded; false while it is not written whole.
  bool Newest(Shot& shot) const {
    std::filesystem::path newest;
    std::filesystem::file_time_type newest_time{};
    for (const std::filesystem::path& path : Pictures()) {
      std::error_code error;
      const auto time = std::filesystem::last_write_time(path, error);
      if (!error && (newest.empty() || time > newest_time)) {
        newest = path;
        newest_time = time;
      }
    }
    if (newest.empty()) return false;
    const std::string bytes = ReadFileBytes(newest.string());
    DecodedPicture picture;
    if (!DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture)) return false;
    shot.width = picture.width;
    shot.height = picture.height;
    shot.rgb.clear();
    for (size_t k = 0; k + 3 < picture.rgba.size(); k += 4)
      shot.rgb.insert(shot.rgb.end(), {picture.rgba[k], picture.rgba[k + 1], picture.rgba[k + 2]});
    return true;
  }

  std::string window_;
  std::string folder_;
  int width_, height_;
  size_t pressed_ = 0;  // the F12 presses xdotool delivered
};

TEST(TutorialProgram, PlayedThroughByThePointerToTheResult) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const std::string data_folder = surroundings.folder.path() + "/Halvenmark/Quorvel/";
  const std::string errors = surroundings.Errors();
  const auto started = Clock::now();
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);
  // Without a configuration the window takes its default size on this screen.
  const auto geometry = WindowGeometry(window);
  ASSERT_EQ(geometry.at("WIDTH"), 1600);
  ASSERT_EQ(geometry.at("HEIGHT"), 900);
  TutorialWalk walk(window, data_folder, 1600, 900);

  // The main menu once the logo has gone: its tutorial button opens the tutorial's first page.
  ASSERT_TRUE(Eventually([&] { return walk.MainMenuShown(); })) << "no main menu; " << ReadFileBytes(errors);
  ASSERT_TRUE(walk.OpenTutorial()) << "no tutorial page";

  for (const Page& page : kCourse) {
    const bool left = walk.Leave(page);
    if (!left) walk.SaveScreen("tutorial_walk_failure.png");
    ASSERT_TRUE(left) << "stuck on page " << page.step << " (the screen is in " << QV_BINARY_DIR
                     << "/tutorial_walk_failure.png); " << ReadFileBytes(errors);
  }

  // The last page: the result window with the victory in its title, seen on the screen and in the
  // program's own screenshot.
  const bool result_shown = Eventually([&] { return walk.Now().Bright(kResultTitle, 150) > 60; });
  if (!result_shown) walk.SaveScreen("tutorial_walk_failure.png");
  ASSERT_TRUE(result_shown) << "no result title";
  Shot shot;
  ASSERT_TRUE(walk.Screenshot(shot));
  ASSERT_EQ(shot.width, 1600);
  ASSERT_EQ(shot.height, 900);
  EXPECT_GT(shot.Colours({0, 0, 1600, 900}), 100u) << "a uniform screenshot";
  EXPECT_GT(shot.Colours(kResultTitle), 10u) << "a uniform result title";
  EXPECT_GT(shot.Bright(kResultTitle, 150), 60) << "no victory title";
  std::cout << "[ walk     ] started, played through and photographed in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() << " ms\n";

  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(errors);
  EXPECT_EQ(SanitizerReport(errors), "");
}

// The tutorial's first pages with the effects at full volume and the music at a twentieth: the match
// music plays under everything, and the deal and the played card are far louder than the menu's music
// alone ever is.
TEST(TutorialProgram, CardsSoundOverTheMusic) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  // After the surroundings: the wave writer takes the place of their null sound driver.
  WaveOutput output(surroundings.folder.path());
  WriteFileBytes(surroundings.Configuration(),
                 "\xEF\xBB\xBF\r\n[General]\r\nLanguage = English\r\n[Sound]\r\nEffectVolume = 1\r\n"
                 "MusicVolume = 0.05\r\n[Window]\r\nWidth = 1600\r\nHeight = 900\r\n");
  const std::string errors = surroundings.Errors();
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);
  TutorialWalk walk(window, surroundings.folder.path() + "/Halvenmark/Quorvel/", 1600, 900);
  ASSERT_TRUE(Eventually([&] { return walk.MainMenuShown(); })) << "no main menu; " << ReadFileBytes(errors);

  // Two seconds of the menu's music alone, in 50 ms windows.
  const size_t window_frames = kWaveRate / 20;
  const size_t menu_from = output.FramesNow();
  ASSERT_TRUE(Eventually([&] { return output.FramesNow() >= menu_from + 2 * kWaveRate; }));
  const std::vector<double> menu = output.Levels(menu_from, menu_from + 2 * kWaveRate, window_frames);
  ASSERT_FALSE(menu.empty());
  EXPECT_GT(Smallest(menu), 0.0005) << "no menu music";

  // The tutorial deals, and its pages up to the first card played from the hand.
  const size_t tutorial_from = output.FramesNow();
  ASSERT_TRUE(walk.OpenTutorial()) << "no tutorial page";
  for (const Page& page : {kCourse[0], kCourse[1], kCourse[2]}) {
    const bool left = walk.Leave(page);
    if (!left) walk.SaveScreen("tutorial_sound_failure.png");
    ASSERT_TRUE(left) << "stuck on page " << page.step << "; " << ReadFileBytes(errors);
  }
  // The played card's sounds have ended a second later.
  const size_t tutorial_to = output.FramesNow() + kWaveRate;
  ASSERT_TRUE(Eventually([&] { return output.FramesNow() >= tutorial_to; }));
  const std::vector<double> tutorial = output.Levels(tutorial_from, tutorial_to, window_frames);
  ASSERT_FALSE(tutorial.empty());
  EXPECT_GT(Largest(tutorial), 4 * Largest(menu)) << "menu " << Largest(menu) << ", tutorial " << Largest(tutorial);
  // Under the cards the match music plays on: nine windows in ten are above silence.
  std::vector<double> sorted = tutorial;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_GT(sorted[sorted.size() / 10], 0.0005) << "no match music under the cards";

  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(errors);
}

}  // namespace
