// Typefaces: a style (size, colour, alignment, italic, spacing, wrap, bend, rotation, clip, accent) over
// a glyph set that typefaces loaded from one file share. Numbered by the registry rule; -1 in lookups is
// the default typeface, the source of the default style, which has no glyphs. A number that holds no
// typeface makes every setter do nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/projection.h"
#include "platform/surface.h"

struct Glyph {
  uint16_t character = 0;
  int16_t outlay_x = 0, outlay_y = 0, outlay_width = 0, outlay_height = 0;
  int16_t source_x = 0, source_y = 0, source_width = 0, source_height = 0;
};

struct KerningEntry {
  int64_t key = 0;  // first character * 65536 + second character
  int64_t amount = 0;
};

inline constexpr size_t kKerningBuckets = 701;

struct GlyphSet {
  Picture atlas = 0;
  Picture flipped = 0;
  int64_t flipped_height = 0;
  // The atlas as the picture file it came from, kept for the writers.
  std::vector<uint8_t> atlas_file;
  // Indexes into `glyphs` by character code; -1 = no glyph.
  std::vector<int32_t> glyph_table = std::vector<int32_t>(65536, -1);
  // Each bucket lists indexes into `kerning` in the order the pairs were added.
  std::array<std::vector<uint32_t>, kKerningBuckets> buckets;
  std::vector<Glyph> glyphs;
  std::vector<KerningEntry> kerning;
  std::map<std::string, std::string> attributes;

  GlyphSet() = default;
  GlyphSet(const GlyphSet&) = delete;
  GlyphSet& operator=(const GlyphSet&) = delete;
  // Frees the atlas and its flipped copy.
  ~GlyphSet();

  const Glyph* Find(char16_t character) const {
    int32_t index = glyph_table[character];
    return index < 0 ? nullptr : &glyphs[static_cast<size_t>(index)];
  }
  // Appends a glyph and makes it the one for its character.
  void AddGlyph(const Glyph& glyph);
};

// The style block that creating and copying take over whole.
struct TypefaceStyle {
  float size = 1.0f;
  int64_t transparency = 255;
  int64_t colour = -1;
  float bend_radius = 0;
  float align_horizontal = 0, align_vertical = 0;
  float italic = 0;
  float letter_spacing = 0, word_spacing = 0;
  float projection_x = 0, projection_y = 0, projection_depth = -200;
  Matrix3 rotation;
  float wrap_width = 0;
  int64_t accent_colour = 0;
  char16_t accent_character = 0;
};

struct Typeface {
  int64_t number = 0;
  // Shared by every typeface made from the same file; the last user frees it.
  std::shared_ptr<GlyphSet> glyphs;
  TypefaceStyle style;
  int64_t kerning = 1;
  float clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;
};

// Names no typeface ever (unlike 0, which is a slot).
inline constexpr int64_t kNoTypeface = -2;

// `glyphs` null makes a new empty glyph set; otherwise the set is shared.
Typeface* CreateTypeface(int64_t number, std::shared_ptr<GlyphSet> glyphs);
Typeface* CopyTypeface(int64_t source, int64_t number);
void FreeTypeface(int64_t number);
// How many typefaces are alive (for tests that look for leaks).
size_t TypefaceCount();
Typeface* GetTypeface(int64_t number);
Typeface* FindTypefaceByGlyphSet(const GlyphSet* glyphs);

void AddKerningPair(Typeface& typeface, uint16_t first, uint16_t second, int64_t amount);
int64_t KerningAmount(const Typeface& typeface, int64_t key);

void SetTypefaceSize(int64_t typeface, float size, int64_t mode);
void SetTypefaceTransparency(int64_t typeface, int64_t value);
void SetTypefaceColor(int64_t typeface, int64_t colour);
void SetTypefaceBendRadius(int64_t typeface, float radius);
void SetTypefaceAlignment(int64_t typeface, float horizontal, float vertical);
void SetTypefaceItalic(int64_t typeface, float degrees);
void SetTypefaceSpacing(int64_t typeface, float letter, float word);
void SetTypefaceRotation(int64_t typeface, float a, float b, float c);
void SetTypefaceWrapWidth(int64_t typeface, float width);
void SetTypefaceClip(int64_t typeface, float x, float y, float width, float height);
void SetTypefaceAccent(int64_t typeface, int64_t colour, char16_t character);
