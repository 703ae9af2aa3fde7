// The match music: the track for the situation, its volume and, for the next-attack track, its rate.
#include "game/music.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/game_sound.h"
#include "game/match.h"
#include "platform/sound.h"
#include "script/number_text.h"

namespace {

ResultShownProcedure result_shown = nullptr;

void StopTracks(std::initializer_list<int64_t> tracks) {
  SoundService& sound = CurrentSoundService();
  for (int64_t track : tracks)
    if (sound.SoundExists(track)) sound.StopSound(track);
}

// Plays the track looping, or, when it already plays, only sets its volume: a running loop is never
// started over. False when the track is not loaded.
bool PlayTrack(int64_t track, int volume) {
  SoundService& sound = CurrentSoundService();
  if (!sound.SoundExists(track)) return false;
  if (sound.SoundState(track) == kSoundPlaying)
    sound.SetSoundVolume(track, volume);
  else
    sound.PlaySound(track, kPlayLoop, volume);
  return true;
}

// Two semitones higher with every attack beyond the second, from the track's own rate.
int NextAttackRate(int64_t track, int64_t tension) {
  int own = CurrentSoundService().SoundSampleRate(track);
  if (own <= 0) own = kMusicBaseRate;
  double rate = static_cast<double>(own) * std::pow(2.0, static_cast<double>(std::min<int64_t>(tension, 100) - 2) / 6.0);
  int64_t hertz = FloatToInteger(rate);
  return static_cast<int>(std::clamp<int64_t>(hertz, 1, 1000000));
}

}  // namespace

void SetResultShownProcedure(ResultShownProcedure procedure) { result_shown = procedure; }

void UpdateMusic(float volume, int64_t mode) {
  GameSoundSettings settings = CurrentSoundSettings();
  if (!settings.available) return;
  if (volume == -1) volume = settings.music_volume;
  if ((mode == kMusicNormal && !settings.enabled) || mode == kMusicSilent || volume == 0) return;
  int service_volume = SoundServiceVolume(volume);

  const Match& match = CurrentMatch();
  if (match.id == 0) {
    StopTracks({kMusicGame, kMusicFirstAttack, kMusicNextAttack, kMusicResult});
    PlayTrack(kMusicLobby, service_volume);
    return;
  }
  if (result_shown && result_shown()) {
    StopTracks({kMusicLobby, kMusicGame, kMusicFirstAttack, kMusicNextAttack});
    PlayTrack(kMusicResult, service_volume);
    return;
  }
  int64_t tension = std::max<int64_t>({match.players[0].attacks, match.players[1].attacks, 0});
  if (tension == 0) {
    StopTracks({kMusicLobby, kMusicFirstAttack, kMusicNextAttack, kMusicResult});
    PlayTrack(kMusicGame, service_volume);
  } else if (tension == 1) {
    StopTracks({kMusicLobby, kMusicGame, kMusicNextAttack, kMusicResult});
    PlayTrack(kMusicFirstAttack, service_volume);
  } else {
    StopTracks({kMusicLobby, kMusicGame, kMusicFirstAttack, kMusicResult});
    if (PlayTrack(kMusicNextAttack, service_volume))
      CurrentSoundService().SetSoundFrequency(kMusicNextAttack, NextAttackRate(kMusicNextAttack, tension));
  }
}
