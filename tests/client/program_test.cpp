// The real program under the (virtual) display: window size, title and place, F12 screenshot, dragging
// by the top strip, and a close request that saves the configuration and ends with exit code 0. And
// without a display: a clear message and a non-zero exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture_decode.h"
#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::filesystem::path> Pictures(const std::string& folder) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".png") found.push_back(entry.path());
  }
  return found;
}

// Presses F12 on the window and says whether xdotool delivered it: a command that failed or was cut
// short may or may not have pressed the key.
bool PressF12(const std::string& window, const char* time_limit) {
  return Shell(std::string("timeout ") + time_limit + " xdotool windowraise " + window + " windowfocus --sync " +
               window + " key F12 && echo pressed") == "pressed\n";
}

// Whether the program has taken every event the window got so far: they are taken in order, so once
// the screenshot of an F12 pressed now is written, so have they. The program has to have seen the
// pointer over the window before a press, and reads the pointer where it is when it takes the press: a
// test that presses or moves on before then drags from the wrong place, and a sleep is too short on a
// busy machine. A new picture alone is no answer: the screenshot of an earlier F12 can still be on its
// way, so the wait is for as many pictures as F12 presses delivered (`pressed` counts them).
bool EventsTaken(const std::string& window, const std::string& folder, size_t& pressed) {
  if (!PressF12(window, "120")) return false;
  ++pressed;
  return Eventually([&] { return Pictures(folder).size() >= pressed; });
}

// xdotool's pointer commands, and then the wait until the program has taken what they did.
bool Pointer(const std::string& window, const std::string& folder, size_t& pressed, const std::string& commands) {
  Shell("xdotool " + commands);
  return EventsTaken(window, folder, pressed);
}

TEST(Program, RunsInItsWindowTakesScreenshotsMovesAndSavesOnClose) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const std::string data_folder = surroundings.folder.path() + "/Halvenmark/Quorvel/";
  const std::string errors = surroundings.Errors();
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);

  // The window appears with its exact title.
  std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);

  // 1600 x 900, centred on the screen, without a frame (the frame is the inner area).
  std::string screen = Shell("xdotool getdisplaygeometry");
  long screen_width = 0, screen_height = 0;
  ASSERT_EQ(std::sscanf(screen.c_str(), "%ld %ld", &screen_width, &screen_height), 2);
  auto geometry = WindowGeometry(window);
  EXPECT_EQ(geometry["WIDTH"], 1600);
  EXPECT_EQ(geometry["HEIGHT"], 900);
  EXPECT_EQ(geometry["X"], (screen_width - 1600) / 2);
  EXPECT_EQ(geometry["Y"], (screen_height - 900) / 2);

  // F12 writes a PNG of the window's size into the configuration folder. Other programs' windows on a
  // shared display can take the focus, so the window is focused right before each try.
  DecodedPicture picture;
  const auto decoded = [&] {
    const auto found = Pictures(data_folder);
    if (found.empty()) return false;
    // A key pressed again may have written more than one; the first of a second has no number added.
    const auto first = *std::min_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.filename().string().size() < b.filename().string().size();
    });
    std::string bytes = ReadFileBytes(first.string());
    EXPECT_EQ(first.filename().string().size(), std::string("26-03-05-14-07-09.png").size());
    return DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture);
  };
  // A try that looks too early leaves its key pressed: its screenshot may come later, and is counted.
  size_t pressed = 0;
  ASSERT_TRUE(Retried([&] {
    if (PressF12(window, "5")) ++pressed;
    return Eventually(decoded, 2s);
  }));
  EXPECT_EQ(picture.width, 1600);
  EXPECT_EQ(picture.height, 900);

  // Pressing in the top strip and moving the mouse drags the window along.
  const auto at = [](long x, long y) { return std::to_string(x) + " " + std::to_string(y); };
  auto before = WindowGeometry(window);
  long x = before["X"], y = before["Y"];
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "windowraise " + window + " mousemove " + at(x + 100, y + 10)));
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mousedown 1"));
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mousemove " + at(x + 150, y + 40)));
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mouseup 1"));
  EXPECT_TRUE(Eventually([&] {
    auto after = WindowGeometry(window);
    return after["X"] == x + 50 && after["Y"] == y + 30;
  })) << "dragged";
  x += 50;
  y += 30;

  // Pressing below the strip moves nothing.
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mousemove " + at(x + 400, y + 400)));
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mousedown 1"));
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mousemove " + at(x + 500, y + 500)));
  ASSERT_TRUE(Pointer(window, data_folder, pressed, "mouseup 1"));
  auto still = WindowGeometry(window);
  EXPECT_EQ(still["X"], x);
  EXPECT_EQ(still["Y"], y);

  // A close request saves the configuration and ends with exit code 0.
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(errors);
  std::string saved = ReadFileBytes(data_folder + "Configuration.ini");
  EXPECT_EQ(saved.substr(0, 16), "\xEF\xBB\xBF\r\n[General]\r\n");
  EXPECT_NE(saved.find("Width = 1600\r\nHeight = 900\r\n"), std::string::npos);
}

TEST(Program, WithoutADisplayEndsWithAMessage) {
  TemporaryFolder folder;
  ScopedEnvironment appdata("APPDATA", folder.path().c_str());
  ScopedEnvironment display("DISPLAY", nullptr);
  ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
  ProgramProcess program(folder.path() + "/stderr.txt");
  ASSERT_GT(program.pid(), 0);
  EXPECT_EQ(program.WaitForExit(), 1);
  EXPECT_NE(ReadFileBytes(folder.path() + "/stderr.txt").find("no display is available"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Halvenmark"));
}

}  // namespace
