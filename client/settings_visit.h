// The settings window's visit: from its opening to its end, whichever way it ends, with what it offers
// and what it lets the player hear and read on trial while the screen under it changes.
//
// A visit has one owner, this file. It starts when the window opens and ends when the window goes:
// through Apply (the choices are kept) or any other way (the preview is undone): the close box,
// another button of the menu, and whatever else hides the window or builds every window again. The
// main loop calls FollowScreenUnderSettings after every input event and after every frame's tasks and
// server message, so a way out that hid the window without ending the visit, or a change of the screen
// under it (a login starting, accepted, refused or cancelled, the lobby, a log-out, a lost connection,
// a match), is met before the player can act on it:
// - the language and the window size, which build every window again, are offered only where that
//   loses nothing (RebuildLosesNothing); where they are not, a window size tried on the slider goes
//   back to the configured one;
// - the music and the sound switch tried in the window go on being heard on the new screen, which
//   chose its music by the configuration.
// A language on trial is undone by building every window again, which is harmless only while nothing
// else is on screen: the server's messages wait while one is shown (SettingsHoldTheServer), and every
// button that leaves the main menu ends the visit first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/localisation.h"

// Whether building every window again loses nothing: the main menu is shown, nobody is logged in, no
// login or registration is on its way (the worker, the reply awaited, the validation code asked for),
// the progress window waits for nothing and says nothing, and neither a match nor the tutorial runs.
bool RebuildLosesNothing();

// Opens the window with the session's values and starts a visit.
void OpenSettingsWindow();
// The close box: hides the window and undoes the preview (music, sound switch, language).
void LeaveSettingsWindow();
// When the window is shown, leaves it as its close box does. Every reaction that goes on to another
// screen, or opens the window again, calls this first, so that an undone language is built before it
// shows anything.
void EndSettingsPreview();
// Apply: the window is hidden and its choices are the configuration now; nothing is undone.
void EndSettingsVisitApplied();
// A language chosen in the window was built: the window stays, and the language is on trial until the
// visit ends.
void SettingsLanguagePreviewed(int64_t item);
// The language list's item of the language every window was last built in (during a visit).
int64_t SettingsShownLanguageItem();

// After every input event, and after every frame's tasks and server message: see above.
void FollowScreenUnderSettings();
// Whether a visit is on (the window opened and not left yet).
bool SettingsVisitOpen();
// Whether the server's messages wait: a language is on trial in the settings window.
bool SettingsHoldTheServer();
// Forgets the visit (tests between cases; a new interface starts without one).
void ResetSettingsVisit();

// ---- What the window's reactions share with its visit.
// The language entry item `item` of the list stands for; nullptr for none.
const LanguageEntry* LanguageOfItem(int64_t item);
// A language file's name without its extension, as the configuration names the language.
std::u16string LanguageStem(std::u16string_view file);
// A volume slider's state as a volume from 0 to 1.
float SliderVolume(int64_t slider);
// The width, " × " and the height of the offered window size `index`.
std::u16string WindowSizeText(int64_t index);
void StopEverySound();
