// Slashes, joining to the program's folder and finding files whatever their case.
#include "platform/core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("qv-paths-" + std::to_string(getpid()));
    fs::create_directories(root / "Resources" / "Interface");
    std::ofstream(root / "Resources" / "Interface" / "Controls.xml") << "x";
    std::ofstream(root / "Resources" / "readme.TXT") << "y";
    fs::create_directories(root / "Both");
    std::ofstream(root / "Both" / "a.txt") << "lower";
    std::ofstream(root / "Both" / "A.txt") << "upper";
    SetProgramFolder(root.string());
  }
  void TearDown() override {
    SetProgramFolder("");
    fs::remove_all(root);
  }
  fs::path root;
};

TEST(Paths, BackslashesBecomeSlashesAndJoinsDoNotDouble) {
  EXPECT_EQ(NormalizeSlashes("Resources\\Interface\\Controls.xml"), "Resources/Interface/Controls.xml");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b/c"), "/a/b/c");
  EXPECT_EQ(JoinPath("/a", "/abs"), "/abs");
  EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST_F(PathsTest, FindsFilesExactCaseFirstThenIgnoringCase) {
  const std::string base = root.string();
  EXPECT_EQ(ProgramPath("Resources\\Interface\\Controls.xml"), base + "/Resources/Interface/Controls.xml");
  EXPECT_EQ(ProgramPath("resources\\INTERFACE\\controls.XML"), base + "/Resources/Interface/Controls.xml");
  EXPECT_EQ(ProgramPath(u"Resources/README.txt"), base + "/Resources/readme.TXT");
  EXPECT_EQ(ProgramPath("Both/A.txt"), base + "/Both/A.txt");
  EXPECT_EQ(ProgramPath("Both/a.txt"), base + "/Both/a.txt");
  // Nothing matches: the path comes back as asked, and opening it fails as it should.
  EXPECT_EQ(ProgramPath("Resources/missing.png"), base + "/Resources/missing.png");
  EXPECT_TRUE(FileExists(ProgramPath("resources/interface/controls.xml")));
  EXPECT_TRUE(DirectoryExists(ProgramPath("RESOURCES")));
}

TEST(Paths, TheRealProgramFolderHoldsTheTestProgram) {
  SetProgramFolder("");
  EXPECT_TRUE(DirectoryExists(ProgramFolder()));
  EXPECT_NE(ProgramFolder().back(), '/');
}

}  // namespace
