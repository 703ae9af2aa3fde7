// The progress window 127: a status text (128) with one button (129), and in its integer value what
// it waits for, which is what the button cancels (game/interface_numbers.h: kProgressLogin and the others).
//
// A reply of the server is taken only while the window still waits for it: a cancelled or abandoned
// request leaves nothing waiting, so its late reply changes nothing. The value is forgotten whenever
// the window is hidden, so its button never acts on an older request.
#pragma once

#include <cstdint>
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
