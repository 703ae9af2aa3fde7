// The shipped data tree under Resources/: every file that the resource loading, the sound table and
// the card data name is there under its exact name and decodes through the program's own decoders at
// a size that fits how it is drawn; the deck holds the cards that the wire ids and the tutorial rely
// on; both language files hold the same keys, every one translated into text the typefaces can draw.
//
// Sections: helpers; pictures (numbered slots, card faces); sounds; design file and typefaces; tree
// size; card and mission data; language files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "gui/typeface.h"
#include "gui/typeface_file.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/picture_decode.h"
#include "platform/sound_decode.h"
#include "platform/testing/recording_surface.h"
#include "support/localisation.h"
#include "support/xml_document.h"

namespace {

namespace fs = std::filesystem;

// ---- helpers ---------------------------------------------------------------------------------------

const fs::path kTree = fs::path(QV_SOURCE_DIR) / "Resources";

// True when every part of `relative` (written with "\" as in the data) names an entry of exactly that
// spelling: the tree is read on case-sensitive systems, where a near miss is a missing file.
bool ExistsWithExactCase(const std::string& relative) {
  fs::path at = kTree;
  for (const fs::path& part : fs::path(NormalizeSlashes(relative))) {
    std::error_code error;
    bool found = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(at, error)) {
      if (entry.path().filename() == part) {
        found = true;
        break;
      }
    }
    if (error || !found) return false;
    at /= part;
  }
  return true;
}

