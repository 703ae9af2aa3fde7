// Scheduling, parameters and the end of game steps; the card-place check.
#include "game/game_steps.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// Counts the card in a pile; describes the first card found twice or unknown.
void CountPile(const CardPile& pile, const char* name, std::unordered_map<const CardInstance*, int>& seen,
               std::string& fault) {
  // `seen` already holds every card of the match's list; a card missing from it is reported and
  // skipped without counting. Only the first fault is kept; later ones are still scanned and
  // ignored.
  for (const CardInstance* card : pile.cards) {
    auto it = seen.find(card);
    if (it == seen.end()) {
      if (fault.empty()) fault = std::string("a card in ") + name + " is not in the match's card list";
      continue;
    }
    // The count reaches 2 at the card's second pile: a card in a hand and in a soldiers pile gives
    // "card N lies in two piles (again in a soldiers pile)".
    if (++it->second > 1 && fault.empty())
      fault = "card " + std::to_string(card->card_id) + " lies in two piles (again in " + name + ")";
  }
}

}  // namespace

int64_t ScheduleStep(TaskProcedure procedure, int64_t delay, std::initializer_list<int64_t> parameters,
                     int64_t after) {
  int64_t task = CreateTask(-1, procedure, kTimerTask, delay, after);
  // Parameters are posted in the order given, and StepParameter takes one per call in the same
  // order.
  for (int64_t parameter : parameters) PostTaskInteger(task, parameter);
  return task;
}

// Each call takes one posted integer, so a step reads its parameters in the order ScheduleStep
// posted them.
int64_t StepParameter(int64_t self) { return ReceiveTaskInteger(self, kWaitForMessage, 0); }

void EndStep(int64_t self) {
  // The task is freed first; the check then sees the match as the step left it. Builds with NDEBUG
  // skip the check.
  FreeTask(self);
#ifndef NDEBUG
  std::string fault = CheckCardPlaces(CurrentMatch());
  if (!fault.empty()) {
    std::fprintf(stderr, "card places broken after a game step: %s\n", fault.c_str());
    std::abort();
  }
#endif
}

// The check runs in three passes: repeats in the card list, then each pile's cards counted against
// the list, then any listed card whose count stayed 0.
std::string CheckCardPlaces(const Match& match) {
  std::unordered_map<const CardInstance*, int> seen;
  std::string fault;
  for (const CardInstance* card : match.cards)
    if (!seen.emplace(card, 0).second && fault.empty()) fault = "a card stands twice in the card list";
  for (const CardPile& stack : match.table_stacks) CountPile(stack, "a table stack", seen, fault);
  CountPile(match.draw_pile, "the draw pile", seen, fault);
  for (const MatchPlayer& player : match.players) {
    CountPile(player.hand, "a hand", seen, fault);
    CountPile(player.soldiers, "a soldiers pile", seen, fault);
    CountPile(player.heroes, "a heroes pile", seen, fault);
    CountPile(player.officers, "an officers pile", seen, fault);
    CountPile(player.kings, "a kings pile", seen, fault);
  }
  // The no-pile pass runs only when nothing else was found, and it returns at the first card no
  // pile holds.
  if (fault.empty())
    for (const CardInstance* card : match.cards)
      if (seen[card] == 0) return "card " + std::to_string(card->card_id) + " lies in no pile";
  return fault;
}
