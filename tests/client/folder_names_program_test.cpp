// The real program copied into a folder whose name no text round trip keeps (a backslash and a Latin-1
// byte), with its settings in such a folder too: it starts to the main menu without a report, and its
// close saves the player's file in the folder the system named, beside which nothing else is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FolderNamesProgram, StartsFromAFolderNamedWithBytesThatAreNoTextAndSavesWhereTheSystemNamedIt) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  TemporaryFolder place;
  const std::string program_name = "Spiele\\M\xFC" "ller", settings_name = "Daten-M\xFC" "ller";
  const fs::path folder = fs::path(place.path()) / program_name;
  fs::create_directories(folder);
  fs::create_directory_symlink(fs::path(QV_SOURCE_DIR) / "Resources", folder / "Resources");
  fs::copy_file(QV_PROGRAM_PATH, folder / "quorvel");
  fs::permissions(folder / "quorvel", fs::perms::owner_all, fs::perm_options::add);
  const std::string configuration = place.path() + "/" + settings_name + "/Halvenmark/Quorvel/Configuration.ini";
  WriteFileBytes(configuration, "[General]\nLoginName = anna\nServerPort = 7100\n");
  ScopedEnvironment appdata("APPDATA", (place.path() + "/" + settings_name).c_str());

  ProgramProcess program(surroundings.Errors(), (folder / "quorvel").string());
  ASSERT_GT(program.pid(), 0);
  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(surroundings.Errors());
  // The loading is over once the main menu shows (the quit button's caption after the logo); a file it
  // could not find ends it in the report window before.
  bool reported = false;
  ASSERT_TRUE(Eventually([&] {
    reported = !FindWindowOf(program.pid(), "^GraphicalUserInterface - Report$", 100ms).empty();
    return reported || BrightNow(window, 110, 549, 310, 566) > 25;
  }));
  ASSERT_FALSE(reported) << "the loading ended in the report window; " << ReadFileBytes(surroundings.Errors());
  EXPECT_TRUE(FindWindowOf(program.pid(), "^GraphicalUserInterface - Report$", 1s).empty());
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(surroundings.Errors());

  // The file was read (the player's values) and written anew (the program's line ends).
  const std::string saved = ReadFileBytes(configuration);
  EXPECT_NE(saved.find("LoginName = anna\r\nServerAddress = play.quorvel.net\r\nServerPort = 7100\r\n"),
            std::string::npos)
      << saved;
  EXPECT_EQ(Entries(place.path()), (std::vector<std::string>{settings_name, program_name}));
  EXPECT_EQ(SanitizerReport(surroundings.Errors()), "");
}

}  // namespace
