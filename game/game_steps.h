// Game steps: every deferred step of a match is a timer task whose procedure reads its integer
// parameters in posting order and frees its own task at the end. These helpers schedule a step, read
// its parameters, end it, and check after each step that every card lies in exactly one pile.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/match.h"
#include "support/tasks.h"

// The usual pause between two steps, and the pause after an announcement.
inline constexpr int64_t kStepDelay = 400;
inline constexpr int64_t kAnnouncementDelay = 2500;

// Creates a step with a new number, due `delay` ms after the task due last (after = kAfterLastTask)
// or after now (kAfterNoTask), and posts its parameters in order. Gives the task's handle.
int64_t ScheduleStep(TaskProcedure procedure, int64_t delay, std::initializer_list<int64_t> parameters,
                     int64_t after = kAfterLastTask);
// The step's next parameter; 0 when none is left.
int64_t StepParameter(int64_t self);
// Frees the step's task. Builds with checks enabled also verify the card places (and stop the
// program with the fault when they are broken).
void EndStep(int64_t self);

// Empty when every card of the match's card list lies in exactly one pile and every card in a pile
// stands in the card list once; otherwise a description of the first fault found.
std::string CheckCardPlaces(const Match& match);

// A player index from a step parameter or a message: 0 or 1, anything else is refused (-1).
inline int64_t CheckedPlayer(int64_t player) { return player == 0 || player == 1 ? player : -1; }
