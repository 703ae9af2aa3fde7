// The progress window 127: a status text (128) with one button (129), and in its integer value what
// it waits for, which is what the button cancels (game/interface_numbers.h: kProgressLogin and the others).
//
// A reply of the server is taken only while the window still waits for it: a cancelled or abandoned
// request leaves nothing waiting, so its late reply changes nothing. The value is forgotten whenever
// the window is hidden, so its button never acts on an older request.
//
// The window is also where the player is told what the program could not do (a save that failed). Such
// a notice never takes the window from what it shows: while the window is shown (a request waits with
// its Cancel, or another message is still to be read) or the validation code is asked for (whose
// request goes on in the window), the notice waits, and the main loop's follow step shows it once the
// window is free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Shows the window waiting for `request`: Title := `title`, Text of 128 := `text`, the button says
// "cancel". A request that goes on from the one before (the validation after its registration) passes
// an empty title and keeps the title it had; a notice that waits for nothing (kProgressNothing) always
// takes its own, so an empty one shows no title left from another use.
void ShowProgress(int64_t request, std::u16string_view title, std::u16string_view text);
// Hides the window and forgets what it waited for.
void HideProgress();
// Whether the window is shown and waits for `request`.
bool ProgressAwaits(int64_t request);

// A notice with "ok" that waits for nothing, its title and text given as translation keys (translated
// when it is shown): at once when the window is free, else once it is (see above). A newer notice
// takes the place of one still waiting.
void ShowNoticeWhenFree(std::u16string_view title_key, std::u16string_view text_key);
// Drops a notice still waiting: what it would tell has been put right, or a new interface starts
// without one.
void DropWaitingNotice();
// Shows the waiting notice when the window has become free.
void ShowWaitingNotice();
// The waiting notice's text key, "" when none waits.
std::u16string WaitingNotice();
