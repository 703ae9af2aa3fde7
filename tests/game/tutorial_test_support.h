// Test support for the tutorial: the rules' fake interface with disabled states, the session's
// tutorial step and rebuilds; the shipped card data and English texts; frames on the fake clock; and
// the control event handling's offline reactions to the tutorial's buttons and to a released card.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/card_movement.h"
#include "game/cards.h"
#include "game/game_interface.h"
#include "game/match.h"
#include "game/music.h"
#include "game/tutorial.h"
#include "platform/core/paths.h"
#include "support/localisation.h"
#include "support/tasks.h"
#include "tests/game/rules_test_support.h"

// Match states print as their numbers in failure messages.
inline void PrintTo(MatchState state, std::ostream* out) { *out << "MatchState " << static_cast<int64_t>(state); }

namespace tutorial_test {

// What the fake adds to the rules' fake: disabled controls and the rebuilds of the interface.
struct FakeStates {
  std::set<int64_t> disabled;
  int rebuilds = 0;
};

inline FakeStates& States() {
  static FakeStates states;
  return states;
}

// The interface as building it leaves it: the main menu and the four icons shown, the leave-match icon
// disabled, every other window hidden, nothing written.
inline void BuildFakeInterface() {
  rules_test::Fake().shown = {86, 92, 93, 94, 95};
  rules_test::Fake().variables.clear();
  rules_test::Fake().values.clear();
  States().disabled = {92};
}

inline GameInterface TutorialInterfaceTable() {
  GameInterface table = rules_test::FakeInterfaceTable();
  table.set_control_disabled = [](int64_t control, bool disabled) {
    if (disabled)
      States().disabled.insert(control);
    else
      States().disabled.erase(control);
  };
  table.control_disabled = [](int64_t control) { return States().disabled.count(control) != 0; };
  table.set_tutorial_step = [](int64_t step) { rules_test::Fake().tutorial_step = step; };
  table.rebuild_interface = [] {
    ++States().rebuilds;
    BuildFakeInterface();
  };
  return table;
}

inline bool ResultWindowShown() { return rules_test::Fake().Shown(kResultWindow); }

class TutorialTest : public rules_test::RulesTest {
 protected:
  std::vector<LanguageEntry> languages;
  // The next play call of the sound service not yet looked at.
  size_t sounds_seen = 0;

  void SetUp() override {
    RulesTest::SetUp();
    States() = FakeStates{};
    SetGameInterface(TutorialInterfaceTable());
    BuildFakeInterface();
    SetResultShownProcedure(ResultWindowShown);
    SetProgramFolder(QV_SOURCE_DIR);
    LoadLanguages(u"English.xml", u"", languages);
    LoadCardTables(QV_SOURCE_DIR "/Resources");
    // The board was laid out before the cards existed; the banner and piles stay as they are.
    CurrentMatch().id = 0;
    sound.calls.clear();
  }
  void TearDown() override {
    LoadLanguages(u"none.xml", u"", languages);
    SetProgramFolder("");
    RulesTest::TearDown();
  }

  int64_t Step() const { return rules_test::Fake().tutorial_step; }
  bool Shown(int64_t control) const { return rules_test::Fake().Shown(control); }
  bool Disabled(int64_t control) const { return States().disabled.count(control) != 0; }
  std::u16string Variable(int64_t control, const std::u16string& name) const {
    return rules_test::Fake().Variable(control, name);
  }

  // One pass of the main loop as far as the game takes part: the due steps, then the tutorial's frame.
  void Frame(int64_t ms = 16) {
    clock.Advance(ms);
    RunDueTasks();
    TutorialFrameStep();
  }
  // Frames until the tutorial waits for the player: no step pending and the computer not to move.
  // Gives the milliseconds it took.
  int64_t Settle() {
    int64_t passed = 0;
    const Match& match = CurrentMatch();
    for (;;) {
      bool computer_to_move = match.state == MatchState::WaitForHandCard && match.current_player == 1;
      if ((CountTasks(-1) == 0 && !computer_to_move) || passed > 300000) break;
      Frame();
      passed += 16;
    }
    Frame();  // the frame after the last step enables what waited for it
    return passed;
  }

  // The sound numbers played on overlapping channels (effects and speech) since the last call.
  std::vector<int64_t> NewSounds() {
    std::vector<int64_t> numbers;
    for (; sounds_seen < sound.calls.size(); ++sounds_seen) {
      const SoundCall& call = sound.calls[sounds_seen];
      if (call.kind == SoundCallKind::kPlay && call.flags == kPlayOverlap) numbers.push_back(call.number);
    }
    return numbers;
  }
  // The music tracks started (looping plays) since the test began.
  std::vector<int64_t> MusicStarted() const {
    std::vector<int64_t> numbers;
    for (const SoundCall& call : sound.calls)
      if (call.kind == SoundCallKind::kPlay && call.flags == kPlayLoop) numbers.push_back(call.number);
    return numbers;
  }

  CardInstance* Card(int64_t card_id) {
    for (CardInstance* card : CurrentMatch().cards)
      if (card->card_id == card_id) return card;
    return nullptr;
  }

  // ---- The control event handling's reactions, offline -----------------------------------------
  // The next button fires only while it is shown and enabled.
  bool PressNext() {
    if (!Shown(kTutorialNextButton) || Disabled(kTutorialNextButton)) return false;
    AdvanceTutorial();
    return true;
  }
  // Releasing the left button over a lifted hand card: acts only while the local player is to play a
  // card that the tutorial allows; three equal cards open the smash (or double-chance) window.
  bool Release(int64_t card_id) {
    Match& match = CurrentMatch();
    CardInstance* card = Card(card_id);
    if (!card || match.state != MatchState::WaitForHandCard || match.current_player != 0 ||
        !TutorialAllowsRelease(*card))
      return false;
    LiftedCard = card;
    int64_t number = card->definition->Number;
    if (number >= 1 && CountCards(match.players[0].hand, kCountAllButExtra, number) == 3) {
      ShowGameControl(FindTableStack(match, number, false) ? kSmashWindow : kDoubleChanceWindow);
      match.state = MatchState::None;
      return true;
    }
    PlayReleasedCardLocally(card);
    return true;
  }
  // A button of a window fires only while the window is shown and the button enabled.
  bool Usable(int64_t window, int64_t button) const { return Shown(window) && !Disabled(button); }
  bool Pick(int64_t button) {
    if (!Usable(kCardChoiceWindow, button)) return false;
    HideGameControl(kCardChoiceWindow);
    ChooseCardLocally(GameControlValue(button == 44 ? kCardChoiceFirst : kCardChoiceSecond));
    return true;
  }
  bool Smash(int64_t button) {
    if (!Usable(kSmashWindow, button)) return false;
    HideGameControl(kSmashWindow);
    PlayEqualCardsLocally(LiftedCard, button == 35);
    return true;
  }
  bool Attack() {
    if (!Usable(kAttackWindow, 10)) return false;
    HideGameControl(kAttackWindow);
    AttackLocally();
    return true;
  }
  bool InstantVictory() {
    if (!Usable(kAttackWindow, 11)) return false;
    HideGameControl(kAttackWindow);
    InstantVictoryLocally();
    return true;
  }
};

// The card ids of a pile, bottom first; the draw pile's top first.
inline std::vector<int64_t> Ids(const CardPile& pile) { return rules_test::Ids(pile); }
inline std::vector<int64_t> TopFirst(const CardPile& pile) {
  std::vector<int64_t> ids = Ids(pile);
  return std::vector<int64_t>(ids.rbegin(), ids.rend());
}

}  // namespace tutorial_test
