// The settings window's visit (see settings_visit.h): opening, following the screen, ending.
//
// Sections: what lies under the window; what the window offers and plays; the online window through a
// build; shared with the reactions; ending a visit; the visit.
#include "client/settings_visit.h"

#include <functional>
#include <iterator>
#include <vector>

#include "client/client_session.h"
#include "client/control_reactions.h"
#include "client/interface_access.h"
#include "client/login_tasks.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/resources.h"
#include "client/sounds.h"
#include "client/window_sizes.h"
#include "game/game_sound.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/sound.h"
#include "script/number_text.h"
#include "support/tasks.h"

namespace {

// ---- What lies under the window, as far as it decides what the window offers or what music plays.
struct Screen {
  bool main_menu = false;
  bool lobby = false;
  bool online = false;
  bool validation = false;
  bool progress = false;
  int64_t progress_waits_for = 0;
  int64_t match = 0;
  int64_t tutorial_step = 0;
  bool connected = false;
  bool operator==(const Screen&) const = default;
};

Screen LookAtScreen() {
  Screen s;
  s.main_menu = !IsHidden(kMainMenuWindow);
  s.lobby = !IsHidden(kProfileWindow);
  s.online = !IsHidden(kOnlineWindow);
  s.validation = !IsHidden(kValidationWindow);
  s.progress = !IsHidden(kProgressWindow);
  s.progress_waits_for = s.progress ? GetControlValue(kProgressWindow) : 0;
  s.match = CurrentMatch().id;
  s.tutorial_step = Session().TutorialStep;
  s.connected = Session().Connection != 0;
  return s;
}

struct Visit {
  bool open = false;
  // A language other than the configured one is on screen, and item `language_item` of the list
  // stands for the language on screen.
  bool language_on_trial = false;
  int64_t language_item = -1;
  Screen screen;
};

Visit visit;

// The window went while a language was on trial and the screen held more than the main menu: that
// language stays loaded and on screen until building every window again loses nothing. The server is
// not held meanwhile: what it shows comes in the language on screen, and only makes the wait longer.
bool language_to_undo = false;

// ---- What the window offers and plays.
int64_t Percent(float volume) { return FloatToInteger(100.0 * static_cast<double>(volume)); }

// What the player tried in the window differs from what is configured: the sound switch or the music.
bool SoundOnTrial() {
  const ClientSession& session = Session();
  const int64_t sound = ReadNumber(kSoundSwitch, u"State");
  return sound != (session.SoundEnabled != 0 ? 1 : 0) ||
         (sound != 0 && ReadNumber(kMusicSlider, u"State") != Percent(session.MusicVolume));
}

// The music at `music_volume` when sound is on, or nothing at all when it is off.
void Hear(bool sound_on, float music_volume) {
  if (!Session().SoundAvailable) return;
  if (sound_on) {
    SetMusicVolume(music_volume);
  } else {
    StopEverySound();
  }
}

// What is configured is heard again.
void HearWhatIsConfigured() { Hear(Session().SoundEnabled != 0, Session().MusicVolume); }

// The size slider back at the size the window was opened with (its value), with its text.
void PutSizeBack() {
  const int64_t opened_with = GetControlValue(kWindowSizeSlider);
  if (ReadNumber(kWindowSizeSlider, u"State") == opened_with) return;
  SetNumber(kWindowSizeSlider, u"State", opened_with);
  SetText(kWindowSizeText, u"Text", WindowSizeText(opened_with));
}

// Enabling fires the control's enable event down its tree each time, so only a change is passed on.
void EnableWhenChanged(int64_t control, bool enabled) {
  const bool disabled = (ControlState(control) & 2) != 0;
  if (disabled == enabled) Enable(control, enabled);
}

void OfferWhatTheScreenAllows() {
  const bool free = RebuildLosesNothing();
  EnableWhenChanged(kVideoGroup, free);
  EnableWhenChanged(kLanguageGroup, free);
  if (!free) PutSizeBack();
}

// ---- The online window through a build: after a log-out it shows beside the settings window, and
// what the player typed into it is theirs whatever language the window speaks.
struct OnlineWindow {
  bool shown = false;
  int64_t page = 0;
  std::u16string typed[5];
};

constexpr int64_t kOnlineInputs[5] = {kLoginName, kLoginPassword, kRegisterName, kRegisterPassword, kRegisterMail};

OnlineWindow ReadOnlineWindow() {
  OnlineWindow w;
  w.shown = !IsHidden(kOnlineWindow);
  w.page = ReadNumber(kOnlinePages, u"State");
  for (size_t k = 0; k < std::size(kOnlineInputs); ++k) w.typed[k] = GetControlVariable(kOnlineInputs[k], u"Text");
  return w;
}

void PutOnlineWindowBack(const OnlineWindow& w) {
  for (size_t k = 0; k < std::size(kOnlineInputs); ++k) SetText(kOnlineInputs[k], u"Text", w.typed[k]);
  // The page's own reaction gives the window and the panel the page's height.
  SetNumber(kOnlinePages, u"State", w.page);
  OnOnlinePage(kOnlinePages, u"");
  if (w.shown) Show(kOnlineWindow);
}

// The configured language back on screen, every window built in it.
void UndoLanguage() {
  language_to_undo = false;
  LoadLanguageOrEnglish(Session().Language + u".xml");
  BuildEveryWindowAgain(RebuildInterfaceNow);
}

}  // namespace

