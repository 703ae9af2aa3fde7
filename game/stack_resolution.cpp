// Resolving the table stacks: the pick phase, the capture phase, soldier swaps, and the hint window.
//
// Call flow: ResolveStacksTask -> ResolveTableStacks -> (pick phase: pick window, computer's pick, or
// wait for the server) -> capture phase (MoveCard by type, hints for the local player) ->
// TakeSoldiersTask -> CheckCombinationBonuses; CheckBonusesTask follows when nothing waits.
#include "game/stack_resolution.h"

#include "game/card_movement.h"
#include "game/combination_bonuses.h"
#include "game/game_interface.h"
#include "game/game_sound.h"
#include "game/game_steps.h"
#include "game/hand_play.h"
#include "game/random.h"
#include "gui/animated_value.h"
#include "script/number_text.h"
#include "support/localisation.h"

namespace {

PickCandidateProcedure pick_candidate = nullptr;

// Cards played this turn, jokers included, staying cards not.
constexpr CardFilter kCountPlayedWithJokers = kCountPlayedCards | kFilterJokers;
// A stack's two table cards are looked for among cards neither played, staying nor jokers.
bool IsTableCard(const CardInstance* card) {
  return !card->played && !card->stays && card->definition && card->definition->Number != 0;
}

// The officers pile must hold this many cards before the officer-power hint is shown.
constexpr int64_t kOfficerPowerHintOfficers = 5;
constexpr float kHintShownX = 145.0f;

// The pick phase for one stack holding one played card and two table cards. False when the turn has
// to wait for a pick.
bool PickOnStack(Match& match, CardPile& stack) {
  CardInstance* first = nullptr;
  CardInstance* second = nullptr;
  for (CardInstance* card : stack.cards) {
    if (!IsTableCard(card)) continue;
    if (!first)
      first = card;
    else if (!second)
      second = card;
  }
  if (!second) return true;
  if (first->definition == second->definition) {
    first->stays = 1;
    return true;
  }
  if (GameConnection() != 0 && GameTutorialStep() == 0) return false;  // the server asks the player
  if (match.current_player != 0) {
    CardInstance* best = pick_candidate ? pick_candidate(stack, 1) : nullptr;
    (best == first ? second : first)->stays = 1;
    return true;
  }
  SetGameControlVariable(kCardChoiceFirst, u"Image", PictureImageText(first->definition->Image));
  SetGameControlValue(kCardChoiceFirst, first->card_id);
  SetGameControlVariable(kCardChoiceSecond, u"Image", PictureImageText(second->definition->Image));
  SetGameControlValue(kCardChoiceSecond, second->card_id);
  SetGameControlVariable(kCardChoiceSecondButton, u"Text", TranslateText(u"pick", u"", u"", u""));
  ShowGameControl(kCardChoiceWindow);
  return false;
}

CardPile* CapturePile(MatchPlayer& player, const CardInstance& card) {
  switch (card.definition ? card.definition->Type : kTypeNone) {
    case kTypeSoldier: return &player.soldiers;
    case kTypeOfficer: return &player.officers;
    case kTypeKing: return &player.kings;
    case kTypeHero: return &player.heroes;
    default: return nullptr;
  }
}

// Every card the local player captures reshuffles the hints; the first one showing the card comes up.
void HintForCapturedCard(const MatchPlayer& player, const CardInstance& card) {
  std::vector<std::unique_ptr<CombinationHint>>& hints = GetCardTables().hints;
  ListShuffle(hints);
  if (!card.definition) return;
  const std::u16string officer_power = TranslateText(u"officer power", u"", u"", u"");
  for (const std::unique_ptr<CombinationHint>& hint : hints) {
    if (!HintShowsCard(*hint, *card.definition)) continue;
    if (hint->name == officer_power && CountCards(player.officers, kCountAll, -1) < kOfficerPowerHintOfficers)
      continue;
    ShowCombinationHint(*hint);
    return;
  }
}

// The last card that does not stay, nullptr when only staying cards are left.
CardInstance* LastLeavingCard(const CardPile& stack) {
  for (auto it = stack.cards.rbegin(); it != stack.cards.rend(); ++it)
    if (!(*it)->stays) return *it;
  return nullptr;
}

int64_t LeavingCards(const CardPile& stack) {
  int64_t count = 0;
  for (const CardInstance* card : stack.cards)
    if (!card->stays) ++count;
  return count;
}

// Captures one stack for the player; gives the soldier swaps it earns.
int64_t CaptureStack(Match& match, CardPile& stack, int64_t player) {
  MatchPlayer& p = match.players[static_cast<size_t>(player)];
  if (CountCards(stack, kCountPlayedWithJokers, -1) == 0) return 0;
  while (!stack.cards.empty() && stack.cards.back()->definition && stack.cards.back()->definition->Number == 0)
    MoveCard(stack.cards.back(), stack, p.soldiers, kMoveCapture);
  int64_t all = CountCards(stack, kCountCards, -1);
  int64_t played = CountCards(stack, kCountPlayedCards, -1);
  int64_t swaps = 0;
  int64_t n = 0;
  if (all == 2) {
    if (played == 2) swaps = 1;
    n = LeavingCards(stack);
  } else if (all == 3) {
    // Left on the table as the player's three-card stack. The count is of three-card stacks made
    // during the match, also when the opponent captures one later.
    stack.three_stack_owner = player;
    ++p.three_card_stacks;
  } else if (all == 4) {
    if (played == 1) PlayEffectSound(kSoundRelease);
    swaps = stack.three_stack_owner == player ? 2 : 1;
    stack.three_stack_owner = -1;
    n = LeavingCards(stack);
  }
  for (; n >= 1 && !stack.cards.empty(); --n) {
    CardInstance* card = LastLeavingCard(stack);
    if (!card) break;
    if (player == 0) HintForCapturedCard(p, *card);
    // A card of no known type stays on the stack.
    if (CardPile* pile = CapturePile(p, *card)) MoveCard(card, stack, *pile, kMoveCapture);
  }
  return swaps;
}

}  // namespace

