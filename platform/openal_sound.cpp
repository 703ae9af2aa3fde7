// The sound service on OpenAL Soft. A short sound is one buffer of 16-bit PCM (mono is widened to
// stereo so it plays at full level on both sides) with its own source (its channel) and the extra
// sources of overlapping plays, which are collected once they have stopped. A long Ogg Vorbis sound
// (music) keeps only its compressed file: each of its channels decodes it into a short queue of
// buffers that a pump refills while it plays (a thread of the service on a real device; the rendering
// itself on the loopback device). Volume and frequency belong to the sound: they act on its own
// channel and on the channels its later plays open. Every operation and the pump hold the service's
// lock.
#include "platform/openal_sound.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "platform/sound_decode.h"

namespace {

// Decoded longer than this, an Ogg Vorbis sound is streamed (about six seconds of 44.1 kHz stereo):
// the effects and speech stay whole, the music loops are streamed.
constexpr uint64_t kStreamAboveBytes = 1 << 20;
// A streamed channel's queue: enough for the pump's pauses on a loaded machine, even at double speed.
constexpr int kStreamBuffers = 4;
constexpr size_t kStreamBufferFrames = 16384;
constexpr auto kPumpInterval = std::chrono::milliseconds(40);

// One playing channel of a streamed sound: its source, its own decoder and its queue of buffers.
struct StreamChannel {
  ALuint source = 0;
  ALuint buffers[kStreamBuffers] = {};
  std::vector<ALuint> free;  // buffers not queued
  std::shared_ptr<const std::vector<uint8_t>> file;
  OggStreamPtr decoder;  // only while it plays: a decoder's state outweighs its sound's file
  bool loop = false;
  bool playing = false;  // started and not yet at its end or stopped (the source may run dry between pumps)
  bool drained = false;  // the decoder has given everything (a sound that does not loop)
};

struct AlSound {
  ALuint buffer = 0;
  ALuint source = 0;
  std::vector<ALuint> extra;
  // Streamed sounds: the compressed file, their own channel and the channels of overlapping plays.
  std::shared_ptr<const std::vector<uint8_t>> file;
  std::unique_ptr<StreamChannel> own;
  std::vector<std::unique_ptr<StreamChannel>> extra_streams;
  int volume = 100;
  int natural_rate = 0;
  float pitch = 1.0f;
};

class OpenAlSound : public SoundService {
 public:
  ~OpenAlSound() override { Shut(); }

  bool Start() override;
  void EnableOggVorbis() override {
    Lock lock(mutex_);
    ogg_enabled_ = true;
  }
  int64_t LoadSound(int64_t number, const std::string& path) override;
  bool SoundExists(int64_t number) override {
    Lock lock(mutex_);
    return sounds_.Find(number) != nullptr;
  }
  void PlaySound(int64_t number, int flags, int volume) override;
  void StopSound(int64_t number) override;
  int SoundState(int64_t number) override;
  void SetSoundVolume(int64_t number, int volume) override;
  void SetSoundFrequency(int64_t number, int hertz) override;
  int SoundSampleRate(int64_t number) override {
    Lock lock(mutex_);
    AlSound* sound = sounds_.Find(number);
    return sound ? sound->natural_rate : 0;
  }
  void FreeSound(int64_t number) override;
  void Close() override { Shut(); }

  // The loopback device renders only when asked; nothing reaches a sound card.
  bool StartLoopback(int sample_rate);
  std::vector<float> Render(int frames);

 private:
  bool Use() {
    if (!context_) return false;
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    return true;
  }
  using Lock = std::lock_guard<std::recursive_mutex>;

  bool Finish(ALCdevice* device, const ALCint* attributes);
  void Shut();
  void Configure(ALuint source, const AlSound& sound);
  void Stop(AlSound& sound);
  void Release(AlSound& sound);
  void CollectStopped(AlSound& sound);

  std::unique_ptr<StreamChannel> OpenChannel(const AlSound& sound);
  void StartChannel(StreamChannel& channel, bool loop);
  void StopChannel(StreamChannel& channel);
  void CloseChannel(StreamChannel& channel);
  void PumpChannel(StreamChannel& channel);
  void PumpAll();
  void RunPump();

