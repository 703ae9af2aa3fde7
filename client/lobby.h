// The lobby and closing a match: showing the lobby for the own profile, rewriting the profile window,
// closing the current match, and the rounding the match screen uses for even heights.
#pragma once

// Hides the main menu, writes the profile window, shows the lobby's four windows and lets the music
// follow (no match is open).
void ShowLobby();

// The profile window from OwnProfile: the title with the name and the translated level, the four
// numbers with thousands separators, and the reload-coins button enabled only below level × 10000
// coins.
void RefreshProfileWindow();

// `a` rounded to the nearest multiple of `b` (halves away from zero), computed in extended precision;
// `a` itself for a `b` of 0.
float RoundToMultiple(float a, float b);

// Resets the match (every task ends, the match windows hide), forgets its id, disables the
// leave-match icon and hides the waiting-for-opponent window.
void CloseMatch();
