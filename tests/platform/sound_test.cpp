// The OpenAL sound service on the loopback device (no sound card): levels, overlapping channels,
// pitch, numbering, files that are not regular files, long Ogg Vorbis sounds played as a stream
// (looping sample for sample), and decoding of WAV and Ogg Vorbis files made here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "platform/openal_sound.h"
#include "platform/sound_decode.h"
#include "platform/testing/path_kinds.h"
#include "platform/testing/scoped_environment.h"
#include "tests/platform/sound_files.h"

namespace {

constexpr int kRate = 44100;

// Tests run in parallel processes: each keeps its own files.
std::string TempPath(const std::string& name) {
  return std::string(QV_BINARY_DIR) + "/sound_test_" + std::to_string(getpid()) + "_" + name;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loopback_ = CreateLoopbackSound(kRate);
    ASSERT_NE(loopback_, nullptr) << "OpenAL Soft's loopback device is required";
    // One second of a 441 Hz sine at a quarter of full scale, mono.
    tone_ = TempPath("tone.wav");
    ASSERT_TRUE(WriteFile(tone_, MakeWav(1, kRate, 16, SineSamples(1, kRate, kRate, 441, 0.25))));
  }
  void TearDown() override { std::remove(tone_.c_str()); }

  SoundService& S() { return loopback_->Service(); }

  // The largest sample over `frames` frames of the left and right channels, after a short lead-in.
  void Peaks(int frames, double& left, double& right) {
    loopback_->Render(256);
    std::vector<float> out = loopback_->Render(frames);
    left = right = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      left = std::max(left, double(std::fabs(out[i])));
      right = std::max(right, double(std::fabs(out[i + 1])));
    }
  }

  int ZeroCrossings(int frames) {
    loopback_->Render(256);
    std::vector<float> out = loopback_->Render(frames);
    int count = 0;
    for (size_t i = 2; i < out.size(); i += 2)
      if ((out[i - 2] < 0) != (out[i] < 0)) ++count;
    return count;
  }

  std::unique_ptr<LoopbackSound> loopback_;
  std::string tone_;
};

TEST_F(SoundTest, VolumeScalesTheAmplitudeLinearlyAndMonoPlaysAtFullLevelOnBothSides) {
  int64_t n = S().LoadSound(-1, tone_);
  ASSERT_GT(n, 65535);
  struct Case {
    int volume;
    double level;
  } cases[] = {{100, 0.25}, {50, 0.125}, {25, 0.0625}, {0, 0.0}, {150, 0.25}, {-20, 0.0}};
  for (const Case& c : cases) {
    S().SetSoundVolume(n, c.volume);
    S().PlaySound(n, kPlayRestart, -1);
    double left = 0, right = 0;
    Peaks(4410, left, right);
    EXPECT_NEAR(left, c.level, 0.005) << "volume " << c.volume;
    EXPECT_NEAR(right, c.level, 0.005) << "volume " << c.volume;
  }
  // A volume given with the play sets the sound's volume.
  S().PlaySound(n, kPlayRestart, 50);
  double left = 0, right = 0;
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.125, 0.005);
}

TEST_F(SoundTest, OverlappingPlaysSumButRestartsDoNot) {
  int64_t n = S().LoadSound(7, tone_);
  ASSERT_EQ(n, 7);
  for (int i = 0; i < 3; ++i) S().PlaySound(n, kPlayOverlap, 100);
  double left = 0, right = 0;
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.75, 0.01) << "three overlapping copies in step";
  S().StopSound(n);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
  for (int i = 0; i < 3; ++i) S().PlaySound(n, kPlayRestart, 100);
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.25, 0.005) << "each restart replaces the one before";
  EXPECT_EQ(S().SoundState(n), kSoundPlaying);
}

TEST_F(SoundTest, DoubleFrequencyDoublesTheZeroCrossings) {
  int64_t n = S().LoadSound(-1, tone_);
  S().PlaySound(n, kPlayRestart, 100);
  int normal = ZeroCrossings(8820);
  S().SetSoundFrequency(n, kRate * 2);
  S().PlaySound(n, kPlayRestart, 100);
  int doubled = ZeroCrossings(8820);
  EXPECT_NEAR(normal, 2 * 441 / 5, 2);  // 441 Hz for a fifth of a second
  EXPECT_NEAR(doubled, 2 * normal, 3);
  // And the sound ends in half the time: one second of sound at double speed.
  S().PlaySound(n, kPlayRestart, 100);
  loopback_->Render(kRate / 2 + 2000);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
}

