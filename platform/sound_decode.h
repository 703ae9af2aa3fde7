// Decoding WAV (PCM) and Ogg Vorbis files held in memory into 16-bit PCM: whole, or for long Ogg Vorbis
// sounds piece by piece while they play.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct DecodedSound {
  int channels = 0;     // 1 or 2
  int sample_rate = 0;  // frames a second
  std::vector<int16_t> samples;  // interleaved
};

// The largest decoded sound kept in memory, in bytes of 16-bit PCM.
inline constexpr size_t kMaxSoundBytes = 64000000;
// The largest sound file read: compressed sounds are smaller than their PCM, and WAV is PCM plus a
// header.
inline constexpr uint64_t kLargestSoundFile = kMaxSoundBytes + 4096;

// False for anything that is not a complete, sane file of its kind or decodes to more than the limit.
bool DecodeWav(std::span<const uint8_t> file, DecodedSound& sound);
bool DecodeOggVorbis(std::span<const uint8_t> file, DecodedSound& sound);
bool IsOggFile(std::span<const uint8_t> file);

// An Ogg Vorbis sound decoded piece by piece from the file's bytes, which it shares: only the
// compressed file stays in memory while the sound plays.
struct OggStream;
struct OggStreamDeleter {
  void operator()(OggStream* stream) const;
};
using OggStreamPtr = std::unique_ptr<OggStream, OggStreamDeleter>;

// nullptr for a file DecodeOggVorbis would refuse before decoding: not a whole file, an unplayable
// format, or longer than the decoded size limit.
OggStreamPtr OpenOggStream(std::shared_ptr<const std::vector<uint8_t>> file);
int OggStreamRate(const OggStream& stream);
// Frames (samples per channel) of the whole sound.
int64_t OggStreamFrames(const OggStream& stream);
// Decodes up to `frames` frames into `out` as interleaved stereo (mono is widened to both sides).
// With `loop` the end joins the start again inside the same piece, so a looping sound has no gap.
// The frames written; 0 at the end (without `loop`) or where the file turns out broken.
size_t ReadOggStream(OggStream& stream, int16_t* out, size_t frames, bool loop);
// Back to the first frame.
void RewindOggStream(OggStream& stream);
