// The match music against the fake sound service: the lobby, the result and the match by tension,
// the next-attack track's rate, running tracks left playing, and the volume and switch rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/music.h"
#include "tests/game/game_test_support.h"

namespace {

using game_test::GameTest;

// Reset in SetUp, so each test starts with the result window hidden unless it sets the flag.
bool result_window_shown = false;
bool ResultWindowShown() { return result_window_shown; }

class Music : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game_test::LoadAllGameSounds(sound);
    // A music volume of 0.4 shows up in the log as 40: "play 18 loop 40".
    game_test::TestSoundSettings().music_volume = 0.4f;
    result_window_shown = false;
    SetResultShownProcedure(ResultWindowShown);
  }

  // The calls as short texts: "stop 19", "play 18 loop 40", "volume 18 40", "rate 21 44100".
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    for (const SoundCall& call : sound.calls) {
      std::string n = std::to_string(call.number);
      switch (call.kind) {
        case SoundCallKind::kStop: out.push_back("stop " + n); break;
        case SoundCallKind::kPlay:
          // A play call without kPlayLoop is logged with " ? ", so it stands out against the
          // looping calls.
          out.push_back("play " + n + (call.flags == kPlayLoop ? " loop " : " ? ") + std::to_string(call.value));
          break;
        case SoundCallKind::kVolume: out.push_back("volume " + n + " " + std::to_string(call.value)); break;
        case SoundCallKind::kFrequency: out.push_back("rate " + n + " " + std::to_string(call.value)); break;
        default: out.push_back("other " + n); break;
      }
    }
    return out;
  }
  void Attacks(int64_t local, int64_t opponent) {
    CurrentMatch().players[0].attacks = local;
    CurrentMatch().players[1].attacks = opponent;
  }
};

using Calls = std::vector<std::string>;

