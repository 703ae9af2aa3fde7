// The real program under the (virtual) display: window size, title and place, F12 screenshot, dragging
// by the top strip, and a close request that saves the configuration and ends with exit code 0. And
// without a display: a clear message and a non-zero exit code.
#include <gtest/gtest.h>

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

TEST(Program, RunsInItsWindowTakesScreenshotsMovesAndSavesOnClose) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const std::string data_folder = surroundings.folder.path() + "/Halvenmark/Quorvel/";
  const std::string errors = surroundings.Errors();
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);

  // The window appears with its exact title.
  std::string window = FindProgramWindow(program.pid(), 15s);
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
  bool decoded = false;
  for (int attempt = 0; attempt < 5 && !decoded; ++attempt) {
    Shell("timeout 5 xdotool windowraise " + window + " windowfocus --sync " + window + " key F12");
    for (int i = 0; i < 40 && !decoded; ++i) {
      std::this_thread::sleep_for(50ms);
      auto found = Pictures(data_folder);
      if (found.empty()) continue;
      std::string bytes = ReadFileBytes(found[0].string());
      decoded = DecodePicture({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, picture);
      EXPECT_EQ(found[0].filename().string().size(), std::string("26-03-05-14-07-09.png").size());
    }
  }
  ASSERT_TRUE(decoded);
  EXPECT_EQ(picture.width, 1600);
  EXPECT_EQ(picture.height, 900);

  // Pressing in the top strip and moving the mouse drags the window along. Another program on a shared
  // display may move the pointer meanwhile; then the pointer is not where this test left it, and the
  // drag is tried again from where the window is now.
  long x = 0, y = 0;
  bool dragged = false;
  for (int attempt = 0; attempt < 4 && !dragged; ++attempt) {
    auto before = WindowGeometry(window);
    x = before["X"];
    y = before["Y"];
    Shell("xdotool windowraise " + window + " mousemove " + std::to_string(x + 100) + " " + std::to_string(y + 10) +
          " sleep 0.2 mousedown 1 sleep 0.2 mousemove " + std::to_string(x + 150) + " " + std::to_string(y + 40) +
          " sleep 0.4 mouseup 1 sleep 0.2");
    auto after = WindowGeometry(window);
    dragged = after["X"] == x + 50 && after["Y"] == y + 30;
    long pointer_x = -1, pointer_y = -1;
    std::sscanf(Shell("xdotool getmouselocation").c_str(), "x:%ld y:%ld", &pointer_x, &pointer_y);
    if (!dragged && pointer_x == x + 150 && pointer_y == y + 40) break;  // undisturbed: a real failure
  }
  EXPECT_TRUE(dragged);
  x += 50;
  y += 30;

  // Pressing below the strip moves nothing.
  Shell("xdotool mousemove " + std::to_string(x + 400) + " " + std::to_string(y + 400) +
        " sleep 0.2 mousedown 1 sleep 0.2 mousemove " + std::to_string(x + 500) + " " + std::to_string(y + 500) +
        " sleep 0.4 mouseup 1 sleep 0.2");
  auto still = WindowGeometry(window);
  EXPECT_EQ(still["X"], x);
  EXPECT_EQ(still["Y"], y);

  // A close request saves the configuration and ends with exit code 0.
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(10s), 0) << ReadFileBytes(errors);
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
  EXPECT_EQ(program.WaitForExit(10s), 1);
  EXPECT_NE(ReadFileBytes(folder.path() + "/stderr.txt").find("no display is available"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Halvenmark"));
}

}  // namespace
