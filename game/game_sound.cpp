// The game's sound settings seam and the rule for effects and speech.
#include "game/game_sound.h"

#include <cstdint>

#include "platform/sound.h"
#include "script/number_text.h"

namespace {

SoundSettingsSource settings_source = nullptr;

bool PlayAtVolume(int64_t number, float volume) {
  GameSoundSettings settings = CurrentSoundSettings();
  if (!settings.available || !settings.enabled || !(volume > 0)) return false;
  SoundService& sound = CurrentSoundService();
  if (!sound.SoundExists(number)) return false;
  sound.PlaySound(number, kPlayOverlap, SoundServiceVolume(volume));
  return true;
}

}  // namespace

void SetSoundSettingsSource(SoundSettingsSource source) { settings_source = source; }

GameSoundSettings CurrentSoundSettings() { return settings_source ? settings_source() : GameSoundSettings{}; }

int SoundServiceVolume(float volume) {
  // The settings hold 32-bit floats; the product is taken in the same width.
  int64_t service = FloatToInteger(static_cast<double>(volume * 100.0f));
  if (service < 0) return 0;  // also NaN, which gives the smallest integer
  return service > 100 ? 100 : static_cast<int>(service);
}

bool PlayEffectSound(int64_t number) { return PlayAtVolume(number, CurrentSoundSettings().effect_volume); }

bool PlaySpeech(int64_t number) { return PlayAtVolume(number, CurrentSoundSettings().voice_volume); }
