// The program's sound output captured by OpenAL Soft's wave writer: a configuration naming the writer
// and its file, set for the programs a test starts, and the written file read back as levels over
// time. The writer mixes in real time from the moment the program opens its sound device, so the
// file's length tells how far the output has come.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class ScopedEnvironment;

// Frames a second of the written file.
inline constexpr int kWaveRate = 44100;

class WaveOutput {
 public:
  // Writes the configuration into `folder` and points the environment at it (restored afterwards).
  explicit WaveOutput(const std::string& folder);
  ~WaveOutput();
  WaveOutput(const WaveOutput&) = delete;
  WaveOutput& operator=(const WaveOutput&) = delete;

  const std::string& path() const { return path_; }
  // Frames written so far; 0 while the device is not open.
  size_t FramesNow() const;
  // The root mean square of the samples (full scale 1.0, both channels) in consecutive windows of
  // `window` frames from frame `from` up to frame `to` (or the end of what is written).
  std::vector<double> Levels(size_t from, size_t to, size_t window) const;
  // "" when the header's RIFF and data lengths agree with the file's length, as the writer leaves
  // them when the device is closed; else what disagrees.
  std::string UnfinishedHeader() const;

 private:
  std::string path_;
  std::unique_ptr<ScopedEnvironment> config_, drivers_;
};

double Mean(const std::vector<double>& values);
double Largest(const std::vector<double>& values);
double Smallest(const std::vector<double>& values);