std::vector<uint8_t> ReadBytes(const std::string& relative) {
  std::ifstream in(kTree / NormalizeSlashes(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

// ---- pictures --------------------------------------------------------------------------------------

struct NumberedPicture {
  int slot;
  const char* file;
  // Nine-slice borders as the loader sets them: top, right, bottom, left, where a right or bottom of
  // -1 takes the top and a left of -1 takes the right; all 0 means no nine-slice.
  int top, right, bottom, left;
};

// Every numbered picture of the resource loading, in its loading order (slot 0 is loaded twice from
// the same file; slot 2 is not loaded).
const NumberedPicture kNumberedPictures[] = {
    {0, "Halvenmark.png", 0, 0, 0, 0},
    {14, "Interface\\Input.png", 20, -1, -1, -1},
    {15, "Sets\\RedKings.png", 0, 0, 0, 0},
    {16, "Sets\\GreenKings.png", 0, 0, 0, 0},
    {17, "Sets\\BlueKings.png", 0, 0, 0, 0},
    {18, "Sets\\GoldenOfficers.png", 0, 0, 0, 0},
    {19, "Sets\\OfficerPower.png", 0, 0, 0, 0},
    {20, "Sets\\FiveHeroes.png", 0, 0, 0, 0},
    {21, "Sets\\DoubleChance.png", 0, 0, 0, 0},
    {22, "Sets\\Mission.png", 0, 0, 0, 0},
    {3, "Background.png", 36, 10, 10, 10},
    {1, "Cards\\Deck.png", 0, 0, 0, 0},
    {4, "Cards\\Highlight.png", 0, 0, 0, 0},
    {5, "Cards\\Down.png", 0, 0, 0, 0},
    {6, "Cards\\Up.png", 0, 0, 0, 0},
    {13, "Cards\\Tip.png", 0, 0, 0, 0},
    {7, "DeathKiss.png", 0, 0, 0, 0},
    {8, "DeathKissRed.png", 0, 0, 0, 0},
    {9, "Border.png", 4, -1, -1, -1},
    {10, "BorderLight.png", 6, -1, -1, -1},
    {11, "Info2.png", 16, 16, 20, 20},
    {12, "Attack.png", 0, 0, 0, 0},
    {31, "Loading.png", 0, 0, 0, 0},
    {23, "Light.png", 0, 0, 0, 0},
    {24, "Interface\\Close.png", 0, 0, 0, 0},
    {25, "Interface\\Minimize.png", 0, 0, 0, 0},
    {26, "Interface\\Options.png", 0, 0, 0, 0},
    {27, "Interface\\Leave.png", 0, 0, 0, 0},
    {29, "Interface\\ToolTipL.png", 20, 24, 36, 36},
    {30, "Interface\\ToolTipR.png", 20, 40, 36, 20},
    {28, "Logo2.png", 0, 0, 0, 0},
    {32, "Banner1.png", 32, 0, 32, 0},
    {33, "Banner2.png", 64, 0, 64, 0},
};

bool Decode(const std::string& relative, DecodedPicture& picture) {
  std::vector<uint8_t> bytes = ReadBytes(relative);
  return DecodePicture(std::span<const uint8_t>(bytes), picture);
}

uint8_t Alpha(const DecodedPicture& p, int x, int y) {
  return p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + 3];
}

// Needs the picture content (the pictures branch of the tree).
TEST(ResourcesManifest, NumberedPicturesDecodeAtSizesThatFitTheirBorders) {
  for (const NumberedPicture& n : kNumberedPictures) {
    SCOPED_TRACE(n.file);
    ASSERT_TRUE(ExistsWithExactCase(n.file));
    DecodedPicture picture;
    ASSERT_TRUE(Decode(n.file, picture));
    int right = n.right == -1 ? n.top : n.right;
    int bottom = n.bottom == -1 ? n.top : n.bottom;
    int left = n.left == -1 ? right : n.left;
    // Both borders and at least one pixel of the stretching middle.
    EXPECT_GE(picture.width, left + right + 1) << "slot " << n.slot;
    EXPECT_GE(picture.height, n.top + bottom + 1) << "slot " << n.slot;
  }
}

// A card is drawn at (w + 2g) × (h + 2g), 96 × 132 at scale 1: the card of 72 × 108 with a margin of
// 12 on every side. Every face, the back and the pictures drawn over or instead of a card share that
// layout and one size. Needs the picture content.
TEST(ResourcesManifest, CardFacesAndTheBackShareTheCardLayout) {
  XmlDocument cards;
  ASSERT_EQ(LoadXmlDocument(cards, Utf8ToUtf16((kTree / "Cards" / "Cards.xml").string()), kXmlFromFile), 1);
  std::vector<std::string> files = {"Cards\\Deck.png", "Cards\\Highlight.png", "Cards\\Tip.png",
                                    "Cards\\Down.png", "Cards\\Up.png"};
  std::set<std::string> faces;
  for (const auto& card : XmlRoot(cards).children) {
    std::string face = "Cards\\" + Utf8(XmlAttributeOf(*card, u"Image").value);
    files.push_back(face);
    faces.insert(face);
  }
  ASSERT_EQ(faces.size(), 39u);

  DecodedPicture back;
  ASSERT_TRUE(Decode("Cards\\Deck.png", back));
  EXPECT_EQ(back.width * 132, back.height * 96) << back.width << " x " << back.height;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(ExistsWithExactCase(file));
    DecodedPicture picture;
    ASSERT_TRUE(Decode(file, picture));
    EXPECT_EQ(picture.width, back.width);
    EXPECT_EQ(picture.height, back.height);
    if (faces.count(file) || file == "Cards\\Deck.png") {
      // The card itself is opaque in its middle, the margin clear at the corners.
      EXPECT_EQ(Alpha(picture, picture.width / 2, picture.height / 2), 255);
      EXPECT_EQ(Alpha(picture, 0, 0), 0);
      EXPECT_EQ(Alpha(picture, picture.width - 1, picture.height - 1), 0);
    }
  }
}

// ---- sounds ----------------------------------------------------------------------------------------

enum class Kind { kEffect, kSpeech, kMusic };

struct NumberedSound {
  int number;
  const char* file;
  const char* folder;
  Kind kind;
};

// The sound table: fixed numbers, names (their spellings are the program's) and folders.
const NumberedSound kSounds[] = {
    {1, "Pull.ogg", "Sounds", Kind::kEffect},
    {2, "Move.ogg", "Sounds", Kind::kEffect},
    {3, "Put.ogg", "Sounds", Kind::kEffect},
    {4, "Slam.ogg", "Sounds", Kind::kEffect},
    {5, "AKiss.ogg", "Speech", Kind::kSpeech},
    {6, "OneSoldierSwapsTheSide.ogg", "Speech", Kind::kSpeech},
    {7, "TwoSoldierSwapTheSide.ogg", "Speech", Kind::kSpeech},
    {8, "DeathKiss.ogg", "Speech", Kind::kSpeech},
    {9, "AngleKiss.ogg", "Speech", Kind::kSpeech},
    {10, "CleanDeck.ogg", "Speech", Kind::kSpeech},
    {11, "Release.ogg", "Sounds", Kind::kEffect},
    {12, "Hellfire.ogg", "Speech", Kind::kSpeech},
    {13, "Poison.ogg", "Speech", Kind::kSpeech},
    {14, "Flash.ogg", "Speech", Kind::kSpeech},
    {15, "GoldenIllusion.ogg", "Speech", Kind::kSpeech},
    {16, "OfficerPower.ogg", "Speech", Kind::kSpeech},
    {17, "FiveHeros.ogg", "Speech", Kind::kSpeech},
    {18, "Lobby.ogg", "Music", Kind::kMusic},
    {19, "Game.ogg", "Music", Kind::kMusic},
    {20, "FirstAttack.ogg", "Music", Kind::kMusic},
    {21, "NextAttack.ogg", "Music", Kind::kMusic},
    {22, "Result.ogg", "Music", Kind::kMusic},
};

// Needs the sound content (the sounds branch of the tree).
TEST(ResourcesManifest, SoundsDecodeFromTheirFolders) {
  for (const NumberedSound& s : kSounds) {
    std::string path = std::string(s.folder) + "\\" + s.file;
    SCOPED_TRACE(path);
    ASSERT_TRUE(ExistsWithExactCase(path));
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_TRUE(IsOggFile(bytes));
    DecodedSound sound;
    ASSERT_TRUE(DecodeOggVorbis(bytes, sound));
    ASSERT_GT(sound.sample_rate, 0);
    ASSERT_GT(sound.channels, 0);
    double seconds = static_cast<double>(sound.samples.size()) / sound.channels / sound.sample_rate;
    EXPECT_GT(seconds, 0.0);
    if (s.kind == Kind::kMusic) {
      // Loops long enough not to grate, short enough for the tree's size.
      EXPECT_GE(seconds, 20.0);
      EXPECT_LE(seconds, 60.0);
    }
    // The tension track is re-pitched by setting its playback rate relative to 44 100 Hz.
    if (s.number == 21) {
      EXPECT_EQ(sound.sample_rate, 44100);
    }
  }
}

// ---- design file and typefaces ---------------------------------------------------------------------

// The design file comes with the interface construction; the typefaces are already in the tree.
TEST(ResourcesManifest, TheDesignFileAndTheTypefacesAreThere) {
  for (const char* file : {"Interface\\Salsa28.tf", "Interface\\Salsa64.tf", "Interface\\Controls.xml"})
    EXPECT_TRUE(ExistsWithExactCase(file)) << file;
}

// ---- tree size -------------------------------------------------------------------------------------

TEST(ResourcesManifest, TheTreeStaysUnderFifteenMegabytes) {
  uintmax_t total = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kTree))
    if (entry.is_regular_file()) total += entry.file_size();
  EXPECT_LT(total, uintmax_t{15} * 1024 * 1024);
}

