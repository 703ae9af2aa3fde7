// Plays whole offline matches to their end with a simple chooser: it stands in for both players, the
// pick and smash windows and the server's turn messages, choosing any legal move by a seeded
// generator. Shared by the property test and the benchmark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/card_movement.h"
#include "game/combination_bonuses.h"
#include "game/game_interface.h"
#include "game/game_steps.h"
#include "game/hand_play.h"
#include "game/match.h"
#include "game/match_setup.h"
#include "game/scoring.h"
#include "game/stack_resolution.h"
#include "platform/core/clock.h"
#include "support/tasks.h"

namespace match_course {

// The chooser's generator; the computer's pick reads it too.
inline std::mt19937& Chooser() {
  static std::mt19937 generator;
  return generator;
}

inline size_t Choose(size_t count) { return static_cast<size_t>(Chooser()() % count); }

// The computer's pick between two table cards: either of them, or none (then it takes the second).
inline CardInstance* PickAnyCard(CardPile& pile, int64_t skip_played) {
  std::vector<CardInstance*> candidates;
  for (CardInstance* card : pile.cards)
    if (!skip_played || !card->played) candidates.push_back(card);
  size_t choice = Choose(candidates.size() + 1);
  return choice < candidates.size() ? candidates[choice] : nullptr;
}

// What the pick window would have: the windows the rules show are kept here.
struct Windows {
  bool pick_shown = false;
  int64_t first = 0, second = 0;
};
inline Windows& ShownWindows() {
  static Windows windows;
  return windows;
}

inline GameInterface ChooserInterface() {
  GameInterface table;
  table.show_control = [](int64_t control) {
    if (control == kCardChoiceWindow) ShownWindows().pick_shown = true;
  };
  table.hide_control = [](int64_t control) {
    if (control == kCardChoiceWindow) ShownWindows().pick_shown = false;
  };
  table.set_control_value = [](int64_t control, int64_t value) {
    if (control == kCardChoiceFirst) ShownWindows().first = value;
    if (control == kCardChoiceSecond) ShownWindows().second = value;
  };
  return table;
}

struct Options {
  uint32_t seed = 0;
  bool shuffle_deck = false;  // else the tutorial's fixed deck order
  int64_t clock_step = 500;   // ms the clock moves between passes
  // Called after every pass; a non-empty text stops the match as failed.
  std::string (*check)() = nullptr;
};

struct Outcome {
  bool finished = false;
  std::string failure;
  int64_t passes = 0;
  int64_t plays = 0;
  int64_t smashes = 0;
  int64_t local_picks = 0;
  int64_t jokers_played = 0;
};

// The local player's choice when three equal cards stand in the hand: smash or a single card.
inline int64_t LocalStep(Match& match, CardInstance* card) {
  int64_t number = card->definition->Number;
  if (number < 1 || CountCards(match.players[0].hand, kCountAllButExtra, number) != 3) return kSingleCard;
  // With a stack of its number the smash window offers the smash; else the double chance, which
  // offline plays a single card.
  if (!FindTableStack(match, number, false)) return kSingleCard;
  return Choose(2) == 0 ? kSmashFirstCard : kSingleCard;
}

// The pick window's button: every other table card of the stack stays.
inline void PickLocally(Match& match) {
  int64_t chosen = Choose(2) == 0 ? ShownWindows().first : ShownWindows().second;
  ShownWindows().pick_shown = false;
  for (CardPile& stack : match.table_stacks) {
    bool holds = std::any_of(stack.cards.begin(), stack.cards.end(),
                             [chosen](const CardInstance* c) { return c->card_id == chosen; });
    if (!holds) continue;
    for (CardInstance* card : stack.cards)
      if (!card->played && card->card_id != chosen) card->stays = 1;
    break;
  }
  ScheduleStep(ResolveStacksTask, 0, {match.current_player});
}

// Plays a match that StartMatch has just set up, on `clock`, to its end.
inline Outcome PlayToTheEnd(FakeClock& clock, const Options& options) {
  Match& match = CurrentMatch();
  Outcome outcome;
  bool turns_started = false;
  for (outcome.passes = 0; outcome.passes < 100000; ++outcome.passes) {
    clock.Advance(options.clock_step);
    RunDueTasks();
    if (options.check) {
      outcome.failure = options.check();
      if (!outcome.failure.empty()) return outcome;
    }
    if (CountTasks(-1) > 0) continue;
    if (ShownWindows().pick_shown) {
      PickLocally(match);
      ++outcome.local_picks;
      continue;
    }
    MatchPlayer& current = match.players[static_cast<size_t>(match.current_player)];
    if (match.state == MatchState::WaitForHandCard) {
      match.state = MatchState::None;
      if (current.hand.cards.empty()) continue;  // nothing to play: the turn passes
      CardInstance* card = current.hand.cards[Choose(current.hand.cards.size())];
      int64_t step = match.current_player == 0 ? LocalStep(match, card) : kSingleCard;
      ScheduleStep(PlayHandCardTask, 0, {match.current_player, card->handle, step});
      ++outcome.plays;
      if (step == kSmashFirstCard) ++outcome.smashes;
      if (card->definition->Number == 0) ++outcome.jokers_played;
      continue;
    }
    if (match.players[0].hand.cards.empty() && match.players[1].hand.cards.empty()) {
      ScoreMatch(match, 1);
      outcome.finished = true;
      return outcome;
    }
    // What the server's turn message does: the first player begins, then the turns alternate.
    int64_t next = turns_started ? 1 - match.current_player : match.first_player;
    turns_started = true;
    ScheduleStep(TurnChangeTask, 0, {next});
  }
  outcome.failure = "the match did not end";
  return outcome;
}

// Starts an offline match for the options and plays it to its end.
inline Outcome PlayMatch(FakeClock& clock, const Options& options) {
  Chooser().seed(options.seed);
  ShownWindows() = Windows{};
  StartMatch(kOfflineDeal, options.seed);
  if (options.shuffle_deck) {
    // Another deck order: the deal takes the draw pile's cards from the top as they lie.
    Match& match = CurrentMatch();
    std::shuffle(match.draw_pile.cards.begin(), match.draw_pile.cards.end(), Chooser());
    match.cards = match.draw_pile.cards;
  }
  return PlayToTheEnd(clock, options);
}

// Every pile's card ids and both players' scores, to compare two runs.
inline std::string Describe(const Match& match) {
  std::string text;
  auto pile = [&text](const CardPile& p) {
    for (const CardInstance* card : p.cards) text += std::to_string(card->card_id) + " ";
    text += "| ";
  };
  for (const CardPile& stack : match.table_stacks) pile(stack);
  pile(match.draw_pile);
  for (const MatchPlayer& player : match.players) {
    for (const CardPile* p : {&player.hand, &player.soldiers, &player.heroes, &player.officers, &player.kings})
      pile(*p);
    text += std::to_string(player.points) + " x" + std::to_string(player.multiplier) + " c" +
            std::to_string(player.combo_flags) + " a" + std::to_string(player.almost_flags) + "; ";
  }
  return text + "lost " + std::to_string(match.lost_sets);
}

}  // namespace match_course