  std::recursive_mutex mutex_;
  std::thread pump_;
  std::mutex pump_mutex_;
  std::condition_variable pump_wake_;
  bool pump_stop_ = false;
  std::vector<int16_t> pcm_ = std::vector<int16_t>(kStreamBufferFrames * 2);  // one piece being queued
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
  Lock lock(mutex_);
  if (context_) return true;
  // No device (no sound card, no sound server) leaves the program silent.
  if (!Finish(alcOpenDevice(nullptr), nullptr)) return false;
  pump_stop_ = false;
  pump_ = std::thread([this] { RunPump(); });
  return true;
}

void OpenAlSound::RunPump() {
  std::unique_lock<std::mutex> wait_lock(pump_mutex_);
  while (!pump_wake_.wait_for(wait_lock, kPumpInterval, [this] { return pump_stop_; })) {
    Lock lock(mutex_);
    if (Use()) PumpAll();
  }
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
  Lock lock(mutex_);
  std::vector<float> out(size_t(std::max(frames, 0)) * 2, 0.0f);
  if (loopback_ && device_ && frames > 0) {
    Use();
    // In pieces shorter than a streamed channel's queue, each after a pump, as the thread would do.
    for (int done = 0; done < frames;) {
      const int piece = std::min(frames - done, 4096);
      PumpAll();
      render_(device_, out.data() + size_t(done) * 2, piece);
      done += piece;
    }
  }
  return out;
}

void OpenAlSound::Shut() {
  if (pump_.joinable()) {
    {
      std::lock_guard<std::mutex> stop(pump_mutex_);
      pump_stop_ = true;
    }
    pump_wake_.notify_all();
    pump_.join();
  }
  Lock lock(mutex_);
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
  Lock lock(mutex_);
  if (!Use() || !Registry<AlSound>::IsCreatableNumber(number)) return 0;
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(ResolvePath(path), kLargestSoundFile, bytes)) return 0;
  auto sound = std::make_unique<AlSound>();
  if (IsOggFile(bytes)) {
    if (!ogg_enabled_) return 0;
    bytes.shrink_to_fit();
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    OggStreamPtr probe = OpenOggStream(shared);
    if (probe && uint64_t(OggStreamFrames(*probe)) * 4 > kStreamAboveBytes) {
      sound->natural_rate = OggStreamRate(*probe);
      sound->file = std::move(shared);
      sound->own = OpenChannel(*sound);
      if (!sound->own) {
        Release(*sound);
        return 0;
      }
      if (AlSound* old = sounds_.Find(number)) Release(*old);
      int64_t result = sounds_.Add(number, std::move(sound));
      return result >= 0 ? result : 0;
    }
    bytes = *shared;
  }
  DecodedSound decoded;
  bool ok = IsOggFile(bytes) ? DecodeOggVorbis(bytes, decoded) : DecodeWav(bytes, decoded);
  if (!ok) return 0;
  if (decoded.channels == 1) {
    std::vector<int16_t> stereo(decoded.samples.size() * 2);
    for (size_t i = 0; i < decoded.samples.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = decoded.samples[i];
    decoded.samples = std::move(stereo);
    decoded.channels = 2;
  }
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
  if (!sound.file) alSourcei(source, AL_BUFFER, ALint(sound.buffer));
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  if (direct_channels_) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  alSourcef(source, AL_GAIN, float(sound.volume) / 100.0f);
  alSourcef(source, AL_PITCH, sound.pitch);
}

std::unique_ptr<StreamChannel> OpenAlSound::OpenChannel(const AlSound& sound) {
  auto channel = std::make_unique<StreamChannel>();
  channel->file = sound.file;
  alGetError();
  alGenSources(1, &channel->source);
  if (alGetError() != AL_NO_ERROR) return nullptr;  // every channel of the device is in use
  alGenBuffers(kStreamBuffers, channel->buffers);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &channel->source);
    return nullptr;
  }
  channel->free.assign(channel->buffers, channel->buffers + kStreamBuffers);
  Configure(channel->source, sound);
  return channel;
}

void OpenAlSound::StopChannel(StreamChannel& channel) {
  alSourceStop(channel.source);
  // A stopped source has processed its whole queue; taking it back empties the queue.
  ALint queued = 0;
  alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
  for (ALint i = 0; i < queued; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(channel.source, 1, &buffer);
  }
  alSourcei(channel.source, AL_BUFFER, 0);
  channel.free.assign(channel.buffers, channel.buffers + kStreamBuffers);
  channel.decoder.reset();
  channel.playing = false;
  channel.drained = false;
}

void OpenAlSound::StartChannel(StreamChannel& channel, bool loop) {
  StopChannel(channel);
  channel.decoder = OpenOggStream(channel.file);
  if (!channel.decoder) return;
  channel.loop = loop;
  channel.playing = true;
  PumpChannel(channel);
}

void OpenAlSound::CloseChannel(StreamChannel& channel) {
  StopChannel(channel);
  alDeleteSources(1, &channel.source);
  alDeleteBuffers(kStreamBuffers, channel.buffers);
  channel.source = 0;
}

