// The card game's procedures that the control reactions call for the tutorial and for the moves that
// are made locally instead of being sent (offline and in the tutorial), as a table: an unset entry is
// skipped. CurrentOfflineGame() starts as the card game's own procedures; tests replace entries to
// watch what a reaction asks of the game.
#pragma once

#include <cstdint>

struct CardInstance;
struct GameInterface;

struct OfflineGame {
  // The main menu's tutorial button: the tutorial window at step 1 and the offline match started.
  void (*start_tutorial)() = nullptr;
  // The tutorial's next button and the events that move it on.
  void (*advance_tutorial)() = nullptr;
  // The tutorial's leave button: the match closed, every window built again, the tutorial over.
  void (*leave_tutorial)() = nullptr;
  // Whether a released hand card may be played (in the tutorial only a highlighted one).
  bool (*allows_release)(const CardInstance& card) = nullptr;
  // A released single card played for the current player, with the tutorial's step rules.
  void (*play_released_card)(CardInstance* card) = nullptr;
  // The pick window's choice: the other table cards of that card's stack stay, the stacks resolve.
  void (*choose_card)(int64_t card_id) = nullptr;
  // The smash (smash true) or the single card of three equal ones, for the current player.
  void (*play_equal_cards)(CardInstance* card, bool smash) = nullptr;
  // The attack window's two answers.
  void (*attack)() = nullptr;
  void (*instant_victory)() = nullptr;
  // Every frame while the tutorial runs (the next button, the computer's move).
  void (*frame_step)() = nullptr;
};

OfflineGame& CurrentOfflineGame();
// The card game's own procedures (what CurrentOfflineGame() starts as).
OfflineGame DefaultOfflineGame();

// The main loop's tutorial step: the card game's frame step when it has one.
void RunTutorialFrameStep();

// The card game's way to the interface and the session: the controls by number, the connection, the
// tutorial step, building every window again; and whether the result window is shown (the music).
GameInterface ClientGameInterface();
void InstallClientGameInterface();
