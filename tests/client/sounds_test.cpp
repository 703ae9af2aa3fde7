// The client's sounds against the fake sound service: loading by number and folder, the session's
// settings as the game sees them, the music volume setter and the lap timer; and the board step.
#include "client/sounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/ui_scale.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_sound.h"
#include "tests/client/match_reset.h"

namespace {

class ClientSounds : public ::testing::Test {
 protected:
  FakeSoundService sound;
  ScopedSoundService installed{sound};

  void SetUp() override {
    ResetClientState();
    sound.Start();
    InstallGameSoundSettings();
  }
  void TearDown() override {
    SetSoundSettingsSource(nullptr);
    ResetClientState();
  }
};

// One sound file is reported missing, then the whole set is loaded from "/res"; the test checks
// the single warning, the order and numbers of the load calls, and which sounds exist afterwards.
TEST_F(ClientSounds, TheTwentyTwoSoundsLoadFolderByFolderIntoTheirNumbers) {
  sound.missing.insert("/res/Speech/Poison.ogg");
  // Stderr is captured across LoadSounds alone, so the comparison below sees exactly the lines the
  // loading wrote.
  testing::internal::CaptureStderr();
  LoadSounds("/res");
  // The missing sound is named once; the others load silently.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quorvel: sound '/res/Speech/Poison.ogg' could not be loaded; it stays silent\n");
  struct Row {
    int64_t number;
    const char* path;
  };
  // The rows follow the order of the load calls, not the numbers: the Sounds folder first, then
  // Music, then Speech, so 11 comes fifth and 18 sixth.
  const Row expected[] = {
      {1, "/res/Sounds/Pull.ogg"},
      {2, "/res/Sounds/Move.ogg"},
      {3, "/res/Sounds/Put.ogg"},
      {4, "/res/Sounds/Slam.ogg"},
      {11, "/res/Sounds/Release.ogg"},
      {18, "/res/Music/Lobby.ogg"},
      {19, "/res/Music/Game.ogg"},
      {20, "/res/Music/FirstAttack.ogg"},
      {21, "/res/Music/NextAttack.ogg"},
      {22, "/res/Music/Result.ogg"},
      {5, "/res/Speech/AKiss.ogg"},
      {8, "/res/Speech/DeathKiss.ogg"},
      {9, "/res/Speech/AngleKiss.ogg"},
      {6, "/res/Speech/OneSoldierSwapsTheSide.ogg"},
      {7, "/res/Speech/TwoSoldierSwapTheSide.ogg"},
      {10, "/res/Speech/CleanDeck.ogg"},
      {12, "/res/Speech/Hellfire.ogg"},
      {13, "/res/Speech/Poison.ogg"},
      {14, "/res/Speech/Flash.ogg"},
      {15, "/res/Speech/GoldenIllusion.ogg"},
      {16, "/res/Speech/OfficerPower.ogg"},
      {17, "/res/Speech/FiveHeros.ogg"},
  };
  // The missing Poison file still appears as a load call, which is why 22 calls are expected
  // although only 21 sounds end up existing.
  std::vector<SoundCall> loads = sound.CallsOf(SoundCallKind::kLoad);
  ASSERT_EQ(loads.size(), std::size(expected));
  for (size_t i = 0; i < loads.size(); ++i) {
    EXPECT_EQ(loads[i].number, expected[i].number) << i;
    EXPECT_EQ(loads[i].path, expected[i].path) << i;
  }
  // Number 13 is Poison's number in the table above, the one file marked missing.
  for (int64_t number = 1; number <= 22; ++number) EXPECT_EQ(sound.SoundExists(number), number != 13) << number;
}

// The session's switches and volumes are read back through the settings source installed in SetUp,
// then used to decide whether a sound plays and how loud.
TEST_F(ClientSounds, TheGameReadsTheSessionsSwitchAndVolumes) {
  ClientSession& session = Session();
  session.SoundAvailable = 1;
  session.SoundEnabled = 1;
  session.EffectVolume = 0.25f;
  session.VoiceVolume = 0.5f;
  session.MusicVolume = 0.75f;
  GameSoundSettings settings = CurrentSoundSettings();
  EXPECT_EQ(settings.available, 1);
  EXPECT_EQ(settings.enabled, 1);
  EXPECT_EQ(settings.effect_volume, 0.25f);
  EXPECT_EQ(settings.voice_volume, 0.5f);
  EXPECT_EQ(settings.music_volume, 0.75f);

  // Only these two sounds are loaded on the fake, and the log is cleared so only the play calls
  // below are counted.
  sound.LoadSound(kSpeechAKiss, "AKiss.ogg");
  sound.LoadSound(kSoundMove, "Move.ogg");
  sound.calls.clear();
  EXPECT_TRUE(PlaySpeech(kSpeechAKiss));
  EXPECT_TRUE(PlayEffectSound(kSoundMove));
  EXPECT_FALSE(PlaySpeech(kSpeechDeathKiss));  // not loaded
  // A voice volume of 0 makes PlaySpeech refuse even a loaded sound.
  session.VoiceVolume = 0;
  EXPECT_FALSE(PlaySpeech(kSpeechAKiss));
  // With the switch off, effects are refused too, although the effect volume is still 0.25.
  session.SoundEnabled = 0;
  EXPECT_FALSE(PlayEffectSound(kSoundMove));
  // Refused plays reach the fake as no call at all, so only the first two attempts are logged.
  std::vector<SoundCall> plays = sound.CallsOf(SoundCallKind::kPlay);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].number, kSpeechAKiss);
  // The volume reaches the fake as a percentage: a voice volume of 0.5 gives 50, and an effect
  // volume of 0.25 gives 25 below.
  EXPECT_EQ(plays[0].value, 50);
  EXPECT_EQ(plays[0].flags, kPlayOverlap);
  EXPECT_EQ(plays[1].number, kSoundMove);
  EXPECT_EQ(plays[1].value, 25);
}

