// Localisation over temporary language folders: listing, loading, placeholders, literals.
#include "support/localisation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/paths.h"

namespace {

// Each test gets its own program folder in the temporary directory, with an empty
// Resources/Languages folder that SetProgramFolder makes the place LoadLanguages reads.
class Localisation : public ::testing::Test {
 protected:
  std::filesystem::path program;
  std::filesystem::path languages_folder;
  // Filled by LoadLanguages; the tests read it back after listing.
  std::vector<LanguageEntry> languages;

  void SetUp() override {
    // mkdtemp replaces the X's in place, so the name is unique per test and the string itself must
    // be writable.
    std::string pattern = ::testing::TempDir() + "program_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    program = pattern;
    languages_folder = program / "Resources" / "Languages";
    std::filesystem::create_directories(languages_folder);
    SetProgramFolder(program.string());
  }
  void TearDown() override {
    // The program folder is reset before the files go, so nothing later looks into a folder that
    // no longer exists.
    SetProgramFolder("");
    std::filesystem::remove_all(program);
    std::vector<LanguageEntry> none;
    // Loading a file that does not exist clears every translation, as
    // AFileThatCannotBeReadLeavesEveryKeyUntranslated shows; without this the state check's
    // translations probe would fail the test.
    LoadLanguages(u"none.xml", u"", none);  // no translations leak into other tests
  }
  void Write(const std::string& name, const std::string& content) {
    // Binary, so the UTF-8 bytes in the tests reach the file unchanged.
    std::ofstream(languages_folder / name, std::ios::binary) << content;
  }
  // Writes a language file of Translate entries and loads it.
  void Use(const std::string& entries) {
    Write("Test.xml", "<Language Name=\"Test\">" + entries + "</Language>");
    // The result is not checked here; each test checks what was loaded through TranslateText.
    LoadLanguages(u"Test.xml", u"", languages);
  }
};

// Each name is replaced everywhere by its argument before the next name is handled. For sum with 1
// and 2, a+b=a becomes 1+b=1 and then 1+2=1.
TEST_F(Localisation, PlaceholdersAreReplacedOneAfterAnother) {
  Use(R"(<Translate Name="sum" Parameters="a, b">a+b=a</Translate>
         <Translate Name="four" Parameters="w,x,y,z">w x y z</Translate>
         <Translate Name="gaps" Parameters="a,,b">a b</Translate>
         <Translate Name="blank" Parameters="p, ,q">p q</Translate>
         <Translate Name="plain">no names: a</Translate>
         <Translate Name="empty names" Parameters="">a</Translate>
         <Translate Name="overlap" Parameters="aa">aaa</Translate>)");
  struct Case {
    std::u16string key, a1, a2, a3, expected;
  };
  // four has only three arguments for four names, so z stays. In gaps nothing after the empty name
  // is replaced, while in blank the third name still takes the third argument. In overlap, aa in
  // aaa is replaced once, from the left, giving Xa. An unknown key, and one that differs only in
  // case, comes back as itself.
  const Case cases[] = {
      {u"sum", u"1", u"2", u"", u"1+2=1"},
      {u"sum", u"b", u"x", u"", u"x+x=x"},  // the b brought in by the first argument is replaced too
      {u"sum", u"", u"", u"", u"+="},
      {u"four", u"1", u"2", u"3", u"1 2 3 z"},
      {u"gaps", u"1", u"2", u"3", u"1 b"},
      {u"blank", u"1", u"2", u"3", u"1 3"},
      {u"plain", u"1", u"2", u"3", u"no names: a"},
      {u"empty names", u"1", u"", u"", u"a"},
      {u"overlap", u"X", u"", u"", u"Xa"},
      {u"missing key", u"1", u"2", u"3", u"missing key"},
      {u"SUM", u"1", u"2", u"", u"SUM"},
  };
  // The key is narrowed unit by unit for the failure message; every key here is ASCII.
  for (const Case& c : cases)
    EXPECT_EQ(TranslateText(c.key, c.a1, c.a2, c.a3), c.expected) << std::string(c.key.begin(), c.key.end());
}

// The second k brings its own Parameters, so b is the only name left. second a b becomes second a
// 1.
TEST_F(Localisation, ALaterEntryOfTheSameKeyReplacesTheEarlierCompletely) {
  Use(R"(<Translate Name="k" Parameters="a,b">first a b</Translate>
         <Translate Name="k" Parameters="b">second a b</Translate>
         <Translate>no name</Translate>
         <Other Name="o">other</Other>
         <Group><Translate Name="deep">deep</Translate></Group>)");
  EXPECT_EQ(TranslateText(u"k", u"1", u"2", u""), u"second a 1");
  // A Translate without a Name is stored under the empty key.
  EXPECT_EQ(TranslateText(u"", u"", u"", u""), u"no name");
  EXPECT_EQ(TranslateText(u"o", u"", u"", u""), u"o") << "only Translate elements count";
  EXPECT_EQ(TranslateText(u"deep", u"", u"", u""), u"deep") << "only children of the root count";
}

TEST_F(Localisation, TheAccentMarkBecomesCharacter27) {
  // The literal is split so that the letter f of five is not read as a further hex digit of the
  // escape.
  Use("<Translate Name=\"k\">\xC2\xA7" "five\xC2\xA7 heroes</Translate>");
  EXPECT_EQ(TranslateText(u"k", u"", u"", u""), u"\x1B" u"five\x1B heroes");
}

TEST_F(Localisation, ALiteralHasItsApostrophesEscapedAndItsPlaceholdersRemoved) {
  Use(R"(<Translate Name="k" Parameters="NAME">it's NAME\n</Translate>)");
  // The apostrophe gets a backslash, the NAME placeholder is removed, and the backslash already
  // written before n is left as it is, not doubled.
  EXPECT_EQ(TranslateAsLiteral(u"k"), u"it\\'s \\n");
  EXPECT_EQ(TranslateAsLiteral(u"it's"), u"it\\'s") << "an untranslated key is escaped too";
}

// A language is laid over English: what it lacks or leaves empty shows in English, never as the key.
TEST_F(Localisation, AKeyALanguageLacksOrLeavesEmptyTakesTheEnglishText) {
  // English.xml is the base that every other language is laid over; BaseLanguageHasText answers
  // from it alone.
  Write("English.xml", R"(<Language Name="English">
      <Translate Name="main menu">Main menu</Translate>
      <Translate Name="tutorial">Tutorial</Translate>
      <Translate Name="greet" Parameters="NAME">Hello NAME</Translate>
      <Translate Name="blank"></Translate></Language>)");
  struct Row {
    const char* what;
    std::string german;
    std::u16string key, expected;
  };
  const Row rows[] = {
      {"no entries", R"(<Language Name="Deutsch"/>)", u"main menu", u"Main menu"},
      {"the key missing", R"(<Language><Translate Name="tutorial">Lernspiel</Translate></Language>)", u"main menu",
       u"Main menu"},
      {"the key's text empty", R"(<Language><Translate Name="main menu"></Translate></Language>)", u"main menu",
       u"Main menu"},
      {"the key's text given", R"(<Language><Translate Name="main menu">Hauptmenü</Translate></Language>)",
       u"main menu", u"Hauptmenü"},
      {"English's placeholders with its text", R"(<Language/>)", u"greet", u"Hello Ann"},
      {"a key neither has", R"(<Language/>)", u"unknown", u"unknown"},
      {"a key empty in both", R"(<Language><Translate Name="blank"/></Language>)", u"blank", u""},
  };
  // Each row rewrites German.xml and loads it again, so no row sees the previous row's entries.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Write("German.xml", row.german);
    EXPECT_TRUE(LoadLanguages(u"German.xml", u"", languages));
    // Ann is the first argument, so greet, taken from English, becomes Hello Ann. An entry that is
    // empty in both files gives the empty text, not its key.
    EXPECT_EQ(TranslateText(row.key, u"Ann", u"", u""), row.expected);
    // True only for a key whose English text is not empty, whatever German holds.
    EXPECT_TRUE(BaseLanguageHasText(u"main menu"));
    EXPECT_FALSE(BaseLanguageHasText(u"blank"));
    EXPECT_FALSE(BaseLanguageHasText(u"unknown"));
  }
  // English itself, and a German file beside an English one that cannot be read.
  EXPECT_TRUE(LoadLanguages(u"English.xml", u"", languages));
  EXPECT_EQ(TranslateText(u"tutorial", u"", u"", u""), u"Tutorial");
  // The English file is cut off, so it cannot be read. German still loads and its keys translate,
  // but keys only English had come back as themselves.
  Write("English.xml", "<Language><Translate Name=\"main menu\">Main");
  Write("German.xml", R"(<Language><Translate Name="tutorial">Lernspiel</Translate></Language>)");
  EXPECT_TRUE(LoadLanguages(u"German.xml", u"", languages));
  EXPECT_EQ(TranslateText(u"tutorial", u"", u"", u""), u"Lernspiel");
  EXPECT_EQ(TranslateText(u"main menu", u"", u"", u""), u"main menu");
  EXPECT_FALSE(BaseLanguageHasText(u"main menu"));
}

