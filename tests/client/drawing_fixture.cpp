// The drawing fixture: numbered pictures, test typefaces, and reading pictures and texts back.
#include "tests/client/drawing_fixture.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "client/client_session.h"
#include "client/ui_scale.h"
#include "game/board.h"
#include "gui/animated_value.h"
#include "gui/graphic.h"
#include "gui/input_state.h"
#include "gui/typeface.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "support/localisation.h"
#include "tests/client/match_reset.h"

namespace {

// Every character from 32 through 0x24F gets a glyph cell, 560 in all, so the atlas built from
// them is 5600 wide; a character outside this range has no glyph to read back.
constexpr char16_t kFirstGlyph = 32;
constexpr char16_t kLastGlyph = 0x24F;
// Each glyph is 10 × 20 at size 1, and Texts reads a draw back by dividing by these numbers: its
// width gives the size and its source x gives the character.
constexpr int kGlyphWidth = 10, kGlyphHeight = 20;

// Measured along the corners rather than on the axes, so a turned picture still reports its own
// width and height.
float Distance(const Corner& a, const Corner& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// ---- Pictures --------------------------------------------------------------------------------------

int64_t DrawingRecorder::MakeGraphic(int64_t number, int width, int height, float origin_x, float origin_y) {
  // The picture is mapped to the graphic's own number, not to `number`, because AddDefinition
  // passes -1 and stores whatever number comes back as the card's Image.
  Graphic* graphic = CreateGraphic(number);
  const Picture picture = surface_.AddPicture(width, height);
  AddGraphicFrame(graphic->number, picture);
  SetGraphicOrigin(graphic->number, origin_x, origin_y);
  graphic_of_[picture] = graphic->number;
  return graphic->number;
}

// Maps every frame of a graphic made elsewhere to it, so Pictures and AllPictures see its draws;
// an unknown graphic adds nothing.
void DrawingRecorder::Track(int64_t graphic) {
  if (const Graphic* record = GetGraphic(graphic))
    for (const GraphicFrame& frame : record->frames) graphic_of_[frame.picture] = graphic;
}

// Centred origins unless given, and some pictures sit by their top left instead; the loop adds the
// eight 16 × 16 badges, 15 to 22.
void DrawingRecorder::MakeNumberedPictures() {
  MakeGraphic(1, 60, 90);
  MakeGraphic(3, 64, 36, 0, 0);
  MakeGraphic(4, 60, 90);
  MakeGraphic(7, 40, 60);
  MakeGraphic(8, 40, 60);
  MakeGraphic(9, 20, 20, 0, 0);
  MakeGraphic(10, 20, 20, 0, 0);
  MakeGraphic(11, 20, 20);
  MakeGraphic(13, 60, 90);
  MakeGraphic(14, 20, 20);
  for (int64_t badge = 15; badge <= 22; ++badge) MakeGraphic(badge, 16, 16);
  MakeGraphic(28, 300, 100);
  MakeGraphic(29, 20, 20, 0, 1);
  MakeGraphic(30, 20, 20, 1, 1);
  MakeGraphic(31, 24, 16);
  MakeGraphic(32, 40, 20);
  MakeGraphic(33, 40, 20);
}

// The origin is carried along the top edge by origin_x and down the left edge by origin_y.
// Example: a plain 60 × 90 draw with corners (100,200), (160,200), (160,290), (100,290) and origin
// (0.5, 0.5) gives x 130, y 245, width 60, height 90, angle 0. Without a graphic record the origin
// is (0, 0), the first corner.
PlacedPicture DrawingRecorder::Place(const RecordedDraw& draw, int64_t graphic) const {
  PlacedPicture placed;
  placed.graphic = graphic;
  const auto& c = draw.corners;
  const Graphic* record = GetGraphic(graphic);
  const float ox = record ? record->origin_x : 0, oy = record ? record->origin_y : 0;
  placed.x = c[0].x + ox * (c[1].x - c[0].x) + oy * (c[3].x - c[0].x);
  placed.y = c[0].y + ox * (c[1].y - c[0].y) + oy * (c[3].y - c[0].y);
  placed.width = Distance(c[0], c[1]);
  placed.height = Distance(c[0], c[3]);
  placed.angle = static_cast<float>(std::atan2(c[1].y - c[0].y, c[1].x - c[0].x) * 180 / M_PI);
  placed.kind = draw.kind;
  placed.intensity = draw.intensity;
  placed.colour = draw.colour;
  return placed;
}

// In draw order, keeping only draws of pictures made or tracked for this graphic.
std::vector<PlacedPicture> DrawingRecorder::Pictures(int64_t graphic) const {
  std::vector<PlacedPicture> placed;
  for (const RecordedDraw& draw : surface_.draws) {
    auto it = graphic_of_.find(draw.picture);
    if (it != graphic_of_.end() && it->second == graphic) placed.push_back(Place(draw, graphic));
  }
  return placed;
}

// Glyph draws never show up here, since the typeface atlases are mapped in typeface_of_ and not in
// graphic_of_.
std::vector<PlacedPicture> DrawingRecorder::AllPictures() const {
  std::vector<PlacedPicture> placed;
  for (const RecordedDraw& draw : surface_.draws) {
    auto it = graphic_of_.find(draw.picture);
    if (it != graphic_of_.end()) placed.push_back(Place(draw, it->second));
  }
  return placed;
}

// ---- Texts -----------------------------------------------------------------------------------------

void DrawingRecorder::MakeTypefaces() {
  // Each typeface gets its own atlas, so its glyph draws can be told apart from the other's by
  // picture alone.
  for (int64_t number : {0, 1}) {
    auto glyphs = std::make_shared<GlyphSet>();
    glyphs->atlas = surface_.AddPicture((kLastGlyph - kFirstGlyph + 1) * kGlyphWidth, kGlyphHeight);
    // A glyph's source x is its offset from 32 times 10, so 'A' (65) sits at 330.
    for (char16_t c = kFirstGlyph; c <= kLastGlyph; ++c)
      glyphs->AddGlyph(Glyph{c, 0, 0, kGlyphWidth, kGlyphHeight, static_cast<int16_t>((c - kFirstGlyph) * kGlyphWidth),
                             0, kGlyphWidth, kGlyphHeight});
    typeface_of_[glyphs->atlas] = number;
    CreateTypeface(number, glyphs);
  }
}

// Rebuilds texts from glyph draws, in draw order; next_left holds where the following glyph of the
// last text would start.
std::vector<DrawnText> DrawingRecorder::Texts(int64_t typeface) const {
  std::vector<DrawnText> texts;
  float next_left = 0;
  for (const RecordedDraw& draw : surface_.draws) {
    auto it = typeface_of_.find(draw.picture);
    if (it == typeface_of_.end() || it->second != typeface) continue;
    const auto& c = draw.corners;
    // Example: a glyph drawn 15 wide is size 1.5.
    const float size = (c[1].x - c[0].x) / kGlyphWidth;
    // Example: source x 330 gives 330 / 10 = 33, and 32 + 33 is 'A'.
    const char16_t character = static_cast<char16_t>(kFirstGlyph + draw.source_x / kGlyphWidth);
    // A glyph goes on the text before it when it stands right after that text's last glyph, on its
    // line, in its colours.
    if (!texts.empty()) {
      DrawnText& last = texts.back();
      // Only the latest text can be extended, and kind and intensity must match, while colour is
      // not compared: the text keeps its first glyph's colour.
      if (std::abs(c[0].x - next_left) < 0.01f && std::abs(c[0].y - last.top) < 0.01f &&
          std::abs(size - last.size) < 0.0001f && draw.kind == last.kind && draw.intensity == last.intensity) {
        last.text.push_back(character);
        // Size 1.5 moves the next expected glyph 15 to the right.
        next_left = c[0].x + kGlyphWidth * size;
        continue;
      }
    }
    // A glyph that fits no text, such as one on a new line or after a gap, starts a new text.
    DrawnText text;
    text.typeface = typeface;
    text.text = std::u16string(1, character);
    text.left = c[0].x;
    text.top = c[0].y;
    text.size = size;
    text.kind = draw.kind;
    text.intensity = draw.intensity;
    text.colour = draw.colour;
    texts.push_back(text);
    next_left = c[0].x + kGlyphWidth * size;
  }
  return texts;
}

// Whole texts only: a text that merely contains `text` is not found.
std::vector<DrawnText> DrawingRecorder::TextsReading(int64_t typeface, std::u16string_view text) const {
  std::vector<DrawnText> found;
  for (const DrawnText& drawn : Texts(typeface))
    if (drawn.text == text) found.push_back(drawn);
  return found;
}

// ---- The fixture -----------------------------------------------------------------------------------

void DrawingTest::SetUp() {
  // A fixed starting time, from which tests work out values that depend on the clock.
  clock.now = 100000;
  SetGraphicOrigin(-1, 0.5f, 0.5f);
  SetUpHiddenCard();
  drawn.MakeNumberedPictures();
  drawn.MakeTypefaces();
  LayOut(1600, 900);
  ResetInputState();
  // The process id keeps separate test processes out of each other's folders; the folder is made
  // only by UseLanguage.
  folder_ = ::testing::TempDir() + "quorvel_drawing_" + std::to_string(getpid());
  std::vector<LanguageEntry> none;
  // The same call as in TearDown, so every test starts from the same language state.
  LoadLanguages(u"no such language.xml", u"", none);
}

void DrawingTest::TearDown() {
  ResetTheMatch();
  OwnProfile() = PlayerProfile{};
  OpponentProfile() = PlayerProfile{};
  ResetClientState();
  ClearCardTables();
  FreeGraphic(-1);
  FreeTypeface(-1);
  ResetInputState();
  std::vector<LanguageEntry> none;
  LoadLanguages(u"no such language.xml", u"", none);
  // The program folder is cleared before the temporary folder goes, and the error code keeps
  // remove_all from throwing when UseLanguage never made the folder.
  SetProgramFolder("");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// The scale must be computed from the new size before the board geometry that uses it.
void DrawingTest::LayOut(int64_t width, int64_t height) {
  Session().Width = width;
  Session().Height = height;
  SetCurrentUiScale(ComputeUiScale(width, height));
  BoardGeometry(width, height, CurrentUiScale().scale);
}

CardDefinition& DrawingTest::AddDefinition(std::u16string name, int64_t number, int64_t type, int64_t set,
                                           int64_t count) {
  CardTables& tables = GetCardTables();
  auto definition = std::make_unique<CardDefinition>();
  definition->Name = std::move(name);
  definition->Number = number;
  definition->Type = type;
  definition->Set = set;
  definition->Count = count;
  definition->Image = drawn.MakeGraphic(-1, 60, 90);
  // The reference is taken before the unique_ptr moves into definitions; the object stays where it
  // is, so the pointers in by_name and in the deck stay valid. A repeated name points by_name at
  // the newest definition, and a count of 0 adds nothing to the deck.
  CardDefinition& added = *definition;
  tables.by_name[added.Name] = &added;
  for (int64_t copy = 0; copy < count; ++copy) tables.deck.push_back(&added);
  tables.definitions.push_back(std::move(definition));
  return added;
}

CardInstance* DrawingTest::Put(CardPile& pile, const CardDefinition& definition, float x, float y, int64_t played) {
  // Ids count up from 1 in each test.
  CardInstance* card = AddCardInstance(CurrentMatch(), &definition, ++next_id_);
  card->played = played;
  AnimateValue(card->x, x, 0, nullptr, 0);
  AnimateValue(card->y, y, 0, nullptr, 0);
  pile.cards.push_back(card);
  return card;
}

// Each entry needs at least two strings. They go into the XML unescaped, so markup characters must
// already be escaped.
void DrawingTest::UseLanguage(const std::vector<std::vector<std::u16string>>& entries) {
  const std::filesystem::path languages = std::filesystem::path(folder_) / "Resources" / "Languages";
  std::filesystem::create_directories(languages);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language Name=\"Test\">\n";
  for (const auto& entry : entries) {
    xml += "  <Translate Name=\"" + Utf16ToUtf8(entry[0]) + "\"";
    if (entry.size() > 2) xml += " Parameters=\"" + Utf16ToUtf8(entry[2]) + "\"";
    xml += ">" + Utf16ToUtf8(entry[1]) + "</Translate>\n";
  }
  xml += "</Language>\n";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadLanguages reads it.
  std::ofstream(languages / "Test.xml", std::ios::binary) << xml;
  // LoadLanguages looks up Test.xml under this folder's Resources/Languages, where it was just
  // written.
  SetProgramFolder(folder_);
  std::vector<LanguageEntry> listed;
  LoadLanguages(u"Test.xml", u"", listed);
}
