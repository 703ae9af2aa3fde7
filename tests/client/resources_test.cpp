// Resource loading against fakes (recording surface, fake sound service, fake lap timer and sleep) in a
// scratch data tree beside a pretend program: the logo frame first, the numbered pictures with their
// settings, the logo's second load, the typefaces' accent, the sound start and the "Volume" global,
// the logo's minimum time, and missing files.
#include "client/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/client_session.h"
#include "client/ui_scale.h"
#include "game/cards.h"
#include "game/match_setup.h"
#include "gui/control.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "platform/png_writer.h"
#include "platform/report_view.h"
#include "platform/testing/fake_sound.h"
#include "platform/testing/folder_names.h"
#include "platform/testing/recording_report.h"
#include "platform/testing/recording_surface.h"
#include "script/script.h"
#include "script/variables.h"
#include "support/localisation.h"
#include "tests/client/client_test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<double> timer_scales;
double next_elapsed_ms = 0;
std::vector<int64_t> sleeps;

double FakeElapsed(double scale, int64_t number) {
  EXPECT_EQ(number, 0);
  timer_scales.push_back(scale);
  // The first reading starts the lap; the second gives the time since in the scale asked for.
  return timer_scales.size() == 1 ? 0.0 : next_elapsed_ms * scale / 1000.0;
}
void FakeSleep(int64_t milliseconds) { sleeps.push_back(milliseconds); }

// Card data entries: name and copies.
using CardEntries = std::vector<std::pair<std::string, int64_t>>;

// A deck the game can deal: "A" (id 1) and "B" (ids 2-3) with their own pictures, every card of the
// tutorial's deal, and filler to a whole deal; all but A and B show A's picture.
CardEntries DealableDeck() {
  CardEntries entries{{"A", 1}, {"B", 2}};
  std::map<std::string, int64_t> tutorial;
  for (std::u16string_view name : kTutorialDeckOrder) ++tutorial[Utf16ToUtf8(name)];
  int64_t copies = 3;
  for (const auto& [name, count] : tutorial) {
    entries.emplace_back(name, count);
    copies += count;
  }
  entries.emplace_back("filler", kHandCardsDealt + kTableCardsDealt + kDrawPileCardsDealt - copies);
  return entries;
}

std::string CardData(const CardEntries& entries) {
  std::string xml = "<Cards>";
  for (const auto& [name, count] : entries)
    xml += "<Card Name=\"" + name + "\" Count=\"" + std::to_string(count) + "\" Number=\"1\" Image=\"" +
           (name == "B" ? "B.png" : "A.png") + "\"/>";
  return xml + "</Cards>";
}

CardEntries Changed(CardEntries entries, const std::string& name, int64_t count) {
  for (auto& entry : entries)
    if (entry.first == name) entry.second = count;
  return entries;
}