void SetPickCandidateProcedure(PickCandidateProcedure procedure) { pick_candidate = procedure; }

int64_t ResolveTableStacks(Match& match, int64_t player) {
  if (CheckedPlayer(player) < 0) return 0;
  for (CardPile& stack : match.table_stacks) {
    if (CountCards(stack, kCountPlayedCards, -1) != 1 || CountCards(stack, kCountTableCards, -1) != 2) continue;
    if (!PickOnStack(match, stack)) return 0;
  }
  int64_t swaps = 0;
  for (CardPile& stack : match.table_stacks) swaps += CaptureStack(match, stack, player);
  // The swap is due 400 ms from now, not after the steps still waiting.
  if (swaps > 0) ScheduleStep(TakeSoldiersTask, kStepDelay, {player, swaps}, kAfterNoTask);
  for (CardInstance* card : match.cards) {
    card->played = 0;
    card->stays = 0;
  }
  for (CardPile& stack : match.table_stacks) LayOutPile(stack);
  return CheckCombinationBonuses(match, player);
}

void ShowCombinationHint(const CombinationHint& hint) {
  int64_t x0 = TextAsInteger(GameControlVariable(kHintWindow, u"Width")) / 2;
  if (GameTipsEnabled() == 0 || !IsGameControlHidden(kTutorialWindow)) return;
  int64_t step = 70;
  switch (hint.pictures.size()) {
    case 2: x0 -= 35; break;
    case 3: x0 -= 45, step = 45; break;
    case 5: x0 -= 70, step = 35; break;
    case 9: x0 -= 80, step = 20; break;
    default: break;
  }
  constexpr int64_t kHintPictures = 9;
  for (int64_t k = 0; k < kHintPictures; ++k) {
    SetGameControlVariable(kHintFirstPicture + k, u"Image", u"-1");
    SetGameControlVariable(kHintFirstPicture + k, u"X", IntegerAsText(x0 + step * k));
  }
  for (size_t k = 0; k < hint.pictures.size() && k < kHintPictures; ++k)
    SetGameControlVariable(kHintFirstPicture + static_cast<int64_t>(k), u"Image", PictureImageText(hint.pictures[k].graphic));
  SetGameControlVariable(kHintText, u"Text", hint.hint);
  SetGameControlVariable(kHintWindow, u"Title", hint.name);
  AnimateValue(kHintSlideValue, kHintShownX, kHintSlideSeconds, nullptr, 0.0f);
}

void ResolveStacksTask(int64_t self) {
  int64_t player = StepParameter(self);
  if (ResolveTableStacks(CurrentMatch(), player) != 0) ScheduleStep(CheckBonusesTask, 0, {player});
  EndStep(self);
}
