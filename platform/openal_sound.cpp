// The sound service on OpenAL Soft. Each sound is one buffer of 16-bit PCM (mono is widened to stereo
// so it plays at full level on both sides) with its own source (its channel) and the extra sources of
// overlapping plays, which are collected once they have stopped. Volume and frequency belong to the
// sound: they act on its own channel and on the channels its later plays open.
#include "platform/openal_sound.h"

#include <algorithm>
#include <cstdio>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/sound_decode.h"

namespace {

struct AlSound {
  ALuint buffer = 0;
  ALuint source = 0;
  std::vector<ALuint> extra;
  int volume = 100;
  int natural_rate = 0;
  float pitch = 1.0f;
};

class OpenAlSound : public SoundService {
 public:
  ~OpenAlSound() override { Shut(); }

  bool Start() override;
  void EnableOggVorbis() override { ogg_enabled_ = true; }
  int64_t LoadSound(int64_t number, const std::string& path) override;
  bool SoundExists(int64_t number) override { return sounds_.Find(number) != nullptr; }
  void PlaySound(int64_t number, int flags, int volume) override;
  void StopSound(int64_t number) override;
  int SoundState(int64_t number) override;
  void SetSoundVolume(int64_t number, int volume) override;
  void SetSoundFrequency(int64_t number, int hertz) override;
  int SoundSampleRate(int64_t number) override {
    AlSound* sound = sounds_.Find(number);
    return sound ? sound->natural_rate : 0;
  }
  void FreeSound(int64_t number) override;

  // The loopback device renders only when asked; nothing reaches a sound card.
  bool StartLoopback(int sample_rate);
  std::vector<float> Render(int frames);

 private:
  bool Use() {
    if (!context_) return false;
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    return true;
  }
  bool Finish(ALCdevice* device, const ALCint* attributes);
  void Shut();
  void Configure(ALuint source, const AlSound& sound);
  void Stop(AlSound& sound);
  void Release(AlSound& sound);
  void CollectStopped(AlSound& sound);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  bool direct_channels_ = false;
  bool ogg_enabled_ = false;
  Registry<AlSound> sounds_;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

bool OpenAlSound::Finish(ALCdevice* device, const ALCint* attributes) {
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  alcMakeContextCurrent(context_);
  direct_channels_ = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
  return true;
}

bool OpenAlSound::Start() {
  if (context_) return true;
  // No device (no sound card, no sound server) leaves the program silent.
  return Finish(alcOpenDevice(nullptr), nullptr);
}

bool OpenAlSound::StartLoopback(int sample_rate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render_) return false;
  ALCdevice* device = open(nullptr);
  if (!device) return false;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sample_rate, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  loopback_ = true;
  return Finish(device, attributes);
}

std::vector<float> OpenAlSound::Render(int frames) {
  std::vector<float> out(size_t(std::max(frames, 0)) * 2, 0.0f);
  if (loopback_ && device_ && frames > 0) {
    Use();
    render_(device_, out.data(), frames);
  }
  return out;
}

void OpenAlSound::Shut() {
  if (!context_) return;
  Use();
  FreeSound(-1);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

int64_t OpenAlSound::LoadSound(int64_t number, const std::string& path) {
  if (!Use() || !Registry<AlSound>::IsCreatableNumber(number)) return 0;
  std::FILE* file = std::fopen(ResolvePath(path).c_str(), "rb");
  if (!file) return 0;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  // Compressed sounds are smaller than their PCM, and WAV is PCM plus a header.
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > kMaxSoundBytes + 4096) {
      std::fclose(file);
      return 0;
    }
  }
  std::fclose(file);
  DecodedSound decoded;
  bool ok = IsOggFile(bytes) ? ogg_enabled_ && DecodeOggVorbis(bytes, decoded) : DecodeWav(bytes, decoded);
  if (!ok) return 0;
  if (decoded.channels == 1) {
    std::vector<int16_t> stereo(decoded.samples.size() * 2);
    for (size_t i = 0; i < decoded.samples.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = decoded.samples[i];
    decoded.samples = std::move(stereo);
    decoded.channels = 2;
  }
  auto sound = std::make_unique<AlSound>();
  sound->natural_rate = decoded.sample_rate;
  alGetError();
  alGenBuffers(1, &sound->buffer);
  alBufferData(sound->buffer, AL_FORMAT_STEREO16, decoded.samples.data(),
               ALsizei(decoded.samples.size() * sizeof(int16_t)), decoded.sample_rate);
  alGenSources(1, &sound->source);
  if (alGetError() != AL_NO_ERROR) {
    Release(*sound);
    return 0;
  }
  Configure(sound->source, *sound);
  // Replacing a slot frees the old sound; its sources must go with it.
  if (AlSound* old = sounds_.Find(number)) Release(*old);
  int64_t result = sounds_.Add(number, std::move(sound));
  return result >= 0 ? result : 0;
}

void OpenAlSound::Configure(ALuint source, const AlSound& sound) {
  alSourcei(source, AL_BUFFER, ALint(sound.buffer));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  if (direct_channels_) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  alSourcef(source, AL_GAIN, float(sound.volume) / 100.0f);
  alSourcef(source, AL_PITCH, sound.pitch);
}

void OpenAlSound::CollectStopped(AlSound& sound) {
  // One pass that deletes what it drops: a channel that stopped between two passes would otherwise
  // leave the list without being deleted.
  std::erase_if(sound.extra, [](ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) return false;
    alDeleteSources(1, &source);
    return true;
  });
}