void WritePng(const fs::path& path, int width, int height) {
  fs::create_directories(path.parent_path());
  std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 200);
  std::vector<uint8_t> png = EncodePng(width, height, 4, rgba);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class LoadingResources : public ::testing::Test {
 protected:
  TemporaryFolder program;
  RecordingSurface surface{1366, 768};
  ScopedSurface installed_surface{surface};
  FakeSoundService sound;
  ScopedSoundService installed_sound{sound};
  RecordingReportWindow report;
  ScopedReportWindow installed_report{report};
  LoadingTimer saved_timer = CurrentLoadingTimer();
  ScopedUiScale scale;

  static void SetUpTestSuite() { RegisterGuiScriptLibrary(); }

  void SetUp() override {
    timer_scales.clear();
    sleeps.clear();
    next_elapsed_ms = 0;
    CurrentLoadingTimer() = LoadingTimer{FakeElapsed, FakeSleep};
    WriteDataTree(program.path());

    ResetClientState();
    ClientSession& session = Session();
    session.Width = 1366;
    session.Height = 768;
    session.Language = u"English";
    session.SoundEnabled = 1;
    session.EffectVolume = 0.75f;
    SetCurrentUiScale(ComputeUiScale(1366, 768));
  }

  // Puts the data tree beside a pretend program in `folder` and makes it the program's folder.
  static void WriteDataTree(const std::string& folder) {
    SetProgramFolder(folder);
    const fs::path resources = fs::path(folder) / "Resources";
    // The shipped design with its graphics and the two typefaces.
    const fs::path shipped = fs::path(QV_SOURCE_DIR) / "Resources" / "Interface";
    fs::create_directories(resources / "Interface");
    for (const char* file : {"Controls.xml", "Salsa28.tf", "Salsa64.tf"})
      fs::copy_file(shipped / file, resources / "Interface" / file);
    fs::copy(shipped / "Skin", resources / "Interface" / "Skin", fs::copy_options::recursive);
    // The numbered pictures, all 64 x 32, and a card data file of two cards with their faces.
    for (const char* file :
         {"Halvenmark.png", "Interface/Input.png", "Sets/RedKings.png", "Sets/GreenKings.png", "Sets/BlueKings.png",
          "Sets/GoldenOfficers.png", "Sets/OfficerPower.png", "Sets/FiveHeroes.png", "Sets/DoubleChance.png",
          "Sets/Mission.png", "Background.png", "Cards/Deck.png", "Cards/Highlight.png", "Cards/Down.png",
          "Cards/Up.png", "Cards/Tip.png", "DeathKiss.png", "DeathKissRed.png", "Border.png", "BorderLight.png",
          "Info2.png", "Attack.png", "Loading.png", "Light.png", "Interface/Close.png", "Interface/Minimize.png",
          "Interface/Options.png", "Interface/Leave.png", "Interface/ToolTipL.png", "Interface/ToolTipR.png",
          "Logo2.png", "Banner1.png", "Banner2.png", "Cards/A.png", "Cards/B.png"})
      WritePng(resources / file, 64, 32);
    std::ofstream(resources / "Cards" / "Cards.xml") << CardData(DealableDeck());
    // The shipped English, which has every key the program uses.
    fs::create_directories(resources / "Languages");
    fs::copy_file(fs::path(QV_SOURCE_DIR) / "Resources" / "Languages" / "English.xml",
                  resources / "Languages" / "English.xml");
  }

  void TearDown() override {
    CurrentLoadingTimer() = saved_timer;
    FreeLoadedResources();
    SetProgramFolder("");
    ResetClientState();
  }

  static std::string Volume() { return Utf16ToUtf8(VariableText(nullptr, u"Volume")); }
  int64_t SoundLoads() const {
    int64_t loads = 0;
    for (const SoundCall& call : sound.calls) loads += call.kind == SoundCallKind::kLoad && call.number > 0 ? 1 : 0;
    return loads;
  }
};

TEST_F(LoadingResources, TheLogoIsShownFirstThenEverythingLoads) {
  LoadResources(true);
  EXPECT_TRUE(report.reports.empty());
  // One frame before anything else loads: the grey screen with the logo in its middle.
  EXPECT_EQ(surface.clears, 1);
  EXPECT_EQ(surface.presents, 1);
  ASSERT_FALSE(surface.draws.empty());
  const RecordedDraw& logo = surface.draws[0];
  EXPECT_EQ(logo.x + logo.corners[0].x, 1366 / 2 - 32);
  EXPECT_EQ(logo.y + logo.corners[0].y, 768 / 2 - 16);
  EXPECT_EQ(logo.x + logo.corners[2].x, 1366 / 2 + 32);
  EXPECT_EQ(logo.y + logo.corners[2].y, 768 / 2 + 16);
  // The design, the language and the interface's sound.
  EXPECT_NE(FindControlType(u"Window"), nullptr);
  EXPECT_EQ(Session().Languages.size(), 1u);
  EXPECT_EQ(Session().SoundAvailable, 1);
  EXPECT_EQ(SoundLoads(), 22);
}