// Takes back the buffers played, decodes into them and queues them again; starts the source when it
// has not started or has run dry, and ends the play when everything queued has been heard.
void OpenAlSound::PumpChannel(StreamChannel& channel) {
  if (!channel.playing) return;
  ALint processed = 0;
  alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(channel.source, 1, &buffer);
    channel.free.push_back(buffer);
  }
  int16_t* pcm = pcm_.data();
  ALint fresh = 0;
  while (!channel.free.empty() && !channel.drained) {
    const size_t frames = ReadOggStream(*channel.decoder, pcm, kStreamBufferFrames, channel.loop);
    if (frames == 0) {
      channel.drained = true;
      break;
    }
    const ALuint buffer = channel.free.back();
    channel.free.pop_back();
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm, ALsizei(frames * 4), OggStreamRate(*channel.decoder));
    alSourceQueueBuffers(channel.source, 1, &buffer);
    ++fresh;
  }
  ALint state = AL_STOPPED, queued = 0;
  alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) return;
  alGetSourcei(channel.source, AL_BUFFERS_QUEUED, &queued);
  if (state == AL_STOPPED) {
    // The source ran dry after the buffers played were counted above: the ones queued before this
    // pass have been heard and lie at the head of the queue, where a restart would play them again.
    for (; queued > fresh; --queued) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(channel.source, 1, &buffer);
      channel.free.push_back(buffer);
    }
  }
  if (queued == 0) {
    StopChannel(channel);
    return;
  }
  alSourcePlay(channel.source);
  // A device that has gone (a sound server restarted, a headset unplugged) leaves the source stopped
  // at once: the play ends instead of decoding anew in every pass for ever.
  alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) StopChannel(channel);
}

void OpenAlSound::PumpAll() {
  sounds_.ForEach([this](int64_t, AlSound& sound) {
    if (!sound.file) return;
    if (sound.own) PumpChannel(*sound.own);
    for (auto& channel : sound.extra_streams) PumpChannel(*channel);
    // Overlapping plays that have ended give their source back.
    std::erase_if(sound.extra_streams, [this](const std::unique_ptr<StreamChannel>& channel) {
      if (channel->playing) return false;
      CloseChannel(*channel);
      return true;
    });
  });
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
  Lock lock(mutex_);
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use()) return;
  if (volume != -1) SetSoundVolume(number, volume);
  if (sound->file) {
    if (flags & kPlayOverlap) {
      std::unique_ptr<StreamChannel> channel = OpenChannel(*sound);
      if (!channel) return;
      StartChannel(*channel, (flags & kPlayLoop) != 0);
      if (channel->playing) sound->extra_streams.push_back(std::move(channel));
      else CloseChannel(*channel);
    } else {
      StartChannel(*sound->own, (flags & kPlayLoop) != 0);
    }
    return;
  }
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
  if (sound.own) StopChannel(*sound.own);
  for (auto& channel : sound.extra_streams) CloseChannel(*channel);
  sound.extra_streams.clear();
  if (sound.file) return;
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
  if (sound.own) CloseChannel(*sound.own);
  sound.own.reset();
  if (sound.source) alDeleteSources(1, &sound.source);
  if (sound.buffer) alDeleteBuffers(1, &sound.buffer);
  sound.source = sound.buffer = 0;
}

void OpenAlSound::StopSound(int64_t number) {
  Lock lock(mutex_);
  if (!Use()) return;
  if (number == -1) {
    sounds_.ForEach([this](int64_t, AlSound& s) { Stop(s); });
    return;
  }
  if (AlSound* sound = sounds_.Find(number)) Stop(*sound);
}

int OpenAlSound::SoundState(int64_t number) {
  Lock lock(mutex_);
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use()) return kNoSuchSound;
  if (sound->file) {
    // Playing from the start to the end of the play, also while its source waits for the pump.
    if (sound->own) PumpChannel(*sound->own);
    for (auto& channel : sound->extra_streams) PumpChannel(*channel);
    bool playing = sound->own && sound->own->playing;
    for (const auto& channel : sound->extra_streams) playing = playing || channel->playing;
    return playing ? kSoundPlaying : kSoundStopped;
  }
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
  Lock lock(mutex_);
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use()) return;
  sound->volume = std::clamp(volume, 0, 100);
  alSourcef(sound->own ? sound->own->source : sound->source, AL_GAIN, float(sound->volume) / 100.0f);
}

void OpenAlSound::SetSoundFrequency(int64_t number, int hertz) {
  Lock lock(mutex_);
  AlSound* sound = sounds_.Find(number);
  if (!sound || !Use() || sound->natural_rate <= 0) return;
  // The range the original output accepted; 0 asks for the sound's own rate.
  if (hertz == 0) hertz = sound->natural_rate;
  hertz = std::clamp(hertz, 100, 200000);
  sound->pitch = float(hertz) / float(sound->natural_rate);
  alSourcef(sound->own ? sound->own->source : sound->source, AL_PITCH, sound->pitch);
}

void OpenAlSound::FreeSound(int64_t number) {
  Lock lock(mutex_);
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
