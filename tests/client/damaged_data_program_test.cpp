// The real program beside a damaged copy of the data tree, under a virtual display: without the card
// data the report window shows over the program's window and closing it ends the program with a
// non-zero exit code, nothing saved; with a configured language that has no file the program runs in
// English and saves the player's setting as it was. Named pipes in place of sounds never hold the
// start: the game's sounds stay silent, the design's sound gives the report. A pipe, a device or a
// giant file in place of a required file gives the report too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/client/client_test_support.h"
#include "tests/client/close_request.h"
#include "tests/client/program_support.h"
#include "tests/client/window_capture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A copy of the program in a folder of its own, beside a data tree that links to the shipped files
// except those left out, written anew or replaced by named pipes that nobody writes into (paths below
// Resources). The program finds its data beside itself, so this copy runs on the damaged tree without
// touching the shipped one.
class ProgramBesideData {
 public:
  explicit ProgramBesideData(const std::set<std::string>& left_out,
                             const std::map<std::string, std::string>& written = {},
                             const std::set<std::string>& pipes = {}) {
    const fs::path shipped = fs::path(QV_SOURCE_DIR) / "Resources";
    const fs::path resources = fs::path(folder_.path()) / "Resources";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
      const fs::path relative = fs::relative(entry.path(), shipped);
      if (left_out.count(relative.generic_string()) || written.count(relative.generic_string())) continue;
      if (pipes.count(relative.generic_string()))
        mkfifo((resources / relative).c_str(), 0600);
      else if (entry.is_directory())
        fs::create_directories(resources / relative);
      else
        fs::create_symlink(entry.path(), resources / relative);
    }
    for (const auto& [file, content] : written) WriteFileBytes((resources / file).string(), content);
    fs::copy_file(QV_PROGRAM_PATH, program());
    fs::permissions(program(), fs::perms::owner_all, fs::perm_options::add);
  }
  std::string program() const { return folder_.path() + "/quorvel"; }
  // Puts what `make` makes at `relative` (below Resources) in place of the shipped file's link.
  void Replace(const std::string& relative, const std::function<void(const std::string& path)>& make) const {
    const fs::path path = fs::path(folder_.path()) / "Resources" / relative;
    fs::remove(path);
    make(path.string());
  }

 private:
  TemporaryFolder folder_;
};

// The report window of `pid` with its text drawn dark on white, or "" when none shows it before only a
// hang would still wait. The window is searched anew on each try, so that a capture taken before the
// text was drawn is only tried again.
std::string ShownReport(pid_t pid) {
  std::string shown;
  Eventually(
      [&] {
        const std::string report = FindWindowOf(pid, "^GraphicalUserInterface - Report$", 1s);
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        if (report.empty() || !CaptureWindow(std::stoul(report), rgb, width, height) || width != 400 ||
            height != 300)
          return false;
        int dark = 0, white = 0;
        for (size_t k = 0; k + 2 < rgb.size(); k += 3) {
          dark += rgb[k] < 0x80 && rgb[k + 1] < 0x80 && rgb[k + 2] < 0x80 ? 1 : 0;
          white += rgb[k] == 0xFF && rgb[k + 1] == 0xFF && rgb[k + 2] == 0xFF ? 1 : 0;
        }
        if (dark > 100 && white > 400 * 300 / 2) shown = report;
        return !shown.empty();
      });
  return shown;
}

// The report window comes up with its text, and its close ends the program with an error.
void ExpectTheReportAndAnErrorAtItsClose(ProgramProcess& program, const ProgramSurroundings& surroundings) {
  const std::string report = ShownReport(program.pid());
  ASSERT_FALSE(report.empty()) << "no report with its text; " << ReadFileBytes(surroundings.Errors());
  ASSERT_TRUE(SendCloseRequest(std::stoul(report)));
  const int code = program.WaitForExit();
  EXPECT_NE(code, 0);
  EXPECT_NE(code, -1) << "it ended by itself";
}