// ---- card and mission data -------------------------------------------------------------------------

struct DeckRow {
  int first_id;  // the id of its first copy
  const char* name;
  int count;
  int number;
  const char* type;
  const char* set;  // "" for none
  int valence;
};

// The deck, transcribed from its design table: the order fixes the wire ids, and the tutorial's deal
// and steps name ids 9 (3H), 16 (the second 4), 26 (7K), 27 (the first 7) and 47 (12K).
const DeckRow kDeck[] = {
    {1, "1H", 1, 1, "Hero", "", 1},
    {2, "1K", 1, 1, "King", "RedKings", 1},
    {3, "1", 2, 1, "Soldier", "", 1},
    {5, "2O", 1, 2, "Officer", "GoldenOfficers", 1},
    {6, "2K", 1, 2, "King", "RedKings", 1},
    {7, "2", 2, 2, "Soldier", "", 1},
    {9, "3H", 1, 3, "Hero", "", 1},
    {10, "3K", 1, 3, "King", "RedKings", 1},
    {11, "3", 2, 3, "Soldier", "", 1},
    {13, "4O", 1, 4, "Officer", "GoldenOfficers", 1},
    {14, "4K", 1, 4, "King", "GreenKings", 1},
    {15, "4", 2, 4, "Soldier", "", 1},
    {17, "5O", 1, 5, "Officer", "", 1},
    {18, "5K", 1, 5, "King", "GreenKings", 1},
    {19, "5", 2, 5, "Soldier", "", 1},
    {21, "6O", 1, 6, "Officer", "", 1},
    {22, "6K", 1, 6, "King", "BlueKings", 1},
    {23, "6", 2, 6, "Soldier", "", 1},
    {25, "7O", 1, 7, "Officer", "", 1},
    {26, "7K", 1, 7, "King", "GreenKings", 1},
    {27, "7", 2, 7, "Soldier", "", 1},
    {29, "8H", 1, 8, "Hero", "", 1},
    {30, "8O", 1, 8, "Officer", "GoldenOfficers", 1},
    {31, "8", 2, 8, "Soldier", "", 1},
    {33, "9Oxx", 1, 9, "Officer", "", 2},
    {34, "9K", 1, 9, "King", "BlueKings", 1},
    {35, "9", 2, 9, "Soldier", "", 1},
    {37, "10O", 1, 10, "Officer", "", 1},
    {38, "10K", 1, 10, "King", "BlueKings", 1},
    {39, "10", 2, 10, "Soldier", "", 1},
    {41, "11H", 1, 11, "Hero", "", 1},
    {42, "11xx", 1, 11, "Soldier", "", 2},
    {43, "11", 2, 11, "Soldier", "", 1},
    {45, "12H", 1, 12, "Hero", "", 1},
    {46, "12O", 1, 12, "Officer", "", 1},
    {47, "12K", 1, 12, "King", "", 1},
    {48, "12xx", 1, 12, "Soldier", "", 2},
    {49, "xx", 1, 0, "Soldier", "", 2},
    {50, "xxx", 1, 0, "Soldier", "", 3},
};

