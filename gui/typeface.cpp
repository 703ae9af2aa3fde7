// Typefaces: registry, shared glyph sets, the kerning hash and the style setters.
#include "gui/typeface.h"

#include "platform/core/registry.h"

namespace {

// Numbered typefaces live in this registry, which owns them; the default typeface numbered -1 is
// kept outside it.
Registry<Typeface>& Typefaces() {
  static Registry<Typeface> typefaces;
  return typefaces;
}

Typeface& DefaultTypeface() {
  // The default typeface is made once and never freed, so clearing the registry leaves it alive.
  // Its style and kerning seed every typeface CreateTypeface makes.
  static Typeface* typeface = [] {
    auto* t = new Typeface;
    t->number = -1;
    return t;
  }();
  return *typeface;
}

// The setters below leave a field unchanged when given this value.
constexpr float kKeep = -65535.0f;

}  // namespace

GlyphSet::~GlyphSet() {
  // A glyph set frees its atlas and flipped pictures when the last shared pointer to it goes. It
  // first checks that each picture still exists on the surface.
  DrawingSurface& surface = CurrentSurface();
  if (atlas != 0 && surface.PictureExists(atlas)) surface.FreePicture(atlas);
  if (flipped != 0 && surface.PictureExists(flipped)) surface.FreePicture(flipped);
}

void GlyphSet::AddGlyph(const Glyph& glyph) {
  glyphs.push_back(glyph);
  // The table maps a character to its index in `glyphs`. A character added again points to the
  // newest glyph, and the older one stays in the list.
  glyph_table[glyph.character] = static_cast<int32_t>(glyphs.size() - 1);
}

Typeface* CreateTypeface(int64_t number, std::shared_ptr<GlyphSet> glyphs) {
  // A number the registry refuses gives nullptr; the typeface keeps the number that Add returns.
  if (!Registry<Typeface>::IsCreatableNumber(number)) return nullptr;
  auto typeface = std::make_unique<Typeface>();
  // Without a glyph set a new empty one is made, so a typeface made here always starts with one; a
  // set passed in is shared with its other holders.
  typeface->glyphs = glyphs ? std::move(glyphs) : std::make_shared<GlyphSet>();
  typeface->style = DefaultTypeface().style;
  typeface->kerning = DefaultTypeface().kerning;
  Typeface* raw = typeface.get();
  raw->number = Typefaces().Add(number, std::move(typeface));
  return raw;
}

Typeface* CopyTypeface(int64_t source_number, int64_t number) {
  Typeface* source = GetTypeface(source_number);
  if (!source) return nullptr;
  // Taken before creating: creating into the source's own slot frees the source.
  std::shared_ptr<GlyphSet> glyphs = source->glyphs;
  TypefaceStyle style = source->style;
  int64_t kerning = source->kerning;
  Typeface* copy = CreateTypeface(number, std::move(glyphs));
  if (!copy) return nullptr;
  copy->style = style;
  copy->kerning = kerning;
  return copy;
}

size_t TypefaceCount() { return Typefaces().Count(); }

void FreeTypeface(int64_t number) {
  // Number -1 frees every registered typeface at once; the default typeface is not among them.
  if (number == -1) {
    Typefaces().Clear();
    return;
  }
  Typefaces().Remove(number);
}

Typeface* GetTypeface(int64_t number) {
  if (number == -1) return &DefaultTypeface();
  return Typefaces().Find(number);
}

Typeface* FindTypefaceByGlyphSet(const GlyphSet* glyphs) {
  Typeface* found = nullptr;
  Typefaces().ForEach([&](int64_t, Typeface& typeface) {
    // The first typeface ForEach visits that shares the set is kept; later matches are skipped.
    if (!found && typeface.glyphs.get() == glyphs) found = &typeface;
  });
  return found;
}

void AddKerningPair(Typeface& typeface, uint16_t first, uint16_t second, int64_t amount) {
  if (!typeface.glyphs) return;
  GlyphSet& set = *typeface.glyphs;
  // The pair key is first * 65536 + second, e.g. 65 and 86 give 4259926.
  int64_t key = static_cast<int64_t>(first) * 65536 + second;
  // Entries are appended and their index is filed in bucket key % kKerningBuckets. Adding a pair
  // again stores a second entry, and KerningAmount returns the older one because it comes first in
  // the bucket.
  set.kerning.push_back(KerningEntry{key, amount});
  set.buckets[static_cast<size_t>(key % kKerningBuckets)].push_back(
      static_cast<uint32_t>(set.kerning.size() - 1));
}

int64_t KerningAmount(const Typeface& typeface, int64_t key) {
  // Negative keys, typefaces without glyphs and pairs never added all give 0.
  if (!typeface.glyphs || key < 0) return 0;
  const GlyphSet& set = *typeface.glyphs;
  for (uint32_t index : set.buckets[static_cast<size_t>(key % kKerningBuckets)])
    if (set.kerning[index].key == key) return set.kerning[index].amount;
  return 0;
}

void SetTypefaceSize(int64_t number, float size, int64_t mode) {
  // Only mode 1 sets the size; any other mode leaves it as it was.
  Typeface* t = GetTypeface(number);
  if (t && mode == 1) t->style.size = size;
}

void SetTypefaceTransparency(int64_t number, int64_t value) {
  Typeface* t = GetTypeface(number);
  if (t && value != -65535) t->style.transparency = value;
}

void SetTypefaceColor(int64_t number, int64_t colour) {
  Typeface* t = GetTypeface(number);
  if (t && colour != -65535) t->style.colour = colour;
}

void SetTypefaceBendRadius(int64_t number, float radius) {
  Typeface* t = GetTypeface(number);
  if (t && radius != kKeep) t->style.bend_radius = radius;
}

void SetTypefaceAlignment(int64_t number, float horizontal, float vertical) {
  Typeface* t = GetTypeface(number);
  if (!t) return;
  if (horizontal != kKeep) t->style.align_horizontal = horizontal;
  if (vertical != kKeep) t->style.align_vertical = vertical;
}

void SetTypefaceItalic(int64_t number, float degrees) {
  Typeface* t = GetTypeface(number);
  if (t && degrees != kKeep) t->style.italic = degrees;
}

void SetTypefaceSpacing(int64_t number, float letter, float word) {
  Typeface* t = GetTypeface(number);
  if (!t) return;
  if (letter != kKeep) t->style.letter_spacing = letter;
  if (word != kKeep) t->style.word_spacing = word;
}

void SetTypefaceRotation(int64_t number, float a, float b, float c) {
  // Rotation has no keep value: every call replaces the whole matrix.
  if (Typeface* t = GetTypeface(number)) t->style.rotation = RotationMatrix(a, b, c);
}

void SetTypefaceWrapWidth(int64_t number, float width) {
  Typeface* t = GetTypeface(number);
  if (t && width != kKeep) t->style.wrap_width = width;
}

void SetTypefaceClip(int64_t number, float x, float y, float width, float height) {
  Typeface* t = GetTypeface(number);
  // The clip is stored on the typeface, not on the shared glyph set, and all four values are taken
  // as given; DrawText clips only when clip_width is nonzero.
  if (!t) return;
  t->clip_x = x;
  t->clip_y = y;
  t->clip_width = width;
  t->clip_height = height;
}

void SetTypefaceAccent(int64_t number, int64_t colour, char16_t character) {
  Typeface* t = GetTypeface(number);
  if (!t) return;
  // Both values are set as given with no keep value; DrawText toggles to this colour at each
  // occurrence of the character.
  t->style.accent_colour = colour;
  t->style.accent_character = character;
}
