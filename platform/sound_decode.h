// Decoding whole WAV (PCM) and Ogg Vorbis files held in memory into 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct DecodedSound {
  int channels = 0;     // 1 or 2
  int sample_rate = 0;  // frames a second
  std::vector<int16_t> samples;  // interleaved
};

// The largest decoded sound kept in memory, in bytes of 16-bit PCM.
inline constexpr size_t kMaxSoundBytes = 64000000;

// False for anything that is not a complete, sane file of its kind or decodes to more than the limit.
bool DecodeWav(std::span<const uint8_t> file, DecodedSound& sound);
bool DecodeOggVorbis(std::span<const uint8_t> file, DecodedSound& sound);
bool IsOggFile(std::span<const uint8_t> file);
