// The tutorial played the way a player does, through the control reactions: on each step the move that
// leads to the next one (the next button, the marked card released, the pick, the smash, the attack,
// the instant victory). The caller runs the frames in between until nothing is pending.
#pragma once

#include <cstdint>

struct CardInstance;

// The card of the current match with that id (nullptr when there is none).
CardInstance* MatchCardWithId(int64_t id);
// Makes the move of `step`; false on the last step (17), which has none, and for unknown steps.
bool ActOnTutorialStep(int64_t step);