// One definition read the way the card loader reads it: absent attributes take their defaults.
struct ReadCard {
  std::string name, type, set, image;
  int64_t count = 0, number = 0, valence = 0;
};

ReadCard ReadDefinition(const XmlNode& node) {
  auto present = [&](std::u16string_view name) { return !XmlAttributeOf(node, name).name.empty(); };
  ReadCard card;
  card.name = Utf8(XmlAttributeOf(node, u"Name").value);
  card.count = present(u"Count") ? XmlAttributeOf(node, u"Count").integer : 1;
  card.number = XmlAttributeOf(node, u"Number").integer;
  card.type = Utf8(XmlAttributeOf(node, u"Type").value);
  card.set = Utf8(XmlAttributeOf(node, u"Set").value);
  card.valence = present(u"Valence") ? XmlAttributeOf(node, u"Valence").integer : 1;
  card.image = Utf8(XmlAttributeOf(node, u"Image").value);
  return card;
}

TEST(ResourcesManifest, TheDeckHoldsItsCardsInWireIdOrder) {
  ASSERT_TRUE(ExistsWithExactCase("Cards\\Cards.xml"));
  XmlDocument document;
  ASSERT_EQ(LoadXmlDocument(document, Utf8ToUtf16((kTree / "Cards" / "Cards.xml").string()), kXmlFromFile), 1);
  const XmlNode& root = XmlRoot(document);
  ASSERT_EQ(root.children.size(), std::size(kDeck));

  // The deck table: entry 0 is the hidden card, then every definition's copies in file order.
  std::vector<std::string> deck = {"?"};
  for (size_t i = 0; i < root.children.size(); ++i) {
    const DeckRow& want = kDeck[i];
    ReadCard card = ReadDefinition(*root.children[i]);
    SCOPED_TRACE(want.name);
    EXPECT_EQ(card.name, want.name);
    EXPECT_EQ(card.count, want.count);
    EXPECT_EQ(card.number, want.number);
    EXPECT_EQ(card.type, want.type);
    // The loader compares exactly; anything else (an absent Set included) means "no set".
    EXPECT_EQ(card.set, want.set);
    EXPECT_EQ(card.valence, want.valence);
    EXPECT_EQ(card.image, std::string(want.name) + ".png");
    EXPECT_EQ(static_cast<int>(deck.size()), want.first_id);
    for (int64_t copy = 0; copy < card.count; ++copy) deck.push_back(card.name);
  }
  ASSERT_EQ(deck.size(), 51u);
  for (const DeckRow& row : kDeck)
    for (int copy = 0; copy < row.count; ++copy) EXPECT_EQ(deck[row.first_id + copy], row.name) << row.first_id + copy;
}

