// The configuration file: defaults, reading rules, the folder, the byte-exact writer, atomic saving.
#include "client/configuration.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "client/client_session.h"
#include "client/settings_file.h"
#include "platform/core/file_reader.h"
#include "platform/core/utf.h"
#include "platform/testing/hang_limit.h"
#include "platform/testing/folder_names.h"
#include "platform/testing/path_kinds.h"
#include "tests/client/client_test_support.h"
#include "tests/client/program_support.h"

namespace {

const std::vector<DisplaySize> kFullHd = {{1920, 1080}};

const char kDefaultFileEnglish[] =
    "\xEF\xBB\xBF\r\n"
    "[General]\r\n"
    "LoginName = \r\n"
    "ServerAddress = play.quorvel.net\r\n"
    "ServerPort = 7016\r\n"
    "GameTips = 1\r\n"
    "Language = English\r\n"
    "CoinsFactorState = 1\r\n"
    "[Sound]\r\n"
    "Enabled = 1\r\n"
    "EffectVolume = 0.250000\r\n"
    "VoiceVolume = 0.500000\r\n"
    "MusicVolume = 0.250000\r\n"
    "[Window]\r\n"
    "Width = 1600\r\n"
    "Height = 900\r\n";

// The system calls of the file, failing as they do for a non-root user; restored afterwards.
class ScopedFileCalls {
 public:
  ScopedFileCalls() = default;
  ~ScopedFileCalls() {
    CurrentConfigurationFileCalls() = DefaultConfigurationFileCalls();
    CurrentFileReaderCalls() = DefaultFileReaderCalls();
  }
  ScopedFileCalls(const ScopedFileCalls&) = delete;
  ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;
};

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetClientState(); }
  void TearDown() override { ResetClientState(); }
  std::string FilePath() const { return folder.path() + "/Halvenmark/Quorvel/Configuration.ini"; }

  TemporaryFolder folder;
  ScopedEnvironment appdata{"APPDATA", folder.path().c_str()};
};

TEST_F(ConfigurationTest, MissingFileGivesDefaultsAndCreatesNothing) {
  LoadConfigurationFrom(kFullHd, "en");
  const ClientSession& s = Session();
  EXPECT_EQ(s.DataFolder, folder.path() + "/Halvenmark/Quorvel/");
  EXPECT_EQ(s.ServerAddress, u"play.quorvel.net");
  EXPECT_EQ(s.ServerPort, 7016);
  EXPECT_EQ(s.LoginName, u"");
  EXPECT_EQ(s.GameTips, 1);
  EXPECT_EQ(s.CoinsFactorState, 1);
  EXPECT_EQ(s.Language, u"English");
  EXPECT_EQ(s.SoundEnabled, 1);
  EXPECT_EQ(s.EffectVolume, 0.25f);
  EXPECT_EQ(s.VoiceVolume, 0.5f);
  EXPECT_EQ(s.MusicVolume, 0.25f);
  EXPECT_EQ(s.Width, 1600);
  EXPECT_EQ(s.Height, 900);
  EXPECT_EQ(s.WindowSizeCount, 5);
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Halvenmark"));
}

TEST_F(ConfigurationTest, DefaultFileIsWrittenByteForByte) {
  LoadConfigurationFrom(kFullHd, "fr");
  ASSERT_TRUE(SaveConfiguration());
  EXPECT_EQ(ReadFileBytes(FilePath()), kDefaultFileEnglish);
  // Nothing but the file is left in the folder (the temporary file was renamed).
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/Halvenmark/Quorvel")) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(ConfigurationTest, LanguageFollowsTheLocaleOnlyWhenUnset) {
  const struct {
    const char* file;  // nullptr: no file
    const char* locale_language;
    const char16_t* expected;
  } cases[] = {
      {nullptr, "de", u"German"},
      {nullptr, "fr", u"English"},
      {nullptr, "", u"English"},
      {nullptr, "deu", u"English"},
      {"[General]\r\nLanguage = French\r\n", "de", u"French"},
      {"[General]\r\nLanguage =   \r\n", "de", u"German"},
      {"[General]\r\nLanguage = ../../etc/x\r\n", "de", u"German"},
      {"[General]\r\nLanguage = a\\b\r\n", "en", u"English"},
  };
  for (const auto& c : cases) {
    ClientSession s;
    ReadConfiguration(s, c.file ? std::optional<std::string>(c.file) : std::nullopt, c.locale_language);
    EXPECT_EQ(s.Language, c.expected) << (c.file ? c.file : "no file") << " / " << c.locale_language;
  }
}

TEST_F(ConfigurationTest, ValueRulesAndRanges) {
  const struct {
    const char* file;
    int64_t coins, width, height;
  } cases[] = {
      {"[General]\r\nCoinsFactorState=11\r\n", 1, 1600, 900},
      {"[General]\r\nCoinsFactorState=-1\r\n", 1, 1600, 900},
      {"[General]\r\nCoinsFactorState=10\r\n", 10, 1600, 900},
      {"[General]\r\nCoinsFactorState=0\r\n", 0, 1600, 900},
      {"[Window]\r\nWidth=1024\r\nHeight=576\r\n", 1, 1024, 576},
      {"[Window]\r\nWidth=0\r\nHeight=-900\r\n", 1, 1600, 900},
      {"[Window]\r\nWidth=65537\r\nHeight=70000\r\n", 1, 1600, 900},
      {"[Window]\r\nWidth=9223372036854775807\r\n", 1, 1600, 900},
      {"[Window]\r\nWidth=16384\r\nHeight=160\r\n", 1, 16384, 160},
      {"[Window]\r\nWidth=16385\r\nHeight=159\r\n", 1, 1600, 900},
  };
  for (const auto& c : cases) {
    ClientSession s;
    ReadConfiguration(s, std::string(c.file), "en");
    EXPECT_EQ(s.CoinsFactorState, c.coins) << c.file;
    EXPECT_EQ(s.Width, c.width) << c.file;
    EXPECT_EQ(s.Height, c.height) << c.file;
  }
  // Volumes are taken as they are, also outside 0..1.
  ClientSession s;
  ReadConfiguration(s, std::string("[Sound]\r\nEffectVolume = nan\r\nVoiceVolume = 0,5\r\nMusicVolume = 7.5\r\n"),
                    "en");
  EXPECT_TRUE(std::isnan(s.EffectVolume));
  EXPECT_EQ(s.VoiceVolume, 0.0f);
  EXPECT_EQ(s.MusicVolume, 7.5f);
}

