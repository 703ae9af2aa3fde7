// The card game's procedures that the server's messages call and schedule, as a table: the match
// set-up, the deferred steps of a turn, the banner, the scoring and the result. An unset entry is
// skipped (a task with no procedure is never created), so the messages' own effects on the interface
// and the match record still happen. CurrentMatchEngine() starts as the table of the steps that
// exist; tests replace entries to watch what a message asks of the card game.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "support/tasks.h"

struct Match;

struct MatchEngine {
  // Set-up: online from the match-start message positioned after its type byte (seed unused).
  void (*start_match)(int64_t message, int64_t seed) = nullptr;
  // Ends every task, empties the match and hides the match windows.
  void (*reset_match)() = nullptr;

  // Timer-task procedures; their parameters are posted as integers in this order.
  TaskProcedure play_hand_card = nullptr;  // player, card handle, step (1: the first card of a smash)
  TaskProcedure turn_change = nullptr;     // player
  TaskProcedure resolve_stacks = nullptr;  // player
  TaskProcedure announce_combo = nullptr;  // player

  // The announcement banner: position (-1, -1) is the board's centre.
  void (*show_announcement)(std::u16string_view text, int64_t value, float scale, float x, float y,
                            int64_t display_ms, int64_t slot_value) = nullptr;
  void (*score_match)(Match& match, int64_t end) = nullptr;
  int64_t (*check_mission_cards)(Match& match, int64_t player) = nullptr;
  // The result window with the coin settlement: the winner's local index, the settlement case 0..3.
  void (*show_match_result)(int64_t winner, int64_t settlement, int64_t coins) = nullptr;
};

MatchEngine& CurrentMatchEngine();
// The card game's procedures (what CurrentMatchEngine() starts as); the result window with the coin
// settlement is not among them yet.
MatchEngine DefaultMatchEngine();

// Schedules a step of the card game with its integer parameters: due `delay` ms after the task due
// last (after_last) or from now. Gives the task, 0 when the step does not exist.
int64_t ScheduleMatchStep(TaskProcedure step, int64_t delay, bool after_last, std::initializer_list<int64_t> parameters);