// ---- Shared with the reactions ----------------------------------------------------------------------

const LanguageEntry* LanguageOfItem(int64_t item) {
  if (item < 0 || item >= ItemCount(kLanguageSelect)) return nullptr;
  const int64_t entry = GetItemValue(kLanguageSelect, item);
  const std::vector<LanguageEntry>& languages = Session().Languages;
  if (entry < 0 || entry >= static_cast<int64_t>(languages.size())) return nullptr;
  return &languages[static_cast<size_t>(entry)];
}

float SliderVolume(int64_t slider) { return static_cast<float>(ReadNumber(slider, u"State")) / 100.0f; }

std::u16string WindowSizeText(int64_t index) {
  const int64_t packed = SelectWindowSize(index);
  return IntegerAsText(PackedWidth(packed)) + u" × " + IntegerAsText(PackedHeight(packed));
}

void StopEverySound() {
  SoundService& sound = CurrentSoundService();
  for (int64_t number = kSoundPull; number <= kMusicResult; ++number) sound.StopSound(number);
}

void HearWhatTheWindowPlays() {
  Hear(ReadNumber(kSoundSwitch, u"State") != 0, SliderVolume(kMusicSlider));
}

void BuildEveryWindowAgain(const std::function<void()>& build) {
  const OnlineWindow online = ReadOnlineWindow();
  build();
  PutOnlineWindowBack(online);
}

// ---- Ending a visit ---------------------------------------------------------------------------------

void LeaveSettingsWindow() {
  const bool undo_language = visit.language_on_trial;
  visit = Visit{};
  Hide(kSettingsWindow);
  HearWhatIsConfigured();
  if (!undo_language) return;
  // Building every window again ends this pass's events: their controls are gone.
  if (RebuildLosesNothing()) {
    UndoLanguage();
  } else {
    language_to_undo = true;
  }
}

void EndSettingsVisitApplied() {
  visit = Visit{};
  Hide(kSettingsWindow);
}

void SettingsBeforeReaction(int64_t control) {
  if (!visit.open || !visit.language_on_trial || control == kMinimizeIcon) return;
  const Control* window = GetControl(kSettingsWindow);
  const Control* fired = GetControl(control);
  if (window != nullptr && fired != nullptr && ControlWithin(*fired, *window)) return;
  LeaveSettingsWindow();
}

// ---- The visit --------------------------------------------------------------------------------------

bool RebuildLosesNothing() {
  const Screen s = LookAtScreen();
  return s.main_menu && !s.lobby && !s.validation && !s.progress && s.match == 0 && s.tutorial_step == 0 &&
         !LoginOrRegistrationOnItsWay();
}

void OpenSettingsWindow() {
  if (visit.open) LeaveSettingsWindow();
  const ClientSession& session = Session();
  // The online window lies under the settings window.
  Hide(kOnlineWindow);

  const int64_t index = FindWindowSizeIndex(session.Width, session.Height) - 1;
  SetText(kWindowSizeText, u"Text", WindowSizeText(index));
  SetNumber(kWindowSizeSlider, u"State", index);
  SetControlValue(kWindowSizeSlider, ReadNumber(kWindowSizeSlider, u"State"));

  SetNumber(kSoundSwitch, u"State", session.SoundEnabled);
  Enable(kVolumeGroup, session.SoundEnabled != 0);
  SetNumber(kEffectsSlider, u"State", Percent(session.EffectVolume));
  SetNumber(kVoiceSlider, u"State", Percent(session.VoiceVolume));
  SetNumber(kMusicSlider, u"State", Percent(session.MusicVolume));
  SetNumber(kGameTipsSwitch, u"State", session.GameTips);
  Show(kSettingsWindow);

  visit = Visit{};
  visit.open = true;
  visit.language_item = ReadNumber(kLanguageSelect, u"State");
  visit.screen = LookAtScreen();
  OfferWhatTheScreenAllows();
}

void SettingsLanguagePreviewed(int64_t item) {
  const LanguageEntry* chosen = LanguageOfItem(item);
  visit.open = true;
  visit.language_item = item;
  visit.language_on_trial = chosen != nullptr && LanguageStem(chosen->file) != Session().Language;
  visit.screen = LookAtScreen();
}

int64_t SettingsShownLanguageItem() { return visit.language_item; }

void FollowScreenUnderSettings() {
  if (language_to_undo && RebuildLosesNothing()) UndoLanguage();
  ShowWaitingNotice();
  if (!visit.open) return;
  // Hidden without ending the visit: by the tutorial's start, or by a build of every window.
  if (IsHidden(kSettingsWindow)) {
    LeaveSettingsWindow();
    return;
  }
  OfferWhatTheScreenAllows();
  const Screen now = LookAtScreen();
  if (now == visit.screen) return;
  visit.screen = now;
  // The new screen chose its music by the configuration.
  if (SoundOnTrial()) HearWhatTheWindowPlays();
}

bool SettingsVisitOpen() { return visit.open; }

bool SettingsHoldTheServer() { return visit.open && visit.language_on_trial; }

bool SettingsLanguageStillToUndo() { return language_to_undo; }

void ResetSettingsVisit() {
  visit = Visit{};
  language_to_undo = false;
}