TEST_F(SoundTest, EachSoundKnowsTheRateItWasDecodedAt) {
  std::string slow = TempPath("slow.wav");
  ASSERT_TRUE(WriteFile(slow, MakeWav(1, 22050, 16, SineSamples(1, 22050, 2205, 441, 0.25))));
  int64_t n = S().LoadSound(-1, tone_);
  int64_t m = S().LoadSound(-1, slow);
  EXPECT_EQ(S().SoundSampleRate(n), kRate);
  EXPECT_EQ(S().SoundSampleRate(m), 22050);
  S().SetSoundFrequency(m, 30000);  // a playback rate does not change the sound's own
  EXPECT_EQ(S().SoundSampleRate(m), 22050);
  EXPECT_EQ(S().SoundSampleRate(m + 1000), 0);
  std::remove(slow.c_str());
}

TEST_F(SoundTest, PlaysEndLoopsContinueAndStopRewinds) {
  int64_t n = S().LoadSound(-1, tone_);
  S().PlaySound(n, kPlayRestart, 100);
  loopback_->Render(kRate + 1000);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
  S().PlaySound(n, kPlayLoop, 100);
  loopback_->Render(kRate * 3);
  EXPECT_EQ(S().SoundState(n), kSoundPlaying);
  S().PlaySound(n, kPlayOverlap, 100);
  S().StopSound(-1);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
  double left = 0, right = 0;
  Peaks(2000, left, right);
  EXPECT_EQ(left, 0.0);
}

TEST_F(SoundTest, NumbersFollowTheCommonRule) {
  EXPECT_EQ(S().LoadSound(3, tone_), 3);
  EXPECT_EQ(S().LoadSound(3, tone_), 3);  // replaces the first
  EXPECT_EQ(S().LoadSound(70000, tone_), 0);
  EXPECT_EQ(S().LoadSound(-5, tone_), 0);
  int64_t a = S().LoadSound(-1, tone_);
  int64_t b = S().LoadSound(-1, tone_);
  EXPECT_GT(a, 65535);
  EXPECT_NE(a, b);
  EXPECT_TRUE(S().SoundExists(3));
  EXPECT_EQ(S().SoundState(4), kNoSuchSound);
  S().PlaySound(4, kPlayRestart, 100);  // nothing happens
  S().FreeSound(a);
  EXPECT_FALSE(S().SoundExists(a));
  EXPECT_EQ(S().SoundState(a), kNoSuchSound);
  S().FreeSound(-1);
  EXPECT_FALSE(S().SoundExists(3));
  EXPECT_FALSE(S().SoundExists(b));
}

TEST_F(SoundTest, WhatIsNotARegularFileIsRefusedWithoutWaitingForIt) {
  S().EnableOggVorbis();
  struct Case {
    const char* name;
    bool pipe;  // else a folder
  } cases[] = {{"Music.ogg", true}, {"Effect.wav", true}, {"Folder.ogg", false}};
  for (const Case& c : cases) {
    const std::string path = TempPath(c.name);
    // Nobody writes into the pipe: a reader that opens or reads it blocking waits for ever, and is let go
    // once it does.
    PathOfKind made(c.pipe ? PathKind::kNamedPipe : PathKind::kFolder, path, "", kLargestSoundFile);
    ASSERT_TRUE(made.made()) << c.name;
    int64_t loaded = -1;
    const WatchedLoad watched = made.Watch([&] { loaded = S().LoadSound(7, path); });
    EXPECT_FALSE(watched.waited) << c.name << ": the load waits for the pipe";
    EXPECT_EQ(loaded, 0) << c.name;
    EXPECT_FALSE(S().SoundExists(7)) << c.name;
  }
}

TEST_F(SoundTest, OggVorbisLoadsOnceEnabledAndPlaysAtItsLevel) {
  std::string path = TempPath("tone.ogg");
  ASSERT_TRUE(WriteFile(path, MakeOggVorbis(2, kRate, SineSamples(2, kRate, kRate, 441, 0.25))));
  EXPECT_EQ(S().LoadSound(-1, path), 0) << "not before Ogg Vorbis is enabled";
  S().EnableOggVorbis();
  int64_t n = S().LoadSound(-1, path);
  ASSERT_NE(n, 0);
  S().PlaySound(n, kPlayRestart, 100);
  double left = 0, right = 0;
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.25, 0.02);
  EXPECT_NEAR(right, 0.25, 0.02);
  std::remove(path.c_str());
}

