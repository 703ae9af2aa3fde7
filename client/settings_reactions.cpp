// The settings window: opening it with the session's values, the previews its controls give at once
// (language, window size label, sound switch, volume samples, music volume), leaving it without
// applying by its close box or any other way (the previews are undone), and applying (every choice
// the window shows stored and saved, display or sounds rebuilt; a failed save is said in the progress
// window). A language preview builds every window again and keeps the other choices the player made
// in this one.
#include <vector>

#include "client/client_session.h"
#include "client/configuration.h"
#include "client/control_reactions.h"
#include "client/display.h"
#include "client/interface_access.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/resources.h"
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

// A volume of the settings (0..1) as a slider's percent, halves to even.
int64_t Percent(float volume) { return FloatToInteger(100.0 * static_cast<double>(volume)); }

std::u16string SizeText(int64_t packed) {
  return IntegerAsText(PackedWidth(packed)) + u" × " + IntegerAsText(PackedHeight(packed));
}

// The language entry item `item` of the select stands for; nullptr for none.
const LanguageEntry* LanguageOfItem(int64_t item) {
  if (item < 0 || item >= ItemCount(kLanguageSelect)) return nullptr;
  const int64_t entry = GetItemValue(kLanguageSelect, item);
  const std::vector<LanguageEntry>& languages = Session().Languages;
  if (entry < 0 || entry >= static_cast<int64_t>(languages.size())) return nullptr;
  return &languages[static_cast<size_t>(entry)];
}

std::u16string Stem(std::u16string_view file) {
  const size_t dot = file.rfind(u'.');
  return std::u16string(dot == std::u16string_view::npos ? file : file.substr(0, dot));
}

// A file that cannot be read (a configured language without its file, or a listed one that broke)
// gives English rather than bare keys.
void LoadLanguageFile(std::u16string_view file) { LoadLanguageOrEnglish(file); }

void StopEverySound() {
  SoundService& sound = CurrentSoundService();
  for (int64_t number = kSoundPull; number <= kMusicResult; ++number) sound.StopSound(number);
}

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

float SliderVolume(int64_t slider) { return static_cast<float>(ReadNumber(slider, u"State")) / 100.0f; }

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
  SetText(kWindowSizeText, u"Text", SizeText(SelectWindowSize(shown.size_index)));
  SetNumber(kSoundSwitch, u"State", shown.sound);
  Enable(kVolumeGroup, shown.sound != 0);
  SetNumber(kEffectsSlider, u"State", shown.effects);
  SetNumber(kVoiceSlider, u"State", shown.voice);
  SetNumber(kMusicSlider, u"State", shown.music);
  SetNumber(kGameTipsSwitch, u"State", shown.tips);
  if (!Session().SoundAvailable) return;
  if (shown.sound == 0) {
    StopEverySound();
  } else {
    SetMusicVolume(SliderVolume(kMusicSlider));
  }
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

// Leaving the window without applying: what the player heard and read in the preview goes back to
// the configuration. The window's values need nothing: opening it takes them from the session.
void UndoSettingsPreview() {
  const ClientSession& session = Session();
  Hide(kSettingsWindow);
  if (session.SoundAvailable) {
    if (session.SoundEnabled) {
      SetMusicVolume(session.MusicVolume);
    } else {
      StopEverySound();
    }
  }
  // A previewed language is undone by building everything in the configured one again.
  const LanguageEntry* chosen = LanguageOfItem(ReadNumber(kLanguageSelect, u"State"));
  if (chosen != nullptr && Stem(chosen->file) != session.Language) {
    LoadLanguageFile(session.Language + u".xml");
    RebuildInterfaceNow();
  }
}

}  // namespace

void OpenSettingsWindow() {
  const ClientSession& session = Session();
  // Window size and language change only from the main menu: no lobby list or match is lost.
  const bool from_menu = !IsHidden(kMainMenuWindow);
  Enable(kVideoGroup, from_menu);
  Enable(kLanguageGroup, from_menu);
  Hide(kOnlineWindow);

  const int64_t index = FindWindowSizeIndex(session.Width, session.Height) - 1;
  SetText(kWindowSizeText, u"Text", SizeText(SelectWindowSize(index)));
  SetNumber(kWindowSizeSlider, u"State", index);
  SetControlValue(kWindowSizeSlider, ReadNumber(kWindowSizeSlider, u"State"));

  SetNumber(kSoundSwitch, u"State", session.SoundEnabled);
  Enable(kVolumeGroup, session.SoundEnabled != 0);
  SetNumber(kEffectsSlider, u"State", Percent(session.EffectVolume));
  SetNumber(kVoiceSlider, u"State", Percent(session.VoiceVolume));
  SetNumber(kMusicSlider, u"State", Percent(session.MusicVolume));
  SetNumber(kGameTipsSwitch, u"State", session.GameTips);
  Show(kSettingsWindow);
}

void EndSettingsPreview() {
  if (!IsHidden(kSettingsWindow)) UndoSettingsPreview();
}

void OnSettingsClosed(int64_t, const std::u16string&) { UndoSettingsPreview(); }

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
    session.Language = Stem(chosen->file);

  const int64_t index = ReadNumber(kWindowSizeSlider, u"State");
  if (index != GetControlValue(kWindowSizeSlider)) {
    ApplyNewWindowSize(index);
    // Every control that queued an event in this pass is gone.
    ClearEventQueue();
  } else if (session.SoundAvailable && session.SoundEnabled && !CurrentSoundService().SoundExists(kMusicGame)) {
    // Sound was off until now, so its sounds were never loaded.
    LoadSounds(ResourceFolder());
  }

  Hide(kSettingsWindow);
  const SaveResult saved = SaveConfiguration();
  if (!saved) {
    // The window waits for nothing, so its button only closes it; the details go to standard error.
    const char16_t* why = saved.failure == SaveFailure::kKeptUnreadable      ? u"settings file unreadable"
                          : saved.failure == SaveFailure::kFolderNotWritable ? u"settings folder not writable"
                                                                              : u"settings not saved";
    ShowProgress(kProgressNothing, Tr(u"settings"), Tr(why));
    SetText(kProgressButton, u"Text", Tr(u"ok"));
    ReportUnsavedConfiguration(saved);
  }
}

void OnLanguageChosen(int64_t, const std::u16string&) {
  const int64_t item = ReadNumber(kLanguageSelect, u"State");
  const LanguageEntry* chosen = LanguageOfItem(item);
  if (chosen == nullptr) return;
  // A copy: building again does not touch the list, but the entry must not depend on that.
  const std::u16string file = chosen->file;
  const ShownChoices shown = ReadShownChoices();
  LoadLanguageFile(file);
  RebuildInterfaceNow();
  Show(kSettingsWindow);
  SetNumber(kLanguageSelect, u"State", item);
  ShowChoices(shown);
}

void OnWindowSizeSlider(int64_t, const std::u16string&) {
  SetText(kWindowSizeText, u"Text", SizeText(SelectWindowSize(ReadNumber(kWindowSizeSlider, u"State"))));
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
