// Damaged picture and sound files, made by mutating good ones many times: decoding either fails or
// gives a result whose sizes agree with its data, and never reads or writes out of bounds (the
// sanitizer build checks that).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/picture_decode.h"
#include "platform/sound_decode.h"
#include "tests/platform/picture_files.h"
#include "tests/platform/sound_files.h"

namespace {

struct Mutator {
  uint32_t seed;
  uint32_t Next() { return seed = seed * 1664525u + 1013904223u; }
  std::vector<uint8_t> Mutate(const std::vector<uint8_t>& good) {
    std::vector<uint8_t> bad = good;
    switch (Next() % 4) {
      case 0:  // a few random bytes
        for (uint32_t i = 0, n = 1 + Next() % 4; i < n && !bad.empty(); ++i) bad[Next() % bad.size()] = uint8_t(Next());
        break;
      case 1:  // cut short
        bad.resize(Next() % (bad.size() + 1));
        break;
      case 2:  // a run of 0xFF (large lengths and sizes)
        if (!bad.empty()) {
          size_t at = Next() % bad.size();
          for (size_t i = at; i < bad.size() && i < at + 4; ++i) bad[i] = 0xFF;
        }
        break;
      default:  // bytes removed from the middle
        if (bad.size() > 8) {
          size_t at = Next() % (bad.size() - 8);
          bad.erase(bad.begin() + long(at), bad.begin() + long(at + 1 + Next() % 8));
        }
        break;
    }
    return bad;
  }
};

TEST(DecodeRobustnessTest, DamagedPictures) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 24 * 16; ++i) rgba.insert(rgba.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(i * 11)});
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 24 * 16; ++i) rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i * 5), 0});
  const std::vector<uint8_t> goods[] = {MakePng(24, 16, rgba, true), MakePng(24, 16, rgb, false),
                                        MakeJpeg(24, 16, rgb, 80)};
  Mutator m{1};
  for (const auto& good : goods)
    for (int i = 0; i < 1500; ++i) {
      DecodedPicture picture;
      if (DecodePicture(m.Mutate(good), picture)) {
        ASSERT_GT(picture.width, 0);
        ASSERT_GT(picture.height, 0);
        ASSERT_EQ(picture.rgba.size(), size_t(picture.width) * size_t(picture.height) * 4);
      }
    }
}

TEST(DecodeRobustnessTest, DamagedSounds) {
  std::vector<int16_t> samples = SineSamples(2, 22050, 3000, 440, 0.5);
  const std::vector<uint8_t> wav = MakeWav(2, 22050, 16, samples);
  const std::vector<uint8_t> ogg = MakeOggVorbis(2, 22050, samples);
  Mutator m{7};
  for (int i = 0; i < 1500; ++i) {
    DecodedSound sound;
    if (DecodeWav(m.Mutate(wav), sound)) {
      ASSERT_TRUE(sound.channels == 1 || sound.channels == 2);
      ASSERT_EQ(sound.samples.size() % size_t(sound.channels), 0u);
      ASSERT_LE(sound.samples.size() * 2, kMaxSoundBytes);
    }
    if (DecodeOggVorbis(m.Mutate(ogg), sound)) {
      ASSERT_TRUE(sound.channels == 1 || sound.channels == 2);
      ASSERT_EQ(sound.samples.size() % size_t(sound.channels), 0u);
    }
  }
}

}  // namespace
