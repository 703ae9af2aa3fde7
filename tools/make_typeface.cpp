// Typeface builder: renders a TrueType font with FreeType into an atlas with glyph, kerning and
// attribute records and writes the chunked typeface file.
//
//   make_typeface <font file> <pixel size> <output .tf> <name> [--coloured]
//
// Every glyph carries at least one transparent pixel of padding so bilinear filtering never bleeds a
// neighbour in. The space's outlay height is the line height, which the text layout uses as the line
// step. Character 27 gets no glyph: it switches a text to its accent colour. A plain face is white with
// the coverage as alpha (drawn in any colour); a coloured face has a gold fill with a dark outline for
// texts drawn without a colour.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/picture_decode.h"
#include "platform/png_writer.h"
#include "gui/typeface.h"
#include "gui/typeface_file.h"

namespace {

struct Rendered {
  char16_t character = 0;
  int width = 0, height = 0;  // of the padded cell
  int left = 0, top = 0;      // cell's top-left relative to the pen and the line top
  int advance = 0;
  std::vector<uint8_t> rgba;  // padded cell
  int atlas_x = 0, atlas_y = 0;
};

// Every code a player can type (32-126 and 160-255), Latin Extended-A for the names players are sent
// (Łukasz, Dvořák, Şahin), the euro sign, and the typographic dashes, quotes, bullet and ellipsis that
// texts pasted or sent from elsewhere carry.
std::u16string Characters() {
  std::u16string set;
  for (char16_t c = 32; c < 127; ++c) set += c;
  for (char16_t c = 160; c <= 0x17F; ++c) set += c;
  set += u"\u20AC\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2022\u2026";
  return set;
}

// Gold from light at the top of the line to deep at the bottom.
void FillColour(float v, uint8_t out[3]) {
  const float top[3] = {255, 236, 150}, bottom[3] = {226, 132, 24};
  for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::lround(top[i] + (bottom[i] - top[i]) * v));
}