// A long sound is played from its file piece by piece; to its callers it is a sound like any other.
class LongSoundTest : public SoundTest {
 protected:
  // 6.5 s of a 441 Hz sine at a quarter of full scale: a whole number of periods, so that looping it
  // continues the wave without a jump, and long enough to be streamed.
  static constexpr int kFrames = 286650;
  void SetUp() override {
    SoundTest::SetUp();
    S().EnableOggVorbis();
    long_ = TempPath("long.ogg");
    ASSERT_TRUE(WriteFile(long_, MakeOggVorbis(1, kRate, SineSamples(1, kRate, kFrames, 441, 0.25))));
  }
  void TearDown() override {
    std::remove(long_.c_str());
    SoundTest::TearDown();
  }
  std::string long_;
};

TEST_F(LongSoundTest, PlaysAtItsLevelAndVolumeEndsAndStopRewinds) {
  int64_t n = S().LoadSound(-1, long_);
  ASSERT_NE(n, 0);
  EXPECT_EQ(S().SoundSampleRate(n), kRate);
  S().PlaySound(n, kPlayRestart, 100);
  double left = 0, right = 0;
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.25, 0.02);
  EXPECT_NEAR(right, 0.25, 0.02);
  S().SetSoundVolume(n, 50);
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.125, 0.01);
  // Played on past its end it stops by itself.
  loopback_->Render(kFrames);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
  Peaks(4410, left, right);
  EXPECT_EQ(left, 0.0);
  // Stopped in the middle it is silent at once, and a new play starts from the beginning (it lasts
  // its whole length again).
  S().PlaySound(n, kPlayRestart, 100);
  loopback_->Render(kRate);
  S().StopSound(n);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
  Peaks(4410, left, right);
  EXPECT_EQ(left, 0.0);
  S().PlaySound(n, kPlayRestart, 100);
  loopback_->Render(kFrames - kRate / 2);
  EXPECT_EQ(S().SoundState(n), kSoundPlaying);
  loopback_->Render(kRate);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
}

TEST_F(LongSoundTest, LoopsWithoutAGapOrAJumpAtTheJoin) {
  // A tone that sweeps up on the left and down on the right never repeats itself: a frame lost or
  // added anywhere shifts everything after it, even by a whole number of the tone's periods.
  std::vector<int16_t> sweep(size_t(kFrames) * 2);
  for (int i = 0; i < kFrames; ++i) {
    const double t = double(i) / kRate;
    sweep[2 * size_t(i)] = int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * (200 * t + 60 * t * t))));
    sweep[2 * size_t(i) + 1] = int16_t(std::lround(8000 * std::sin(2 * std::numbers::pi * (1200 * t - 60 * t * t))));
  }
  const std::vector<uint8_t> file = MakeOggVorbis(2, kRate, sweep);
  const std::string path = TempPath("sweep.ogg");
  ASSERT_TRUE(WriteFile(path, file));
  // What the file holds, as the decoder gives it: the output must be this, over and over.
  DecodedSound decoded;
  ASSERT_TRUE(DecodeOggVorbis(file, decoded));
  const size_t frames = decoded.samples.size() / 2;
  auto expected = [&](size_t frame, int side) { return float(decoded.samples[2 * (frame % frames) + side]) / 32768.0f; };

  int64_t n = S().LoadSound(-1, path);
  ASSERT_NE(n, 0);
  S().PlaySound(n, kPlayLoop, 100);
  // Up to a quarter of a second past the join.
  const std::vector<float> out = loopback_->Render(int(frames) + kRate / 4);
  EXPECT_EQ(S().SoundState(n), kSoundPlaying);
  // Where the first frame came out: the place in the first tenth of a second that matches it best.
  size_t begin = 0;
  double best = 1e9;
  for (size_t at = 0; at < size_t(kRate / 10); ++at) {
    double error = 0;
    for (size_t i = 0; i < 2048; ++i)
      error += std::fabs(out[2 * (at + i)] - expected(i, 0)) + std::fabs(out[2 * (at + i) + 1] - expected(i, 1));
    if (error < best) best = error, begin = at;
  }
  // The last quarter of a second before the join and everything after it, frame by frame. At its own
  // rate and full volume the sound reaches the output unchanged, give or take the rounding.
  size_t mismatches = 0, first_mismatch = 0;
  for (size_t frame = frames - kRate / 4; begin + frame < out.size() / 2; ++frame) {
    for (int side = 0; side < 2; ++side) {
      const double error = std::fabs(out[2 * (begin + frame) + side] - expected(frame, side));
      if (error > 2.0 / 32768 && mismatches++ == 0) first_mismatch = frame;
    }
  }
  EXPECT_EQ(mismatches, 0u) << "the output leaves the file at frame " << first_mismatch << "; the join is at "
                             << frames;
  S().StopSound(-1);
  EXPECT_EQ(S().SoundState(n), kSoundStopped);
  std::remove(path.c_str());
}

