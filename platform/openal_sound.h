// The real sound service: OpenAL Soft output, WAV and Ogg Vorbis decoded whole into 16-bit PCM.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound.h"

// The program's one sound service on the default audio device; Start fails cleanly without one.
SoundService& SystemSoundService();
// Installs SystemSoundService() as CurrentSoundService(); called once at start-up.
void InstallSystemSoundService();

// For tests: a service on OpenAL Soft's loopback device (no sound card), rendering on request.
struct LoopbackSound {
  virtual ~LoopbackSound() = default;
  virtual SoundService& Service() = 0;
  // Mixes the next `frames` frames of the output as interleaved stereo floats (full scale 1.0).
  virtual std::vector<float> Render(int frames) = 0;
  virtual int SampleRate() = 0;
};
// nullptr when the OpenAL library has no loopback extension.
std::unique_ptr<LoopbackSound> CreateLoopbackSound(int sample_rate);