void OpenAlSound::PlaySound(int64_t number, int flags, int volume) {
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use()) return;
  if (volume != -1) SetSoundVolume(number, volume);
  if (flags & kPlayOverlap) {
    CollectStopped(*sound);
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return;  // every channel of the device is in use
    Configure(source, *sound);
    alSourcei(source, AL_LOOPING, (flags & kPlayLoop) ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    sound->extra.push_back(source);
    return;
  }
  alSourceStop(sound->source);
  alSourceRewind(sound->source);
  alSourcei(sound->source, AL_LOOPING, (flags & kPlayLoop) ? AL_TRUE : AL_FALSE);
  alSourcePlay(sound->source);
}

void OpenAlSound::Stop(AlSound& sound) {
  alSourceStop(sound.source);
  alSourceRewind(sound.source);
  for (ALuint source : sound.extra) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  sound.extra.clear();
}

void OpenAlSound::Release(AlSound& sound) {
  Stop(sound);
  if (sound.source) alDeleteSources(1, &sound.source);
  if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
  sound.source = sound.buffer = 0;
}

void OpenAlSound::StopSound(int64_t number) {
  if (!Use()) return;
  if (number == -1) {
    sounds_.ForEach([this](int64_t, AlSound& s) { Stop(s); });
    return;
  }
  if (AlSound* sound = sounds_.Find(number)) Stop(*sound);
}

int OpenAlSound::SoundState(int64_t number) {
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use()) return kNoSuchSound;
  int result = kSoundStopped;
  auto look = [&](ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) result = kSoundPlaying;
    else if (state == AL_PAUSED && result != kSoundPlaying) result = kSoundPaused;
  };
  look(sound->source);
  for (ALuint source : sound->extra) look(source);
  return result;
}

void OpenAlSound::SetSoundVolume(int64_t number, int volume) {
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use()) return;
  sound->volume = std::clamp(volume, 0, 100);
  alSourcef(sound->source, AL_GAIN, float(sound->volume) / 100.0f);
}

void OpenAlSound::SetSoundFrequency(int64_t number, int hertz) {
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use() || sound->natural_rate <= 0) return;
  // The range the original output accepted; 0 asks for the sound's own rate.
  if (hertz == 0) hertz = sound->natural_rate;
  hertz = std::clamp(hertz, 100, 200000);
  sound->pitch = float(hertz) / float(sound->natural_rate);
  alSourcef(sound->source, AL_PITCH, sound->pitch);
}

void OpenAlSound::FreeSound(int64_t number) {
  if (!Use()) return;
  if (number == -1) {
    sounds_.ForEach([this](int64_t, AlSound& s) { Release(s); });
    sounds_.Clear();
    return;
  }
  std::unique_ptr<AlSound> sound = sounds_.Take(number);
  if (sound) Release(*sound);
}

class Loopback : public LoopbackSound {
 public:
  explicit Loopback(int rate) : rate_(rate) {}
  bool Open() { return service_.StartLoopback(rate_); }
  SoundService& Service() override { return service_; }
  std::vector<float> Render(int frames) override { return service_.Render(frames); }
  int SampleRate() override { return rate_; }

 private:
  OpenAlSound service_;
  int rate_;
};

}  // namespace

SoundService& SystemSoundService() {
  static OpenAlSound service;
  return service;
}

void InstallSystemSoundService() { SetCurrentSoundService(&SystemSoundService()); }

std::unique_ptr<LoopbackSound> CreateLoopbackSound(int sample_rate) {
  auto loopback = std::make_unique<Loopback>(sample_rate);
  if (!loopback->Open()) return nullptr;
  return loopback;
}