TEST_F(LongSoundTest, OverlappingPlaysSumAndFrequencyChangesThePitch) {
  int64_t n = S().LoadSound(5, long_);
  ASSERT_EQ(n, 5);
  for (int i = 0; i < 3; ++i) S().PlaySound(n, kPlayOverlap, 100);
  double left = 0, right = 0;
  Peaks(4410, left, right);
  EXPECT_NEAR(left, 0.75, 0.05) << "three overlapping copies in step";
  S().StopSound(n);
  Peaks(4410, left, right);
  EXPECT_EQ(left, 0.0);

  S().PlaySound(n, kPlayLoop, 100);
  const int normal = ZeroCrossings(8820);
  S().SetSoundFrequency(n, kRate * 2);
  const int doubled = ZeroCrossings(8820);
  EXPECT_NEAR(normal, 2 * 441 / 5, 2);
  EXPECT_NEAR(doubled, 2 * normal, 4);
  // Replacing the number frees the long sound, and freeing everything leaves nothing.
  EXPECT_EQ(S().LoadSound(5, tone_), 5);
  EXPECT_EQ(S().SoundState(5), kSoundStopped);
  S().FreeSound(-1);
  EXPECT_EQ(S().SoundState(5), kNoSuchSound);
}

// Loading into the number of a sound that plays frees that sound: it falls silent at once, and its
// channel goes back to the device. The device has a few hundred channels: replacing a playing sound
// more often than that leaves none to spare when the old ones are kept.
TEST_F(LongSoundTest, LoadingIntoTheNumberOfAPlayingSoundSilencesAndFreesIt) {
  constexpr int kRounds = 300;
  const struct {
    const char* name;
    std::string playing, loaded;
  } cases[] = {{"long by long", long_, long_},
               {"long by short", long_, tone_},
               {"short by long", tone_, long_},
               {"short by short", tone_, tone_}};
  for (const auto& c : cases) {
    // A device of its own for each case, with all its channels.
    loopback_.reset();
    loopback_ = CreateLoopbackSound(kRate);
    ASSERT_NE(loopback_, nullptr);
    S().EnableOggVorbis();
    int round = 0;
    for (; round < kRounds; ++round) {
      if (S().LoadSound(5, c.playing) != 5) break;
      S().PlaySound(5, kPlayLoop, 100);
      loopback_->Render(512);
      if (S().LoadSound(5, c.loaded) != 5) break;
    }
    EXPECT_EQ(round, kRounds) << c.name << ": no channel left";
    double left = 0, right = 0;
    Peaks(kRate / 2, left, right);
    EXPECT_EQ(left, 0.0) << c.name << ": the replaced sound plays on";
    EXPECT_EQ(S().SoundState(5), kSoundStopped) << c.name;
  }
}

TEST(SoundDecodeTest, WavFormatsDecodeTo16BitPcm) {
  std::vector<int16_t> stereo = SineSamples(2, 22050, 100, 300, 0.5);
  DecodedSound sound;
  ASSERT_TRUE(DecodeWav(MakeWav(2, 22050, 16, stereo), sound));
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.sample_rate, 22050);
  EXPECT_EQ(sound.samples, stereo);
  std::vector<int16_t> mono = SineSamples(1, 8000, 50, 300, 0.5);
  ASSERT_TRUE(DecodeWav(MakeWav(1, 8000, 8, mono), sound));
  ASSERT_EQ(sound.samples.size(), mono.size());
  for (size_t i = 0; i < mono.size(); ++i) EXPECT_NEAR(sound.samples[i], mono[i], 256) << i;
}