// The settings of the numbered pictures, each as loaded: borders (-1 repeats), origin, blend factors.
TEST_F(LoadingResources, EveryNumberedPictureGetsItsSettings) {
  LoadResources(true);
  struct Row {
    int64_t number;
    float top, right, bottom, left;
    float origin_x, origin_y;
    int64_t blend_source, blend_destination;
  };
  const float h = 0.5f;
  const Row rows[] = {
      {14, 20, 20, 20, 20, h, h, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {15, 0, 0, 0, 0, h, h, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {3, 36, 10, 10, 10, 0, 0, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {1, 0, 0, 0, 0, h, h, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {4, 0, 0, 0, 0, h, h, kBlendSourceAlpha, kBlendOne},
      {9, 4, 4, 4, 4, 0, 0, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {10, 6, 6, 6, 6, 0, 0, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {11, 16, 16, 20, 20, h, h, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {23, 0, 0, 0, 0, h, h, kBlendSourceAlpha, kBlendOne},
      {29, 20, 24, 36, 36, 0, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {30, 20, 40, 36, 20, 1, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha},
      {32, 32, 0, 32, 0, h, h, kBlendSourceAlpha, kBlendInverseSourceAlpha},
  };
  for (const Row& row : rows) {
    const Graphic* graphic = GetGraphic(row.number);
    ASSERT_NE(graphic, nullptr) << row.number;
    const GraphicFrame& frame = graphic->frames.at(0);
    EXPECT_EQ(frame.border_top, row.top) << row.number;
    EXPECT_EQ(frame.border_right, row.right) << row.number;
    EXPECT_EQ(frame.border_bottom, row.bottom) << row.number;
    EXPECT_EQ(frame.border_left, row.left) << row.number;
    EXPECT_EQ(graphic->origin_x, row.origin_x) << row.number;
    EXPECT_EQ(graphic->origin_y, row.origin_y) << row.number;
    EXPECT_EQ(frame.blend_source, row.blend_source) << row.number;
    EXPECT_EQ(frame.blend_destination, row.blend_destination) << row.number;
  }
  // Number 2 is not loaded.
  EXPECT_EQ(GetGraphic(2), nullptr);
  // Graphics made later (the card pictures among them) are placed by their centre.
  const Graphic* later = CreateGraphic(40);
  EXPECT_EQ(later->origin_x, 0.5f);
  EXPECT_EQ(later->origin_y, 0.5f);
}

TEST_F(LoadingResources, TheLogoIsLoadedAgainForTheCornerOfTheMenu) {
  LoadResources(true);
  const Graphic* logo = GetGraphic(0);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->origin_x, 1.0f);
  EXPECT_EQ(logo->origin_y, 1.0f);
  // 128 pixels at scale 1, here 768/900 of it; the height keeps the picture's 2:1.
  const float width = 128.0f * (768.0f / 900.0f);
  EXPECT_FLOAT_EQ(logo->width, width);
  EXPECT_FLOAT_EQ(logo->height, width / 2);
}

TEST_F(LoadingResources, TheTextTypefaceGetsTheAccentColour) {
  LoadResources(true);
  const Typeface* text = GetTypeface(0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->style.accent_colour, 0x40C0FF);
  EXPECT_EQ(text->style.accent_character, 27);
  ASSERT_NE(GetTypeface(1), nullptr);
  EXPECT_EQ(GetTypeface(1)->style.accent_character, 0);
}

TEST_F(LoadingResources, TheLogoStaysTwoSecondsAtStartUpOnly) {
  next_elapsed_ms = 350.4;
  LoadResources(true);
  EXPECT_EQ(timer_scales, (std::vector<double>{1, 1000}));
  EXPECT_EQ(sleeps, std::vector<int64_t>{1650});

  // Applying new display settings loads again without waiting.
  sleeps.clear();
  timer_scales.clear();
  LoadResources(false);
  EXPECT_TRUE(sleeps.empty());

  // A load slower than the minimum does not wait either.
  timer_scales.clear();
  next_elapsed_ms = 2400;
  LoadResources(true);
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(LoadingResources, WithoutASoundDeviceSoundIsUnavailableButTheSwitchIsKept) {
  sound.start_succeeds = false;
  LoadResources(true);
  EXPECT_EQ(Session().SoundAvailable, 0);
  EXPECT_EQ(Session().SoundEnabled, 1);
  EXPECT_EQ(SoundLoads(), 0);
  EXPECT_EQ(Volume(), "0");
  // The design still loads, its sound left empty.
  EXPECT_NE(FindControlType(u"Button"), nullptr);
  EXPECT_TRUE(report.reports.empty());
}

// "Volume" is 1 only while sound runs and is switched on and the effect volume rounds to 1 (halves
// to even: 0.5 gives 0).
TEST_F(LoadingResources, TheVolumeGlobalFollowsTheSoundAndTheEffectVolume) {
  struct Row {
    bool device;
    int64_t enabled;
    float effect;
    const char* volume;
  };
  // Without a device first: a started service stays started.
  const Row rows[] = {
      {false, 1, 1.0f, "0"}, {true, 1, 0.75f, "1"}, {true, 1, 1.0f, "1"},
      {true, 1, 0.5f, "0"},  {true, 1, 0.25f, "0"}, {true, 0, 1.0f, "0"},
  };
  for (const Row& row : rows) {
    sound.start_succeeds = row.device;
    Session().SoundEnabled = row.enabled;
    Session().EffectVolume = row.effect;
    LoadResources(false);
    EXPECT_EQ(Volume(), row.volume) << row.device << " " << row.enabled << " " << row.effect;
  }
}

TEST_F(LoadingResources, SoundsLoadOnlyWhenSoundIsSwitchedOn) {
  Session().SoundEnabled = 0;
  LoadResources(true);
  EXPECT_EQ(Session().SoundAvailable, 1);
  EXPECT_EQ(SoundLoads(), 0);
}

TEST_F(LoadingResources, TheCardDataAndItsPicturesAreLoaded) {
  LoadResources(true);
  EXPECT_TRUE(report.reports.empty());
  ASSERT_EQ(DeckSize(), 1 + kHandCardsDealt + kTableCardsDealt + kDrawPileCardsDealt);
  ASSERT_NE(FindCardDefinition(u"B"), nullptr);
  EXPECT_EQ(DeckDefinition(3), FindCardDefinition(u"B"));
  EXPECT_NE(GraphicSprite(FindCardDefinition(u"B")->Image, 0), 0);
}

// The program's folder is the system's bytes: a backslash in it is no separator and bytes that are no
// UTF-8 stay as they are, while a name the data gives still has its backslashes turned (B's picture is
// "Faces\B.png" here). Every file the loading needs is found, and every sound is asked for below it.
TEST_F(LoadingResources, AProgramFolderOfAnyNameLoadsEverything) {
  for (const FolderName& f : kFolderNames) {
    SCOPED_TRACE(f.label);
    const std::string folder = program.path() + "/" + f.name;
    WriteDataTree(folder);
    const fs::path cards = fs::path(folder) / "Resources" / "Cards";
    fs::create_directories(cards / "Faces");
    fs::rename(cards / "B.png", cards / "Faces" / "B.png");
    std::string data = CardData(DealableDeck());
    data.replace(data.find("\"B.png\""), 7, "\"Faces\\B.png\"");
    std::ofstream(cards / "Cards.xml") << data;
    std::ofstream(cards / "Missions.xml") << "<Missions><Mission Factor=\"2\"><Card Name=\"B\"/></Mission></Missions>";
    sound.calls.clear();

    LoadResources(true);
    EXPECT_TRUE(report.reports.empty()) << Utf16ToUtf8(report.reports.empty() ? u"" : report.reports[0].text);
    EXPECT_NE(FindControlType(u"Window"), nullptr);
    // Every row is looked at: a fault may stop the loading at a different file for each.
    EXPECT_TRUE(Session().Languages.size() == 1 && Session().Languages[0].readable);
    const CardDefinition* b = FindCardDefinition(u"B");
    EXPECT_TRUE(b != nullptr && GraphicSprite(b->Image, 0) != 0);
    EXPECT_EQ(GetCardTables().missions.size(), 1u);
    EXPECT_EQ(SoundLoads(), 22);
    for (const SoundCall& call : sound.calls) {
      if (call.kind == SoundCallKind::kLoad) {
        EXPECT_EQ(call.path.rfind(folder + "/Resources/", 0), 0u) << call.path;
      }
    }

    FreeLoadedResources();
    report.reports.clear();
  }
}

// ---- Damaged installations -----------------------------------------------------------------------

enum class Damage { kRemove, kCutInHalf, kGarbage, kAtlasOnly, kGlyphTableFilled, kOnePixelAtlas };

// Damages one file of the tree and puts it back when done.
class DamagedFile {
 public:
  DamagedFile(fs::path path, Damage damage) : path_(std::move(path)), bytes_(ReadFileBytes(path_.string())) {
    switch (damage) {
      case Damage::kRemove: fs::remove(path_); break;
      case Damage::kCutInHalf: Write(bytes_.substr(0, bytes_.size() / 2)); break;
      case Damage::kGarbage: Write("not what it claims to be"); break;
      case Damage::kAtlasOnly: {
        // The magic, the whole atlas chunk (length + checksum + payload), then a few bytes of the next.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + 8);
        const size_t atlas = size_t(p[0]) | size_t(p[1]) << 8 | size_t(p[2]) << 16 | size_t(p[3]) << 24;
        Write(bytes_.substr(0, 8 + 8 + atlas + 10));
        break;
      }
      case Damage::kGlyphTableFilled: Write(WithGlyphTableFilled(bytes_, '\x7F')); break;
      case Damage::kOnePixelAtlas: {
        // The first chunk, the atlas, replaced by a whole picture of one pixel.
        const std::vector<uint8_t> png = EncodePng(1, 1, 4, std::vector<uint8_t>(4, 255));
        const size_t atlas = TypefaceWordAt(bytes_, 8);
        Write(bytes_.substr(0, 8) + TypefaceChunk(TypefaceWord(1) + std::string(png.begin(), png.end())) +
              bytes_.substr(8 + 8 + atlas));
        break;
      }
    }
  }
  ~DamagedFile() { Write(bytes_); }

 private:
  void Write(const std::string& content) const { std::ofstream(path_, std::ios::binary) << content; }
  fs::path path_;
  std::string bytes_;
};

TEST_F(LoadingResources, AMissingOrDamagedFileTheGameNeedsEndsInTheReportNamingIt) {
  struct Row {
    const char* file;
    Damage damage;
    const char* kind;
  };
  const Row rows[] = {
      {"Cards/Cards.xml", Damage::kRemove, "Kartendatei"},
      {"Cards/Cards.xml", Damage::kCutInHalf, "Kartendatei"},
      {"Cards/Deck.png", Damage::kRemove, "Grafik"},
      {"Cards/Deck.png", Damage::kGarbage, "Grafik"},
      {"Cards/B.png", Damage::kRemove, "Grafik"},
      {"Cards/A.png", Damage::kCutInHalf, "Grafik"},
      {"Halvenmark.png", Damage::kRemove, "Grafik"},
      {"Interface/Input.png", Damage::kGarbage, "Grafik"},
      {"Banner2.png", Damage::kRemove, "Grafik"},
      {"Interface/Salsa28.tf", Damage::kCutInHalf, "Schrift"},
      {"Interface/Salsa28.tf", Damage::kAtlasOnly, "Schrift"},
      {"Interface/Salsa28.tf", Damage::kGlyphTableFilled, "Schrift"},
      {"Interface/Salsa64.tf", Damage::kOnePixelAtlas, "Schrift"},
      {"Interface/Salsa64.tf", Damage::kRemove, "Schrift"},
      {"Languages/English.xml", Damage::kRemove, "Sprachdatei"},
      {"Languages/English.xml", Damage::kCutInHalf, "Sprachdatei"},
  };
  const fs::path resources = fs::path(program.path()) / "Resources";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file + std::string(" damage ") + std::to_string(static_cast<int>(row.damage)));
    DamagedFile damaged(resources / row.file, row.damage);
    report.reports.clear();
    LoadResources(true);
    ASSERT_EQ(report.reports.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(report.reports[0].title), "GraphicalUserInterface - Report");
    const std::string name = fs::path(row.file).filename().string();
    EXPECT_EQ(Utf16ToUtf8(report.reports[0].text), "Pfad: " + (resources / row.file).string() + "\n" + row.kind +
                                                       " '" + name + "' konnte nicht geladen werden!");
  }
  // Without the logo nothing was shown.
  report.reports.clear();
  surface.presents = 0;
  DamagedFile logo(resources / "Halvenmark.png", Damage::kRemove);
  LoadResources(true);
  EXPECT_EQ(surface.presents, 0);
}

// Card data that parses but cannot be played with: beyond the bounds of the data, or a deck the game
// cannot deal (no whole deal, or without a card the tutorial deals).
TEST_F(LoadingResources, CardDataTheGameCannotDealEndsInTheReport) {
  CardEntries many = DealableDeck();
  for (int i = 0; i < 30000; ++i) many.emplace_back("extra" + std::to_string(i), 0);
  CardEntries without_12O;
  for (const auto& entry : Changed(DealableDeck(), "filler", 4))
    if (entry.first != "12O") without_12O.push_back(entry);
  CardEntries negative = DealableDeck();
  negative.emplace_back("negative", -1);
  struct Row {
    const char* what;
    std::string xml;
  };
  const Row rows[] = {
      {"no cards", "<Cards/>"},
      {"every count 0", CardData([] {
         CardEntries entries = DealableDeck();
         for (auto& entry : entries) entry.second = 0;
         return entries;
       }())},
      {"a card of the tutorial missing", CardData(without_12O)},
      {"a card of the tutorial one copy short", CardData(Changed(Changed(DealableDeck(), "10", 1), "filler", 4))},
      {"less than a whole deal", CardData(Changed(DealableDeck(), "filler", 2))},
      {"a count of 100,000,000", CardData(Changed(DealableDeck(), "filler", 100000000))},
      {"a negative count", CardData(negative)},
      {"30,000 entries", CardData(many)},
  };
  const fs::path card_data = fs::path(program.path()) / "Resources" / "Cards" / "Cards.xml";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::ofstream(card_data) << row.xml;
    report.reports.clear();
    LoadResources(true);
    ASSERT_EQ(report.reports.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(report.reports[0].text),
              "Pfad: " + card_data.string() + "\nKartendatei 'Cards.xml' konnte nicht geladen werden!");
    EXPECT_TRUE(sleeps.empty()) << "the loading stopped at the report";
    sleeps.clear();
    timer_scales.clear();
  }
}

// A card data file names its pictures by any path: one through ten thousand folders, or half a
// million, is reported by the end of its path, so the window still shows what could not be loaded.
TEST_F(LoadingResources, ACardPictureBehindThousandsOfFoldersIsReportedByItsPathsEnd) {
  const fs::path cards = fs::path(program.path()) / "Resources" / "Cards";
  const std::string tail = "/a/a/1H.png\nGrafik '1H.png' konnte nicht geladen werden!";
  for (size_t folders : {10000u, 500000u}) {
    SCOPED_TRACE(folders);
    std::string image;
    for (size_t i = 0; i < folders; ++i) image += "a/";
    image += "1H.png";
    std::string xml = CardData(DealableDeck());
    xml.replace(xml.find("B.png"), 5, image);
    std::ofstream(cards / "Cards.xml") << xml;
    report.reports.clear();
    LoadResources(true);
    ASSERT_EQ(report.reports.size(), 1u);
    const std::u16string& text = report.reports[0].text;
    // The message's own words lie within what the report window lays out.
    size_t code_points = 0;
    for (size_t at = 0; at < text.size(); ++code_points) NextCodePoint(text, at);
    ASSERT_LE(code_points, kLongestReport) << Utf16ToUtf8(text.substr(0, 200));
    const std::string words = Utf16ToUtf8(text);
    ASSERT_GE(words.size(), tail.size());
    EXPECT_EQ(words.substr(words.size() - tail.size()), tail);
    // Before it, the end of the path that was named, behind the mark.
    const std::string path = (cards / image).string(), start = "Pfad: \u2026/";
    ASSERT_EQ(words.rfind(start, 0), 0u) << words.substr(0, 200);
    const std::string kept = words.substr(start.size() - 1, words.find('\n') - start.size() + 1);
    EXPECT_EQ(path.substr(path.size() - kept.size()), kept);
  }
}

// A configured language that has no entries, lacks a key or leaves its text empty shows the English
// text; English without a key the program uses, or with its text empty, is a damaged file.
TEST_F(LoadingResources, LanguagesTakeEnglishWhereTheyHaveNoTextAndEnglishMustHaveEveryKey) {
  const fs::path languages = fs::path(program.path()) / "Resources" / "Languages";
  const std::string english = ReadFileBytes((languages / "English.xml").string());
  const std::string main_menu = "<Translate Name=\"main menu\">Main menu</Translate>";
  ASSERT_NE(english.find(main_menu), std::string::npos);
  auto english_with = [&](const std::string& entry) {
    std::string text = english;
    return text.replace(text.find(main_menu), main_menu.size(), entry);
  };
  struct Row {
    const char* what;
    std::string english, german;
    bool reported;
  };
  const std::string german_tutorial = "<Translate Name=\"tutorial\">Lernspiel</Translate>";
  const Row rows[] = {
      {"German without entries", english, "<Language Name=\"Deutsch\"/>", false},
      {"German without the key", english, "<Language>" + german_tutorial + "</Language>", false},
      {"German with the key's text empty",
       english, "<Language>" + german_tutorial + "<Translate Name=\"main menu\"></Translate></Language>", false},
      {"English without the key", english_with(""), "<Language/>", true},
      {"English with the key's text empty", english_with("<Translate Name=\"main menu\"/>"), "<Language/>", true},
      {"English without entries", "<Language Name=\"English\"/>", "<Language/>", true},
  };
  for (const char16_t* configured : {u"German", u"English"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what + std::string(" with ") + Utf16ToUtf8(configured) + " configured");
      WriteFileBytes((languages / "English.xml").string(), row.english);
      WriteFileBytes((languages / "German.xml").string(), row.german);
      Session().Language = configured;
      report.reports.clear();
      LoadResources(true);
      if (row.reported) {
        ASSERT_EQ(report.reports.size(), 1u);
        EXPECT_EQ(Utf16ToUtf8(report.reports[0].text), "Pfad: " + (languages / "English.xml").string() +
                                                           "\nSprachdatei 'English.xml' konnte nicht geladen werden!");
        EXPECT_EQ(GetGraphic(14), nullptr) << "nothing more was loaded";
      } else {
        EXPECT_TRUE(report.reports.empty());
        EXPECT_EQ(Utf16ToUtf8(TranslateText(u"main menu", u"", u"", u"")), "Main menu");
        if (configured == std::u16string_view(u"German") && row.german.find(german_tutorial) != std::string::npos) {
          EXPECT_EQ(Utf16ToUtf8(TranslateText(u"tutorial", u"", u"", u"")), "Lernspiel");
        }
      }
      FreeGraphic(-1);
    }
  }
}

// A fault in the design file ends the loading at its report: nothing after it is loaded.
TEST_F(LoadingResources, AFaultInTheDesignFileStopsTheLoading) {
  for (Damage damage : {Damage::kRemove, Damage::kGarbage}) {
    SCOPED_TRACE(static_cast<int>(damage));
    DamagedFile design(fs::path(program.path()) / "Resources" / "Interface" / "Controls.xml", damage);
    report.reports.clear();
    LoadResources(true);
    ASSERT_EQ(report.reports.size(), 1u);
    EXPECT_NE(Utf16ToUtf8(report.reports[0].text).find("Controls.xml"), std::string::npos);
    EXPECT_TRUE(Session().Languages.empty());
    EXPECT_EQ(GetGraphic(14), nullptr);
    EXPECT_EQ(GetTypeface(0), nullptr);
    EXPECT_EQ(DeckSize(), 1);
    EXPECT_TRUE(sleeps.empty());
  }
}

// The loading after new display settings checks the same files.
TEST_F(LoadingResources, TheLoadingAfterNewDisplaySettingsChecksTheSameFiles) {
  LoadResources(true);
  ASSERT_TRUE(report.reports.empty());
  FreeGraphic(-1);
  FreeTypeface(-1);
  DamagedFile face(fs::path(program.path()) / "Resources" / "Cards" / "A.png", Damage::kRemove);
  LoadResources(false);
  ASSERT_EQ(report.reports.size(), 1u);
  EXPECT_NE(Utf16ToUtf8(report.reports[0].text).find("Grafik 'A.png'"), std::string::npos);
}

// A configured language whose file cannot be read gives English for the run; the setting stays.
TEST_F(LoadingResources, AnUnreadableConfiguredLanguageFallsBackToEnglish) {
  std::ofstream(fs::path(program.path()) / "Resources" / "Languages" / "German.xml")
      << "<Language Name=\"Deutsch\"><Translate Name=\"main menu\">Haupt";
  for (const char16_t* language : {u"Klingon", u"German"}) {
    SCOPED_TRACE(Utf16ToUtf8(language));
    Session().Language = language;
    testing::internal::CaptureStderr();
    LoadResources(true);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(report.reports.empty());
    EXPECT_EQ(Utf16ToUtf8(TranslateText(u"main menu", u"", u"", u"")), "Main menu");
    EXPECT_EQ(Session().Language, language);
    EXPECT_NE(errors.find("language file '" + Utf16ToUtf8(language) + ".xml' could not be read; English is used"),
              std::string::npos)
        << errors;
  }
}

}  // namespace
