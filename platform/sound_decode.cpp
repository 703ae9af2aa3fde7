// WAV and Ogg Vorbis decoding. WAV: RIFF chunks walked with every length checked against the file;
// 8- and 16-bit PCM, mono or stereo. Ogg: vorbisfile reading from memory through callbacks, whole or
// as a stream of pieces.
#include "platform/sound_decode.h"

#include <algorithm>
#include <cstring>

#include <vorbis/vorbisfile.h>

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool SaneFormat(int channels, long rate) { return (channels == 1 || channels == 2) && rate >= 1000 && rate <= 384000; }

struct MemoryFile {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

size_t OggRead(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  size_t wanted = size * count;
  size_t left = f->bytes.size() - f->at;
  size_t n = wanted < left ? wanted : left;
  n -= n % size;
  std::memcpy(out, f->bytes.data() + f->at, n);
  f->at += n;
  return n / size;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(f->at) : ogg_int64_t(f->bytes.size());
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  ogg_int64_t target = base + offset;
  if (target < 0 || target > ogg_int64_t(f->bytes.size())) return -1;
  f->at = size_t(target);
  return 0;
}

long OggTell(void* source) { return long(static_cast<MemoryFile*>(source)->at); }
int OggClose(void*) { return 0; }

}  // namespace

bool DecodeWav(std::span<const uint8_t> file, DecodedSound& sound) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
    return false;
  int channels = 0, bits = 0;
  long rate = 0;
  bool have_format = false;
  const uint8_t* data = nullptr;
  size_t data_size = 0;
  size_t at = 12;
  while (at + 8 <= file.size()) {
    const uint8_t* chunk = file.data() + at;
    size_t size = Le32(chunk + 4);
    size_t left = file.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > left) return false;
      uint16_t tag = Le16(chunk + 8);
      // The extensible form names its real format in the first two bytes of its sub-format.
      if (tag == 0xFFFE && size >= 40) tag = Le16(chunk + 8 + 24);
      if (tag != 1) return false;
      channels = Le16(chunk + 10);
      rate = long(Le32(chunk + 12));
      bits = Le16(chunk + 22);
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (size > left) return false;  // cut short: a truncated file is no sound
      data = chunk + 8;
      data_size = size;
      break;
    }
    if (size > left) return false;
    at += 8 + size + (size & 1);
  }
  if (!have_format || !data || !SaneFormat(channels, rate) || (bits != 8 && bits != 16)) return false;
  size_t frame_bytes = size_t(channels) * size_t(bits / 8);
  size_t frames = data_size / frame_bytes;
  if (frames == 0 || frames * size_t(channels) * 2 > kMaxSoundBytes) return false;
  DecodedSound result;
  result.channels = channels;
  result.sample_rate = int(rate);
  result.samples.resize(frames * size_t(channels));
  for (size_t i = 0; i < result.samples.size(); ++i)
    result.samples[i] = bits == 16 ? int16_t(Le16(data + i * 2)) : int16_t((int(data[i]) - 128) << 8);
  sound = std::move(result);
  return true;
}

bool IsOggFile(std::span<const uint8_t> file) { return file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0; }

namespace {

// vorbisfile plays what it can of a cut-off file; a whole file is pages that tile it exactly, the
// last of them marked as the end of the stream.
bool OggPagesComplete(std::span<const uint8_t> file) {
  size_t at = 0;
  bool last_was_end = false;
  while (at < file.size()) {
    if (file.size() - at < 27 || std::memcmp(file.data() + at, "OggS", 4) != 0) return false;
    const uint8_t* page = file.data() + at;
    size_t segments = page[26];
    if (file.size() - at < 27 + segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += page[27 + i];
    if (file.size() - at - 27 - segments < body) return false;
    last_was_end = (page[5] & 0x04) != 0;
    at += 27 + segments + body;
  }
  return last_was_end;
}

}  // namespace

bool DecodeOggVorbis(std::span<const uint8_t> file, DecodedSound& sound) {
  if (!IsOggFile(file) || !OggPagesComplete(file)) return false;
  MemoryFile source{file, 0};
  OggVorbis_File vf;
  ov_callbacks callbacks = {OggRead, OggSeek, OggClose, OggTell};
  if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || !SaneFormat(info->channels, info->rate)) {
    ov_clear(&vf);
    return false;
  }
  DecodedSound result;
  result.channels = info->channels;
  result.sample_rate = int(info->rate);
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0 && uint64_t(total) * uint64_t(info->channels) * 2 <= kMaxSoundBytes)
    result.samples.reserve(size_t(total) * size_t(info->channels));
  char buffer[16384];
  int section = 0;
  bool ok = true;
  for (;;) {
    long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == 0) break;
    if (n < 0 || n % 2 != 0) {
      // A hole in the data is skipped by vorbisfile; anything else is a broken file.
      if (n == OV_HOLE) continue;
      ok = false;
      break;
    }
    // One stream, one format: a chained file that changes it is not a sound this program plays.
    vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != result.channels || now->rate != result.sample_rate) {
      ok = false;
      break;
    }
    size_t count = size_t(n) / 2;
    if ((result.samples.size() + count) * 2 > kMaxSoundBytes) {
      ok = false;
      break;
    }
    size_t old = result.samples.size();
    result.samples.resize(old + count);
    std::memcpy(result.samples.data() + old, buffer, size_t(n));
  }
  ov_clear(&vf);
  if (!ok || result.samples.empty() || result.samples.size() % size_t(result.channels) != 0) return false;
  sound = std::move(result);
  return true;
}