TEST(ResourcesManifest, MissionsNameTwoToFourExistingCards) {
  ASSERT_TRUE(ExistsWithExactCase("Cards\\Missions.xml"));
  std::set<std::string> names;
  for (const DeckRow& row : kDeck) names.insert(row.name);
  XmlDocument document;
  ASSERT_EQ(LoadXmlDocument(document, Utf8ToUtf16((kTree / "Cards" / "Missions.xml").string()), kXmlFromFile), 1);
  const XmlNode& root = XmlRoot(document);
  EXPECT_GE(root.children.size(), 3u);
  for (const auto& mission : root.children) {
    // The factor is read as an integer, so it is written as one.
    const XmlAttribute& factor = XmlAttributeOf(*mission, u"Factor");
    EXPECT_EQ(Utf8(factor.value), std::to_string(factor.integer));
    EXPECT_GE(factor.integer, 2);
    EXPECT_GE(mission->children.size(), 2u);
    EXPECT_LE(mission->children.size(), 4u);
    std::set<std::string> cards;
    for (const auto& card : mission->children) {
      std::string name = Utf8(XmlAttributeOf(*card, u"Name").value);
      EXPECT_TRUE(names.count(name)) << name;
      EXPECT_TRUE(cards.insert(name).second) << name << " twice in one mission";
    }
  }
}

// ---- language files --------------------------------------------------------------------------------

struct LanguageFile {
  std::map<std::u16string, std::vector<std::u16string>> keys;  // key → placeholder names
  std::vector<std::u16string> duplicates;
};

LanguageFile ReadLanguageFile(const std::string& file) {
  LanguageFile result;
  XmlDocument document;
  if (LoadXmlDocument(document, Utf8ToUtf16((kTree / "Languages" / file).string()), kXmlFromFile) != 1) return result;
  for (const auto& entry : XmlRoot(document).children) {
    if (entry->name != u"Translate") continue;
    std::u16string key = XmlAttributeOf(*entry, u"Name").value;
    // Placeholder names: fields separated by ",", blanks around each removed, up to the first empty
    // field.
    std::vector<std::u16string> names;
    std::u16string list = XmlAttributeOf(*entry, u"Parameters").value;
    for (size_t start = 0; start <= list.size() && !list.empty();) {
      size_t end = std::min(list.find(u',', start), list.size());
      std::u16string name = list.substr(start, end - start);
      name.erase(0, name.find_first_not_of(u" \t"));
      name.erase(name.find_last_not_of(u" \t") + 1);
      if (name.empty()) break;
      names.push_back(name);
      start = end + 1;
    }
    if (!result.keys.emplace(key, names).second) result.duplicates.push_back(key);
  }
  return result;
}

// The keys the program builds from a prefix and a number, which a search of its literal keys misses:
// every page and headline the tutorial can show (step 3 never is), the attack questions of the
// tutorial's two attack steps, and the hint text of each of the ten combination hints.
std::vector<std::u16string> ComposedKeys() {
  std::vector<std::u16string> keys;
  for (int step : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
    keys.push_back(u"tutorial headline " + Utf8ToUtf16(std::to_string(step)));
    keys.push_back(u"tutorial " + Utf8ToUtf16(std::to_string(step)));
  }
  keys.push_back(u"should attack 1");
  keys.push_back(u"should attack 2");
  for (const char16_t* hint : {u"five heroes", u"double star soldiers", u"9th officer", u"red kings", u"green kings",
                               u"blue kings", u"golden officers", u"attack", u"joker", u"officer power"}) {
    keys.push_back(hint);
    keys.push_back(std::u16string(u"hint ") + hint);
  }
  return keys;
}

class LanguageFiles : public ::testing::Test {
 protected:
  RecordingSurface surface;
  ScopedSurface installed{surface};
  std::vector<LanguageEntry> languages;

  void SetUp() override { SetProgramFolder(QV_SOURCE_DIR); }
  void TearDown() override {
    std::vector<LanguageEntry> none;
    LoadLanguages(u"none.xml", u"", none);  // no translations leak into other tests
    SetProgramFolder("");
    FreeTypeface(-1);
  }
};