// SetMusicVolume either starts a track at the new volume or changes the volume of the track
// already playing.
TEST_F(ClientSounds, ANewMusicVolumeGoesToThePlayingTrackOrStartsOne) {
  // All music numbers from lobby to result are loaded, so whichever track the setter picks exists.
  for (int64_t number = kMusicLobby; number <= kMusicResult; ++number) sound.LoadSound(number, "track");
  ClientSession& session = Session();
  session.SoundAvailable = 1;
  session.SoundEnabled = 0;  // switched off: the setter still starts the music
  session.MusicVolume = 0.8f;
  // With match id 0 the setter picks the lobby track, as the checks below show.
  CurrentMatch().id = 0;
  sound.calls.clear();

  // A volume of 0.4 starts the lobby track at 40 with exactly one play call.
  SetMusicVolume(0.4f);
  ASSERT_TRUE(sound.Find(kMusicLobby)->playing);
  EXPECT_EQ(sound.Find(kMusicLobby)->volume, 40);
  EXPECT_EQ(sound.CallsOf(SoundCallKind::kPlay).size(), 1u);

  sound.calls.clear();
  // While the lobby track plays, the new volume goes to it as one volume call and no play call is
  // made.
  SetMusicVolume(0.25f);
  EXPECT_TRUE(sound.CallsOf(SoundCallKind::kPlay).empty());
  ASSERT_EQ(sound.CallsOf(SoundCallKind::kVolume).size(), 1u);
  EXPECT_EQ(sound.CallsOf(SoundCallKind::kVolume)[0].number, kMusicLobby);
  EXPECT_EQ(sound.Find(kMusicLobby)->volume, 25);

  sound.StopSound(-1);
  sound.calls.clear();
  // With sound unavailable, the setter makes no call of any kind.
  session.SoundAvailable = 0;
  SetMusicVolume(0.4f);
  EXPECT_TRUE(sound.calls.empty());
}

// ElapsedTimer's first argument scales the result: 1 gives seconds and 1000 gives milliseconds.
// The first call for a number returns 0.
TEST(LapTimer, MeasuresSecondsSinceTheLastCallOfEachNumber) {
  EXPECT_EQ(ElapsedTimer(1, 40), 0.0);
  SleepMilliseconds(30);
  EXPECT_EQ(ElapsedTimer(1, 41), 0.0);  // another number starts on its own
  // Number 40 was first read before the 30 ms sleep, so at least 30 ms have passed for it.
  double milliseconds = ElapsedTimer(1000, 40);
  EXPECT_GE(milliseconds, 30.0);
  EXPECT_LT(milliseconds, 30000.0);
  // Number 41 was first read after the sleep, so its time is shorter than the 30-plus milliseconds
  // of number 40, expressed in seconds.
  double seconds = ElapsedTimer(1, 41);
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, milliseconds / 1000.0 + 1e-9);
  EXPECT_EQ(ElapsedTimer(1, -1), 0.0);
}

// The board step lays the board out for a 1280 x 720 window; its card width, draw pile position
// and board height are compared with fixed values.
TEST(ClientBoardStep, LaysTheBoardOutForTheSessionsWindow) {
  ResetClientState();
  Session().Width = 1280;
  Session().Height = 720;
  // The UI scale is computed from the same size as the session's window, so the layout and the
  // scale agree.
  SetCurrentUiScale(ComputeUiScale(1280, 720));
  // The game interface is saved here and put back at the end, so tests that run later see it
  // unchanged.
  const GameInterface saved_game_interface = CurrentGameInterface();
  ClientStepTable steps = DefaultClientSteps();
  ASSERT_NE(steps.board_geometry, nullptr);
  ASSERT_NE(steps.create_game_tables, nullptr);
  // The game tables are created before the board geometry step runs.
  steps.create_game_tables();
  steps.board_geometry();
  EXPECT_EQ(CurrentBoardMetrics().card_width, 58);
  EXPECT_FLOAT_EQ(CurrentMatch().draw_pile.x, 650);
  EXPECT_EQ(CurrentMatch().board_height, 695);
  // Free what the layout made, for the tests that follow in this program.
  AnnouncementBanner& banner = CurrentMatch().banner;
  // The layout allocated the banner's animated values: its four single values and, for each slot,
  // an intensity and a scale.
  for (int64_t value : {banner.x, banner.y, banner.intensity, banner.scale}) FreeAnimatedValue(value);
  for (size_t k = 0; k < banner.slot_intensity.size(); ++k) {
    FreeAnimatedValue(banner.slot_intensity[k]);
    FreeAnimatedValue(banner.slot_scale[k]);
  }
  // The match, the UI scale, the settings source, the game interface and the card tables are put
  // back before the client state is reset.
  ResetTheMatch();
  SetCurrentUiScale(UiScale{});
  SetSoundSettingsSource(nullptr);
  SetGameInterface(saved_game_interface);
  ClearCardTables();
  ResetClientState();
}

}  // namespace
