// The card game's sounds: the fixed numbers of its effects, speech and music tracks, where the game
// learns whether sound is on and how loud each kind plays, and the rule by which an effect or a
// speech line is played. The sounds themselves are loaded by the client into these numbers of the
// sound service; the settings belong to the client's configuration and reach the game through the
// procedure the client installs here.
#pragma once

#include <cstdint>

// Effects.
inline constexpr int64_t kSoundPull = 1;
inline constexpr int64_t kSoundMove = 2;
inline constexpr int64_t kSoundPut = 3;
inline constexpr int64_t kSoundSlam = 4;
inline constexpr int64_t kSoundRelease = 11;
// Speech.
inline constexpr int64_t kSpeechAKiss = 5;
inline constexpr int64_t kSpeechOneSoldierSwaps = 6;
inline constexpr int64_t kSpeechTwoSoldiersSwap = 7;
inline constexpr int64_t kSpeechDeathKiss = 8;
inline constexpr int64_t kSpeechAngelKiss = 9;
inline constexpr int64_t kSpeechCleanDeck = 10;
inline constexpr int64_t kSpeechRedKings = 12;
inline constexpr int64_t kSpeechGreenKings = 13;
inline constexpr int64_t kSpeechBlueKings = 14;
inline constexpr int64_t kSpeechGoldenOfficers = 15;
inline constexpr int64_t kSpeechOfficerPower = 16;
inline constexpr int64_t kSpeechFiveHeroes = 17;
// Music tracks.
inline constexpr int64_t kMusicLobby = 18;
inline constexpr int64_t kMusicGame = 19;
inline constexpr int64_t kMusicFirstAttack = 20;
inline constexpr int64_t kMusicNextAttack = 21;
inline constexpr int64_t kMusicResult = 22;

// The rate the next-attack track is pitched from: its own sample rate when the service knows it,
// else this.
inline constexpr int kMusicBaseRate = 44100;

struct GameSoundSettings {
  int64_t available = 0;  // the sound output started
  int64_t enabled = 0;    // the player's sound switch
  float effect_volume = 0;  // 0..1
  float voice_volume = 0;   // 0..1
  float music_volume = 0;   // 0..1
};

// Where the settings come from; nullptr (the start) means no sound.
using SoundSettingsSource = GameSoundSettings (*)();
void SetSoundSettingsSource(SoundSettingsSource source);
GameSoundSettings CurrentSoundSettings();

// A volume of the settings (0..1) as a volume of the sound service (0..100), rounded to nearest.
int SoundServiceVolume(float volume);

// Plays an effect on an extra overlapping channel at the effect volume when sound is available and
// on, the effect volume is not 0 and the sound is loaded. True when it was played.
bool PlayEffectSound(int64_t number);
// The same for a speech line with the voice volume.
bool PlaySpeech(int64_t number);
