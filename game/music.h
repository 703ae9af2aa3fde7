// The match music: a lobby track outside a match, a calm track in a match, a first-attack track, a
// next-attack track whose pitch rises a whole tone with every further attack, and a result track.
#pragma once

#include <cstdint>

// `mode` of UpdateMusic.
inline constexpr int64_t kMusicNormal = -1;  // respects the sound switch
inline constexpr int64_t kMusicSilent = 0;   // plays nothing
inline constexpr int64_t kMusicForced = 1;   // plays even while sound is switched off

// Whether the match's result window is shown; the interface installs it (unset: not shown).
using ResultShownProcedure = bool (*)();
void SetResultShownProcedure(ResultShownProcedure procedure);

// Picks the track for the situation and plays it looping at `volume` (0..1; -1 the configured music
// volume). A track that already plays keeps playing: only its volume and rate are set.
void UpdateMusic(float volume, int64_t mode);
