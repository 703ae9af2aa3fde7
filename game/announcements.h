// Stack announcements and the announcement banner: after a turn's cards have landed, AnnounceCombo
// names the patterns they made ("a kiss", "death kiss", "angel kiss", "4-card victory"); the banner
// shows a text large over the board with up to nine card pictures.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/match.h"

// x and y of ShowAnnouncement for the board's centre.
inline constexpr float kBoardCentre = -1.0f;

// Starts the banner with `text`, grown to `scale` over 0.5 s at (x, y) or the board's centre, shown
// until `display_ms` from now; `value` and `slot_value` choose the card pictures under it.
void ShowAnnouncement(std::u16string_view text, int64_t value, float scale, float x, float y,
                      int64_t display_ms, int64_t slot_value);
// The banner over a table stack with the stack's cards (a smash, a kiss, ...).
void ShowAnnouncementOverStack(std::u16string_view text, const CardPile& stack);

// Step, parameter player (0 when not posted): announces what the table stacks show, then schedules
// the resolving of the stacks, 2500 ms later after an announcement, else 400 ms.
void AnnounceCombo(int64_t self);