// The program's window comes up with no report beside it, and its close ends the program without an
// error.
void ExpectTheProgramWindowWithoutAReportAndAnEndAtItsClose(ProgramProcess& program,
                                                            const ProgramSurroundings& surroundings) {
  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(surroundings.Errors());
  // The loading is over once the main menu shows (the quit button's caption after the logo): a report
  // of it would have come before.
  ASSERT_TRUE(Eventually([&] { return BrightNow(window, 110, 549, 310, 566) > 25; }))
      << ReadFileBytes(surroundings.Errors());
  EXPECT_TRUE(FindWindowOf(program.pid(), "^GraphicalUserInterface - Report$", 1s).empty());
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(surroundings.Errors());
}

TEST(DamagedDataProgram, WithoutTheCardDataTheReportWindowShowsAndTheProgramEndsWithAnError) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  ProgramBesideData copy({"Cards/Cards.xml"});
  ProgramProcess program(surroundings.Errors(), copy.program());
  ASSERT_GT(program.pid(), 0);

  // The report comes up over the program's window, its text drawn dark on white.
  const std::string report = ShownReport(program.pid());
  ASSERT_FALSE(report.empty()) << "no report with its text; " << ReadFileBytes(surroundings.Errors());
  EXPECT_FALSE(FindProgramWindow(program.pid()).empty());
  // The program waits for the report to be read.
  EXPECT_EQ(program.WaitForExit(500ms), -1);

  ASSERT_TRUE(SendCloseRequest(std::stoul(report)));
  const int code = program.WaitForExit();
  EXPECT_NE(code, 0);
  EXPECT_NE(code, -1) << "it ended by itself";
  EXPECT_FALSE(fs::exists(surroundings.Configuration())) << "nothing is saved on this path";
  EXPECT_EQ(SanitizerReport(surroundings.Errors()), "");
}

TEST(DamagedDataProgram, AConfiguredLanguageWithoutItsFileRunsInEnglishAndIsSavedAsItWas) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  ProgramBesideData copy({"Languages/German.xml"});
  WriteFileBytes(surroundings.Configuration(), "\xEF\xBB\xBF\r\n[General]\r\nLanguage = German\r\n");
  ProgramProcess program(surroundings.Errors(), copy.program());
  ASSERT_GT(program.pid(), 0);

  ASSERT_NO_FATAL_FAILURE(ExpectTheProgramWindowWithoutAReportAndAnEndAtItsClose(program, surroundings));

  const std::string errors = ReadFileBytes(surroundings.Errors());
  EXPECT_NE(errors.find("language file 'German.xml' could not be read; English is used for this run"),
            std::string::npos)
      << errors;
  const std::string saved = ReadFileBytes(surroundings.Configuration());
  EXPECT_NE(saved.find("Language = German\r\n"), std::string::npos) << saved;
}

TEST(DamagedDataProgram, NamedPipesInPlaceOfTheGamesSoundsLeaveThemSilentAndTheProgramRuns) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  const std::vector<std::string> pipes = {"Music/Lobby.ogg", "Sounds/Put.ogg", "Speech/CleanDeck.ogg"};
  ProgramBesideData copy({}, {}, {pipes.begin(), pipes.end()});
  ProgramProcess program(surroundings.Errors(), copy.program());
  ASSERT_GT(program.pid(), 0);

  const std::string window = FindProgramWindow(program.pid());
  ASSERT_FALSE(window.empty()) << ReadFileBytes(surroundings.Errors());
  // Every sound named on standard error: the loading has passed them all.
  EXPECT_TRUE(Eventually(
      [&] {
        const std::string errors = ReadFileBytes(surroundings.Errors());
        for (const std::string& pipe : pipes)
          if (errors.find(pipe + "' could not be loaded; it stays silent") == std::string::npos) return false;
        return true;
      },
      kHangLimit))
      << ReadFileBytes(surroundings.Errors());
  // The main loop runs: the window's close ends the program as always.
  ASSERT_TRUE(SendCloseRequest(std::stoul(window)));
  EXPECT_EQ(program.WaitForExit(), 0) << ReadFileBytes(surroundings.Errors());
  EXPECT_EQ(SanitizerReport(surroundings.Errors()), "");
}

