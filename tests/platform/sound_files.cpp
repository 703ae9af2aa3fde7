// Sound fixtures written by the tests themselves (WAV by hand, Ogg through libvorbisenc).
#include "tests/platform/sound_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <numbers>

#include <vorbis/vorbisenc.h>

// Samples are interleaved, and every channel of a frame gets the same value: round(32767 *
// amplitude * sin(2π * hertz * i / rate)). At 441 Hz and rate 44100, one period is 100 frames. At
// amplitude 0.25, frame 25 is the peak, 8191.75, which rounds to 8192.
std::vector<int16_t> SineSamples(int channels, int rate, int frames, double hertz, double amplitude) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    auto v = int16_t(std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate)));
    for (int c = 0; c < channels; ++c) samples.push_back(v);
  }
  return samples;
}

namespace {
// Writes little-endian, low byte first: 0x12345678 goes out as 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
}  // namespace

std::vector<uint8_t> MakeWav(int channels, int rate, int bits, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> data;
  for (int16_t s : samples) {
    if (bits == 16) Put16(data, uint16_t(s));
    else data.push_back(uint8_t((s >> 8) + 128));
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size counts everything after its own 8-byte header: "WAVE" (4), the fmt chunk header
  // (8), its 16-byte body, the data chunk header (8) and the samples. The whole header is 44
  // bytes, with the data size field at byte 40.
  Put32(out, uint32_t(4 + 8 + 16 + 8 + data.size()));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, uint16_t(channels));
  Put32(out, uint32_t(rate));
  // Byte rate, then block align: 44100 Hz mono 16-bit gives 88200 bytes a second and 2 bytes a
  // frame.
  Put32(out, uint32_t(rate * channels * bits / 8));
  Put16(out, uint16_t(channels * bits / 8));
  Put16(out, uint16_t(bits));
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> MakeOggVorbis(int channels, int rate, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, rate, 0.6f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  // The three header packets are flushed onto pages of their own, so audio data starts on a new
  // page.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  auto emit = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  while (ogg_stream_flush(&stream, &page)) emit();
  size_t frames = samples.size() / size_t(channels);
  size_t at = 0;
  bool done = false, ended = false;
  while (!done) {
    // Input goes in blocks of at most 4096 frames. For 10000 frames that is 4096, 4096 and 1808;
    // the next pass, with 0 left, marks the end of input.
    size_t chunk = std::min<size_t>(4096, frames - at);
    if (chunk == 0) {
      // Once the end is marked, the loop ends when a page flagged as end of stream comes out, or
      // at the latest on the next pass, even if no such page appears.
      if (ended) break;
      vorbis_analysis_wrote(&dsp, 0);
      ended = true;
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
      for (size_t i = 0; i < chunk; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)] / 32768.0f;
      vorbis_analysis_wrote(&dsp, int(chunk));
      at += chunk;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          emit();
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write. The result is true only if every byte was written
  // and the close succeeded.
  return std::fclose(file) == 0 && ok;
}
