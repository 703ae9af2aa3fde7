// Playing a hand card, the change of turn, taking soldiers and moving one card as a step.
//
// Call flow: PlayHandCardTask -> PlayHandCard (joker: MoveCard + DrawToHand; else MoveCard onto the
// stack; smash: further PlayHandCardTasks and two DrawToHandTasks) -> AnnounceCombo (extra card) or
// PlaceTableCardTask (turn-up).
#include "game/hand_play.h"

#include <algorithm>
#include <vector>

#include "game/announcements.h"
#include "game/board.h"
#include "game/card_movement.h"
#include "game/game_interface.h"
#include "game/game_sound.h"
#include "game/game_steps.h"
#include "game/match_setup.h"
#include "support/localisation.h"

namespace {

bool InPile(const CardPile& pile, const CardInstance* card) {
  return std::find(pile.cards.begin(), pile.cards.end(), card) != pile.cards.end();
}

// Soldiers looked at when taking them by Valence: the last six of the pile.
constexpr size_t kSoldiersLookedAt = 6;

// The smallest subset mask (bit i: the i-th card from the end) whose Valence sum is the smallest sum
// of at least n that any subset makes.
uint32_t ChooseSoldiers(const std::vector<int64_t>& valences, int64_t& n) {
  const uint32_t masks = 1u << valences.size();
  std::vector<int64_t> sums(masks, 0);
  for (uint32_t m = 1; m < masks; ++m) {
    uint32_t low = m & (~m + 1);
    sums[m] = sums[m ^ low] + valences[static_cast<size_t>(__builtin_ctz(low))];
  }
  // The search tries n, n + 1, ... and takes the first mask that makes the sum: the same as the
  // smallest reachable sum of at least n, and within it the smallest mask. The whole set reaches the
  // total, which is at least n here, so one always exists.
  uint32_t chosen = masks - 1;
  int64_t best = sums[chosen];
  for (uint32_t m = 0; m < masks; ++m)
    if (sums[m] >= n && sums[m] < best) best = sums[m], chosen = m;
  for (uint32_t m = 0; m < chosen; ++m)
    if (sums[m] == best) {
      chosen = m;
      break;
    }
  n = best;
  return chosen;
}

}  // namespace

int64_t PlayHandCard(Match& match, int64_t player, CardInstance* card, int64_t step) {
  if (CheckedPlayer(player) < 0 || !card) return kPlayGoesToAnnouncements;
  MatchPlayer& p = match.players[static_cast<size_t>(player)];
  // Only a card the player holds can be played; anything else would end up in two piles.
  if (!InPile(p.hand, card)) return kPlayGoesToAnnouncements;
  p.combo_flags &= ~kComboClearance;  // the clearance bonus can be won again this turn
  const int64_t number = card->definition ? card->definition->Number : -1;

  if (number == 0) {
    card->played = 1;
    MoveCard(card, p.hand, p.soldiers, kMoveCapture);
    DrawToHand(match, player, card->extra);
    return kPlaySamePlayerAgain;
  }
  CardPile* stack = FindTableStack(match, number, true);
  if (!stack) return kPlayGoesToAnnouncements;  // no stack takes this number: the card stays in hand
  card->played = 1;
  MoveCard(card, p.hand, *stack, kMovePlay);

  if (step == kSmashFirstCard) {
    // The further cards count on from this one; `step` itself stays the first card's.
    int64_t further = step;
    for (CardInstance* other : p.hand.cards)
      if (!other->extra && other->definition && other->definition->Number == number)
        ScheduleStep(PlayHandCardTask, kStepDelay, {player, other->handle, ++further});
    ScheduleStep(DrawToHandTask, kAnnouncementDelay, {player, 1});
    ScheduleStep(DrawToHandTask, kHandCardDealDelay, {player, 1});
  }
  if (step == kSmashBannerCard) {
    if (GameTutorialStep() != 0) ++match.players[static_cast<size_t>(match.current_player & 1)].double_chances;
    ShowAnnouncementOverStack(TranslateText(u"smash", u"", u"", u""), *stack);
  }
  if (card->extra) {
    bool hands_empty = match.players[0].hand.cards.empty() && match.players[1].hand.cards.empty();
    return hands_empty && !match.draw_pile.cards.empty() ? kPlayTurnsUpNext : kPlayGoesToAnnouncements;
  }
  return kPlayTurnsUpNext;
}

int64_t TakeOpponentSoldiers(Match& match, int64_t player, int64_t n) {
  if (CheckedPlayer(player) < 0) return 0;
  CardPile& mine = match.players[static_cast<size_t>(player)].soldiers;
  CardPile& theirs = match.players[static_cast<size_t>(1 - player)].soldiers;
  if (theirs.cards.empty()) return 0;
  std::vector<CardInstance*> looked_at;
  std::vector<int64_t> valences;
  int64_t total = 0;
  for (auto it = theirs.cards.rbegin(); it != theirs.cards.rend() && looked_at.size() < kSoldiersLookedAt; ++it) {
    looked_at.push_back(*it);
    valences.push_back((*it)->definition ? (*it)->definition->Valence : 0);
    total += valences.back();
  }
  uint32_t chosen;
  if (total < n) {
    n = total;
    chosen = (1u << looked_at.size()) - 1;
  } else {
    chosen = ChooseSoldiers(valences, n);
  }
  for (size_t i = 0; i < looked_at.size(); ++i)
    if (chosen & (1u << i)) MoveCard(looked_at[i], theirs, mine, kMoveCapture);
  if (n == 1) PlaySpeech(kSpeechOneSoldierSwaps);
  if (n == 2) PlaySpeech(kSpeechTwoSoldiersSwap);
  return n;
}

// ---- steps

void PlayHandCardTask(int64_t self) {
  int64_t player = StepParameter(self);
  CardInstance* card = FindCardInstance(StepParameter(self));
  int64_t step = StepParameter(self);
  Match& match = CurrentMatch();
  int64_t result = PlayHandCard(match, player, card, step);
  if (result == kPlayGoesToAnnouncements) {
    ScheduleStep(AnnounceCombo, kStepDelay, {player});
  } else if (result == kPlaySamePlayerAgain) {
    // Offline the same player plays again; online the server's next message decides.
    if (GameConnection() == 0 || GameTutorialStep() != 0) match.state = MatchState::WaitForHandCard;
  } else if (step <= kSmashFirstCard) {
    // The further cards of a smash turn nothing up: the first card scheduled the rest.
    ScheduleStep(PlaceTableCardTask, kStepDelay, {player, 1});
  }
  EndStep(self);
}

void TurnChangeTask(int64_t self) {
  int64_t value = StepParameter(self);
  Match& match = CurrentMatch();
  if (value == -1) {
    match.state = MatchState::None;
  } else if (value == 0 || value == 1) {
    match.current_player = value;
    match.state = MatchState::WaitForHandCard;
  }
  EndStep(self);
}

void TakeSoldiersTask(int64_t self) {
  int64_t player = StepParameter(self);
  int64_t n = StepParameter(self);
  TakeOpponentSoldiers(CurrentMatch(), player, n);
  EndStep(self);
}

void MoveCardTask(int64_t self) {
  CardInstance* card = FindCardInstance(StepParameter(self));
  Match& match = CurrentMatch();
  CardPile* source = PileByNumber(match, StepParameter(self));
  CardPile* target = PileByNumber(match, StepParameter(self));
  int64_t mode = StepParameter(self);
  // The card must still lie where the step expects it; otherwise it would be in two piles.
  if (card && source && target && InPile(*source, card)) MoveCard(card, *source, *target, mode);
  EndStep(self);
}
