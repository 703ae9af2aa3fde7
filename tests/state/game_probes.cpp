#include "tests/state/game_probes.h"

#include <string>

#include "game/cards.h"
#include "game/game_interface.h"
#include "game/match.h"
#include "tests/state/gui_probes.h"
#include "tests/state/state_check.h"
#include "tests/state/support_probes.h"

namespace {

std::string TheMatch() {
  const Match& match = CurrentMatch();
  return "id " + std::to_string(match.id) + ", state " + std::to_string(static_cast<int>(match.state)) + ", " +
         std::to_string(match.cards.size()) + " cards, " + std::to_string(match.table_stacks.size()) +
         " stacks, lifted " + AddressText(LiftedCard) + ", before " + AddressText(PreviousLiftedCard);
}

}  // namespace

void AddGameStateProbes() {
  AddGuiStateProbes();
  AddSupportStateProbes();
  AddStateProbe("the game interface", [] { return TableText(CurrentGameInterface()); });
  AddStateProbe("the match", TheMatch);
  AddStateProbe("card instances", [] { return std::to_string(CardInstanceCount()); });
  AddStateProbe("the deck", [] { return std::to_string(DeckSize()); });
}