// Files that load but cannot be played with end in the report window at start, also when
// the card data has thousands of entries, and closing it ends the program with an error. A typeface
// whose chunks are whole but whose glyph table is not would otherwise start with no text anywhere, a
// design graphic whose borders its picture cannot hold with every window smeared.
TEST(DamagedDataProgram, DataThatLoadsButCannotBePlayedEndsInTheReportWindow) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  std::string many = "<Cards>";
  for (int i = 0; i < 30000; ++i) many += "<Card Name=\"c" + std::to_string(i) + "\" Number=\"1\" Image=\"1.png\"/>";
  many += "</Cards>";
  // The window body's borders, 40 and 12, beyond its picture's 48 rows: every window drawn as smears.
  std::string design = ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Controls.xml");
  const std::string body = "File=\"Skin/WindowBody.png\" Top=\"12\"";
  ASSERT_NE(design.find(body), std::string::npos);
  design.replace(design.find(body), body.size(), "File=\"Skin/WindowBody.png\" Top=\"40\"");
  const std::pair<std::string, std::string> rows[] = {
      {"Cards/Cards.xml", "<Cards/>"},
      {"Cards/Cards.xml", many},
      {"Languages/English.xml", "<Language Name=\"English\"/>"},
      {"Interface/Salsa28.tf",
       WithGlyphTableFilled(ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Resources/Interface/Salsa28.tf"), '\x7F')},
      {"Interface/Controls.xml", design},
  };
  for (const auto& [file, content] : rows) {
    SCOPED_TRACE(file + " of " + std::to_string(content.size()) + " bytes");
    const ProgramSurroundings surroundings;
    ProgramBesideData copy({}, {{file, content}});
    ProgramProcess program(surroundings.Errors(), copy.program());
    ASSERT_GT(program.pid(), 0);
    ExpectTheReportAndAnErrorAtItsClose(program, surroundings);
    EXPECT_EQ(SanitizerReport(surroundings.Errors()), "");
  }
}

// A configured language whose file has no entries runs the program, in English, without a report.
TEST(DamagedDataProgram, AConfiguredLanguageWithoutEntriesRunsWithoutAReport) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  ProgramBesideData copy({}, {{"Languages/German.xml", "<Language Name=\"Deutsch\"/>"}});
  WriteFileBytes(surroundings.Configuration(), "\xEF\xBB\xBF\r\n[General]\r\nLanguage = German\r\n");
  ProgramProcess program(surroundings.Errors(), copy.program());
  ASSERT_GT(program.pid(), 0);
  ASSERT_NO_FATAL_FAILURE(ExpectTheProgramWindowWithoutAReportAndAnEndAtItsClose(program, surroundings));
  EXPECT_EQ(SanitizerReport(surroundings.Errors()), "");
}

