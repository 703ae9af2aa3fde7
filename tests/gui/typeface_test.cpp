// Typefaces: shared glyph sets, the kerning hash, the setters and the registry.
#include "tests/gui/gui_fixture.h"

namespace {

using Typefaces = GuiTest;

TEST_F(Typefaces, GlyphSetOutlivesTheLoaderWhileACopyUsesIt) {
  Typeface* loaded = CreateTypeface(1, nullptr);
  ASSERT_NE(loaded, nullptr);
  Picture atlas = SolidPicture(16, 16);
  loaded->glyphs->atlas = atlas;
  // The weak pointer watches the glyph set without keeping it alive, so expired() shows the moment
  // the last typeface sharing it lets go.
  std::weak_ptr<GlyphSet> set = loaded->glyphs;
  // Copying shares the loaded glyph set instead of duplicating it, so both typefaces point at one
  // set.
  CopyTypeface(1, 2);
  EXPECT_EQ(GetTypeface(2)->glyphs.get(), set.lock().get());
  // Once the loader is freed, typeface 2 holds the set alone, and the atlas picture must still be
  // on the surface.
  FreeTypeface(1);
  EXPECT_FALSE(set.expired());
  EXPECT_TRUE(surface.PictureExists(atlas));
  EXPECT_EQ(FindTypefaceByGlyphSet(set.lock().get()), GetTypeface(2));
  // Freeing the last typeface that shares the set frees the set, and its atlas picture goes from
  // the surface with it.
  FreeTypeface(2);
  EXPECT_TRUE(set.expired());
  EXPECT_FALSE(surface.PictureExists(atlas));
}

TEST_F(Typefaces, KerningFirstEntryWinsAndUnknownPairsAreZero) {
  Typeface* t = CreateTypeface(1, nullptr);
  AddKerningPair(*t, 'A', 'V', -3);
  // The second entry for 'A','V' is stored, but lookup finds the earlier one first and gives -3.
  AddKerningPair(*t, 'A', 'V', 5);
  // Two keys in the same bucket (they differ by a multiple of 701).
  int64_t key = 'T' * 65536 + 'o';
  // With 'T' = 84 and 'o' = 111, key is 84 * 65536 + 111 = 5505135 and other is 5505836, which
  // splits into 84 and 812 below.
  int64_t other = key + 701;
  AddKerningPair(*t, static_cast<uint16_t>(other >> 16), static_cast<uint16_t>(other & 0xFFFF), 9);
  // This pair is added after `other`, so finding it means stepping past a different key in the
  // same bucket.
  AddKerningPair(*t, 'T', 'o', -2);
  EXPECT_EQ(KerningAmount(*t, 'A' * 65536 + 'V'), -3);
  EXPECT_EQ(KerningAmount(*t, key), -2);
  EXPECT_EQ(KerningAmount(*t, other), 9);
  // The reversed pair has no entry, so the order of the two characters counts.
  EXPECT_EQ(KerningAmount(*t, 'V' * 65536 + 'A'), 0);
  EXPECT_EQ(KerningAmount(*t, 'A' * 65536), 0);
}

TEST_F(Typefaces, SettersKeepWithMinus65535AndSizeNeedsModeOne) {
  CreateTypeface(1, nullptr);
  // -65535 leaves that axis unchanged, so after these three calls horizontal is the last value set
  // (0.25) and vertical stays 1.0.
  SetTypefaceAlignment(1, 0.5f, -65535);
  SetTypefaceAlignment(1, -65535, 1.0f);
  SetTypefaceAlignment(1, 0.25f, -65535);
  EXPECT_EQ(GetTypeface(1)->style.align_horizontal, 0.25f);
  EXPECT_EQ(GetTypeface(1)->style.align_vertical, 1.0f);
  SetTypefaceSpacing(1, 2, -65535);
  SetTypefaceSpacing(1, -65535, 3);
  EXPECT_EQ(GetTypeface(1)->style.letter_spacing, 2);
  EXPECT_EQ(GetTypeface(1)->style.word_spacing, 3);
  // With mode 0 the size is not applied, and it still reads 1.
  SetTypefaceSize(1, 3, 0);
  EXPECT_EQ(GetTypeface(1)->style.size, 1);
  SetTypefaceSize(1, 3, 1);
  EXPECT_EQ(GetTypeface(1)->style.size, 3);
  SetTypefaceAccent(1, 0x40C0FF, 27);
  EXPECT_EQ(GetTypeface(1)->style.accent_colour, 0x40C0FF);
  EXPECT_EQ(GetTypeface(1)->style.accent_character, 27);
  SetTypefaceRotation(1, 0, 0, 90);
  // The quarter turn should put exactly -1 at this matrix entry, allowing for float error.
  EXPECT_NEAR(GetTypeface(1)->style.rotation.m[1][2], -1, 1e-6);
  // Numbers that hold nothing are ignored.
  SetTypefaceColor(42, 5);
  SetTypefaceClip(99999, 1, 2, 3, 4);
  // A setter aimed at an empty number must not create a typeface there.
  EXPECT_EQ(GetTypeface(42), nullptr);
}

TEST_F(Typefaces, NewTypefaceTakesTheDefaultStyleButNotItsClip) {
  // -1 addresses the default style, which each new typeface copies, except for the clip.
  SetTypefaceClip(-1, 10, 10, 50, 50);
  SetTypefaceColor(-1, 0x123456);
  Typeface* t = CreateTypeface(-1, nullptr);
  ASSERT_NE(t, nullptr);
  // Creating with -1 asks for a new handle, which lies above the slot numbers.
  EXPECT_GT(t->number, 65535);
  EXPECT_EQ(t->clip_width, 0);
  EXPECT_EQ(t->style.colour, 0x123456);
  // These put back the clip and colour set on the default above.
  SetTypefaceClip(-1, 0, 0, 0, 0);
  SetTypefaceColor(-1, -1);
}

TEST_F(Typefaces, CopyTakesStyleAndKerningFlagAndCopyIntoOwnSlotIsSafe) {
  Typeface* t = CreateTypeface(1, nullptr);
  // The kerning flag is switched off so the copy can show that it carries the flag over.
  t->kerning = 0;
  SetTypefaceItalic(1, 12);
  Typeface* copy = CopyTypeface(1, -1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->style.italic, 12);
  EXPECT_EQ(copy->kerning, 0);
  // Copying a typeface into its own slot must keep its style rather than free it before the copy
  // is made.
  Typeface* same = CopyTypeface(1, 1);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->style.italic, 12);
  // An empty source slot gives no copy.
  EXPECT_EQ(CopyTypeface(55, 2), nullptr);
  // 70000 is neither a slot number nor -1, so creation is refused.
  EXPECT_EQ(CreateTypeface(70000, nullptr), nullptr);
}

}  // namespace
