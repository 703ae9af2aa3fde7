// Loading the numbered sounds, the session's sound settings for the game, the music volume setter and
// the lap timer.
#include "client/sounds.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "game/music.h"
#include "platform/core/paths.h"
#include "platform/sound.h"

namespace {

// Pairs a sound's number with its file name inside one of the resource folders.
struct SoundFile {
  int64_t number;
  const char* file;
};

// Folder by folder, in the order they load.
const SoundFile kEffects[] = {{kSoundPull, "Pull.ogg"}, {kSoundMove, "Move.ogg"}, {kSoundPut, "Put.ogg"},
                              {kSoundSlam, "Slam.ogg"}, {kSoundRelease, "Release.ogg"}};
const SoundFile kMusic[] = {{kMusicLobby, "Lobby.ogg"},
                            {kMusicGame, "Game.ogg"},
                            {kMusicFirstAttack, "FirstAttack.ogg"},
                            {kMusicNextAttack, "NextAttack.ogg"},
                            {kMusicResult, "Result.ogg"}};
const SoundFile kSpeech[] = {{kSpeechAKiss, "AKiss.ogg"},
                             {kSpeechDeathKiss, "DeathKiss.ogg"},
                             {kSpeechAngelKiss, "AngleKiss.ogg"},
                             {kSpeechOneSoldierSwaps, "OneSoldierSwapsTheSide.ogg"},
                             {kSpeechTwoSoldiersSwap, "TwoSoldierSwapTheSide.ogg"},
                             {kSpeechCleanDeck, "CleanDeck.ogg"},
                             {kSpeechRedKings, "Hellfire.ogg"},
                             {kSpeechGreenKings, "Poison.ogg"},
                             {kSpeechBlueKings, "Flash.ogg"},
                             {kSpeechGoldenOfficers, "GoldenIllusion.ogg"},
                             {kSpeechOfficerPower, "OfficerPower.ogg"},
                             {kSpeechFiveHeroes, "FiveHeros.ogg"}};

// A sound that cannot be loaded only stays silent: the game plays on without it, and one line on
// standard error says which file is missing or damaged.
template <size_t N>
void LoadFolder(std::string_view resource_folder, const char* folder, const SoundFile (&files)[N]) {
  // Each path is built as resource folder, then the folder name, then the file name; the base is
  // joined once per folder.
  std::string base = JoinPath(resource_folder, folder);
  for (const SoundFile& sound : files) {
    const std::string path = JoinPath(base, sound.file);
    // A zero from LoadSound counts as a failure, and loading goes on with the next file, so one
    // bad file leaves only that number silent.
    if (CurrentSoundService().LoadSound(sound.number, path) == 0)
      std::fprintf(stderr, "quorvel: sound '%s' could not be loaded; it stays silent\n", path.c_str());
  }
}

// Lap timer readings by timer number, in nanoseconds of the steady clock (0: never read).
std::vector<int64_t>& LapReadings() {
  // A function-local static that grows on demand; the index is the timer number, and a zero entry
  // means the timer was never read.
  static std::vector<int64_t> readings;
  return readings;
}

}  // namespace

// The effects load first, then the music, then the speech.
void LoadSounds(std::string_view resource_folder) {
  LoadFolder(resource_folder, "Sounds", kEffects);
  LoadFolder(resource_folder, "Music", kMusic);
  LoadFolder(resource_folder, "Speech", kSpeech);
}

// Copies the session's sound fields as they are at the moment of the call.
GameSoundSettings SessionSoundSettings() {
  const ClientSession& session = Session();
  GameSoundSettings settings;
  settings.available = session.SoundAvailable;
  settings.enabled = session.SoundEnabled;
  settings.effect_volume = session.EffectVolume;
  settings.voice_volume = session.VoiceVolume;
  settings.music_volume = session.MusicVolume;
  return settings;
}

// A function is installed rather than a copy of the values, so later changes to the session, such
// as an Apply in the settings window, reach the game on its next read.
void InstallGameSoundSettings() { SetSoundSettingsSource(SessionSoundSettings); }

// If a music track is already playing, only that track's volume changes; the tracks are checked in
// number order and the first one found wins. If none is playing, the music is started at the given
// volume.
void SetMusicVolume(float volume) {
  if (!Session().SoundAvailable) return;
  SoundService& sound = CurrentSoundService();
  for (int64_t track = kMusicLobby; track <= kMusicResult; ++track) {
    if (sound.SoundExists(track) && sound.SoundState(track) == kSoundPlaying) {
      sound.SetSoundVolume(track, SoundServiceVolume(volume));
      return;
    }
  }
  UpdateMusic(volume, kMusicForced);
}

double ElapsedTimer(double scale, int64_t number) {
  // Numbers outside 0..65535 give 0 and record nothing, which also caps the vector at 65536
  // entries.
  if (number < 0 || number > 65535) return 0;
  std::vector<int64_t>& readings = LapReadings();
  if (static_cast<size_t>(number) >= readings.size()) readings.resize(static_cast<size_t>(number) + 1, 0);
  int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
  int64_t& entry = readings[static_cast<size_t>(number)];
  // The first reading gives 0. After that, each reading gives the time since the previous one in
  // seconds, times scale: 1.5e9 ns with a scale of 1000 gives 1500. Storing now makes each call
  // the start of the next lap.
  double result = entry != 0 ? scale * static_cast<double>(now - entry) / 1e9 : 0.0;
  entry = now;
  return result;
}
