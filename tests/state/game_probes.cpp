/*
 * Registers the card game's probes with the state check, after those of the GUI and support
 * layers, each of which adds its own lower layers first. Both of those add the script probes, and
 * AddStateProbe keeps only the first probe of a name, so each probe is registered once. Every
 * probe turns a piece of game state into text: counts, sizes, numbers and addresses. A test that
 * leaves the match, a profile, the card instances or the deck changed therefore fails by that
 * probe's name.
 */
#include "tests/state/game_probes.h"

#include <string>

#include "game/cards.h"
#include "game/game_interface.h"
#include "game/match.h"
#include "platform/core/utf.h"
#include "tests/state/gui_probes.h"
#include "tests/state/state_check.h"
#include "tests/state/support_probes.h"

namespace {

// Sizes and addresses rather than contents. The lifted card and the one lifted before it are
// compared by the address they hold, so a test that leaves a card lifted, or clears one that was,
// shows up here.
std::string TheMatch() {
  const Match& match = CurrentMatch();
  // The state is cast to int only because std::to_string needs a number.
  return "id " + std::to_string(match.id) + ", state " + std::to_string(static_cast<int>(match.state)) + ", " +
         std::to_string(match.cards.size()) + " cards, " + std::to_string(match.table_stacks.size()) +
         " stacks, lifted " + AddressText(LiftedCard) + ", before " + AddressText(PreviousLiftedCard);
}

// Each field of a player's profile: the lobby's profile window and the result window show them.
std::string Profile(const PlayerProfile& profile) {
  // The name is converted from UTF-16 so the description stays one std::string that the state
  // check can compare and split.
  return "id " + std::to_string(profile.id) + ", name '" + Utf16ToUtf8(profile.name) + "', experience " +
         std::to_string(profile.experience) + ", coins " + std::to_string(profile.coins) + ", won " +
         std::to_string(profile.won) + ", lost " + std::to_string(profile.lost);
}

}  // namespace

void AddGameStateProbes() {
  // Lower layers come first, so their probes keep their order at the front of each snapshot.
  AddGuiStateProbes();
  AddSupportStateProbes();
  // TableText's template refuses a table with padding, so every byte compared is an entry's own.
  AddStateProbe("the game interface", [] { return TableText(CurrentGameInterface()); });
  AddStateProbe("the match", TheMatch);
  AddStateProbe("the own player's profile", [] { return Profile(OwnProfile()); });
  AddStateProbe("the opponent's profile", [] { return Profile(OpponentProfile()); });
  // Only counts, so a test that makes and frees as many instances as it found passes.
  AddStateProbe("card instances", [] { return std::to_string(CardInstanceCount()); });
  AddStateProbe("the deck", [] { return std::to_string(DeckSize()); });
}