TEST_F(Localisation, TheFolderIsListedByFileNameWithDisplayNames) {
  Write("German.xml", "<Language Name=\"Deutsch\"><Translate Name=\"ok\">gut</Translate></Language>");
  Write("English.xml", "<Language Name=\"English\"/>");
  Write("Broken.xml", "<Language Name=\"Broken\">");
  Write("NoName.v2.xml", "<Language/>");
  Write("UPPER.XML", "<Language Name=\"\"/>");
  Write("readme.txt", "not a language");
  std::filesystem::create_directory(languages_folder / "folder.xml");
  // The name German matches the file German.xml, not its display name Deutsch, and that file is
  // the one loaded.
  EXPECT_TRUE(LoadLanguages(u"", u"German", languages));
  struct Expected {
    std::u16string file, display_name;
    bool readable;
  };
  // Only .xml files, in any case of the extension, are listed, in order of file name. The folder
  // named folder.xml and readme.txt are left out. Without a Name, or with an empty one, the
  // display name is the file name without its last extension, so NoName.v2 keeps its inner dot.
  // The broken file is listed too, but marked unreadable.
  const Expected expected[] = {
      {u"Broken.xml", u"Broken", false},  {u"English.xml", u"English", true}, {u"German.xml", u"Deutsch", true},
      {u"NoName.v2.xml", u"NoName.v2", true}, {u"UPPER.XML", u"UPPER", true},
  };
  ASSERT_EQ(languages.size(), std::size(expected));
  for (size_t i = 0; i < languages.size(); ++i) {
    EXPECT_EQ(languages[i].file, expected[i].file);
    EXPECT_EQ(languages[i].display_name, expected[i].display_name);
    EXPECT_EQ(languages[i].readable, expected[i].readable) << i;
  }
  EXPECT_EQ(TranslateText(u"ok", u"", u"", u""), u"gut") << "the configured language was loaded";
}

