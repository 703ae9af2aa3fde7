// The computer player: card values, the evaluation of table and hand, the pick of the best card.
#include "game/computer_player.h"

#include <algorithm>

#include "game/board.h"
#include "game/cards.h"

namespace {

// A card with no definition is valued with the definition HiddenCard() gives, so a missing
// definition never needs a null check further on.
const CardDefinition& DefinitionOf(const CardInstance& card) {
  return card.definition ? *card.definition : HiddenCard();
}

// Any index other than 1 reads player 0, so a bad index never reads outside the two players.
const MatchPlayer& PlayerOf(const Match& match, int64_t player) { return match.players[player == 1 ? 1 : 0]; }

// The base is 2, plus 1 on the table; the capture bonus is weighted by the heroes already held: 1
// or 3 held give it once, 2 give it three times, 4 five times, any other count none. With 4 heroes
// held, a table hero (both flags) is worth 2 + 1 + 5 = 8.
int64_t HeroValue(const MatchPlayer& p, int64_t on_table, int64_t captured) {
  int64_t value = 2 + on_table;
  switch (CountCards(p.heroes, kCountAll, -1)) {
    case 1: return value + captured;
    case 2: return value + 3 * captured;
    case 3: return value + captured;
    case 4: return value + 5 * captured;
    default: return value;
  }
}

// A golden officer whose set lost_sets does not hold is worth on_table + 2 per golden officer held
// + 2. Otherwise, with officer power still open and 5 or 6 officers held, any officer is worth
// Valence + officers − 4 (Valence 3 with 6 held gives 5). The capture bonus is added only from 4
// officers on.
int64_t OfficerValue(const Match& match, const MatchPlayer& p, const CardDefinition& d, int64_t on_table,
                     int64_t captured) {
  int64_t officers = CountCards(p.officers, kCountAll, -1);
  int64_t value;
  if ((d.Set & kSetGoldenOfficers) && !(match.lost_sets & kComboGoldenOfficers))
    value = on_table + 2 * CountCards(p.officers, kCountGoldenOfficers, -1) + 2;
  else if (!(match.lost_sets & kComboOfficerPower) && (officers == 5 || officers == 6))
    value = d.Valence + officers - 4;
  else
    value = d.Valence;
  return officers >= 4 ? value + captured : value;
}

// The first of the three colour sets that the card carries and lost_sets does not hold decides the
// value: on_table + kings of just that colour held + 2; with no such set it stays 1.
int64_t KingValue(const Match& match, const MatchPlayer& p, const CardDefinition& d, int64_t on_table,
                  int64_t captured) {
  int64_t value = 1;
  for (int64_t set : {kSetRedKings, kSetGreenKings, kSetBlueKings}) {
    if ((d.Set & set) && !(match.lost_sets & set)) {
      // The mask keeps kCountAll's other bits but only this colour's set bit, so only kings of the
      // card's colour are counted.
      value = on_table + CountCards(p.kings, (kCountAll & ~kFilterAllSets) | set, -1) + 2;
      break;
    }
  }
  return CountCards(p.kings, kCountAll, -1) >= 4 ? value + captured : value;
}

// The capture bonus is added once the soldiers held sum to a Valence of 9 or more.
int64_t SoldierValue(const MatchPlayer& p, const CardDefinition& d, int64_t captured) {
  return CountCards(p.soldiers, kSumValence, -1) >= 9 ? d.Valence + captured : d.Valence;
}

// nullptr both when no definition has this name and when the hand holds no such card.
CardInstance* HandCardNamed(Match& match, CardPile& hand, const char16_t* name) {
  const CardDefinition* definition = FindCardDefinition(name);
  return definition ? FindCard(match, &hand, definition, 0, 0) : nullptr;
}

}  // namespace

// Each flag becomes 0 or 1, so it can be added straight into the sums; a type outside the four is
// worth 0.
int64_t CardValue(const Match& match, int64_t player, const CardInstance& card, int64_t flags) {
  const MatchPlayer& p = PlayerOf(match, player);
  const CardDefinition& d = DefinitionOf(card);
  int64_t on_table = flags & kValueOnTable ? 1 : 0;
  int64_t captured = flags & kValueCapturedNow ? 1 : 0;
  switch (d.Type) {
    case kTypeHero: return HeroValue(p, on_table, captured);
    case kTypeOfficer: return OfficerValue(match, p, d, on_table, captured);
    case kTypeKing: return KingValue(match, p, d, on_table, captured);
    case kTypeSoldier: return SoldierValue(p, d, captured);
    default: return 0;
  }
}

void EvaluateCardsForComputer(Match& match, int64_t player) {
  for (CardPile& stack : match.table_stacks) {
    int64_t largest = 0;
    int64_t sum = 0;
    for (CardInstance* card : stack.cards) {
      card->computer_value = CardValue(match, player, *card, kValueTableCard);
      largest = std::max(largest, card->computer_value);
      sum += card->computer_value;
    }
    // A stack of one or two cards is worth its largest card, a stack of three or more the sum of
    // all of them: values 2 and 5 give 5, while 2, 5 and 1 give 8.
    stack.computer_value = stack.cards.size() < 3 ? largest : sum;
  }
  // Extra cards get 0. A card that matches a table stack gets the stack's value plus its own value
  // as captured now; any other card gets the negative of its plain value, so it ranks below every
  // capture and the cheaper of two such cards ranks higher.
  for (CardInstance* card : PlayerPile(match, player, kPileHand).cards) {
    if (card->extra) {
      card->computer_value = 0;
      continue;
    }
    const CardDefinition& d = DefinitionOf(*card);
    if (CardPile* stack = FindTableStack(match, d.Number, false))
      card->computer_value = stack->computer_value + CardValue(match, player, *card, kValueCapturedNow);
    else
      card->computer_value = -CardValue(match, player, *card, 0);
  }
}

CardInstance* PickBestCandidate(const CardPile& pile, bool skip_played) {
  CardInstance* best = nullptr;
  // Values at or below -1000 are never picked.
  int64_t top = -1000;
  for (auto it = pile.cards.rbegin(); it != pile.cards.rend(); ++it) {
    CardInstance* card = *it;
    if (skip_played && card->played) continue;
    if (card->computer_value > top) {
      best = card;
      top = card->computer_value;
    }
  }
  return best;
}

CardInstance* ChooseComputerCard(Match& match, int64_t player) {
  CardPile& hand = PlayerPile(match, player, kPileHand);
  if (hand.cards.empty()) return nullptr;
  // The jokers are looked up before any evaluation, so playing one writes no computer values.
  if (CardInstance* joker = HandCardNamed(match, hand, u"xx")) return joker;
  if (CardInstance* joker = HandCardNamed(match, hand, u"xxx")) return joker;
  EvaluateCardsForComputer(match, player);
  if (CardInstance* best = PickBestCandidate(hand, false)) return best;
  // Reached only when every hand card is valued at or below -1000.
  return hand.cards.back();
}