TEST_F(ConfigurationTest, SavingDropsTheOldContentAndWritesUtf8) {
  // An 8-bit code page file with an umlaut, a comment and a foreign group.
  WriteFileBytes(FilePath(),
                 "; written by hand\r\n  [general]\r\nloginname = J\xFCrgen\r\nserverport=7100\r\n[Other]\r\nX=1\r\n");
  LoadConfigurationFrom(kFullHd, "en");
  EXPECT_EQ(Session().LoginName, u"J\u00FCrgen");
  EXPECT_EQ(Session().ServerPort, 7100);
  ASSERT_TRUE(SaveConfiguration());
  std::string bytes = ReadFileBytes(FilePath());
  EXPECT_EQ(bytes.substr(0, 16), "\xEF\xBB\xBF\r\n[General]\r\n");
  EXPECT_NE(bytes.find("LoginName = J\xC3\xBCrgen\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("ServerPort = 7100\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("written by hand"), std::string::npos);
  EXPECT_EQ(bytes.find("[Other]"), std::string::npos);
}

TEST_F(ConfigurationTest, RoundTripKeepsEveryValue) {
  LoadConfigurationFrom(kFullHd, "en");
  ClientSession& s = Session();
  s.LoginName = u"Zoë \u20AC = ; [x]";
  s.ServerAddress = u"10.0.0.7";
  s.ServerPort = 65535;
  s.GameTips = 0;
  s.Language = u"German";
  s.CoinsFactorState = 10;
  s.SoundAvailable = 1;
  s.SoundEnabled = 0;
  s.EffectVolume = 0.125f;
  s.VoiceVolume = INFINITY;
  s.MusicVolume = 1.0f;
  s.Width = 1280;
  s.Height = 720;
  const ClientSession saved = s;
  ASSERT_TRUE(SaveConfiguration());
  const std::string first_bytes = ReadFileBytes(FilePath());

  ResetClientState();
  LoadConfigurationFrom(kFullHd, "de");
  const ClientSession& r = Session();
  EXPECT_EQ(r.LoginName, saved.LoginName);
  EXPECT_EQ(r.ServerAddress, saved.ServerAddress);
  EXPECT_EQ(r.ServerPort, saved.ServerPort);
  EXPECT_EQ(r.GameTips, saved.GameTips);
  EXPECT_EQ(r.Language, saved.Language);
  EXPECT_EQ(r.CoinsFactorState, saved.CoinsFactorState);
  EXPECT_EQ(r.SoundEnabled, 0);
  EXPECT_EQ(r.EffectVolume, saved.EffectVolume);
  EXPECT_EQ(r.VoiceVolume, saved.VoiceVolume);
  EXPECT_EQ(r.MusicVolume, saved.MusicVolume);
  EXPECT_EQ(r.Width, 1280);
  EXPECT_EQ(r.Height, 720);
  // Saving what was read gives the same bytes again.
  Session().SoundAvailable = 1;
  ASSERT_TRUE(SaveConfiguration());
  EXPECT_EQ(ReadFileBytes(FilePath()), first_bytes);
}

TEST_F(ConfigurationTest, RunWithoutSoundDeviceKeepsTheSavedSoundChoice) {
  const struct {
    const char* file;
    int64_t available, enabled_now;
    const char* written;
  } cases[] = {
      {"[Sound]\r\nEnabled=1\r\n", 0, 0, "Enabled = 1\r\n"},  // device failed: run switched it off
      {"[Sound]\r\nEnabled=0\r\n", 0, 0, "Enabled = 0\r\n"},
      {"[Sound]\r\nEnabled=1\r\n", 1, 0, "Enabled = 0\r\n"},  // the player switched it off
      {"[Sound]\r\nEnabled=0\r\n", 1, 1, "Enabled = 1\r\n"},
  };
  for (const auto& c : cases) {
    ClientSession s;
    ReadConfiguration(s, std::string(c.file), "en");
    s.SoundAvailable = c.available;
    s.SoundEnabled = c.enabled_now;
    EXPECT_NE(ConfigurationFileBytes(s).find(c.written), std::string::npos) << c.file << c.available;
  }
}

// Folders that refuse new ones: missing folders cannot be made, as for a user without the write right.
template <int error>
int RefusedFolders(const char* path) {
  if (std::filesystem::is_directory(path)) return 0;
  errno = error;
  return -1;
}

// A folder that cannot be made: nothing is written, what stands in its way stays as it was, and the
// result names the folder and says why; a folder refusing new ones (no permission, a read-only file
// system) is told apart from the rest, so that the player hears that the folder cannot be written.
TEST_F(ConfigurationTest, SaveCreatesTheFolderAndFailsWhenItCannot) {
  LoadConfigurationFrom(kFullHd, "en");
  ASSERT_FALSE(std::filesystem::exists(folder.path() + "/Halvenmark"));
  EXPECT_TRUE(SaveConfiguration());
  EXPECT_TRUE(std::filesystem::exists(FilePath()));

  const struct {
    const char* name;
    void (*block)(const std::string& halvenmark);
    SaveFailure failure;
    const char* reason;
  } cases[] = {
      {"a file where the folder should be",
       [](const std::string& halvenmark) { WriteFileBytes(halvenmark, "not a folder"); }, SaveFailure::kNotWritten,
       "Not a directory"},
      {"a folder without the write right",
       [](const std::string& halvenmark) {
         WriteFileBytes(halvenmark + "/notes", "not a folder");
         std::filesystem::permissions(halvenmark, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         // Root makes folders there all the same; then the call says what it says to a user.
         if (geteuid() == 0) CurrentConfigurationFileCalls().make_folders = RefusedFolders<EACCES>;
       },
       SaveFailure::kFolderNotWritable, "Permission denied"},
      {"a read-only file system",
       [](const std::string& halvenmark) {
         WriteFileBytes(halvenmark + "/notes", "not a folder");
         CurrentConfigurationFileCalls().make_folders = RefusedFolders<EROFS>;
       },
       SaveFailure::kFolderNotWritable, "Read-only file system"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    TemporaryFolder other;
    const std::string halvenmark = other.path() + "/Halvenmark";
    ScopedEnvironment blocked("APPDATA", other.path().c_str());
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    c.block(halvenmark);
    const SaveResult saved = SaveConfiguration();
    if (std::filesystem::is_directory(halvenmark))
      std::filesystem::permissions(halvenmark, std::filesystem::perms::owner_all);
    EXPECT_EQ(saved.failure, c.failure);
    EXPECT_EQ(saved.reason, halvenmark + "/Quorvel/: " + c.reason);
    // Nothing was made, and what was there is whole.
    EXPECT_EQ(FolderEntries(other.path()), std::vector<std::string>{"Halvenmark"});
    const bool file = std::filesystem::is_regular_file(halvenmark);
    if (!file) {
      EXPECT_EQ(FolderEntries(halvenmark), std::vector<std::string>{"notes"});
    }
    EXPECT_EQ(ReadFileBytes(file ? halvenmark : halvenmark + "/notes"), "not a folder");
  }
}

TEST_F(ConfigurationTest, SaveReplacesAFileItCannotOverwriteInPlace) {
  // A read-only old file is replaced as a whole by the rename.
  WriteFileBytes(FilePath(), "[General]\r\nServerPort = 1\r\n");
  std::filesystem::permissions(FilePath(), std::filesystem::perms::owner_read);
  LoadConfigurationFrom(kFullHd, "en");
  Session().ServerPort = 2;
  ASSERT_TRUE(SaveConfiguration());
  EXPECT_NE(ReadFileBytes(FilePath()).find("ServerPort = 2\r\n"), std::string::npos);
}

TEST(ConfigurationFolder, FollowsTheEnvironment) {
  const struct {
    const char* appdata;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/a", "/x", "/h", "/a/Halvenmark/Quorvel/"},
      {"/a/", nullptr, nullptr, "/a/Halvenmark/Quorvel/"},
      {"", "/x", "/h", "/x/Halvenmark/Quorvel/"},
      {nullptr, "/x", "/h", "/x/Halvenmark/Quorvel/"},
      {nullptr, "relative", "/h", "/h/.config/Halvenmark/Quorvel/"},
      {nullptr, nullptr, "/h/", "/h/.config/Halvenmark/Quorvel/"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    ScopedEnvironment a("APPDATA", c.appdata);
    ScopedEnvironment x("XDG_CONFIG_HOME", c.xdg);
    ScopedEnvironment h("HOME", c.home);
    EXPECT_EQ(ConfigurationFolderFromEnvironment(), c.expected) << c.expected;
  }
}

// The folder is the variable's bytes, whatever they are: the player's file there is read and saved
// again, and no folder named otherwise (a text round trip's U+FFFD for bytes that are no UTF-8, which
// two such names would share) is read or made beside it.
TEST_F(ConfigurationTest, AFolderOfAnyNameIsReadAndSavedAsTheSystemNamesIt) {
  const struct {
    const char* variable;
    const char* below;  // between the variable's folder and "Halvenmark/Quorvel/"
  } variables[] = {{"APPDATA", "/"}, {"XDG_CONFIG_HOME", "/"}, {"HOME", "/.config/"}};
  for (const auto& v : variables) {
    for (const FolderName& f : kFolderNames) {
      SCOPED_TRACE(std::string(v.variable) + " with " + f.label);
      TemporaryFolder root;
      const std::string base = root.path() + "/" + f.name;
      const std::string quorvel = base + v.below + "Halvenmark/Quorvel/";
      WriteFileBytes(quorvel + "Configuration.ini", "[General]\r\nLoginName = anna\r\nServerPort = 7100\r\n");
      // What a round trip through text makes of the name holds another player's file.
      const std::string as_text = Utf16ToUtf8(Utf8ToUtf16(base));
      if (as_text != base)
        WriteFileBytes(as_text + v.below + "Halvenmark/Quorvel/Configuration.ini", "[General]\r\nLoginName = otto\r\n");
      const std::vector<std::string> before = FolderEntries(root.path());

      ScopedEnvironment a("APPDATA", nullptr);
      ScopedEnvironment x("XDG_CONFIG_HOME", nullptr);
      ScopedEnvironment h("HOME", nullptr);
      ScopedEnvironment chosen(v.variable, base.c_str());
      ResetClientState();
      LoadConfigurationFrom(kFullHd, "en");
      EXPECT_EQ(Session().DataFolder, quorvel);
      EXPECT_EQ(Session().LoginName, u"anna");
      EXPECT_EQ(Session().ServerPort, 7100);

      Session().ServerPort = 7200;
      ASSERT_TRUE(SaveConfiguration());
      const std::string saved = ReadFileBytes(quorvel + "Configuration.ini");
      EXPECT_NE(saved.find("LoginName = anna\r\nServerAddress = play.quorvel.net\r\nServerPort = 7200\r\n"),
                std::string::npos)
          << saved;
      EXPECT_EQ(FolderEntries(root.path()), before);
      if (as_text != base) {
        EXPECT_EQ(ReadFileBytes(as_text + v.below + "Halvenmark/Quorvel/Configuration.ini"),
                  "[General]\r\nLoginName = otto\r\n");
      }
    }
  }
}

TEST(ConfigurationFolder, WithoutAnyFolderNothingIsReadOrWritten) {
  ResetClientState();
  ScopedEnvironment a("APPDATA", nullptr);
  ScopedEnvironment x("XDG_CONFIG_HOME", nullptr);
  ScopedEnvironment h("HOME", nullptr);
  LoadConfigurationFrom(kFullHd, "en");
  EXPECT_EQ(Session().ServerPort, 7016);
  EXPECT_EQ(SaveConfiguration().failure, SaveFailure::kNoFolder);
  ResetClientState();
}

// A German locale makes printf and strtod use ","; the file must not follow it.
TEST_F(ConfigurationTest, GermanLocaleDoesNotChangeNumbers) {
  TemporaryFolder locales;
  ScopedEnvironment locpath("LOCPATH", locales.path().c_str());
  std::string make = "localedef -i de_DE -f UTF-8 " + locales.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot build a German locale here";
  ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
  const char* was = std::setlocale(LC_ALL, nullptr);
  std::string previous = was ? was : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "German locale not usable";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale is really in force

  WriteFileBytes(FilePath(), "[Sound]\r\nEffectVolume = 0.75\r\nVoiceVolume = 0,75\r\n");
  LoadConfigurationFrom(kFullHd, "de");
  EXPECT_EQ(Session().EffectVolume, 0.75f);
  EXPECT_EQ(Session().VoiceVolume, 0.0f);
  EXPECT_TRUE(SaveConfiguration());
  std::string bytes = ReadFileBytes(FilePath());
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_NE(bytes.find("EffectVolume = 0.750000\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("MusicVolume = 0.250000\r\n"), std::string::npos);
}

}  // namespace

namespace {

// The first start picks the language from the locale variables of the environment.
TEST_F(ConfigurationTest, FirstStartTakesTheLanguageFromTheLocaleVariables) {
  // The displays are asked on the display of the program's in-process window tests: the video system
  // stays on the first display it is asked about.
  ScopedEnvironment display("DISPLAY", InProcessDisplay());
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char16_t* expected;
  } cases[] = {
      {"de_DE.UTF-8", nullptr, nullptr, u"German"},
      {nullptr, "de_AT", "en_US.UTF-8", u"German"},
      {nullptr, nullptr, "de_CH.UTF-8", u"German"},
      {"", "", "de", u"German"},
      {"fr_FR.UTF-8", nullptr, "de_DE.UTF-8", u"English"},
      {"C", nullptr, "de_DE.UTF-8", u"English"},
      {"POSIX", nullptr, nullptr, u"English"},
      {nullptr, nullptr, nullptr, u"English"},
      {"en_GB.UTF-8", "de_DE", nullptr, u"English"},
  };
  for (const auto& c : cases) {
    ScopedEnvironment all("LC_ALL", c.lc_all);
    ScopedEnvironment messages("LC_MESSAGES", c.lc_messages);
    ScopedEnvironment lang("LANG", c.lang);
    ResetClientState();
    LoadConfiguration();
    EXPECT_EQ(Session().Language, c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " " << (c.lang ? c.lang : "-");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Halvenmark"));
}

}  // namespace

namespace {

// A start on the settings file as it is now, its complaint about the file kept off the test's output;
// true when the run took the file as unreadable, which the tests of kept copies start from.
bool StartsOnAnUnreadableFile() {
  testing::internal::CaptureStderr();
  LoadConfigurationFrom(kFullHd, "en");
  testing::internal::GetCapturedStderr();
  return Session().ConfigurationUnreadable;
}

const char kPlayersFile[] = "\xEF\xBB\xBF\r\n[General]\r\nLoginName = anna\r\nServerPort = 7100\r\n";

// A file that is there but no setting can be taken from may still be the player's: the run takes the
// defaults, and the first save keeps the file byte for byte under a new name beside it, then saves the
// settings as usual, saying on standard error where the file went and why. Later saves make no more
// copies. What is no regular file is left alone, and nothing is saved over it.
TEST_F(ConfigurationTest, UnreadableFileIsKeptBeforeTheSettingsAreSaved) {
  const std::string padding(static_cast<size_t>(kLargestConfigurationFile), ';');
  const struct {
    const char* name;
    // nullptr: a named pipe nobody writes into, the start and the save watched for waiting on it
    std::function<void(const std::string& path)> make;
    const char* reason;  // nullptr: the file is no regular one and stays as it is
  } cases[] = {
      {"larger than the limit", [&](const std::string& path) { WriteFileBytes(path, kPlayersFile + padding); },
       "it is larger than 16777216 bytes"},
      {"more lines than a settings file has",
       [](const std::string& path) {
         std::string lines = kPlayersFile;
         for (size_t i = 0; i < kMostSettingsLines; ++i) lines += "=\n";
         WriteFileBytes(path, lines);
       },
       "it has more than 65536 headers and entries"},
      {"UTF-32",
       [](const std::string& path) {
         std::string utf32("\xFF\xFE\0\0", 4);
         for (char c : std::string("[General]\r\nLoginName = anna\r\n")) utf32 += std::string{c, 0, 0, 0};
         WriteFileBytes(path, utf32);
       },
       "it is UTF-32, which is not read"},
      {"UTF-16 with half a surrogate pair",
       [](const std::string& path) {
         WriteFileBytes(path, Utf16FileBytes(u"[General]\r\nLoginName = anna\xD83C\r\nServerPort = 7100\r\n", true));
       },
       "its UTF-16 text holds half of a surrogate pair"},
      {"UTF-16 without mark cut in a unit",
       [](const std::string& path) {
         const std::string whole = Utf16Bytes(u"[General]\r\nLoginName = anna\r\nServerPort = 7100\r\nX", false);
         WriteFileBytes(path, whole.substr(0, whole.size() - 1));
       },
       "its UTF-16 text ends in half a character"},
      {"UTF-16 without mark whose byte order is unclear",
       [](const std::string& path) {
         // U+0D2E has 0D, a line end's byte, where little-endian puts a unit's high byte.
         WriteFileBytes(path, Utf16Bytes(u"[General]\r\nLoginName = \u0D2E\r\nServerPort = 7100\r\n", false));
       },
       "it has line ends of UTF-16 without a byte-order mark, but their byte order is unclear"},
      {"UTF-16 mark of one byte order over text of the other",
       [](const std::string& path) {
         WriteFileBytes(path, "\xFF\xFE\xFE\xFF" + Utf16Bytes(u"[General]\r\nLoginName = anna\r\nServerPort = 7100\r\n", true));
       },
       "it begins with UTF-16's byte-order mark, but what follows is not UTF-16"},
      {"UTF-8 mark before UTF-16 with half a surrogate pair",
       [](const std::string& path) {
         WriteFileBytes(path, "\xEF\xBB\xBF" + Utf16Bytes(u"[General]\nLoginName = anna\nServerPort = 7100\n\xDC00", true));
       },
       "its UTF-16 text holds half of a surrogate pair"},
      {"a NUL in a key",
       [](const std::string& path) {
         WriteFileBytes(path, std::string("[General]\r\nLoginName = anna\r\nServer\0Port = 7100\r\n", 49));
       },
       "the group or key name on line 3 holds a NUL"},
      {"another program's settings",
       [](const std::string& path) { WriteFileBytes(path, "[Editor]\r\nTheme = dark\r\n"); },
       "no setting could be read from it"},
      {"NUL bytes only", [](const std::string& path) { WriteFileBytes(path, std::string(4096, '\0')); },
       "no setting could be read from it"},
      {"no permission",
       [](const std::string& path) {
         WriteFileBytes(path, kPlayersFile);
         std::filesystem::permissions(path, std::filesystem::perms::none);
         // Root reads it all the same; then the system call says what it says to a user.
         if (geteuid() == 0)
           CurrentFileReaderCalls().open = [](const char*, int) {
             errno = EACCES;
             return -1;
           };
       },
       "it cannot be opened: Permission denied"},
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); }, nullptr},
      {"a named pipe (no hang)", nullptr, nullptr},
  };
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const std::string kept = FilePath() + ".unreadable-1";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    // A blocking open of the pipe would wait for a writer for ever: the watch lets such a wait go, so
    // that the row fails instead of hanging.
    std::optional<PathOfKind> pipe;
    if (c.make) {
      c.make(FilePath());
    } else {
      std::filesystem::create_directories(quorvel);
      pipe.emplace(PathKind::kNamedPipe, FilePath(), "", kLargestConfigurationFile);
      ASSERT_TRUE(pipe->made());
    }
    const auto unwaited = [&](const std::function<void()>& step) {
      if (!pipe) {
        step();
        return;
      }
      EXPECT_FALSE(pipe->Watch(step, kHangLimit).waited) << "it waited on the pipe";
    };
    const auto before = std::filesystem::status(FilePath()).type();
    std::string before_bytes;
    if (before == std::filesystem::file_type::regular) {
      const auto mode = std::filesystem::status(FilePath()).permissions();
      std::filesystem::permissions(FilePath(), std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
      before_bytes = ReadFileBytes(FilePath());
      std::filesystem::permissions(FilePath(), mode);
    }
    ResetClientState();
    testing::internal::CaptureStderr();
    unwaited([] { LoadConfigurationFrom(kFullHd, "en"); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot read the settings file " + FilePath() + " ("), std::string::npos) << said;
    if (c.reason) {
      EXPECT_NE(said.find(std::string("(") + c.reason), std::string::npos) << said;
    }
    EXPECT_TRUE(Session().ConfigurationUnreadable);
    EXPECT_EQ(Session().ServerPort, 7016);
    EXPECT_EQ(Session().LoginName, u"");

    Session().ServerPort = 7200;
    testing::internal::CaptureStderr();
    SaveResult saved;
    unwaited([&] { saved = SaveConfiguration(); });
    const std::string said_at_save = testing::internal::GetCapturedStderr();
    if (!c.reason) {
      EXPECT_EQ(saved.failure, SaveFailure::kKeptUnreadable);
      EXPECT_NE(saved.reason.find(FilePath() + " could not be read at start-up and is left as it is: it is not a "
                                                "regular file"),
                std::string::npos)
          << saved.reason;
      EXPECT_EQ(std::filesystem::status(FilePath()).type(), before);
      EXPECT_EQ(FolderEntries(quorvel), std::vector<std::string>{"Configuration.ini"});
      continue;
    }
    ASSERT_TRUE(saved) << saved.reason;
    EXPECT_EQ(said_at_save, "quorvel: the settings file " + FilePath() + " could not be read at start-up (" + c.reason +
                                "): it is kept as " + kept + ", and the settings are saved in its place.\n");
    EXPECT_EQ(FolderEntries(quorvel), (std::vector<std::string>{"Configuration.ini", "Configuration.ini.unreadable-1"}));
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    EXPECT_TRUE(ReadFileBytes(kept) == before_bytes) << "the kept copy differs from the file";
    EXPECT_NE(ReadFileBytes(FilePath()).find("ServerPort = 7200\r\n"), std::string::npos);
    // Its owner can read what was saved, also where the old file's mode forbade it.
    EXPECT_NE(std::filesystem::status(FilePath()).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::none);
    EXPECT_FALSE(Session().ConfigurationUnreadable);

    // The next save replaces the settings it wrote, and keeps nothing more.
    Session().ServerPort = 7300;
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_NE(ReadFileBytes(FilePath()).find("ServerPort = 7300\r\n"), std::string::npos);
    EXPECT_EQ(FolderEntries(quorvel), (std::vector<std::string>{"Configuration.ini", "Configuration.ini.unreadable-1"}));
    EXPECT_TRUE(ReadFileBytes(kept) == before_bytes) << "the kept copy changed";
  }
}

// The kept name another program makes between the save's look at it and the save's link or copy, with
// what an earlier copy of that name holds.
std::string made_meanwhile;

void MakeItMeanwhile(const char* name) {
  if (made_meanwhile.empty() || made_meanwhile != name) return;
  WriteFileBytes(name, "earlier " + std::filesystem::path(name).filename().string());
  made_meanwhile.clear();
}

int LinkAfterAnotherMadeTheName(const char* existing, const char* name) {
  MakeItMeanwhile(name);
  return DefaultConfigurationFileCalls().link(existing, name);
}

int CreateAfterAnotherMadeTheName(const char* path, int flags, mode_t mode) {
  MakeItMeanwhile(path);
  return DefaultConfigurationFileCalls().create(path, flags, mode);
}

// The copy never takes the place of an earlier one (kept at an earlier start, the player's, or made by
// another program the moment before), is made beside the file a link leads to, and is a copy of the
// bytes where the file system has no hard links. When no copy can be made, nothing is saved and the
// file and its copies stay as they were.
TEST_F(ConfigurationTest, KeptCopyGetsANameOfItsOwn) {
  const std::string damaged = std::string("[General]\r\nServer\0Port = 7100\r\n", 31);
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel/";
  const std::string elsewhere = folder.path() + "/dotfiles/";
  const struct {
    const char* name;
    std::vector<std::string> earlier;  // copies already beside the file
    bool through_link;
    bool hard_links;
    bool readable;
    const char* kept;  // nullptr: none can be made
    const char* made_meanwhile = nullptr;  // a name another program makes just before the save does
  } cases[] = {
      {"first copy", {}, false, true, true, "Configuration.ini.unreadable-1"},
      {"after earlier copies", {"Configuration.ini.unreadable-1", "Configuration.ini.unreadable-2"}, false, true, true,
       "Configuration.ini.unreadable-3"},
      {"in a gap", {"Configuration.ini.unreadable-2"}, false, true, true, "Configuration.ini.unreadable-1"},
      {"beside the file a link leads to", {"quorvel.ini.unreadable-1"}, true, true, true, "quorvel.ini.unreadable-2"},
      {"copied without hard links", {"Configuration.ini.unreadable-1"}, false, false, true,
       "Configuration.ini.unreadable-2"},
      {"neither linked nor read", {"Configuration.ini.unreadable-1"}, false, false, false, nullptr},
      {"linked beside a name made meanwhile", {}, false, true, true, "Configuration.ini.unreadable-2",
       "Configuration.ini.unreadable-1"},
      {"copied beside a name made meanwhile", {}, false, false, true, "Configuration.ini.unreadable-2",
       "Configuration.ini.unreadable-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    std::filesystem::remove_all(elsewhere);
    const std::string real = c.through_link ? elsewhere + "quorvel.ini" : FilePath();
    const std::string beside = c.through_link ? elsewhere : quorvel;
    WriteFileBytes(real, damaged);
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    if (c.through_link) {
      std::filesystem::create_directories(quorvel);
      std::filesystem::create_symlink(real, FilePath());
    }
    for (const std::string& name : c.earlier) WriteFileBytes(beside + name, "earlier " + name);
    ResetClientState();
    testing::internal::CaptureStderr();
    LoadConfigurationFrom(kFullHd, "en");
    ASSERT_TRUE(Session().ConfigurationUnreadable);
    if (!c.hard_links) {
      CurrentConfigurationFileCalls().link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
      };
    }
    if (!c.readable) {
      CurrentFileReaderCalls().open = [](const char*, int) {
        errno = EACCES;
        return -1;
      };
    }
    std::vector<std::string> earlier = c.earlier;
    if (c.made_meanwhile) {
      made_meanwhile = beside + c.made_meanwhile;
      if (c.hard_links) CurrentConfigurationFileCalls().link = LinkAfterAnotherMadeTheName;
      CurrentConfigurationFileCalls().create = CreateAfterAnotherMadeTheName;
      earlier.push_back(c.made_meanwhile);
    }
    Session().ServerPort = 7200;
    const SaveResult saved = SaveConfiguration();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(made_meanwhile, "") << "the save never came to that name";
    made_meanwhile.clear();
    for (const std::string& name : earlier) EXPECT_EQ(ReadFileBytes(beside + name), "earlier " + name);
    if (!c.kept) {
      EXPECT_EQ(saved.failure, SaveFailure::kKeptUnreadable);
      EXPECT_NE(saved.reason.find("is left as it is: no copy of it can be made: Permission denied"), std::string::npos)
          << saved.reason;
      EXPECT_TRUE(ReadFileBytes(real) == damaged);
      std::vector<std::string> expected = c.earlier;
      expected.insert(expected.begin(), "Configuration.ini");
      EXPECT_EQ(FolderEntries(beside), expected);
      EXPECT_TRUE(Session().ConfigurationUnreadable);
      continue;
    }
    ASSERT_TRUE(saved) << saved.reason;
    EXPECT_NE(said.find("it is kept as " + beside + c.kept + ","), std::string::npos) << said;
    std::vector<std::string> entries = earlier;
    entries.push_back(std::filesystem::path(real).filename().string());
    entries.push_back(c.kept);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(FolderEntries(beside), entries);
    EXPECT_TRUE(ReadFileBytes(beside + c.kept) == damaged);
    EXPECT_EQ(std::filesystem::status(beside + c.kept).permissions(), std::filesystem::perms(0640));
    EXPECT_NE(ReadFileBytes(real).find("ServerPort = 7200\r\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::is_symlink(FilePath()), c.through_link);
  }
}

TEST_F(ConfigurationTest, FileFollowedByMegabytesOfCommentsKeepsItsSettings) {
  std::string padded = kPlayersFile;
  while (padded.size() < 10'000'000) padded += "; a comment line written by hand to pad the file out\r\n";
  WriteFileBytes(FilePath(), padded);
  LoadConfigurationFrom(kFullHd, "en");
  EXPECT_FALSE(Session().ConfigurationUnreadable);
  EXPECT_EQ(Session().LoginName, u"anna");
  EXPECT_EQ(Session().ServerPort, 7100);
  ASSERT_TRUE(SaveConfiguration());
  const std::string saved = ReadFileBytes(FilePath());
  EXPECT_NE(saved.find("LoginName = anna\r\nServerAddress = play.quorvel.net\r\nServerPort = 7100\r\n"),
            std::string::npos);
}

// Without a byte-order mark, what a Linux editor writes (UTF-8) and what an 8-bit editor writes
// (the code page) both keep the name, and it is saved back as the same letters.
TEST_F(ConfigurationTest, NameWithUmlautSurvivesEitherEncodingWithoutMark) {
  const struct {
    const char* bytes;
    const char16_t* name;
  } cases[] = {
      {"[General]\nLoginName = J\xC3\xBCrgen\n", u"J\u00FCrgen"},
      {"[General]\r\nLoginName = J\xFCrgen\r\n", u"J\u00FCrgen"},
      {"[General]\nLoginName = Andr\xC3\xA9 \xE2\x82\xAC\n", u"Andr\u00E9 \u20AC"},
      // One byte that is not UTF-8 makes the whole file the code page.
      {"[General]\nLoginName = \xC3\xBC\nServerAddress = \xFC\n", u"\u00C3\u00BC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteFileBytes(FilePath(), c.bytes);
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    EXPECT_EQ(Session().LoginName, c.name);
    ASSERT_TRUE(SaveConfiguration());
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    EXPECT_EQ(Session().LoginName, c.name);
  }
  EXPECT_NE(ReadFileBytes(FilePath()).find("LoginName = \xC3\x83\xC2\xBC\r\n"), std::string::npos);
}

// UTF-16 is read in either byte order, with its mark, without one (as some converters write it) and
// after the UTF-8 mark, and saved back as UTF-8: the name survives a start, a save and another start.
TEST_F(ConfigurationTest, Utf16FileKeepsItsSettings) {
  const std::u16string text =
      u"[General]\r\nLoginName = J\u00FCrgen \U0001F0A1\r\nServerPort = 7100\r\n[Window]\r\nWidth = 1280\r\n"
      u"Height = 720\r\n";
  const std::string utf8_mark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"little-endian with mark", Utf16FileBytes(text, false)},
      {"big-endian with mark", Utf16FileBytes(text, true)},
      {"little-endian without mark", Utf16Bytes(text, false)},
      {"big-endian without mark", Utf16Bytes(text, true)},
      {"utf-8 mark before little-endian", utf8_mark + Utf16Bytes(text, false)},
      {"utf-8 mark before big-endian", utf8_mark + Utf16Bytes(text, true)},
      {"utf-8 mark before little-endian with its mark", utf8_mark + Utf16FileBytes(text, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(FilePath(), c.bytes);
    ResetClientState();
    testing::internal::CaptureStderr();
    LoadConfigurationFrom(kFullHd, "en");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(Session().ConfigurationUnreadable);
    EXPECT_EQ(Session().LoginName, u"J\u00FCrgen \U0001F0A1");
    EXPECT_EQ(Session().ServerPort, 7100);
    EXPECT_EQ(Session().Width, 1280);
    ASSERT_TRUE(SaveConfiguration());
    const std::string saved = ReadFileBytes(FilePath());
    EXPECT_EQ(saved.substr(0, 5), "\xEF\xBB\xBF\r\n");
    EXPECT_NE(saved.find("LoginName = J\xC3\xBCrgen \xF0\x9F\x82\xA1\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ServerPort = 7100\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Width = 1280\r\nHeight = 720\r\n"), std::string::npos) << saved;
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    EXPECT_EQ(Session().LoginName, u"J\u00FCrgen \U0001F0A1");
  }
}

// A tool that adds its mark to a file that has one makes the mark stand twice, and files joined
// together put a mark at the start of a line, after a blank line or before a later group; the mark may
// be the other byte order's, or UTF-8's taken for the code page's letters, or UTF-16's among UTF-8
// text: every group is read all the same, with its letters as they were, nothing is said or kept, and
// the save writes back what the file held.
TEST_F(ConfigurationTest, FileWithItsMarkTwiceKeepsItsFirstGroup) {
  const std::string utf8 =
      "[General]\r\nLoginName = Zo\xC3\xAB Qa\r\nServerPort = 7777\r\nLanguage = German\r\nGameTips = 0\r\n"
      "CoinsFactorState = 7\r\n[Window]\r\nWidth = 1280\r\nHeight = 720\r\n";
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  const std::string mark = "\xEF\xBB\xBF";
  const std::string general =
      "[General]\r\nLoginName = Zo\xC3\xAB Qa\r\nServerPort = 7777\r\nLanguage = German\r\n";
  const std::string window = "[Window]\r\nWidth = 1280\r\nHeight = 720\r\n";
  const std::string mark_after_blank_line = mark + "\r\n" + mark + general + window;
  const struct {
    const char* name;
    std::string bytes;
    int game_tips, coins_factor_state;  // the defaults, 1 and 1, where the file has none
  } cases[] = {
      {"utf-8, two marks", mark + mark + utf8, 0, 7},
      {"utf-8, three marks", mark + mark + mark + utf8, 0, 7},
      {"utf-16 little-endian, two marks", Utf16FileBytes(u"\uFEFF" + utf16, false), 0, 7},
      {"utf-16 big-endian, two marks", Utf16FileBytes(u"\uFEFF" + utf16, true), 0, 7},
      {"utf-8, mark after a blank line", mark_after_blank_line, 1, 1},
      {"utf-16 little-endian, mark after a blank line", Utf16Bytes(Utf8ToUtf16(mark_after_blank_line), false),
       1, 1},
      {"utf-16 big-endian, mark after a blank line", Utf16Bytes(Utf8ToUtf16(mark_after_blank_line), true),
       1, 1},
      {"two files joined, each with its mark", mark + general + mark + window, 1, 1},
      {"utf-16 little-endian, both orders' marks", "\xFF\xFE\xFE\xFF" + Utf16Bytes(utf16, false), 0, 7},
      {"utf-16 big-endian, both orders' marks", "\xFE\xFF\xFF\xFE" + Utf16Bytes(utf16, true), 0, 7},
      {"utf-16 little-endian, the other order's mark before a later group",
       Utf16FileBytes(Utf8ToUtf16(general) + u"\uFFFE" + Utf8ToUtf16(window), false), 1, 1},
      {"utf-16 big-endian, the other order's mark before a later group",
       Utf16FileBytes(Utf8ToUtf16(general) + u"\uFFFE" + Utf8ToUtf16(window), true), 1, 1},
      {"utf-8, the mark as the code page's letters", "\xC3\xAF\xC2\xBB\xC2\xBF" + utf8, 0, 7},
      {"utf-8, a utf-16 mark before a later group", general + "\xFF\xFE" + window, 1, 1},
      {"utf-8 with its mark, a utf-16 mark before a later group", mark + general + "\xFE\xFF" + window, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    WriteFileBytes(FilePath(), c.bytes);
    ResetClientState();
    testing::internal::CaptureStderr();
    LoadConfigurationFrom(kFullHd, "en");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(Session().ConfigurationUnreadable);
    EXPECT_EQ(Session().LoginName, u"Zo\u00EB Qa");
    EXPECT_EQ(Session().ServerPort, 7777);
    EXPECT_EQ(Session().Language, u"German");
    EXPECT_EQ(Session().Width, 1280);
    EXPECT_EQ(Session().Height, 720);
    EXPECT_EQ(Session().GameTips, c.game_tips);
    EXPECT_EQ(Session().CoinsFactorState, c.coins_factor_state);
    ASSERT_TRUE(SaveConfiguration());
    const std::string saved = ReadFileBytes(FilePath());
    EXPECT_NE(saved.find("LoginName = Zo\xC3\xAB Qa\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ServerPort = 7777\r\nGameTips = " + std::to_string(c.game_tips) +
                         "\r\nLanguage = German\r\nCoinsFactorState = " + std::to_string(c.coins_factor_state) + "\r\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find(window), std::string::npos) << saved;
    EXPECT_EQ(FolderEntries(folder.path() + "/Halvenmark/Quorvel"), std::vector<std::string>{"Configuration.ini"});
  }
}

// The save fails the way it does for a user; the old file stays whole and no temporary file is left.
TEST_F(ConfigurationTest, FailedSaveSaysWhyAndKeepsTheOldFile) {
  const struct {
    const char* name;
    std::function<void(const std::string& folder)> fail;
    const char* reason;
    SaveFailure failure;
  } cases[] = {
      {"disk full",
       [](const std::string&) {
         CurrentConfigurationFileCalls().write = [](int, const void*, size_t) -> ssize_t {
           errno = ENOSPC;
           return -1;
         };
       },
       "No space left on device", SaveFailure::kNotWritten},
      {"nothing written",
       [](const std::string&) {
         CurrentConfigurationFileCalls().write = [](int, const void*, size_t) -> ssize_t { return 0; };
       },
       "No space left on device", SaveFailure::kNotWritten},
      {"read-only folder",
       [](const std::string& folder) {
         std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         if (geteuid() == 0)
           CurrentConfigurationFileCalls().make_temporary = [](char*) {
             errno = EACCES;
             return -1;
           };
       },
       "Permission denied", SaveFailure::kFolderNotWritable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
    WriteFileBytes(FilePath(), kPlayersFile);
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    Session().ServerPort = 7200;
    c.fail(quorvel);
    const SaveResult saved = SaveConfiguration();
    std::filesystem::permissions(quorvel, std::filesystem::perms::owner_all);
    EXPECT_EQ(saved.failure, c.failure);
    EXPECT_NE(saved.reason.find(c.reason), std::string::npos) << saved.reason;
    EXPECT_EQ(ReadFileBytes(FilePath()), kPlayersFile);
    EXPECT_EQ(FolderEntries(quorvel), std::vector<std::string>{"Configuration.ini"});
  }

  // A folder put in the file's place after the start: the rename fails, the folder stays.
  std::filesystem::remove(FilePath());
  std::filesystem::create_directories(FilePath() + "/inside");
  const SaveResult saved = SaveConfiguration();
  EXPECT_EQ(saved.failure, SaveFailure::kNotWritten);
  EXPECT_NE(saved.reason.find(FilePath()), std::string::npos) << saved.reason;
  EXPECT_TRUE(std::filesystem::exists(FilePath() + "/inside"));
  EXPECT_EQ(FolderEntries(folder.path() + "/Halvenmark/Quorvel"), std::vector<std::string>{"Configuration.ini"});

  testing::internal::CaptureStderr();
  ReportUnsavedConfiguration(saved);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "quorvel: the settings were not saved: " + saved.reason + ".\n");
}

// A damaged file kept at a save that then fails: the copy stays, and standard error says only that
// nothing was saved, never that the settings took the file's place.
TEST_F(ConfigurationTest, AFailedSaveAfterKeepingADamagedFileDoesNotSayItSaved) {
  ScopedFileCalls calls;
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const std::string damaged = std::string("\xFF\xFE[General]\r\nLoginName = anna\r\n");
  WriteFileBytes(FilePath(), damaged);
  ResetClientState();
  LoadConfigurationFrom(kFullHd, "en");
  ASSERT_TRUE(Session().ConfigurationUnreadable);
  CurrentConfigurationFileCalls().write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  testing::internal::CaptureStderr();
  const SaveResult saved = SaveConfiguration();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(saved.failure, SaveFailure::kNotWritten);
  EXPECT_EQ(said, "") << said;
  EXPECT_TRUE(ReadFileBytes(quorvel + "/Configuration.ini.unreadable-1") == damaged);
  EXPECT_TRUE(ReadFileBytes(FilePath()) == damaged);
}

// A save that fails after keeping the damaged file leaves the file marked, and the copy it made is
// the one the next save finds, in the same run or at the next start: once a save succeeds there is
// exactly one kept copy, its bytes the file's, and standard error names it. A copy of other bytes
// is never taken for it, even with the file's size and time.
TEST_F(ConfigurationTest, AKeptCopyIsMadeOnceWhenASaveFailsBeforeOneSucceeds) {
  const std::string damaged = std::string("[General]\r\nServer\0Port = 7100\r\n", 31);
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const std::string kept = FilePath() + ".unreadable-1";
  const struct {
    const char* name;
    bool hard_links;
    bool next_run;    // the save that succeeds comes after another start
    bool fail_write;  // else the temporary file cannot be made
  } cases[] = {
      {"hard link, the write fails, same run", true, false, true},
      {"hard link, the write fails, next run", true, true, true},
      {"hard link, no temporary file, next run", true, true, false},
      {"copy, no temporary file, same run", false, false, false},
      {"copy, no temporary file, next run", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    WriteFileBytes(FilePath(), damaged);
    ResetClientState();
    ASSERT_TRUE(StartsOnAnUnreadableFile());
    if (!c.hard_links) {
      CurrentConfigurationFileCalls().link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
      };
    }
    if (c.fail_write) {
      CurrentConfigurationFileCalls().write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
      };
    } else {
      CurrentConfigurationFileCalls().make_temporary = [](char*) {
        errno = ENOSPC;
        return -1;
      };
    }
    testing::internal::CaptureStderr();
    const SaveResult failed = SaveConfiguration();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(failed.failure, SaveFailure::kNotWritten) << failed.reason;
    EXPECT_TRUE(Session().ConfigurationUnreadable) << "the next save of the run would not name the copy";
    CurrentConfigurationFileCalls().write = DefaultConfigurationFileCalls().write;
    CurrentConfigurationFileCalls().make_temporary = DefaultConfigurationFileCalls().make_temporary;

    if (c.next_run) {
      ResetClientState();
      ASSERT_TRUE(StartsOnAnUnreadableFile());
    }
    Session().ServerPort = 7200;
    testing::internal::CaptureStderr();
    const SaveResult saved = SaveConfiguration();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(saved) << saved.reason;
    EXPECT_EQ(said, "quorvel: the settings file " + FilePath() +
                        " could not be read at start-up (the group or key name on line 2 holds a NUL): it is kept as " +
                        kept + ", and the settings are saved in its place.\n");
    EXPECT_EQ(FolderEntries(quorvel), (std::vector<std::string>{"Configuration.ini", "Configuration.ini.unreadable-1"}));
    EXPECT_TRUE(ReadFileBytes(kept) == damaged) << "the kept copy differs from the file";
    EXPECT_NE(ReadFileBytes(FilePath()).find("ServerPort = 7200\r\n"), std::string::npos);
    EXPECT_FALSE(Session().ConfigurationUnreadable);
  }

  // Another file of the same size and modification time beside it is no copy of it.
  for (const bool hard_links : {true, false}) {
    SCOPED_TRACE(hard_links ? "other bytes, hard links" : "other bytes, copies");
    ScopedFileCalls calls;
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    WriteFileBytes(FilePath(), damaged);
    std::string other = damaged;
    other[1] = 'g';
    WriteFileBytes(kept, other);
    std::filesystem::last_write_time(kept, std::filesystem::last_write_time(FilePath()));
    if (!hard_links) {
      CurrentConfigurationFileCalls().link = [](const char*, const char*) {
        errno = EPERM;
        return -1;
      };
    }
    ResetClientState();
    testing::internal::CaptureStderr();
    LoadConfigurationFrom(kFullHd, "en");
    ASSERT_TRUE(SaveConfiguration());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("it is kept as " + FilePath() + ".unreadable-2,"), std::string::npos) << said;
    EXPECT_TRUE(ReadFileBytes(kept) == other);
    EXPECT_TRUE(ReadFileBytes(FilePath() + ".unreadable-2") == damaged);
  }
}

// What keeping a file read and wrote, counted through the calls.
uint64_t bytes_read_keeping = 0;
uint64_t bytes_written_keeping = 0;

ssize_t CountedRead(int descriptor, void* buffer, size_t size) {
  const ssize_t got = DefaultFileReaderCalls().read(descriptor, buffer, size);
  if (got > 0) bytes_read_keeping += static_cast<uint64_t>(got);
  return got;
}

ssize_t CountedWrite(int descriptor, const void* bytes, size_t size) {
  const ssize_t wrote = DefaultConfigurationFileCalls().write(descriptor, bytes, size);
  if (wrote > 0) bytes_written_keeping += static_cast<uint64_t>(wrote);
  return wrote;
}

int RefusedLink(const char*, const char*) {
  errno = EPERM;
  return -1;
}

// The last step of a save, the new file taking the old one's place, fails for want of room for its
// name.
int RenameWithoutRoom(const char*, const char*) {
  errno = ENOSPC;
  return -1;
}

// The same step after another program made a folder in the file's place.
int RenameAfterAFolderCame(const char* existing, const char* name) {
  std::filesystem::create_directory(name);
  return DefaultConfigurationFileCalls().rename(existing, name);
}

// Where the file system has no hard links, a file larger than a settings file may be is not copied
// (a sparse file of hundreds of megabytes would be written out on the main thread): it is moved to
// the kept name, never over another file, and the settings are saved in its place. Where it cannot
// be moved without that risk, it stays, and nothing is saved over it; where the new file then cannot
// take its place, it goes back there, unless something else took the place meanwhile, which stays.
TEST_F(ConfigurationTest, LargeFileIsMovedAsideWhereThereAreNoHardLinks) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const uint64_t size = uint64_t{512} << 20;
  const std::string first_kept = FilePath() + ".unreadable-1";
  const struct {
    const char* name;
    bool earlier_copy;    // "Configuration.ini.unreadable-1" is there already
    bool no_safe_rename;  // the file system has no rename that refuses to replace
    int (*last_rename)(const char* existing, const char* name);  // nullptr: the system's
    const char* kept;     // where the file is afterwards, "Configuration.ini" where it stayed
    SaveFailure failure;  // kNone: the settings are saved
    std::string reason;   // of a failure, after the file's path
  } cases[] = {
      {"moved aside", false, false, nullptr, "Configuration.ini.unreadable-1", SaveFailure::kNone, ""},
      {"moved beside an earlier copy", true, false, nullptr, "Configuration.ini.unreadable-2", SaveFailure::kNone, ""},
      {"no rename that keeps other files", false, true, nullptr, "Configuration.ini", SaveFailure::kKeptUnreadable,
       " could not be read at start-up and is left as it is: it is larger than 16777216 bytes, and the file system "
       "can neither link it nor move it without replacing another file"},
      {"the new file cannot take its place: moved back", false, false, RenameWithoutRoom, "Configuration.ini",
       SaveFailure::kNotWritten, ": No space left on device"},
      {"a folder took its place meanwhile: stays moved", false, false, RenameAfterAFolderCame,
       "Configuration.ini.unreadable-1", SaveFailure::kNotWritten,
       ": Is a directory, and the file that was there is kept as " + first_kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    // Sparse: no disk is spent on it.
    WriteFileBytes(FilePath(), kPlayersFile);
    std::filesystem::resize_file(FilePath(), size);
    if (c.earlier_copy) WriteFileBytes(quorvel + "/Configuration.ini.unreadable-1", "earlier");
    struct stat before {};
    ASSERT_EQ(::stat(FilePath().c_str(), &before), 0);
    ResetClientState();
    ASSERT_TRUE(StartsOnAnUnreadableFile());

    CurrentConfigurationFileCalls().link = RefusedLink;
    CurrentConfigurationFileCalls().write = CountedWrite;
    CurrentFileReaderCalls().read = CountedRead;
    if (c.no_safe_rename) {
      CurrentConfigurationFileCalls().rename_without_replacing = [](const char*, const char*) {
        errno = EINVAL;
        return -1;
      };
    }
    if (c.last_rename) CurrentConfigurationFileCalls().rename = c.last_rename;
    bytes_read_keeping = bytes_written_keeping = 0;
    const uint64_t settings_size = ConfigurationFileBytes(Session()).size();
    testing::internal::CaptureStderr();
    const SaveResult saved = SaveConfiguration();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LE(bytes_read_keeping, kLargestConfigurationFile);
    // Moved, not copied: what is written is the new settings (made ready before the file is moved).
    EXPECT_EQ(bytes_written_keeping, settings_size);
    // Compared by size first: a failure must not print the large file.
    if (c.earlier_copy) {
      const std::string earlier = quorvel + "/Configuration.ini.unreadable-1";
      ASSERT_EQ(std::filesystem::file_size(earlier), 7u) << "the earlier copy was replaced";
      EXPECT_EQ(ReadFileBytes(earlier), "earlier");
    }
    // The file itself, whole, where it is kept or where it was.
    const std::string kept = quorvel + "/" + c.kept;
    struct stat now {};
    if (::stat(kept.c_str(), &now) != 0) {
      ADD_FAILURE() << "the file is not at " << kept << "; the folder holds "
                    << ::testing::PrintToString(FolderEntries(quorvel));
      continue;
    }
    EXPECT_EQ(now.st_ino, before.st_ino) << "the file itself is kept";
    EXPECT_EQ(static_cast<uint64_t>(now.st_size), size);
    if (c.failure != SaveFailure::kNone) {
      EXPECT_EQ(saved.failure, c.failure);
      EXPECT_EQ(saved.reason, FilePath() + c.reason);
      EXPECT_EQ(said, "") << "a failed save said it saved";
      std::vector<std::string> entries = {"Configuration.ini"};
      if (kept != FilePath()) {
        entries.push_back(c.kept);
        // What took the file's place stays as it came.
        EXPECT_TRUE(std::filesystem::is_empty(FilePath()));
      }
      EXPECT_EQ(FolderEntries(quorvel), entries);
      EXPECT_TRUE(Session().ConfigurationUnreadable);
      continue;
    }
    ASSERT_TRUE(saved) << saved.reason;
    EXPECT_NE(said.find("it is kept as " + kept + ", and the settings are saved in its place"), std::string::npos)
        << said;
    EXPECT_NE(ReadFileBytes(FilePath()).find("[General]\r\n"), std::string::npos);
    EXPECT_FALSE(Session().ConfigurationUnreadable);
  }
}

// A file that grows past the limit while it is copied is not copied further: what was copied goes,
// and the file is moved aside as a larger one is.
TEST_F(ConfigurationTest, FileGrowingWhileItIsCopiedIsMovedAside) {
  ScopedFileCalls calls;
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const std::string damaged = std::string("[General]\r\nServer\0Port = 7100\r\n", 31);
  WriteFileBytes(FilePath(), damaged);
  ASSERT_TRUE(StartsOnAnUnreadableFile());
  std::filesystem::remove(FilePath());
  PathOfKind growing(PathKind::kGrowsPastLimit, FilePath(), damaged, kLargestConfigurationFile);
  ASSERT_TRUE(growing.made());
  CurrentConfigurationFileCalls().link = RefusedLink;
  CurrentConfigurationFileCalls().write = CountedWrite;
  bytes_written_keeping = 0;
  const uint64_t settings_size = ConfigurationFileBytes(Session()).size();
  SaveResult saved;
  testing::internal::CaptureStderr();
  const WatchedLoad watched = growing.Watch([&] { saved = SaveConfiguration(); }, kHangLimit);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(saved) << saved.reason;
  EXPECT_LE(watched.bytes_read, kLargestConfigurationFile + 1);
  EXPECT_LE(bytes_written_keeping, kLargestConfigurationFile + settings_size);
  EXPECT_EQ(watched.left_open, 0u);
  EXPECT_NE(said.find("it is kept as " + FilePath() + ".unreadable-1,"), std::string::npos) << said;
  EXPECT_EQ(FolderEntries(quorvel), (std::vector<std::string>{"Configuration.ini", "Configuration.ini.unreadable-1"}));
  EXPECT_GT(std::filesystem::file_size(FilePath() + ".unreadable-1"), kLargestConfigurationFile);
}

// A damaged file that cannot be kept for a cause of the folder's or the disk's says that cause, not
// that the file cannot be read; the file stays as it was, and the next save tries again.
TEST_F(ConfigurationTest, KeepingThatFailsSaysTheRealCause) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const std::string damaged = std::string("[General]\r\nServer\0Port = 7100\r\n", 31);
  const struct {
    const char* name;
    void (*fail)();
    SaveFailure failure;
    const char* reason;
  } cases[] = {
      {"read-only folder",
       [] { RefuseNewSettingsFiles<EACCES>(true); },
       SaveFailure::kFolderNotWritable, "Permission denied"},
      {"read-only file system",
       [] { RefuseNewSettingsFiles<EROFS>(false); },
       SaveFailure::kFolderNotWritable, "Read-only file system"},
      {"disk full while copying",
       [] {
         CurrentConfigurationFileCalls().link = RefusedLink;
         CurrentConfigurationFileCalls().write = [](int, const void*, size_t) -> ssize_t {
           errno = ENOSPC;
           return -1;
         };
       },
       SaveFailure::kNotWritten, "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    WriteFileBytes(FilePath(), damaged);
    ResetClientState();
    ASSERT_TRUE(StartsOnAnUnreadableFile());
    c.fail();
    const SaveResult saved = SaveConfiguration();
    EXPECT_EQ(saved.failure, c.failure) << saved.reason;
    EXPECT_NE(saved.reason.find("no copy of it can be made in " + quorvel + "/: " + c.reason), std::string::npos)
        << saved.reason;
    EXPECT_TRUE(ReadFileBytes(FilePath()) == damaged);
    EXPECT_EQ(FolderEntries(quorvel), std::vector<std::string>{"Configuration.ini"});
    EXPECT_TRUE(Session().ConfigurationUnreadable);
  }
}

TEST_F(ConfigurationTest, StartRemovesTheTemporaryFilesOfAnInterruptedSave) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel/";
  WriteFileBytes(FilePath(), kPlayersFile);
  // Only the save's own files go; a player's copies beside the file stay, whatever their name.
  for (const char* name : {"Configuration.ini.saving-a1B2c3", "Configuration.ini.saving-XXXXXX",
                           "Configuration.ini.saving-abc", "Configuration.ini.saving-a1B2c3d",
                           "Configuration.ini.saving-a1-2c3", "Configuration.ini.backup", "Configuration.ini.a1B2c3",
                           "Other.ini.saving-a1B2c3", "notes.txt"})
    WriteFileBytes(quorvel + name, "left");
  std::filesystem::create_directories(quorvel + "Configuration.ini.saving-folder");
  LoadConfigurationFrom(kFullHd, "en");
  EXPECT_EQ(Session().ServerPort, 7100);
  EXPECT_EQ(FolderEntries(quorvel),
            (std::vector<std::string>{"Configuration.ini", "Configuration.ini.a1B2c3", "Configuration.ini.backup",
                                      "Configuration.ini.saving-a1-2c3", "Configuration.ini.saving-a1B2c3d",
                                      "Configuration.ini.saving-abc", "Configuration.ini.saving-folder",
                                      "Other.ini.saving-a1B2c3", "notes.txt"}));
}

// A settings file kept elsewhere and linked in its place stays linked: the save replaces the file the
// link leads to, beside which its temporary file is made (and a killed save's is removed at the
// start), and leaves nothing behind in either folder.
TEST_F(ConfigurationTest, SaveThroughALinkUpdatesTheFileItLeadsTo) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  const std::string elsewhere = folder.path() + "/dotfiles";
  const struct {
    const char* name;
    const char* link;        // what Configuration.ini leads to
    const char* second_link;  // when set, "dotfiles/link.ini" leads on to it
    bool file_exists;
  } cases[] = {
      {"absolute link", "@/dotfiles/quorvel.ini", nullptr, true},
      {"relative link", "../../dotfiles/quorvel.ini", nullptr, true},
      {"chain of links", "@/dotfiles/link.ini", "quorvel.ini", true},
      {"link to a file not there yet", "@/dotfiles/quorvel.ini", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(quorvel);
    std::filesystem::remove_all(elsewhere);
    std::filesystem::create_directories(quorvel);
    std::filesystem::create_directories(elsewhere);
    const std::string real = elsewhere + "/quorvel.ini";
    if (c.file_exists) WriteFileBytes(real, kPlayersFile);
    const std::string link = c.link[0] == '@' ? folder.path() + (c.link + 1) : c.link;
    std::filesystem::create_symlink(link, FilePath());
    if (c.second_link) std::filesystem::create_symlink(c.second_link, elsewhere + "/link.ini");
    // What a killed save left beside the file goes at the start.
    WriteFileBytes(elsewhere + "/quorvel.ini.saving-k1lLed", "left");
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    EXPECT_EQ(Session().LoginName, c.file_exists ? u"anna" : u"");
    Session().ServerPort = 7200;
    ASSERT_TRUE(SaveConfiguration());
    ASSERT_TRUE(std::filesystem::is_symlink(FilePath()));
    EXPECT_EQ(std::filesystem::read_symlink(FilePath()), link);
    EXPECT_NE(ReadFileBytes(real).find("ServerPort = 7200\r\n"), std::string::npos) << ReadFileBytes(real);
    EXPECT_EQ(FolderEntries(quorvel), std::vector<std::string>{"Configuration.ini"});
    EXPECT_EQ(FolderEntries(elsewhere), c.second_link ? (std::vector<std::string>{"link.ini", "quorvel.ini"})
                                                      : std::vector<std::string>{"quorvel.ini"});
  }
}

// A loop of links (made while the program runs; at the start it is a file that cannot be read) has no
// file to save to: the save says so and the links stay.
TEST_F(ConfigurationTest, SaveThroughALoopOfLinksFails) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel/";
  LoadConfigurationFrom(kFullHd, "en");
  std::filesystem::create_directories(quorvel);
  std::filesystem::create_symlink("loop.ini", FilePath());
  std::filesystem::create_symlink("Configuration.ini", quorvel + "loop.ini");
  const SaveResult saved = SaveConfiguration();
  EXPECT_EQ(saved.failure, SaveFailure::kNotWritten);
  EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
  EXPECT_EQ(FolderEntries(quorvel), (std::vector<std::string>{"Configuration.ini", "loop.ini"}));
}

// The saved file has the old one's permissions, whether it is the file itself or one a link leads to;
// a file saved for the first time is its owner's alone.
TEST_F(ConfigurationTest, SaveKeepsThePermissionsOfTheFile) {
  const std::string real = folder.path() + "/dotfiles/quorvel.ini";
  const struct {
    bool through_link;
    std::filesystem::perms mode;
  } cases[] = {
      {false, std::filesystem::perms(0644)}, {false, std::filesystem::perms(0640)},
      {false, std::filesystem::perms(0400)}, {true, std::filesystem::perms(0644)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.through_link ? " through a link" : ""));
    std::filesystem::remove_all(folder.path() + "/Halvenmark");
    std::filesystem::remove_all(folder.path() + "/dotfiles");
    const std::string file = c.through_link ? real : FilePath();
    WriteFileBytes(file, kPlayersFile);
    if (c.through_link) {
      std::filesystem::create_directories(folder.path() + "/Halvenmark/Quorvel");
      std::filesystem::create_symlink(real, FilePath());
    }
    std::filesystem::permissions(file, c.mode);
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    Session().ServerPort = 7200;
    ASSERT_TRUE(SaveConfiguration());
    EXPECT_NE(ReadFileBytes(file).find("ServerPort = 7200\r\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(file).permissions(), c.mode);
  }
  std::filesystem::remove_all(folder.path() + "/Halvenmark");
  LoadConfigurationFrom(kFullHd, "en");
  ASSERT_TRUE(SaveConfiguration());
  EXPECT_EQ(std::filesystem::status(FilePath()).permissions(), std::filesystem::perms(0600));
}

// Two copies of the program: the one starting while the other saves must leave the other's temporary
// file alone, yet still remove what a killed save left.
int save_started[2] = {-1, -1};
int save_may_go_on[2] = {-1, -1};

ssize_t WriteOnceAllowed(int descriptor, const void* bytes, size_t size) {
  char signal = 1;
  if (::write(save_started[1], &signal, 1) != 1) return -1;
  if (::read(save_may_go_on[0], &signal, 1) < 0) return -1;
  return ::write(descriptor, bytes, size);
}

TEST_F(ConfigurationTest, StartLeavesTheTemporaryFileOfASaveInProgress) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel/";
  WriteFileBytes(FilePath(), kPlayersFile);
  LoadConfigurationFrom(kFullHd, "en");
  Session().ServerPort = 7300;
  ASSERT_EQ(::pipe(save_started), 0);
  ASSERT_EQ(::pipe(save_may_go_on), 0);
  const pid_t saving = ::fork();
  ASSERT_GE(saving, 0);
  if (saving == 0) {
    // The first copy: its save stops in the middle of writing until the second copy has started.
    ::close(save_started[0]);
    ::close(save_may_go_on[1]);
    CurrentConfigurationFileCalls().write = WriteOnceAllowed;
    ::_exit(SaveConfiguration() ? 0 : 1);
  }
  // Only the first copy holds the writing end: a save that ends, or fails, without reaching its write
  // closes it, and the read below ends instead of waiting for ever.
  ::close(save_started[1]);
  char signal = 0;
  const bool writing = ::read(save_started[0], &signal, 1) == 1;
  const std::vector<std::string> while_writing = FolderEntries(quorvel);
  WriteFileBytes(quorvel + "Configuration.ini.saving-k1lLed", "left by a killed save");

  // The second copy starts.
  ResetClientState();
  LoadConfigurationFrom(kFullHd, "en");
  const std::vector<std::string> after_start = FolderEntries(quorvel);

  // The first copy goes on (closing the pipe lets it go on even when the byte could not be sent).
  signal = 1;
  (void)!::write(save_may_go_on[1], &signal, 1);
  ::close(save_may_go_on[1]);
  int status = -1;
  ::waitpid(saving, &status, 0);
  for (int descriptor : {save_started[0], save_may_go_on[0]}) ::close(descriptor);

  ASSERT_TRUE(writing);
  ASSERT_EQ(while_writing.size(), 2u);
  EXPECT_EQ(while_writing[0], "Configuration.ini");
  EXPECT_EQ(while_writing[1].rfind("Configuration.ini.saving-", 0), 0u) << while_writing[1];
  EXPECT_EQ(after_start, while_writing);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first copy's save failed";
  EXPECT_NE(ReadFileBytes(FilePath()).find("ServerPort = 7300\r\n"), std::string::npos);
  EXPECT_EQ(FolderEntries(quorvel), std::vector<std::string>{"Configuration.ini"});
}

// Another copy of the program starting: its clean-up of what killed saves left, while this copy's
// session and window sizes stay as they were.
void AnotherCopyStarts() {
  const ClientSession kept = Session();
  const WindowSizeList sizes = WindowSizes();
  LoadConfigurationFrom(kFullHd, "en");
  Session() = kept;
  WindowSizes() = sizes;
}

// What happens to the save's first temporary file in the moment between its making and its lock.
void (*before_the_lock)(const std::string& temporary) = nullptr;
int temporaries_made = 0;

int MakeTemporaryThenInterfere(char* path_template) {
  const int descriptor = ::mkstemp(path_template);
  if (descriptor >= 0 && ++temporaries_made == 1 && before_the_lock) before_the_lock(path_template);
  return descriptor;
}

// Another copy starting in the moment between the making of the temporary file and its lock takes the
// file for one a killed save left and removes it; its name may then go to another file. Checked
// again once it holds the lock, the save finds the name no longer its file's and makes another one:
// the settings are saved, and the other file stays as it is.
TEST_F(ConfigurationTest, SaveMakesAnotherTemporaryFileWhenItsOwnWentBeforeTheLock) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel/";
  static std::string taken_name;
  const struct {
    const char* name;
    void (*interfere)(const std::string& temporary);
    bool name_taken;
  } cases[] = {
      {"removed", [](const std::string&) { AnotherCopyStarts(); }, false},
      {"removed and its name taken by another file",
       [](const std::string& temporary) {
         AnotherCopyStarts();
         WriteFileBytes(temporary, "another copy's settings");
         taken_name = std::filesystem::path(temporary).filename().string();
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileCalls calls;
    std::filesystem::remove_all(quorvel);
    WriteFileBytes(FilePath(), kPlayersFile);
    ResetClientState();
    LoadConfigurationFrom(kFullHd, "en");
    Session().ServerPort = 7200;
    taken_name.clear();
    temporaries_made = 0;
    before_the_lock = c.interfere;
    CurrentConfigurationFileCalls().make_temporary = MakeTemporaryThenInterfere;
    const SaveResult saved = SaveConfiguration();
    before_the_lock = nullptr;
    EXPECT_TRUE(saved) << saved.reason;
    EXPECT_EQ(temporaries_made, 2);
    EXPECT_NE(ReadFileBytes(FilePath()).find("ServerPort = 7200\r\n"), std::string::npos) << ReadFileBytes(FilePath());
    if (c.name_taken) {
      EXPECT_EQ(FolderEntries(quorvel), (std::vector<std::string>{"Configuration.ini", taken_name}));
      EXPECT_EQ(ReadFileBytes(quorvel + taken_name), "another copy's settings");
    } else {
      EXPECT_EQ(FolderEntries(quorvel), std::vector<std::string>{"Configuration.ini"});
    }
  }
}

// The save's temporary file stays locked until it has its name: it is renamed into place before it is
// closed, so there is no moment in which another copy starting could take it for one a killed save
// left. No call of the save comes between them, so the folder's own notices tell their order.
TEST_F(ConfigurationTest, SavedFileHasItsNameBeforeItIsClosed) {
  const std::string quorvel = folder.path() + "/Halvenmark/Quorvel";
  WriteFileBytes(FilePath(), kPlayersFile);
  LoadConfigurationFrom(kFullHd, "en");
  Session().ServerPort = 7200;
  const int notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(notices, 0);
  ASSERT_GE(::inotify_add_watch(notices, quorvel.c_str(), IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO), 0);
  const SaveResult saved = SaveConfiguration();
  std::vector<std::string> seen;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t got; (got = ::read(notices, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      std::string name = notice->len > 0 ? notice->name : "";
      if (name.rfind("Configuration.ini.saving-", 0) == 0) name = "<temporary>";
      const char* what = (notice->mask & IN_MOVED_FROM) ? "moved from "
                         : (notice->mask & IN_MOVED_TO) ? "moved to "
                                                        : "closed ";
      seen.push_back(what + name);
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
    }
  }
  ::close(notices);
  ASSERT_TRUE(saved) << saved.reason;
  EXPECT_EQ(seen, (std::vector<std::string>{"moved from <temporary>", "moved to Configuration.ini",
                                            "closed Configuration.ini"}));
}

// A text with control characters cannot break its line: the line breaks go, TAB and NUL stay, and
// no other setting changes.
TEST_F(ConfigurationTest, ControlCharactersInTextsChangeNoOtherSetting) {
  LoadConfigurationFrom(kFullHd, "en");
  ClientSession& s = Session();
  s.LoginName = std::u16string(u"a\tb") + u'\0' + u"c\r\n[Window]\r\nWidth = 800\rd\ne";
  s.ServerAddress = u"host\n[General]\nServerPort = 1\n";
  s.ServerPort = 7100;
  s.Width = 1280;
  s.Height = 720;
  const ClientSession saved = s;
  ASSERT_TRUE(SaveConfiguration());
  const std::string bytes = ReadFileBytes(FilePath());
  // As many lines as a file of plain values.
  const std::string plain = kDefaultFileEnglish;
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), std::count(plain.begin(), plain.end(), '\r'));

  ResetClientState();
  LoadConfigurationFrom(kFullHd, "en");
  EXPECT_EQ(Session().LoginName, std::u16string(u"a\tb") + u'\0' + u"c[Window]Width = 800de");
  EXPECT_EQ(Session().ServerAddress, u"host[General]ServerPort = 1");
  EXPECT_EQ(Session().ServerPort, 7100);
  EXPECT_EQ(Session().Width, 1280);
  EXPECT_EQ(Session().Height, 720);
  EXPECT_EQ(Session().Language, saved.Language);
  EXPECT_EQ(Session().CoinsFactorState, saved.CoinsFactorState);
}

}  // namespace