Rendered Render(FT_Face face, char16_t character, int padding, bool coloured, int ascender, int line) {
  Rendered r;
  r.character = character;
  FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return r;
  FT_GlyphSlot slot = face->glyph;
  r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& b = slot->bitmap;
  if (b.width == 0 || b.rows == 0) return r;  // nothing to show (space, no-break space)
  int outline = coloured ? 2 : 0;
  int pad = padding + outline;
  r.width = static_cast<int>(b.width) + 2 * pad;
  r.height = static_cast<int>(b.rows) + 2 * pad;
  r.left = slot->bitmap_left - pad;
  r.top = ascender - slot->bitmap_top - pad;
  std::vector<uint8_t> coverage(static_cast<size_t>(r.width) * r.height, 0);
  for (unsigned y = 0; y < b.rows; ++y)
    for (unsigned x = 0; x < b.width; ++x)
      coverage[(y + pad) * r.width + x + pad] = b.buffer[static_cast<int>(y) * b.pitch + static_cast<int>(x)];
  r.rgba.assign(coverage.size() * 4, 0);
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) {
      size_t i = static_cast<size_t>(y) * r.width + x;
      uint8_t* px = &r.rgba[i * 4];
      if (!coloured) {
        px[0] = px[1] = px[2] = 255;
        px[3] = coverage[i];
        continue;
      }
      int ring = 0;
      for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) {
          int sx = x + dx, sy = y + dy;
          if (dx * dx + dy * dy > outline * outline + 1) continue;
          if (sx < 0 || sy < 0 || sx >= r.width || sy >= r.height) continue;
          ring = std::max<int>(ring, coverage[static_cast<size_t>(sy) * r.width + sx]);
        }
      float c = coverage[i] / 255.0f;
      uint8_t fill[3];
      FillColour(std::clamp(static_cast<float>(r.top + y) / static_cast<float>(line), 0.0f, 1.0f), fill);
      const uint8_t edge[3] = {70, 30, 10};
      for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::lround(edge[k] + (fill[k] - edge[k]) * c));
      px[3] = static_cast<uint8_t>(std::max<int>(ring, coverage[i]));
    }
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: make_typeface <font file> <pixel size> <output .tf> <name> [--coloured]\n");
    return 2;
  }
  const char* font_path = argv[1];
  int pixel_size = std::atoi(argv[2]);
  std::string output = argv[3];
  std::string name = argv[4];
  bool coloured = argc > 5 && std::strcmp(argv[5], "--coloured") == 0;
  const int padding = 1;

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, font_path, 0, &face) != 0) {
    std::fprintf(stderr, "cannot open %s\n", font_path);
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size));
  int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  int descender = static_cast<int>(face->size->metrics.descender >> 6);  // negative
  int line = ascender - descender;

  std::u16string characters = Characters();
  std::vector<Rendered> glyphs;
  for (char16_t c : characters) {
    glyphs.push_back(Render(face, c, padding, coloured, ascender, line));
    // A face without the letter would ship a glyph that draws nothing; better no file at all.
    if (glyphs.back().advance <= 0) {
      std::fprintf(stderr, "%s has no glyph for U+%04X\n", font_path, static_cast<unsigned>(c));
      return 1;
    }
  }

  // Shelf packing, tallest first, into a fixed width that keeps the atlas about as tall as wide.
  const int atlas_width = pixel_size <= 32 ? 512 : 1024;
  std::vector<Rendered*> order;
  for (Rendered& g : glyphs)
    if (g.width > 0) order.push_back(&g);
  std::stable_sort(order.begin(), order.end(), [](Rendered* a, Rendered* b) { return a->height > b->height; });
  int x = 0, y = 0, shelf = 0;
  for (Rendered* g : order) {
    if (x + g->width > atlas_width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    g->atlas_x = x;
    g->atlas_y = y;
    x += g->width;
    shelf = std::max(shelf, g->height);
  }
  int atlas_height = y + shelf;
  // Glyph records hold 16-bit source positions, and the picture loader refuses larger sides.
  if (atlas_height > std::min<int>(INT16_MAX, kMaxPictureSide)) {
    std::fprintf(stderr, "atlas %dx%d is too tall for a typeface file\n", atlas_width, atlas_height);
    return 1;
  }
  std::vector<uint8_t> atlas(static_cast<size_t>(atlas_width) * atlas_height * 4, 0);
  for (Rendered* g : order)
    for (int row = 0; row < g->height; ++row)
      std::memcpy(&atlas[(static_cast<size_t>(g->atlas_y + row) * atlas_width + g->atlas_x) * 4],
                  &g->rgba[static_cast<size_t>(row) * g->width * 4], static_cast<size_t>(g->width) * 4);

  Typeface* typeface = CreateTypeface(-1, nullptr);
  GlyphSet& set = *typeface->glyphs;
  set.atlas_file = EncodePng(atlas_width, atlas_height, 4, atlas);
  for (const Rendered& g : glyphs) {
    Glyph glyph;
    glyph.character = g.character;
    glyph.outlay_x = static_cast<int16_t>(g.left);
    glyph.outlay_y = static_cast<int16_t>(g.width > 0 ? g.top : 0);
    glyph.outlay_width = static_cast<int16_t>(g.advance);
    glyph.outlay_height = static_cast<int16_t>(line);
    glyph.source_x = static_cast<int16_t>(g.atlas_x);
    glyph.source_y = static_cast<int16_t>(g.atlas_y);
    glyph.source_width = static_cast<int16_t>(g.width);
    glyph.source_height = static_cast<int16_t>(g.height);
    set.AddGlyph(glyph);
  }
  int pairs = 0;
  if (FT_HAS_KERNING(face)) {
    for (char16_t a : characters) {
      for (char16_t b : characters) {
        FT_Vector kerning;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT,
                           &kerning) != 0)
          continue;
        int amount = static_cast<int>(std::lround(kerning.x / 64.0));
        if (amount == 0) continue;
        AddKerningPair(*typeface, a, b, amount);
        ++pairs;
      }
    }
  }
  std::string family = face->family_name ? face->family_name : "";
  std::string style = face->style_name ? face->style_name : "";
  set.attributes["Name"] = name;
  set.attributes["Font"] = family + " " + style;
  set.attributes["PixelSize"] = std::to_string(pixel_size);
  set.attributes["LineHeight"] = std::to_string(line);
  set.attributes["Baseline"] = std::to_string(ascender);
  set.attributes["Coloured"] = std::to_string(coloured ? 1 : 0);
  int64_t ok = SaveTypefaceBinary(*typeface, output);
  std::printf("%s: %zu glyphs, %d kerning pairs, atlas %dx%d, line %d\n", output.c_str(), glyphs.size(), pairs,
              atlas_width, atlas_height, line);
  FreeTypeface(-1);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ok ? 0 : 1;
}
