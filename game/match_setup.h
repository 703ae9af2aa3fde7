// Setting a match up and dealing: StartMatch clears the match, puts every card copy face down on the
// draw pile (offline in the tutorial's fixed order, online in the order of the server's deal) and
// schedules the deal card by card; ArrangeDealtTable merges equal table cards and replaces table
// jokers; PlaceNextTableCard turns the draw pile's top card onto the table after a play (and the whole
// pile at the end of a match); ResetMatch empties the match between matches.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/match.h"

// `message` of StartMatch for the offline tutorial match.
inline constexpr int64_t kOfflineDeal = -1;

// The deal: 20 hand cards 100 ms apart, 8 table cards 200 ms apart, then the arrangement 400 ms later.
inline constexpr int64_t kHandCardsDealt = 20;
inline constexpr int64_t kTableCardsDealt = 8;
inline constexpr int64_t kDrawPileCardsDealt = 22;
inline constexpr int64_t kHandCardDealDelay = 100;
inline constexpr int64_t kTableCardDealDelay = 200;

// The tutorial's deck order: these cards, one copy per entry, are moved to the end of the card list
// in this order, so the last one is dealt first.
extern const std::array<std::u16string_view, 44> kTutorialDeckOrder;

// Whether the loaded deck can be dealt: it holds at least a whole deal (hand, table and draw pile
// cards) and a copy for every entry of the tutorial's deck order.
bool DeckCanBeDealt();

// Starts a match. `message`: the server's match-start message with its cursor after the type byte,
// or kOfflineDeal for the tutorial match, which seeds the random generator with `seed`.
void StartMatch(int64_t message, int64_t seed);
// Ends every step, empties the match and hides its windows.
void ResetMatch();

// Draws the draw pile's top card into the player's hand (as an extra card when `extra`).
CardInstance* DrawToHand(Match& match, int64_t player, int64_t extra);
// Deals the draw pile's top card onto the first empty table stack.
CardInstance* DealTableCard(Match& match);
// After the deal: merges equal numbers onto their earliest stack, replaces table jokers, and
// schedules the announcements.
void ArrangeDealtTable(Match& match);
// Turns the draw pile's top card onto its table stack. 1 when the turn-up is complete; 0 when another
// turn-up was scheduled (after a joker, or card after card once both hands are empty) or the draw
// pile was empty.
int64_t PlaceNextTableCard(Match& match, int64_t player, int64_t played);
// Moves the first card of that name to the end of the match's card list.
void MoveCardToDeckEnd(std::u16string_view name);

// Steps (parameters in posting order).
void DrawToHandTask(int64_t self);      // player, extra
void DealTableCardTask(int64_t self);   // none
void ResolveTableTask(int64_t self);    // none: ArrangeDealtTable
void PlaceTableCardTask(int64_t self);  // player, played