struct OggStream {
  std::shared_ptr<const std::vector<uint8_t>> file;
  // vorbisfile keeps a pointer to its source: both live here, at one address, for the stream's life.
  MemoryFile source;
  OggVorbis_File vf{};
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
  bool broken = false;
};

void OggStreamDeleter::operator()(OggStream* stream) const {
  ov_clear(&stream->vf);
  delete stream;
}

OggStreamPtr OpenOggStream(std::shared_ptr<const std::vector<uint8_t>> file) {
  if (!file || !IsOggFile(*file) || !OggPagesComplete(*file)) return nullptr;
  auto* raw = new OggStream;
  raw->file = std::move(file);
  raw->source = MemoryFile{*raw->file, 0};
  ov_callbacks callbacks = {OggRead, OggSeek, OggClose, OggTell};
  if (ov_open_callbacks(&raw->source, &raw->vf, nullptr, 0, callbacks) != 0) {
    delete raw;  // vorbisfile has already let go of what it opened
    return nullptr;
  }
  OggStreamPtr stream(raw);
  vorbis_info* info = ov_info(&stream->vf, -1);
  const ogg_int64_t total = ov_pcm_total(&stream->vf, -1);
  if (!info || !SaneFormat(info->channels, info->rate) || total <= 0 ||
      uint64_t(total) * uint64_t(info->channels) * 2 > kMaxSoundBytes)
    return nullptr;
  stream->channels = info->channels;
  stream->rate = int(info->rate);
  stream->frames = total;
  return stream;
}

int OggStreamRate(const OggStream& stream) { return stream.rate; }
int64_t OggStreamFrames(const OggStream& stream) { return stream.frames; }

void RewindOggStream(OggStream& stream) {
  if (ov_pcm_seek(&stream.vf, 0) != 0) stream.broken = true;
}

size_t ReadOggStream(OggStream& stream, int16_t* out, size_t frames, bool loop) {
  size_t written = 0;
  bool just_rewound = false;
  int16_t piece[8192];
  while (written < frames && !stream.broken) {
    const size_t wanted_frames = std::min(frames - written, sizeof piece / sizeof piece[0] / size_t(stream.channels));
    int section = 0;
    long n = ov_read(&stream.vf, reinterpret_cast<char*>(piece), int(wanted_frames * size_t(stream.channels) * 2), 0, 2,
                     1, &section);
    if (n == OV_HOLE) continue;
    if (n == 0) {
      // The end: a looping sound goes on from its start; an empty pass after a rewind means no data.
      if (!loop || just_rewound) break;
      RewindOggStream(stream);
      just_rewound = true;
      continue;
    }
    vorbis_info* now = n > 0 ? ov_info(&stream.vf, section) : nullptr;
    if (n < 0 || n % (2 * stream.channels) != 0 || !now || now->channels != stream.channels ||
        now->rate != stream.rate) {
      stream.broken = true;
      break;
    }
    just_rewound = false;
    const size_t got = size_t(n) / 2 / size_t(stream.channels);
    int16_t* to = out + written * 2;
    if (stream.channels == 2) {
      std::memcpy(to, piece, got * 4);
    } else {
      for (size_t i = 0; i < got; ++i) to[2 * i] = to[2 * i + 1] = piece[i];
    }
    written += got;
  }
  return written;
}
