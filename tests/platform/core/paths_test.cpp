// Slashes, joining to the program's folder and finding files whatever their case.
#include "platform/core/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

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
    fs::create_directories(root / "Deep" / "Inner");
    std::ofstream(root / "Deep" / "note.txt") << "z";
    fs::create_directory_symlink(fs::path("Deep") / "Inner", root / "Jump");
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

// `base` + "/resources", then "/../resources" as often as fits and "/README.TXT", with empty parts
// after `base` to make it `length` characters; and the same path as the fixture spells its parts.
struct UpAndDown {
  std::string asked, found;
};
UpAndDown UpAndDownTo(const std::string& base, size_t length) {
  std::string asked = "/resources", found = "/Resources";
  while (base.size() + asked.size() + 13 + 11 <= length) {
    asked += "/../resources";
    found += "/../Resources";
  }
  asked += "/README.TXT";
  found += "/readme.TXT";
  asked.insert(0, length - base.size() - asked.size(), '/');
  return {base + asked, base + found};
}

TEST_F(PathsTest, EachPartIsLookedUpWhereTheOnesBeforeItLeadAsTheSystemWouldOpenIt) {
  const std::string base = root.string();
  const UpAndDown under_limit = UpAndDownTo(base, PATH_MAX - 1);
  const UpAndDown at_limit = UpAndDownTo(base, PATH_MAX);
  // Up to the root through a million characters of "..", then down to the fixture again.
  const std::string down = base + "/resources/README.TXT";
  std::string million = base + "/resources";
  while (million.size() + 3 + down.size() <= 1000000) million += "/..";
  million += std::string(1000000 - million.size() - down.size(), '/') + down;
  ASSERT_EQ(million.size(), 1000000u);
  // The same folder by a path relative to the working folder, which starts the walk there.
  const std::string relative = fs::relative(root).string();
  ASSERT_FALSE(relative.empty());
  ASSERT_NE(relative.front(), '/');
  const struct {
    const char* what;
    std::string asked, found;
  } rows[] = {
      // ".." behind a link is the parent of the folder it leads to, not of the link.
      {"up from a link", base + "/JUMP/../NOTE.TXT", base + "/Jump/../note.txt"},
      {"up from the root", "/.." + base + "/resources/README.TXT", "/.." + base + "/Resources/readme.TXT"},
      {"relative", relative + "/./resources//Interface/controls.xml", relative + "/Resources/Interface/Controls.xml"},
      // A part that is not there, or a file taken for a folder, ends the walk even when ".." follows.
      {"up from nothing", base + "/missing/../resources/README.TXT", base + "/missing/../resources/README.TXT"},
      {"up from a file", base + "/Resources/readme.TXT/../INTERFACE", base + "/Resources/readme.TXT/../INTERFACE"},
      {"many parts, one short of the system's limit", under_limit.asked, under_limit.found},
      // A name the system refuses for its length as it is written is not resolved.
      {"at the system's limit", at_limit.asked, at_limit.asked},
      {"a million characters", million, million},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(ResolvePath(row.asked), row.found);
  }
  EXPECT_TRUE(FileExists(under_limit.found));
  EXPECT_FALSE(FileExists(million));
}

TEST(Paths, TheRealProgramFolderHoldsTheTestProgram) {
  SetProgramFolder("");
  EXPECT_TRUE(DirectoryExists(ProgramFolder()));
  EXPECT_NE(ProgramFolder().back(), '/');
}

}  // namespace