// What is not a file the program may read, in place of a file it cannot be played without, is
// reported as a damaged file: without waiting on a pipe or reading a device or a giant file through.
TEST(DamagedDataProgram, WhatIsNotAReadableFileInPlaceOfARequiredOneEndsInTheReportWindow) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const struct {
    const char* file;
    const char* kind;
    std::function<void(const std::string& path)> make;
  } rows[] = {
      {"Interface/Controls.xml", "a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"Interface/Salsa28.tf", "a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
      // Sparse: the size of a picture file no picture of ours comes near, without the disk it would take.
      {"Cards/Deck.png", "a file of 256 MiB and one byte",
       [](const std::string& path) {
         WriteFileBytes(path, ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Resources/Cards/Deck.png"));
         ASSERT_EQ(truncate(path.c_str(), (off_t{256} << 20) + 1), 0);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.file) + " as " + row.kind);
    const ProgramSurroundings surroundings;
    ProgramBesideData copy({});
    copy.Replace(row.file, row.make);
    ProgramProcess program(surroundings.Errors(), copy.program());
    ASSERT_GT(program.pid(), 0);
    ExpectTheReportAndAnErrorAtItsClose(program, surroundings);
    EXPECT_FALSE(fs::exists(surroundings.Configuration())) << "nothing is saved on this path";
  }
}

// The report window of `pid` once it is mapped, "" when none is before only a hang would still wait:
// a close request may come at any moment after that, also before anything is drawn in it.
std::string MappedReport(pid_t pid) {
  std::string window;
  Eventually([&] {
    window = Shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                   " --name '^GraphicalUserInterface - Report$' 2>/dev/null | head -n 1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
    return !window.empty();
  });
  return window;
}

// A design that quotes a text of millions of characters into its report, or a file that names what it
// loads through a path of hundreds of thousands of "../": the report window answers the first close
// request, or SIGTERM, sent as soon as it is mapped. Laying out the whole text took longer than a test
// waits for a hang, and the window first mapped was replaced by another that the request did not reach;
// the path's resolution held the loading, and with it every close, for as long.
TEST(DamagedDataProgram, AReportQuotingAHugeTextEndsAtOneCloseRequestOrSigterm) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const auto shipped = [](const std::string& file) {
    return ReadFileBytes(std::string(QV_SOURCE_DIR) + "/Resources/" + file);
  };
  const auto changed_in = [&](const std::string& file, const std::string& from, const std::string& to) {
    std::string text = shipped(file);
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string design = "Interface/Controls.xml";
  const auto changed = [&](const std::string& from, const std::string& to) { return changed_in(design, from, to); };
  const std::string button = "<Graphic Name=\"ButtonNormal\" File=\"Skin/Button.png\" X=\"0\"";
  std::string up;
  for (int i = 0; i < 400000; ++i) up += "../";
  const struct {
    const char* what;
    std::string text;
    std::string file = "Interface/Controls.xml";
  } texts[] = {
      {"a number of ten million digits",
       changed(button, "<Graphic Name=\"ButtonNormal\" File=\"Skin/Button.png\" X=\"" + std::string(10000000, '7') + "\"")},
      {"a file name of a million characters",
       changed(button, "<Graphic Name=\"ButtonNormal\" File=\"Skin/" + std::string(1000000, 'b') + ".png\" X=\"0\"")},
      {"an event type of a million characters",
       changed("<Event Type=\"MouseEnter\"", "<Event Type=\"" + std::string(1000000, 'E') + "\"")},
      {"a card picture's path of 1.2 MB",
       changed_in("Cards/Cards.xml", "Image=\"1H.png\"", "Image=\"" + up + "1H.png\""), "Cards/Cards.xml"},
      {"a design graphic's path of 1.2 MB", changed("File=\"Skin/Button.png\"", "File=\"Skin/" + up + "Button.png\"")},
      {"a design typeface's path of 1.2 MB", changed("File=\"Salsa28.tf\"", "File=\"" + up + "Salsa28.tf\"")},
      {"a design sound's path of 1.2 MB", changed("File=\"Skin/Click.ogg\"", "File=\"Skin/" + up + "Click.ogg\"")},
  };
  for (const auto& text : texts) {
    ASSERT_NE(text.text, shipped(text.file)) << text.what;
    for (const bool by_signal : {false, true}) {
      SCOPED_TRACE(std::string(text.what) + (by_signal ? ", SIGTERM" : ", close request"));
      const ProgramSurroundings surroundings;
      ProgramBesideData copy({}, {{text.file, text.text}});
      ProgramProcess program(surroundings.Errors(), copy.program());
      ASSERT_GT(program.pid(), 0);
      const std::string report = MappedReport(program.pid());
      ASSERT_FALSE(report.empty()) << ReadFileBytes(surroundings.Errors());
      if (by_signal)
        ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
      else
        ASSERT_TRUE(SendCloseRequest(std::stoul(report)));
      // Ended by the report (1), not by the signal itself (-1) nor only after the hang limit.
      EXPECT_EQ(program.WaitForExit(), 1) << ReadFileBytes(surroundings.Errors());
      EXPECT_FALSE(fs::exists(surroundings.Configuration())) << "nothing is saved on this path";
    }
  }
}

TEST(DamagedDataProgram, ANamedPipeInPlaceOfTheDesignsSoundGivesTheReportWindow) {
  if (DisplayOrXdotoolMissing()) GTEST_SKIP() << "needs a display (run under Xvfb) and xdotool";
  const ProgramSurroundings surroundings;
  ProgramBesideData copy({}, {}, {"Interface/Skin/Click.ogg"});
  ProgramProcess program(surroundings.Errors(), copy.program());
  ASSERT_GT(program.pid(), 0);

  ExpectTheReportAndAnErrorAtItsClose(program, surroundings);
  EXPECT_FALSE(fs::exists(surroundings.Configuration())) << "nothing is saved on this path";
}

}  // namespace
