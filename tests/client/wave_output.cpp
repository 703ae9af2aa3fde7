// OpenAL Soft's wave writer as the program's sound device, and its file read back. The writer fixes
// the header's lengths only when the device closes: a program still running (or killed) leaves them
// unset, so the data is taken to run to the end of the file.
#include "tests/client/wave_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/client/client_test_support.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// The written samples as floats, interleaved stereo; empty when the header is not there yet.
std::vector<float> ReadSamples(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  std::vector<float> samples;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return samples;
  int channels = 0, bits = 0, tag = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const size_t size = Le32(bytes, at + 4);
    if (bytes.compare(at, 4, "fmt ") == 0 && at + 8 + 16 <= bytes.size()) {
      tag = Le16(bytes, at + 8);
      channels = Le16(bytes, at + 10);
      bits = Le16(bytes, at + 22);
      // The extensible form names its real format in the first two bytes of its sub-format.
      if (tag == 0xFFFE && size >= 40 && at + 8 + 26 <= bytes.size()) tag = Le16(bytes, at + 8 + 24);
    } else if (bytes.compare(at, 4, "data") == 0) {
      if (channels != 2 || !((tag == 1 && bits == 16) || (tag == 3 && bits == 32))) return samples;
      const size_t count = (bytes.size() - at - 8) / size_t(bits / 8);
      samples.resize(count);
      const char* data = bytes.data() + at + 8;
      for (size_t i = 0; i < count; ++i) {
        if (bits == 16) {
          int16_t v;
          std::memcpy(&v, data + 2 * i, 2);
          samples[i] = float(v) / 32768.0f;
        } else {
          std::memcpy(&samples[i], data + 4 * i, 4);
        }
      }
      return samples;
    }
    if (size > bytes.size()) return samples;
    at += 8 + size + (size & 1);
  }
  return samples;
}

}  // namespace

WaveOutput::WaveOutput(const std::string& folder) : path_(folder + "/output.wav") {
  const std::string config = folder + "/alsoft.conf";
  std::ofstream(config) << "drivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " << kWaveRate
                        << "\n[wave]\nfile = " << path_ << "\n";
  config_ = std::make_unique<ScopedEnvironment>("ALSOFT_CONF", config.c_str());
  // The back end list of the environment wins over the configuration's.
  drivers_ = std::make_unique<ScopedEnvironment>("ALSOFT_DRIVERS", "wave");
}

WaveOutput::~WaveOutput() = default;

size_t WaveOutput::FramesNow() const { return ReadSamples(path_).size() / 2; }

std::vector<double> WaveOutput::Levels(size_t from, size_t to, size_t window) const {
  const std::vector<float> samples = ReadSamples(path_);
  const size_t frames = std::min(samples.size() / 2, to);
  std::vector<double> levels;
  for (size_t start = from; window > 0 && start + window <= frames; start += window) {
    double sum = 0;
    for (size_t i = 2 * start; i < 2 * (start + window); ++i) sum += double(samples[i]) * double(samples[i]);
    levels.push_back(std::sqrt(sum / double(2 * window)));
  }
  return levels;
}

std::string WaveOutput::UnfinishedHeader() const {
  const std::string bytes = ReadFileBytes(path_);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return "no RIFF header";
  std::string problems;
  if (Le32(bytes, 4) != bytes.size() - 8)
    problems += "RIFF length " + std::to_string(Le32(bytes, 4)) + " for " + std::to_string(bytes.size()) + " bytes; ";
  size_t at = 12;
  while (at + 8 <= bytes.size() && bytes.compare(at, 4, "data") != 0) at += 8 + Le32(bytes, at + 4);
  if (at + 8 > bytes.size()) return problems + "no data chunk";
  if (Le32(bytes, at + 4) != bytes.size() - at - 8)
    problems += "data length " + std::to_string(Le32(bytes, at + 4)) + " for " + std::to_string(bytes.size() - at - 8) +
                " bytes of data";
  return problems;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / double(values.size());
}
double Largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}
double Smallest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
