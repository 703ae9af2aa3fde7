// The settings window's reactions: the previews its controls give at once (language, window size label,
// sound switch, volume samples, music volume), its close box, and applying (every choice the window
// shows stored and saved, display or sounds rebuilt; a failed save is said in the progress window as
// soon as nothing waits there). A language preview builds every window again and keeps the other
// choices the player made in this one.
// Opening the window, and everything that ends its visit without Apply, is settings_visit.cpp.
#include <vector>

#include "client/client_session.h"
#include "client/configuration.h"
#include "client/control_reactions.h"
#include "client/display.h"
#include "client/interface_access.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/resources.h"
#include "client/settings_visit.h"
#include "client/sounds.h"
#include "client/window_sizes.h"
#include "game/game_sound.h"
#include "game/interface_numbers.h"
#include "game/music.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/graphic.h"
#include "gui/typeface.h"
#include "platform/sound.h"
#include "script/number_text.h"
#include "support/localisation.h"

namespace {

// A volume slider's sample: the sound that plays takes the new volume, else it plays once at it.
void PlaySample(int64_t number, int64_t slider) {
  SoundService& sound = CurrentSoundService();
  if (!sound.SoundExists(number)) return;
  const int volume = static_cast<int>(ReadNumber(slider, u"State"));
  if (sound.SoundState(number) == kSoundPlaying) {
    sound.SetSoundVolume(number, volume);
  } else {
    sound.PlaySound(number, 0, volume);
  }
}

// What the settings window shows of the choices besides the language: a language preview builds every
// window again from the configuration, and the player's choices are put back into the new window. (The
// size slider's value, the size the window was opened with, needs nothing: opening and building both
// take the configured size.)
struct ShownChoices {
  int64_t size_index = 0;
  int64_t sound = 0;
  int64_t effects = 0;
  int64_t voice = 0;
  int64_t music = 0;
  int64_t tips = 0;
};

ShownChoices ReadShownChoices() {
  ShownChoices shown;
  shown.size_index = ReadNumber(kWindowSizeSlider, u"State");
  shown.sound = ReadNumber(kSoundSwitch, u"State");
  shown.effects = ReadNumber(kEffectsSlider, u"State");
  shown.voice = ReadNumber(kVoiceSlider, u"State");
  shown.music = ReadNumber(kMusicSlider, u"State");
  shown.tips = ReadNumber(kGameTipsSwitch, u"State");
  return shown;
}

// Puts the choices back, and what is heard with them: building again chose the music by the
// configuration, which the player may have switched off or turned up or down in the window.
void ShowChoices(const ShownChoices& shown) {
  SetNumber(kWindowSizeSlider, u"State", shown.size_index);
  SetText(kWindowSizeText, u"Text", WindowSizeText(shown.size_index));
  SetNumber(kSoundSwitch, u"State", shown.sound);
  Enable(kVolumeGroup, shown.sound != 0);
  SetNumber(kEffectsSlider, u"State", shown.effects);
  SetNumber(kVoiceSlider, u"State", shown.voice);
  SetNumber(kMusicSlider, u"State", shown.music);
  SetNumber(kGameTipsSwitch, u"State", shown.tips);
  HearWhatTheWindowPlays();
}

// A new window size: every picture and typeface goes, the window and the surface open again at the
// size, and every resource and window is loaded and built again.
void ApplyNewWindowSize(int64_t index) {
  ClientSession& session = Session();
  const int64_t packed = SelectWindowSize(index);
  session.Width = PackedWidth(packed);
  session.Height = PackedHeight(packed);
  FreeGraphic(-1);
  FreeTypeface(-1);
  CloseDisplaySurface();
  ApplyDisplaySize(false);
}

}  // namespace

void OnSettingsClosed(int64_t, const std::u16string&) { LeaveSettingsWindow(); }