// Each call stops the other four of tracks 18 to 22 and plays the chosen one: 18 with no match id,
// 19 in a match, and 22 while the result window is shown.
TEST_F(Music, TheThreeSituationsPickTheirTracks) {
  UpdateMusic(-1, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 19", "stop 20", "stop 21", "stop 22", "play 18 loop 40"}));

  sound.calls.clear();
  CurrentMatch().id = 77;
  UpdateMusic(-1, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 18", "stop 20", "stop 21", "stop 22", "play 19 loop 40"}));

  sound.calls.clear();
  result_window_shown = true;
  UpdateMusic(-1, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 18", "stop 19", "stop 20", "stop 21", "play 22 loop 40"}));

  // Leaving the match returns to the lobby track.
  sound.calls.clear();
  CurrentMatch().id = 0;
  UpdateMusic(-1, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 19", "stop 20", "stop 21", "stop 22", "play 18 loop 40"}));
  // Stopping track 22 really ends it in the fake service.
  EXPECT_FALSE(sound.Find(22)->playing);
}

TEST_F(Music, TensionPicksTheTrackAndRaisesTheNextAttackRate) {
  struct Row {
    int64_t local, opponent;
    Calls calls;
  };
  // 44100 × 2^(1/6) = 49500.58 and 44100 × 2^(2/6) = 55562.52, rounded.
  const Row rows[] = {
      {0, 0, {"stop 18", "stop 20", "stop 21", "stop 22", "play 19 loop 40"}},
      {1, 0, {"stop 18", "stop 19", "stop 21", "stop 22", "play 20 loop 40"}},
      {0, 2, {"stop 18", "stop 19", "stop 20", "stop 22", "play 21 loop 40", "rate 21 44100"}},
      {3, 1, {"stop 18", "stop 19", "stop 20", "stop 22", "play 21 loop 40", "rate 21 49501"}},
      {2, 4, {"stop 18", "stop 19", "stop 20", "stop 22", "play 21 loop 40", "rate 21 55563"}},
      {-3, -1, {"stop 18", "stop 20", "stop 21", "stop 22", "play 19 loop 40"}},
  };
  // Any nonzero match id counts as in a match, -1 included.
  CurrentMatch().id = -1;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.local) + " " + std::to_string(row.opponent));
    // Stopping everything first makes each row start from silence, so its play call appears.
    sound.StopSound(-1);
    sound.calls.clear();
    Attacks(row.local, row.opponent);
    UpdateMusic(-1, kMusicNormal);
    EXPECT_EQ(Log(), row.calls);
  }
}

TEST_F(Music, APlayingTrackIsNotStartedAgain) {
  CurrentMatch().id = 5;
  Attacks(2, 0);
  UpdateMusic(-1, kMusicNormal);
  int plays = sound.Find(21)->plays;
  sound.calls.clear();
  Attacks(3, 0);  // a further attack while the next-attack track plays
  // Track 21 is already playing, so only its volume (0.5 → 50) and its new rate are sent, without
  // a new play.
  UpdateMusic(0.5f, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 18", "stop 19", "stop 20", "stop 22", "volume 21 50", "rate 21 49501"}));
  EXPECT_EQ(sound.Find(21)->plays, plays);

  CurrentMatch().id = 0;
  UpdateMusic(-1, kMusicNormal);
  sound.calls.clear();
  UpdateMusic(-1, kMusicNormal);
  // The lobby track is playing again, so the second call only reapplies the volume.
  EXPECT_EQ(Log(), (Calls{"stop 19", "stop 20", "stop 21", "stop 22", "volume 18 40"}));
}

TEST_F(Music, TheRateStartsFromTheTracksOwnSampleRate) {
  // Reloading the track at 22050 shows that the rate scales from the track's own rate, not from a
  // fixed 44100.
  sound.FreeSound(kMusicNextAttack);
  sound.next_sample_rate = 22050;
  sound.LoadSound(kMusicNextAttack, "NextAttack.ogg");
  CurrentMatch().id = 5;
  const std::pair<int64_t, int> rows[] = {{2, 22050}, {3, 24750}};  // 22050 × 2^(1/6) = 24750.29
  for (const auto& [attacks, rate] : rows) {
    sound.calls.clear();
    Attacks(attacks, 0);
    UpdateMusic(-1, kMusicNormal);
    ASSERT_FALSE(sound.CallsOf(SoundCallKind::kFrequency).empty());
    EXPECT_EQ(sound.CallsOf(SoundCallKind::kFrequency).back().value, rate);
  }
}

TEST_F(Music, VolumeSwitchAndModeDecideWhetherAnythingHappens) {
  struct Row {
    const char* name;
    GameSoundSettings settings;
    float volume;
    int64_t mode;
    Calls calls;
  };
  // Forced mode overrides the switch but not a given volume of 0 or a disabled sound output.
  // Silent mode and a music volume of 0 send nothing.
  const Calls lobby = {"stop 19", "stop 20", "stop 21", "stop 22", "play 18 loop 40"};
  const Row rows[] = {
      {"normal", {1, 1, 1, 1, 0.4f}, -1, kMusicNormal, lobby},
      {"given volume", {1, 1, 1, 1, 0.4f}, 0.25f, kMusicNormal, {"stop 19", "stop 20", "stop 21", "stop 22", "play 18 loop 25"}},
      {"music volume 0", {1, 1, 1, 1, 0.0f}, -1, kMusicNormal, {}},
      {"volume 0 given, forced", {1, 1, 1, 1, 0.4f}, 0.0f, kMusicForced, {}},
      {"switched off", {1, 0, 1, 1, 0.4f}, -1, kMusicNormal, {}},
      {"switched off, forced", {1, 0, 1, 1, 0.4f}, -1, kMusicForced, lobby},
      {"silent mode", {1, 1, 1, 1, 0.4f}, -1, kMusicSilent, {}},
      {"no sound output, forced", {0, 1, 1, 1, 0.4f}, -1, kMusicForced, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sound.StopSound(-1);
    sound.calls.clear();
    game_test::TestSoundSettings() = row.settings;
    UpdateMusic(row.volume, row.mode);
    EXPECT_EQ(Log(), row.calls);
  }
}

TEST_F(Music, MissingTracksAreSkipped) {
  // With tracks 21 and 18 freed, no stop or play is sent for them, and with the chosen track
  // missing nothing is played.
  sound.FreeSound(kMusicNextAttack);
  sound.FreeSound(kMusicLobby);
  sound.calls.clear();
  CurrentMatch().id = 5;
  Attacks(3, 0);
  UpdateMusic(-1, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 19", "stop 20", "stop 22"}));
  sound.calls.clear();
  CurrentMatch().id = 0;
  UpdateMusic(-1, kMusicNormal);
  EXPECT_EQ(Log(), (Calls{"stop 19", "stop 20", "stop 22"}));
}

}  // namespace