TEST_F(LanguageFiles, BothAreListedUnderTheirDisplayNames) {
  LoadLanguages(u"", u"English", languages);
  ASSERT_EQ(languages.size(), 2u);
  EXPECT_EQ(languages[0].file, u"English.xml");
  EXPECT_EQ(languages[0].display_name, u"English");
  EXPECT_EQ(languages[1].file, u"German.xml");
  EXPECT_EQ(languages[1].display_name, u"Deutsch");
  // The configured language was loaded with them.
  EXPECT_EQ(TranslateText(u"settings", u"", u"", u""), u"Settings");
}

TEST_F(LanguageFiles, HoldTheSameKeysWithTheSamePlaceholders) {
  LanguageFile english = ReadLanguageFile("English.xml"), german = ReadLanguageFile("German.xml");
  EXPECT_TRUE(english.duplicates.empty());
  EXPECT_TRUE(german.duplicates.empty());
  ASSERT_FALSE(english.keys.empty());
  for (const auto& [key, names] : english.keys) {
    auto other = german.keys.find(key);
    if (other == german.keys.end()) {
      ADD_FAILURE() << "German lacks " << Utf8(key);
      continue;
    }
    EXPECT_EQ(other->second, names) << Utf8(key);
  }
  for (const auto& entry : german.keys)
    EXPECT_TRUE(english.keys.count(entry.first)) << "English lacks " << Utf8(entry.first);
  for (const std::u16string& key : ComposedKeys()) EXPECT_TRUE(english.keys.count(key)) << Utf8(key);
}

// tools/content/data/keys.tsv lists every key the program translates, with its placeholders and where
// it is used; the shipped files hold exactly those keys.
TEST_F(LanguageFiles, HoldExactlyTheKeysOfTheKeyList) {
  std::ifstream list(fs::path(QV_SOURCE_DIR) / "tools" / "content" / "data" / "keys.tsv");
  ASSERT_TRUE(list);
  std::map<std::u16string, size_t> listed;  // key → number of placeholders
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
    ASSERT_NE(second, std::string::npos) << line;
    std::string names = line.substr(tab + 1, second - tab - 1);
    listed[Utf8ToUtf16(line.substr(0, tab))] = names.empty() ? 0 : std::count(names.begin(), names.end(), ',') + 1;
  }
  LanguageFile english = ReadLanguageFile("English.xml");
  EXPECT_EQ(english.keys.size(), listed.size());
  for (const auto& [key, count] : listed) {
    auto found = english.keys.find(key);
    if (found == english.keys.end()) {
      ADD_FAILURE() << "no translation for " << Utf8(key);
      continue;
    }
    EXPECT_EQ(found->second.size(), count) << Utf8(key);
  }
}

// Every translation is text the interface can show: not empty, every placeholder used (an unused one
// would drop its argument), every character drawn by the text face (or a line break, or the accent
// switch that "§" becomes, in pairs so the colour comes back), and no backslash, which the script
// literals of the interface would take as an escape.
TEST_F(LanguageFiles, EveryTranslationIsDrawableTextWithItsPlaceholders) {
  Typeface* face = LoadTypefaceFile(0, (kTree / "Interface" / "Salsa28.tf").string());
  ASSERT_NE(face, nullptr);
  const GlyphSet& glyphs = *face->glyphs;
  for (const char* file : {"English.xml", "German.xml"}) {
    SCOPED_TRACE(file);
    LanguageFile language = ReadLanguageFile(file);
    ASSERT_FALSE(language.keys.empty());
    LoadLanguages(Utf8ToUtf16(file), u"", languages);
    for (const auto& [key, names] : language.keys) {
      SCOPED_TRACE(Utf8(key));
      const std::u16string markers[3] = {u"\x01", u"\x02", u"\x03"};
      std::u16string text = TranslateText(key, markers[0], markers[1], markers[2]);
      for (size_t i = 0; i < names.size() && i < 3; ++i) {
        EXPECT_NE(text.find(markers[i]), std::u16string::npos) << "placeholder " << Utf8(names[i]) << " unused";
        std::erase(text, markers[i][0]);
      }
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(std::count(text.begin(), text.end(), u'\x1B') % 2, 0) << "unbalanced accent";
      EXPECT_EQ(text.find(u'\\'), std::u16string::npos);
      for (char16_t c : text) {
        if (c != u'\x1B' && c != u'\n') {
          EXPECT_NE(glyphs.Find(c), nullptr) << "no glyph for U+" << std::hex << int(c);
        }
      }
    }
  }
}

}  // namespace