TEST_F(Localisation, AMissingFolderKeepsTheListAndStillLoadsNothing) {
  Use(R"(<Translate Name="ok">fine</Translate>)");
  // The readable field is left at its default; only the file name is checked afterwards.
  languages = {{u"Kept.xml", u"Kept"}};
  std::filesystem::remove_all(program / "Resources");
  // The load fails, yet the list keeps the entry set above, while the translations loaded by Use
  // are still cleared.
  EXPECT_FALSE(LoadLanguages(u"", u"Test", languages));
  ASSERT_EQ(languages.size(), 1u);
  EXPECT_EQ(languages[0].file, u"Kept.xml");
  EXPECT_EQ(TranslateText(u"ok", u"", u"", u""), u"ok");
}

TEST_F(Localisation, AFileThatCannotBeReadLeavesEveryKeyUntranslated) {
  // A missing file, a broken one, a name that climbs out of the folder and a name with a backslash
  // are each refused.
  for (const std::u16string& file : {std::u16string(u"Missing.xml"), std::u16string(u"Broken.xml"),
                                     std::u16string(u"../Test.xml"), std::u16string(u"sub\\Test.xml")}) {
    // Each round loads Test.xml again first, so the round can see that the failed load cleared it.
    Use(R"(<Translate Name="ok">fine</Translate>)");
    Write("Broken.xml", "<Language><Translate Name=\"ok\">broken");
    // The copy puts a real Test.xml one folder up, so ../Test.xml is refused for its path rather
    // than for a missing file.
    std::filesystem::copy_file(languages_folder / "Test.xml", program / "Resources" / "Test.xml",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(TranslateText(u"ok", u"", u"", u""), u"fine");
    EXPECT_FALSE(LoadLanguages(file, u"", languages)) << std::string(file.begin(), file.end());
    EXPECT_EQ(TranslateText(u"ok", u"", u"", u""), u"ok") << std::string(file.begin(), file.end());
  }
}

TEST(LocalisationNames, EnglishsFileIsKnownInAnyCaseOfItsLettersOnly) {
  const struct {
    std::u16string name;
    bool english;
  } cases[] = {
      {u"English.xml", true}, {u"english.XML", true}, {u"ENGLISH.XML", true},
      {u"English.xm", false}, {u"English.xml ", false}, {u"Englisch.xml", false},
      {u"ENGL\u0130SH.XML", false},  // a dotted capital I is no I
  };
  for (const auto& c : cases) EXPECT_EQ(IsBaseLanguageFile(c.name), c.english) << std::string(c.name.begin(), c.name.end());
}

TEST_F(Localisation, FileNamesAreFoundIgnoringCase) {
  Write("english.xml", "<Language><Translate Name=\"ok\">fine</Translate></Language>");
  // The file is written in lower case and asked for with capitals, and it is still found.
  LoadLanguages(u"English.xml", u"", languages);
  EXPECT_EQ(TranslateText(u"ok", u"", u"", u""), u"fine");
}

}  // namespace
