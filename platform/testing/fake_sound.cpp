// The recording fake of the sound service.
#include "platform/testing/fake_sound.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {
// Builds one record of a call; fields a kind does not use keep their defaults, so a kStop record
// carries an empty path, flags 0 and value 0.
SoundCall Call(SoundCallKind kind, int64_t number = 0, std::string path = "", int flags = 0, int value = 0) {
  SoundCall call;
  call.kind = kind;
  call.number = number;
  call.path = std::move(path);
  call.flags = flags;
  call.value = value;
  return call;
}
}  // namespace

// The call is recorded even when the start fails; started_ is only set here and cleared by Close,
// so a failing Start after a good one still answers true.
bool FakeSoundService::Start() {
  calls.push_back(Call(SoundCallKind::kStart));
  if (start_succeeds) started_ = true;
  return started_;
}

void FakeSoundService::EnableOggVorbis() {
  calls.push_back(Call(SoundCallKind::kEnableOgg));
  ogg_enabled_ = true;
}

int64_t FakeSoundService::LoadSound(int64_t number, const std::string& path) {
  calls.push_back(Call(SoundCallKind::kLoad, number, path));
  // Every load is recorded, refused or not; 0 answers a load before a good start, a path listed in
  // missing, a number the registry cannot create, or a negative result from Add.
  if (!started_ || missing.count(path) || !Registry<FakeSound>::IsCreatableNumber(number)) return 0;
  auto sound = std::make_unique<FakeSound>();
  sound->path = path;
  sound->sample_rate = next_sample_rate;
  int64_t result = sounds_.Add(number, std::move(sound));
  return result >= 0 ? result : 0;
}

void FakeSoundService::PlaySound(int64_t number, int flags, int volume) {
  calls.push_back(Call(SoundCallKind::kPlay, number, "", flags, volume));
  FakeSound* sound = sounds_.Find(number);
  if (!sound) return;
  // Volume -1 leaves the current volume; any other is clamped to 0..100, so 150 is kept as 100.
  if (volume != -1) sound->volume = std::clamp(volume, 0, 100);
  sound->playing = true;
  sound->looping = (flags & kPlayLoop) != 0;
  // Each play counts here, and only an overlapping play adds a channel.
  ++sound->plays;
  if (flags & kPlayOverlap) ++sound->channels;
}

void FakeSoundService::StopSound(int64_t number) {
  calls.push_back(Call(SoundCallKind::kStop, number));
  auto stop = [](int64_t, FakeSound& s) {
    s.playing = false;
    s.looping = false;
    s.channels = 0;
  };
  // Number -1 stops every sound; volume, frequency and the count of plays survive a stop.
  if (number == -1) sounds_.ForEach(stop);
  else if (FakeSound* sound = sounds_.Find(number)) stop(number, *sound);
}

// Queries are answered without a record in calls.
int FakeSoundService::SoundState(int64_t number) {
  const FakeSound* sound = sounds_.Find(number);
  if (!sound) return kNoSuchSound;
  return sound->playing ? kSoundPlaying : kSoundStopped;
}

void FakeSoundService::SetSoundVolume(int64_t number, int volume) {
  calls.push_back(Call(SoundCallKind::kVolume, number, "", 0, volume));
  if (FakeSound* sound = sounds_.Find(number)) sound->volume = std::clamp(volume, 0, 100);
}

void FakeSoundService::SetSoundFrequency(int64_t number, int hertz) {
  calls.push_back(Call(SoundCallKind::kFrequency, number, "", 0, hertz));
  // Kept as passed, with no clamping, unlike volume.
  if (FakeSound* sound = sounds_.Find(number)) sound->frequency = hertz;
}

int FakeSoundService::SoundSampleRate(int64_t number) {
  const FakeSound* sound = sounds_.Find(number);
  return sound ? sound->sample_rate : 0;
}

void FakeSoundService::FreeSound(int64_t number) {
  calls.push_back(Call(SoundCallKind::kFree, number));
  if (number == -1) sounds_.Clear();
  else sounds_.Remove(number);
}

void FakeSoundService::Close() {
  calls.push_back(Call(SoundCallKind::kClose));
  sounds_.Clear();
  started_ = false;
}

// Unrecorded, and looping stays as it was, so a test can tell a finished loop from a stopped one.
void FakeSoundService::FinishPlaying(int64_t number) {
  if (FakeSound* sound = sounds_.Find(number)) {
    sound->playing = false;
    sound->channels = 0;
  }
}

std::vector<SoundCall> FakeSoundService::CallsOf(SoundCallKind kind) const {
  std::vector<SoundCall> result;
  for (const SoundCall& call : calls)
    if (call.kind == kind) result.push_back(call);
  return result;
}

// The service current before is saved before installing the new one, so nested scopes restore in
// reverse order.
ScopedSoundService::ScopedSoundService(SoundService& service) : previous_(&CurrentSoundService()) {
  SetCurrentSoundService(&service);
}

ScopedSoundService::~ScopedSoundService() { SetCurrentSoundService(previous_); }
