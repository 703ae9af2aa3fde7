// The settings window's visit: from its opening to its end, whichever way it ends, with what it offers
// and what it lets the player hear and read on trial while the screen under it changes.
//
// A visit has one owner, this file. It starts when the window opens and ends when the window goes:
// through Apply (the choices are kept) or any other way (the preview is undone): the close box,
// another button of the menu, and whatever else hides the window or builds every window again. The
// main loop calls FollowScreenUnderSettings after every input event and after every frame's tasks and
// server message, and the control event dispatch after every reaction, so a way out that hid the
// window without ending the visit, or a change of the screen under it (a login starting, accepted,
// refused or cancelled, the lobby, a log-out, a lost connection, a match), is met before the player
// can act on it:
// - the language and the window size, which build every window again, are offered only where that
//   loses nothing (RebuildLosesNothing); where they are not, a window size tried on the slider goes
//   back to the configured one;
// - the music and the sound switch tried in the window go on being heard on the new screen, which
//   chose its music by the configuration.
// A language on trial is undone by building every window again in the configured one, which is
// harmless only while nothing else is on screen: the server's messages wait while one is on trial
// (SettingsHoldTheServer), and the dispatch ends the visit before the reaction of any control outside
// the window (SettingsBeforeReaction), so no button has to remember it. Should the window go some
// other way while the screen holds more than the main menu, the tried language stays loaded and on
// screen until building again loses nothing: a screen never shows two languages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "support/localisation.h"

// Whether building every window again loses nothing that it would not put back: the main menu is
// shown, nobody is logged in, no login or registration is on its way (the worker, the reply awaited,
// the validation code asked for), the progress window waits for nothing and says nothing, and neither
// a match nor the tutorial runs. The online window, shown or not, with what was typed in it, is put
// back (BuildEveryWindowAgain).
bool RebuildLosesNothing();
// Builds every window again from inside a reaction through `build` and puts the online window back as
// it was: shown or hidden, its page, and what was typed in it.
void BuildEveryWindowAgain(const std::function<void()>& build);

// Opens the window with the session's values and starts a visit; a visit still on ends first, as by
// the close box, so the window opened again shows, plays and speaks what is configured.
void OpenSettingsWindow();
// Ends the visit without keeping anything, whichever way it ends (the close box, or the window hidden
// or every window built again meanwhile): the window goes, the music and the sound switch are the
// configured ones again, and a language on trial is undone.
void LeaveSettingsWindow();
// Apply: the window is hidden and its choices are the configuration now; nothing is undone.
void EndSettingsVisitApplied();
// A language chosen in the window was built: the window stays, and the language is on trial until the
// visit ends.
void SettingsLanguagePreviewed(int64_t item);
// The language list's item of the language every window was last built in (during a visit).
int64_t SettingsShownLanguageItem();

// Before the reaction of `control`: with a language on trial, any control outside the window (but the
// minimise icon, which changes no screen) ends the visit first, so that what it shows next is built in
// the configured language.
void SettingsBeforeReaction(int64_t control);
// After every input event, every reaction, and every frame's tasks and server message: see above.
// A notice that waited for the progress window is shown here once the window is free.
void FollowScreenUnderSettings();
// Whether a visit is on (the window opened and not left yet).
bool SettingsVisitOpen();
// Whether the server's messages wait: a language is on trial.
bool SettingsHoldTheServer();
// Whether a language tried in a visit that has ended is still on screen, to be undone once building
// every window again loses nothing.
bool SettingsLanguageStillToUndo();
// Forgets the visit (tests between cases; a new interface starts without one).
void ResetSettingsVisit();

// ---- What the window's reactions share with its visit.
// The language entry item `item` of the list stands for; nullptr for none.
const LanguageEntry* LanguageOfItem(int64_t item);
// A volume slider's state as a volume from 0 to 1.
float SliderVolume(int64_t slider);
// The width, " × " and the height of the offered window size `index`.
std::u16string WindowSizeText(int64_t index);
void StopEverySound();
// What the window's sound switch and music slider show is heard: every sound stops when the switch is
// off, else the music plays at the slider's volume. A screen that chose its music by the configuration
// calls this to go on playing what is on trial.
void HearWhatTheWindowPlays();