TEST(SoundDecodeTest, OggVorbisDecodesWholeFile) {
  std::vector<int16_t> samples = SineSamples(1, 32000, 16000, 500, 0.5);
  DecodedSound sound;
  ASSERT_TRUE(DecodeOggVorbis(MakeOggVorbis(1, 32000, samples), sound));
  EXPECT_EQ(sound.channels, 1);
  EXPECT_EQ(sound.sample_rate, 32000);
  EXPECT_EQ(sound.samples.size(), samples.size());
}

TEST(SoundDecodeTest, BadFilesGiveNoSound) {
  std::vector<uint8_t> wav = MakeWav(1, 44100, 16, SineSamples(1, 44100, 1000, 440, 0.5));
  std::vector<uint8_t> ogg = MakeOggVorbis(1, 44100, SineSamples(1, 44100, 20000, 440, 0.5));
  auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + long(n)); };
  auto patched = [](std::vector<uint8_t> v, size_t at, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) v[at + i] = bytes[i];
    return v;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    bool ogg;
  } cases[] = {
      {"empty wav", {}, false},
      {"riff header only", cut(wav, 12), false},
      {"wav cut in the data", cut(wav, wav.size() - 10), false},
      {"wav cut in the format", cut(wav, 30), false},
      {"data larger than the file", patched(wav, 40, {0xFF, 0xFF, 0xFF, 0x7F}), false},
      {"format chunk larger than the file", patched(wav, 16, {0xFF, 0xFF, 0xFF, 0xFF}), false},
      {"not pcm", patched(wav, 20, {3, 0}), false},
      {"three channels", patched(wav, 22, {3, 0}), false},
      {"rate 0", patched(wav, 24, {0, 0, 0, 0}), false},
      {"24 bits", patched(wav, 34, {24, 0}), false},
      {"no data", patched(cut(wav, 44), 36, {'j', 'u', 'n', 'k'}), false},
      {"ogg cut in half", cut(ogg, ogg.size() / 2), true},
      {"ogg without its last byte", cut(ogg, ogg.size() - 1), true},
      {"ogg headers only", cut(ogg, 200), true},
      {"ogg corrupt page", patched(ogg, ogg.size() / 2, {0x12, 0x34, 0x56, 0x78}), true},
      {"ogg signature only", {'O', 'g', 'g', 'S'}, true},
  };
  for (const Case& c : cases) {
    DecodedSound sound;
    EXPECT_FALSE(c.ogg ? DecodeOggVorbis(c.file, sound) : DecodeWav(c.file, sound)) << c.name;
  }
}

TEST(SoundDecodeTest, DecodedSizeLimit) {
  // Stereo 16-bit: 16,000,000 frames are exactly the limit, one frame more is too much.
  auto silent = [](size_t bytes) {
    std::vector<uint8_t> file = MakeWav(2, 44100, 16, {});
    for (int i = 0; i < 4; ++i) file[40 + i] = uint8_t(bytes >> (8 * i));
    file.resize(file.size() + bytes);
    return file;
  };
  DecodedSound sound;
  EXPECT_TRUE(DecodeWav(silent(kMaxSoundBytes), sound));
  EXPECT_EQ(sound.samples.size(), kMaxSoundBytes / 2);
  EXPECT_FALSE(DecodeWav(silent(kMaxSoundBytes + 4), sound));
}

// OpenAL Soft reads its back end list once per process, so each case runs in a fresh one.
TEST(SoundServiceTest, StartsAgainAtOnceAfterASuccess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ScopedEnvironment drivers("ALSOFT_DRIVERS", "null");
  EXPECT_EXIT(
      {
        SoundService& service = SystemSoundService();
        bool first = service.Start();
        bool second = service.Start();
        std::_Exit(first && second ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SoundServiceTest, WithoutAnAudioDeviceStartFailsAndTheServiceStaysSilent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A back end list naming nothing that exists: no device can open.
  const ScopedEnvironment drivers("ALSOFT_DRIVERS", "no-such-driver");
  EXPECT_EXIT(
      {
        SoundService& service = SystemSoundService();
        bool started = service.Start();
        bool loaded = service.LoadSound(-1, "/nonexistent.wav") != 0;
        service.PlaySound(1, kPlayRestart, 100);
        std::_Exit(!started && !loaded && service.SoundState(1) == kNoSuchSound ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
