// The real program with a configuration file a player could have: started in its own display, closed
// by the window manager's close request, and what the file holds afterwards; and a save at Apply that
// fails, shown in the progress window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"

namespace {

using namespace std::chrono_literals;

struct ProgramRun {
  int exit_code = -1;
  long width = 0, height = 0;
  std::string saved;   // Configuration.ini after the run
  bool kept = false;   // a copy of the file was kept beside it
  std::string kept_bytes;
  std::string errors;  // the program's standard error
  std::string path;    // of Configuration.ini, for the messages
};

// Starts the program with `file` as its configuration, closes it as soon as its window is there.
ProgramRun RunWithConfiguration(const std::string& file) {
  ProgramRun run;
  const ProgramSurroundings surroundings;
  EXPECT_FALSE(surroundings.own_display.name().empty()) << "Xvfb could not be started";
  if (surroundings.own_display.name().empty()) return run;
  const std::string path = surroundings.Configuration();
  WriteFileBytes(path, file);

  const std::string errors = surroundings.Errors();
  ProgramProcess program(errors);
  EXPECT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid());
  EXPECT_FALSE(window.empty()) << ReadFileBytes(errors);
  if (!window.empty()) {
    auto geometry = WindowGeometry(window);
    run.width = geometry["WIDTH"];
    run.height = geometry["HEIGHT"];
    EXPECT_TRUE(SendCloseRequest(std::stoul(window)));
    run.exit_code = program.WaitForExit();
  }
  run.saved = ReadFileBytes(path);
  run.kept = std::filesystem::exists(path + ".unreadable-1");
  run.kept_bytes = ReadFileBytes(path + ".unreadable-1");
  run.errors = ReadFileBytes(errors);
  run.path = path;
  return run;
}

// What a Linux editor writes: UTF-8 without a byte-order mark, LF line ends.
TEST(ConfigurationProgram, Utf8NameWithoutMarkSurvivesStartAndClose) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramRun run = RunWithConfiguration("[General]\nLoginName = J\xC3\xBCrgen\nServerPort = 7100\n");
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.saved.find("LoginName = J\xC3\xBCrgen\r\n"), std::string::npos) << run.saved;
  EXPECT_NE(run.saved.find("ServerPort = 7100\r\n"), std::string::npos) << run.saved;
}

// What an editor's "Unicode" choice writes, UTF-16 with its byte-order mark, and what converters make
// of it: without the mark, or after the UTF-8 mark.
TEST(ConfigurationProgram, Utf16FileSurvivesStartAndClose) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const std::u16string text =
      u"[General]\r\nLoginName = J\u00FCrgen\r\nServerPort = 7100\r\n[Window]\r\nWidth = 1280\r\nHeight = 720\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"little-endian with mark", Utf16FileBytes(text, false)},
      {"big-endian without mark", Utf16Bytes(text, true)},
      {"utf-8 mark before little-endian", "\xEF\xBB\xBF" + Utf16Bytes(text, false)},
      // What a crash can leave: NUL bytes at the end, here an odd count of them.
      {"big-endian with mark, NUL padding", Utf16FileBytes(text, true) + std::string(4095, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunWithConfiguration(c.bytes);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.width, 1280);
    EXPECT_EQ(run.height, 720);
    EXPECT_NE(run.saved.find("LoginName = J\xC3\xBCrgen\r\n"), std::string::npos) << run.saved;
    EXPECT_NE(run.saved.find("ServerPort = 7100\r\n"), std::string::npos) << run.saved;
    EXPECT_FALSE(run.kept);
  }
}

TEST(ConfigurationProgram, FileFollowedByTenMegabytesOfCommentsKeepsItsSettings) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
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

// A file the program cannot read is kept, byte for byte, beside the one the close saves; standard
// error says why it was not read and where it went.
TEST(ConfigurationProgram, FileItCannotReadIsKeptBesideTheSavedOne) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  std::string too_large = "[General]\r\nServerPort = 7100\r\n";
  too_large += std::string(20 << 20, ';');
  std::string utf32("\0\0\xFE\xFF", 4);
  for (char c : std::string("[General]\r\nServerPort = 7100\r\n")) utf32 += std::string{0, 0, 0, c};
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"too large", too_large, "it is larger than 16777216 bytes"},
      {"UTF-32", utf32, "it is UTF-32, which is not read"},
      {"a UTF-16 mark over UTF-8", "\xFF\xFE[General]\r\nServerPort = 7100\r\n",
       "it begins with UTF-16's byte-order mark, but what follows is not UTF-16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunWithConfiguration(c.bytes);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_TRUE(run.kept_bytes == c.bytes) << "the kept copy differs from the file";
    EXPECT_NE(run.saved.find("[General]\r\nLoginName = \r\n"), std::string::npos) << run.saved.substr(0, 400);
    EXPECT_NE(run.saved.find("ServerPort = 7016\r\n"), std::string::npos) << run.saved.substr(0, 400);
    EXPECT_NE(run.errors.find("cannot read the settings file " + run.path + " (" + c.reason + ")"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("it is kept as " + run.path + ".unreadable-1, and the settings are saved"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("the settings were not saved"), std::string::npos) << run.errors;
  }
}

// At 1600 x 900 the main menu's settings button is around (210, 507) and its quit caption in
// (110..310, 549..566); the settings window's apply button is around (800, 667). The progress window
// is 600 x 120 around (800, 462): its text on the line around y 437, its button around (800, 482).
TEST(ConfigurationProgram, ApplyThatCannotSaveSaysSoInTheProgressWindow) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  ASSERT_FALSE(surroundings.own_display.name().empty()) << "Xvfb could not be started";
  const std::string path = surroundings.Configuration();
  WriteFileBytes(path, "[General]\r\nLanguage = English\r\n[Sound]\r\nEnabled = 0\r\n");
  const std::string errors = surroundings.Errors();
  ProgramProcess program(errors);
  ASSERT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(errors);
  ASSERT_TRUE(Eventually([&] { return BrightNow(window, 110, 549, 310, 566) > 25; })) << ReadFileBytes(errors);
  const auto text_line = [&] { return BrightNow(window, 520, 428, 1080, 448); };
  const int menu_only = text_line();
  ASSERT_GE(menu_only, 0);

  // A folder takes the file's place while the program runs: the new file cannot be renamed over it.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path + "/in the way");
  const auto said = [&] { return ReadFileBytes(errors).find("the settings were not saved") != std::string::npos; };
  // The settings window's title stands in the band above its top, where the menu shows only the cloth;
  // its apply button is clicked once the window shows.
  const auto title_now = [&] { return BrightNow(window, 740, 198, 860, 216, 190); };
  const int title_closed = title_now();
  ASSERT_GE(title_closed, 0);
  ASSERT_TRUE(Retried([&] {
    if (said()) return true;
    if (title_now() <= title_closed + 25) {
      ClickInWindow(window, 210, 507);
      if (!Eventually([&] { return title_now() > title_closed + 25; }, 5s)) return false;
    }
    ClickInWindow(window, 800, 667);
    return Eventually(said, 5s);
  })) << ReadFileBytes(errors);
  // Its text stands where the menu showed nothing light; its button closes it again.
  int shown = 0;
  EXPECT_TRUE(Eventually([&] { return (shown = text_line()) > menu_only + 100; })) << shown << " / " << menu_only;
  ClickInWindow(window, 800, 482);
  EXPECT_TRUE(Eventually([&] { return text_line() >= 0 && text_line() <= menu_only + 5; })) << "closed by its button";

  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(errors);
  EXPECT_TRUE(std::filesystem::is_directory(path + "/in the way"));
}

}  // namespace