void OnApply(int64_t, const std::u16string&) {
  ClientSession& session = Session();
  session.SoundEnabled = ReadNumber(kSoundSwitch, u"State");
  session.EffectVolume = SliderVolume(kEffectsSlider);
  session.VoiceVolume = SliderVolume(kVoiceSlider);
  session.MusicVolume = SliderVolume(kMusicSlider);
  session.GameTips = ReadNumber(kGameTipsSwitch, u"State");

  // The language shown is taken before a new window size builds everything again: the rebuilt list
  // shows the configured language, and the new window is to speak the chosen one.
  if (const LanguageEntry* chosen = LanguageOfItem(ReadNumber(kLanguageSelect, u"State")))
    session.Language = LanguageStem(chosen->file);

  // A new size builds every window again, which only the main menu alone allows; elsewhere the slider
  // is not offered, so a size on it is one tried before the screen changed.
  const int64_t index = ReadNumber(kWindowSizeSlider, u"State");
  if (index != GetControlValue(kWindowSizeSlider) && RebuildLosesNothing()) {
    BuildEveryWindowAgain([index] { ApplyNewWindowSize(index); });
    // Every control that queued an event in this pass is gone.
    ClearEventQueue();
  } else if (session.SoundAvailable && session.SoundEnabled && !CurrentSoundService().SoundExists(kMusicGame)) {
    // Sound was off until now, so its sounds were never loaded.
    LoadSounds(ResourceFolder());
  }

  EndSettingsVisitApplied();
  const SaveResult saved = SaveConfiguration();
  if (saved) {
    // A failure told of an earlier Apply that still waits is no longer true.
    DropWaitingNotice();
    return;
  }
  // The notice waits for nothing, so its button only closes it; the details go to standard error. It
  // never takes the progress window from a request that waits there (a login, a registration, its
  // validation, a match being opened): it is shown once that is over, and the request keeps its Cancel.
  const char16_t* why = saved.failure == SaveFailure::kKeptUnreadable      ? u"settings file unreadable"
                        : saved.failure == SaveFailure::kFolderNotWritable ? u"settings folder not writable"
                                                                            : u"settings not saved";
  ShowNoticeWhenFree(u"settings", why);
  ReportUnsavedConfiguration(saved);
}

void OnLanguageChosen(int64_t, const std::u16string&) {
  const int64_t item = ReadNumber(kLanguageSelect, u"State");
  // Building every window again would drop what the screen holds besides the main menu (a login on its
  // way, the lobby, a match): the list stays at the language shown.
  if (!RebuildLosesNothing()) {
    if (SettingsShownLanguageItem() >= 0) SetNumber(kLanguageSelect, u"State", SettingsShownLanguageItem());
    return;
  }
  const LanguageEntry* chosen = LanguageOfItem(item);
  if (chosen == nullptr) return;
  // A copy: building again does not touch the list, but the entry must not depend on that.
  const std::u16string file = chosen->file;
  const ShownChoices shown = ReadShownChoices();
  // A file that cannot be read (a listed one that broke) gives English rather than bare keys.
  LoadLanguageOrEnglish(file);
  BuildEveryWindowAgain(RebuildInterfaceNow);
  Show(kSettingsWindow);
  SetNumber(kLanguageSelect, u"State", item);
  SettingsLanguagePreviewed(item);
  ShowChoices(shown);
}

void OnWindowSizeSlider(int64_t, const std::u16string&) {
  SetText(kWindowSizeText, u"Text", WindowSizeText(ReadNumber(kWindowSizeSlider, u"State")));
}

void OnSoundSwitch(int64_t, const std::u16string&) {
  switch (ReadNumber(kSoundSwitch, u"State")) {
    case 0:
      Enable(kVolumeGroup, false);
      StopEverySound();
      break;
    case 1:
      Enable(kVolumeGroup, true);
      LoadSounds(ResourceFolder());
      // Sound is not switched on until the settings are applied, so the preview plays regardless.
      UpdateMusic(SliderVolume(kMusicSlider), kMusicForced);
      break;
    default:
      break;
  }
}

void OnEffectsVolume(int64_t, const std::u16string&) { PlaySample(kSoundMove, kEffectsSlider); }
void OnVoiceVolume(int64_t, const std::u16string&) { PlaySample(kSpeechAKiss, kVoiceSlider); }
void OnMusicVolume(int64_t, const std::u16string&) { SetMusicVolume(SliderVolume(kMusicSlider)); }
