// Putting the match and the interface's animated values back as a fresh run has them, for the tests
// that lay out the board, build the interface or play: the program keeps them for its whole run, but
// a test after this one would otherwise find them, still moving on a clock that is gone.
#pragma once

#include <cstdint>

#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/animated_value.h"

// Frees every card, the banner's animated values (made by the first board layout) and empties the
// match record, with no card lifted.
inline void ResetTheMatch() {
  Match& match = CurrentMatch();
  RemoveAllCards(match);
  const AnnouncementBanner& banner = match.banner;
  for (int64_t value : {banner.x, banner.y, banner.intensity, banner.scale}) FreeAnimatedValue(value);
  for (int64_t value : banner.slot_intensity) FreeAnimatedValue(value);
  for (int64_t value : banner.slot_scale) FreeAnimatedValue(value);
  match = Match{};
  LiftedCard = nullptr;
  PreviousLiftedCard = nullptr;
}

// Frees the values that slide the mission, hint and join request windows, made by building the
// interface.
inline void FreeSlideValues() {
  for (int64_t value : {kMissionSlideValue, kHintSlideValue, kJoinRequestSlideValue}) FreeAnimatedValue(value);
}
