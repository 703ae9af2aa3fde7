// The sound service, as an interface: the real one plays through OpenAL, tests install a fake.
// Sounds are numbered by the common rule (0..65535 slots, -1 for a new number).
#pragma once

#include <cstdint>
#include <string>

enum SoundPlayFlags : int {
  kPlayRestart = 0,  // restart the sound's own channel from the start
  kPlayLoop = 1,     // loop until stopped
  kPlayOverlap = 2,  // an extra channel for this play, so repeated plays overlap
};

enum SoundStateValue : int {
  kSoundStopped = 0,
  kSoundPlaying = 1,
  kSoundPaused = 2,
  kNoSuchSound = 3,
};

struct SoundService {
  virtual ~SoundService() = default;

  // Opens the audio output; true on success, and again at once after a success.
  virtual bool Start() = 0;
  // Makes Ogg Vorbis files loadable.
  virtual void EnableOggVorbis() = 0;
  // Decodes a whole WAV or Ogg Vorbis file into 16-bit PCM; the sound's number, 0 on failure (also for
  // a path that is not a regular file, which is never waited for).
  virtual int64_t LoadSound(int64_t number, const std::string& path) = 0;
  virtual bool SoundExists(int64_t number) = 0;
  // Flags SoundPlayFlags; volume 0..100, -1 keeps the current one.
  virtual void PlaySound(int64_t number, int flags, int volume) = 0;
  // -1 stops every sound. Stopping rewinds.
  virtual void StopSound(int64_t number) = 0;
  virtual int SoundState(int64_t number) = 0;
  // Clamped to 0..100; the amplitude is multiplied by volume / 100.
  virtual void SetSoundVolume(int64_t number, int volume) = 0;
  // Plays at `hertz` samples a second, changing pitch and speed together.
  virtual void SetSoundFrequency(int64_t number, int hertz) = 0;
  // The sample rate the sound was decoded at (its own pitch); 0 for no such sound.
  virtual int SoundSampleRate(int64_t) { return 0; }
  // -1 frees every sound.
  virtual void FreeSound(int64_t number) = 0;
  // Frees every sound and closes the audio output, so that the device finishes what it wrote (a file
  // written in place of a sound card gets its lengths); Start opens it again.
  virtual void Close() {}
};

// The service every caller plays through: a silent one that fails to start until one is installed.
SoundService& CurrentSoundService();
void SetCurrentSoundService(SoundService* service);
