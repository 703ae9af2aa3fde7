// Test support for the match rules: a fake interface that keeps what the rules show, set and ask;
// a fixture with the board laid out at 1600 × 900, card definitions made by the test, cards put on
// piles by hand, and the clock run step by step; and the shipped card data when the tree has it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/card_movement.h"
#include "game/game_interface.h"
#include "game/game_steps.h"
#include "game/match.h"
#include "game/stack_resolution.h"
#include "support/tasks.h"
#include "tests/game/game_test_support.h"

namespace rules_test {

// What the interface holds; controls start hidden, empty and 0.
struct FakeInterface {
  std::set<int64_t> shown;
  std::map<std::pair<int64_t, std::u16string>, std::u16string> variables;
  std::map<int64_t, int64_t> values;
  int64_t connection = 0;
  int64_t tutorial_step = 0;
  int64_t game_tips = 0;

  std::u16string Variable(int64_t control, const std::u16string& name) const {
    auto it = variables.find({control, name});
    return it == variables.end() ? std::u16string() : it->second;
  }
  bool Shown(int64_t control) const { return shown.count(control) != 0; }
};

inline FakeInterface& Fake() {
  static FakeInterface fake;
  return fake;
}

inline GameInterface FakeInterfaceTable() {
  GameInterface table;
  table.show_control = [](int64_t control) { Fake().shown.insert(control); };
  table.hide_control = [](int64_t control) { Fake().shown.erase(control); };
  table.control_hidden = [](int64_t control) { return !Fake().Shown(control); };
  table.set_control_variable = [](int64_t control, std::u16string_view name, std::u16string_view text) {
    Fake().variables[{control, std::u16string(name)}] = std::u16string(text);
  };
  table.control_variable = [](int64_t control, std::u16string_view name) {
    return Fake().Variable(control, std::u16string(name));
  };
  table.set_control_value = [](int64_t control, int64_t value) { Fake().values[control] = value; };
  table.control_value = [](int64_t control) {
    auto it = Fake().values.find(control);
    return it == Fake().values.end() ? int64_t{0} : it->second;
  };
  table.connection = [] { return Fake().connection; };
  table.tutorial_step = [] { return Fake().tutorial_step; };
  table.game_tips = [] { return Fake().game_tips; };
  return table;
}

// The shipped card data, when the source tree holds it.
inline std::filesystem::path ShippedCards() {
  return std::filesystem::path(QV_SOURCE_DIR) / "Resources" / "Cards" / "Cards.xml";
}

class RulesTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    FreeTask(-1);
    Fake() = FakeInterface{};
    SetGameInterface(FakeInterfaceTable());
    BoardGeometry(1600, 900, 1.0f);
    CurrentMatch().id = -1;
    game_test::LoadAllGameSounds(sound);
    // The interface's mission and hint window positions.
    CreateAnimatedValue(kMissionSlideValue, nullptr, 0.0f);
    CreateAnimatedValue(kHintSlideValue, nullptr, -200.0f);
  }
  void TearDown() override {
    FreeTask(-1);
    FreeAnimatedValue(kMissionSlideValue);
    FreeAnimatedValue(kHintSlideValue);
    SetGameInterface(GameInterface{});
    SetPickCandidateProcedure(nullptr);
    GameTest::TearDown();
  }

  // Public, so the tables of cases can build their boards with them.
 public:
  // A card definition owned by the test.
  const CardDefinition& Def(const std::u16string& name, int64_t number, int64_t type, int64_t set = kSetNone,
                            int64_t valence = 1) {
    CardDefinition& d = definitions_.emplace_back();
    d.Name = name;
    d.Number = number;
    d.Type = type;
    d.Set = set;
    d.Valence = valence;
    d.Count = 1;
    return d;
  }
  const CardDefinition& Soldier(int64_t number, int64_t valence = 1) {
    return Def(u"soldier", number, kTypeSoldier, kSetNone, valence);
  }

  // A card laid on a pile by hand (the layout is not run).
  CardInstance* Put(CardPile& pile, const CardDefinition& d, int64_t played = 0, int64_t extra = 0) {
    CardInstance* card = AddCardInstance(CurrentMatch(), &d, ++next_id_);
    card->played = played;
    card->extra = extra;
    pile.cards.push_back(card);
    return card;
  }

  CardPile& Stack(int k) { return CurrentMatch().table_stacks[static_cast<size_t>(k)]; }
  MatchPlayer& Player(int p) { return CurrentMatch().players[static_cast<size_t>(p)]; }

  // Moves the clock on by `ms` in steps of `step` ms, running the due tasks after each step.
  void Run(int64_t ms, int64_t step = 10) {
    for (int64_t passed = 0; passed < ms; passed += step) {
      clock.Advance(step);
      RunDueTasks();
    }
  }
  // Runs until no task is left (at most a minute of the clock); gives the milliseconds it took.
  int64_t RunUntilIdle(int64_t step = 100) {
    int64_t passed = 0;
    while (CountTasks(-1) > 0 && passed < 60000) {
      clock.Advance(step);
      passed += step;
      RunDueTasks();
    }
    return passed;
  }
  // Runs the task due next (within `limit` ms, 1 ms at a time); gives the time it ran at.
  int64_t RunNextStep(int64_t limit = 10000) {
    int64_t before = CountTasks(-1);
    for (int64_t passed = 0; passed <= limit; ++passed) {
      RunDueTasks();
      if (CountTasks(-1) != before || before == 0) return clock.now;
      clock.Advance(1);
    }
    return -1;
  }

  std::vector<int64_t> PlayedSounds(int flags) const {
    std::vector<int64_t> numbers;
    for (const SoundCall& call : sound.CallsOf(SoundCallKind::kPlay))
      if (call.flags == flags) numbers.push_back(call.number);
    return numbers;
  }

  std::deque<CardDefinition> definitions_;
  int64_t next_id_ = 0;
};

// The card ids of a pile, bottom first.
inline std::vector<int64_t> Ids(const CardPile& pile) {
  std::vector<int64_t> ids;
  for (const CardInstance* card : pile.cards) ids.push_back(card->card_id);
  return ids;
}

// The names of a pile's cards, bottom first.
inline std::vector<std::u16string> Names(const CardPile& pile) {
  std::vector<std::u16string> names;
  for (const CardInstance* card : pile.cards) names.push_back(card->definition->Name);
  return names;
}

}  // namespace rules_test
