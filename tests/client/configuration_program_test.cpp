// The real program with a configuration file a player could have: started in its own display, closed
// by the window manager's close request, and what the file holds afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/private_display.h"
#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"

namespace {

using namespace std::chrono_literals;

struct ProgramRun {
  int exit_code = -1;
  long width = 0, height = 0;
  std::string saved;   // Configuration.ini after the run
  std::string errors;  // the program's standard error
};

// Starts the program with `file` as its configuration, closes it as soon as its window is there.
ProgramRun RunWithConfiguration(const std::string& file) {
  ProgramRun run;
  PrivateDisplay own_display;
  EXPECT_FALSE(own_display.name().empty()) << "Xvfb could not be started";
  if (own_display.name().empty()) return run;
  ScopedEnvironment display("DISPLAY", own_display.name().c_str());
  TemporaryFolder folder;
  ScopedEnvironment appdata("APPDATA", folder.path().c_str());
  const std::string path = folder.path() + "/Halvenmark/Quorvel/Configuration.ini";
  WriteFileBytes(path, file);

  ProgramProcess program(folder.path() + "/stderr.txt");
  EXPECT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid(), 15s);
  EXPECT_FALSE(window.empty()) << ReadFileBytes(folder.path() + "/stderr.txt");
  if (!window.empty()) {
    auto geometry = WindowGeometry(window);
    run.width = geometry["WIDTH"];
    run.height = geometry["HEIGHT"];
    EXPECT_TRUE(SendCloseRequest(std::stoul(window)));
    run.exit_code = program.WaitForExit(15s);
  }
  run.saved = ReadFileBytes(path);
  run.errors = ReadFileBytes(folder.path() + "/stderr.txt");
  return run;
}

bool NeedsDisplayTools() {
  return !std::getenv("DISPLAY") || !*std::getenv("DISPLAY") ||
         std::system("command -v xdotool >/dev/null 2>&1") != 0;
}

// What a Linux editor writes: UTF-8 without a byte-order mark, LF line ends.
TEST(ConfigurationProgram, Utf8NameWithoutMarkSurvivesStartAndClose) {
  if (NeedsDisplayTools()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramRun run = RunWithConfiguration("[General]\nLoginName = J\xC3\xBCrgen\nServerPort = 7100\n");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.saved.find("LoginName = J\xC3\xBCrgen\r\n"), std::string::npos) << run.saved;
  EXPECT_NE(run.saved.find("ServerPort = 7100\r\n"), std::string::npos) << run.saved;
}

TEST(ConfigurationProgram, FileFollowedByTenMegabytesOfCommentsKeepsItsSettings) {
  if (NeedsDisplayTools()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  std::string file = "[General]\r\nLoginName = anna\r\nServerPort = 7100\r\n[Window]\r\nWidth = 1280\r\nHeight = 720\r\n";
  const std::string comment = "; notes kept by hand, line after line, to make the file large\r\n";
  while (file.size() < 10'000'000) file += comment;
  const ProgramRun run = RunWithConfiguration(file);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.width, 1280);
  EXPECT_EQ(run.height, 720);
  EXPECT_NE(run.saved.find("LoginName = anna\r\n"), std::string::npos) << run.saved.substr(0, 400);
  EXPECT_NE(run.saved.find("ServerPort = 7100\r\n"), std::string::npos) << run.saved.substr(0, 400);
  EXPECT_NE(run.saved.find("Width = 1280\r\nHeight = 720\r\n"), std::string::npos) << run.saved.substr(0, 400);
}

// A file too large to be a settings file is not read, and closing leaves it as it was.
TEST(ConfigurationProgram, FileItCannotReadIsLeftAsItWas) {
  if (NeedsDisplayTools()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  std::string file = "[General]\r\nServerPort = 7100\r\n";
  file += std::string(20 << 20, ';');
  const ProgramRun run = RunWithConfiguration(file);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_TRUE(run.saved == file) << "the file was written over";
  EXPECT_NE(run.errors.find("cannot read the settings file"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("the settings were not saved"), std::string::npos) << run.errors;
}

}  // namespace
