// A sound service for tests that plays nothing: it keeps sounds by the common numbering rule, tracks
// each sound's volume, frequency and playing state, and records every call in order.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/sound.h"

enum class SoundCallKind { kStart, kEnableOgg, kLoad, kPlay, kStop, kVolume, kFrequency, kFree, kClose };

struct SoundCall {
  SoundCallKind kind = SoundCallKind::kStart;
  int64_t number = 0;  // as passed (-1 for a new number or every sound)
  std::string path;    // kLoad
  int flags = 0;       // kPlay
  int value = 0;       // kPlay: volume as passed; kVolume: volume as passed; kFrequency: hertz
};

struct FakeSound {
  std::string path;
  int volume = 100;
  int frequency = 0;  // 0 = the file's own rate
  int sample_rate = 44100;  // the file's own rate
  bool playing = false;
  bool looping = false;
  int plays = 0;      // plays since loading, of any kind
  int channels = 0;   // channels opened by overlapping plays since the last stop
};

class FakeSoundService : public SoundService {
 public:
  // What Start answers; a failed start makes every load fail, as on a machine without audio.
  bool start_succeeds = true;
  // Paths whose load fails (as written by the caller).
  std::set<std::string> missing;
  std::vector<SoundCall> calls;

  bool Start() override;
  void EnableOggVorbis() override;
  int64_t LoadSound(int64_t number, const std::string& path) override;
  bool SoundExists(int64_t number) override { return sounds_.Contains(number); }
  void PlaySound(int64_t number, int flags, int volume) override;
  void StopSound(int64_t number) override;
  int SoundState(int64_t number) override;
  void SetSoundVolume(int64_t number, int volume) override;
  void SetSoundFrequency(int64_t number, int hertz) override;
  int SoundSampleRate(int64_t number) override;
  void FreeSound(int64_t number) override;
  // Records the call and frees every sound; the service counts as not started afterwards.
  void Close() override;

  bool started() const { return started_; }
  bool ogg_enabled() const { return ogg_enabled_; }
  // The sound under `number`, nullptr for none.
  const FakeSound* Find(int64_t number) const { return sounds_.Find(number); }
  // How many sounds are loaded.
  size_t Count() const { return sounds_.Count(); }
  // Sounds loaded from now on get this own rate.
  int next_sample_rate = 44100;
  // A sound stops by itself, as when its end is reached.
  void FinishPlaying(int64_t number);
  // The recorded calls of one kind.
  std::vector<SoundCall> CallsOf(SoundCallKind kind) const;

 private:
  bool started_ = false;
  bool ogg_enabled_ = false;
  Registry<FakeSound> sounds_;
};

// Installs a sound service while it lives and restores the previous one.
class ScopedSoundService {
 public:
  explicit ScopedSoundService(SoundService& service);
  ~ScopedSoundService();
  ScopedSoundService(const ScopedSoundService&) = delete;
  ScopedSoundService& operator=(const ScopedSoundService&) = delete;

 private:
  SoundService* previous_;
};
