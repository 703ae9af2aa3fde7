// The card game's sounds, music and speech by number: loading them, the volume each kind plays at,
// a new music volume applied at once, and the lap timer that measures the loading time.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/game_sound.h"

// Loads the 22 sounds from "<resource_folder>/Sounds", "/Music" and "/Speech" into their fixed
// numbers; a file that cannot be loaded leaves its number empty and is named on standard error.
void LoadSounds(std::string_view resource_folder);

// The game's view of the session's sound settings (installed by InstallGameSoundSettings).
GameSoundSettings SessionSoundSettings();
// Lets the card game read the session's sound switch and volumes.
void InstallGameSoundSettings();

// Applies a music volume (0..1) to the track that plays, or starts the right track at it, also while
// sound is switched off. Nothing without sound output.
void SetMusicVolume(float volume);

// scale × the seconds since the previous call with this timer number; 0 at a number's first call.
double ElapsedTimer(double scale, int64_t number);
