// The tutorial's moves, step by step, for the shipped deck's fixed deal.
#include "tests/client/tutorial_walk.h"

#include "client/client_steps.h"
#include "client/control_reactions.h"
#include "game/match.h"

namespace {

void Click(int64_t control) { HandleControlEvent(control, u"Click"); }

// The card stays chosen after the release, as for the smash window's buttons that play it.
void Release(int64_t id) {
  LiftedCard = MatchCardWithId(id);
  HandCardRelease();
}

}  // namespace

CardInstance* MatchCardWithId(int64_t id) {
  for (CardInstance* card : CurrentMatch().cards)
    if (card->card_id == id) return card;
  return nullptr;
}

bool ActOnTutorialStep(int64_t step) {
  switch (step) {
    case 1:
    case 2:
    case 5:
    case 11:
    case 13: Click(165); return true;
    case 4: Release(16); return true;
    case 6: Release(27); return true;
    case 7: Release(26); return true;
    case 8: Release(9); return true;
    case 9: Click(44); return true;
    case 10: Release(47); return true;
    case 12:
      Release(41);
      Click(35);
      return true;
    case 14: Click(10); return true;
    case 15: Release(7); return true;
    case 16: Click(11); return true;
    default: return false;
  }
}
