// The match record, card instances by handle, pile numbers and the counting queries.
#include "game/match.h"

#include <memory>

#include "gui/animated_value.h"
#include "platform/core/registry.h"

namespace {

// The registry owns every card instance; match.cards and the piles keep only raw pointers into it,
// so Remove on a handle destroys the card, and its destructor frees the card's animated values.
Registry<CardInstance>& CardInstances() {
  static Registry<CardInstance> cards;
  return cards;
}

void EmptyPile(CardPile& pile) { pile.cards.clear(); }

}  // namespace

// Raw pointers into registry-owned cards; RemoveAllCards resets both before it frees any card, so
// they do not point at freed cards after that call.
CardInstance* LiftedCard = nullptr;
CardInstance* PreviousLiftedCard = nullptr;

PlayerProfile& OwnProfile() {
  static PlayerProfile profile;
  return profile;
}

PlayerProfile& OpponentProfile() {
  static PlayerProfile profile;
  return profile;
}

Match& CurrentMatch() {
  static Match match;
  return match;
}

CardInstance::~CardInstance() {
  FreeAnimatedValue(x);
  FreeAnimatedValue(y);
  FreeAnimatedValue(lift);
  FreeAnimatedValue(flip);
}

// ---- Card instances ------------------------------------------------------------------------------

CardInstance* AddCardInstance(Match& match, const CardDefinition* definition, int64_t card_id, bool at_front) {
  auto card = std::make_unique<CardInstance>();
  // A null definition becomes the hidden card, so a card made here never has a null definition.
  card->definition = definition ? definition : &HiddenCard();
  card->card_id = card_id;
  // When CreateAnimatedValue gives nullptr, the field keeps kNoAnimatedValue instead of a number.
  auto value_number = [](EasingFunction easing) {
    AnimatedValue* value = CreateAnimatedValue(kNewNumber, easing, 0.0f);
    return value ? value->number : kNoAnimatedValue;
  };
  card->x = value_number(nullptr);
  card->y = value_number(nullptr);
  card->lift = value_number(EaseCosine);
  card->flip = value_number(nullptr);
  CardInstance* raw = card.get();
  // Ownership passes to the registry here; raw stays valid until Remove is called with this
  // handle.
  raw->handle = CardInstances().Add(kNewNumber, std::move(card));
  // At the front the card comes first in drawing order, so every other card is drawn over it.
  if (at_front)
    match.cards.insert(match.cards.begin(), raw);
  else
    match.cards.push_back(raw);
  return raw;
}

size_t CardInstanceCount() { return CardInstances().Count(); }

CardInstance* FindCardInstance(int64_t handle) {
  // Slots are never used for cards: only handles name them.
  if (handle <= kLastSlotNumber) return nullptr;
  return CardInstances().Find(handle);
}

void RemoveAllCards(Match& match) {
  for (CardPile& stack : match.table_stacks) EmptyPile(stack);
  EmptyPile(match.draw_pile);
  for (MatchPlayer& player : match.players) {
    EmptyPile(player.hand);
    EmptyPile(player.soldiers);
    EmptyPile(player.heroes);
    EmptyPile(player.officers);
    EmptyPile(player.kings);
  }
  LiftedCard = nullptr;
  PreviousLiftedCard = nullptr;
  // The list is moved into a local and then cleared, because a moved-from vector's contents are
  // unspecified; the match therefore lists no card by the time the first one is destroyed.
  std::vector<CardInstance*> cards = std::move(match.cards);
  match.cards.clear();
  for (CardInstance* card : cards) CardInstances().Remove(card->handle);
}

// ---- Pile numbers --------------------------------------------------------------------------------

int64_t PlayerPileNumber(int64_t player, PlayerPileKind kind) { return 200 + 10 * player + kind; }

CardPile& PlayerPile(Match& match, int64_t player, PlayerPileKind kind) {
  // Any player other than 1, negative ones included, selects player 0.
  MatchPlayer& p = match.players[player == 1 ? 1 : 0];
  switch (kind) {
    case kPileSoldiers: return p.soldiers;
    case kPileHeroes: return p.heroes;
    case kPileOfficers: return p.officers;
    case kPileKings: return p.kings;
    // kPileHand, and any kind value not listed, falls through to the hand.
    case kPileHand: break;
  }
  return p.hand;
}

// Matches by address, not contents. Example: player 1's heroes give 200 + 10 × 1 + 2 = 212.
int64_t PileNumber(const Match& match, const CardPile* pile) {
  if (!pile) return -1;
  for (size_t k = 0; k < match.table_stacks.size(); ++k)
    if (&match.table_stacks[k] == pile) return static_cast<int64_t>(k);
  if (pile == &match.draw_pile) return kPileDraw;
  for (int64_t p = 0; p < 2; ++p) {
    const MatchPlayer& player = match.players[static_cast<size_t>(p)];
    if (pile == &player.hand) return PlayerPileNumber(p, kPileHand);
    if (pile == &player.soldiers) return PlayerPileNumber(p, kPileSoldiers);
    if (pile == &player.heroes) return PlayerPileNumber(p, kPileHeroes);
    if (pile == &player.officers) return PlayerPileNumber(p, kPileOfficers);
    if (pile == &player.kings) return PlayerPileNumber(p, kPileKings);
  }
  return -1;
}

CardPile* PileByNumber(Match& match, int64_t number) {
  if (number >= 0 && number < static_cast<int64_t>(match.table_stacks.size()))
    return &match.table_stacks[static_cast<size_t>(number)];
  if (number == kPileDraw) return &match.draw_pile;
  // Decoding reverses PlayerPileNumber: 212 gives player 1, kind 2, the heroes. 205..209 and
  // 215..219 have a kind above kPileKings and give nullptr.
  if (number >= 200 && number < 220) {
    int64_t player = (number - 200) / 10;
    int64_t kind = (number - 200) % 10;
    if (kind <= kPileKings) return &PlayerPile(match, player, static_cast<PlayerPileKind>(kind));
  }
  return nullptr;
}

// ---- Queries -------------------------------------------------------------------------------------

int64_t CountCards(const CardPile& pile, CardFilter mask, int64_t number) {
  // Each flag missing from the mask rejects one kind of card; the Set test comes last. Example:
  // kCountTableCards (0x280F) lacks the played, joker and staying bits, so it skips those cards,
  // and counts one for each remaining card whose Set shares a bit with 0x80F. To count both played
  // and unplayed cards, both bits must be set.
  int64_t total = 0;
  for (const CardInstance* card : pile.cards) {
    const CardDefinition& d = card->definition ? *card->definition : HiddenCard();
    if (card->stays && !(mask & kFilterStaying)) continue;
    if (d.Number == 0 && !(mask & kFilterJokers)) continue;
    if (card->played && !(mask & kFilterPlayed)) continue;
    if (!card->played && !(mask & kFilterNotPlayed)) continue;
    if (number != -1 && d.Number != number) continue;
    if (card->extra && (mask & kFilterNoExtra)) continue;
    if (d.Set & mask) total += (mask & kFilterValence) ? d.Valence : 1;
  }
  return total;
}

namespace {

CardInstance* FindInPile(const CardPile& pile, const CardDefinition* definition, int64_t card_id, int64_t n) {
  // n is 1-based among extra cards only: n = 2 gives the second extra card. It takes precedence
  // over card_id and definition.
  if (n != 0) {
    int64_t seen = 0;
    for (CardInstance* card : pile.cards)
      if (card->extra && ++seen == n) return card;
    return nullptr;
  }
  if (card_id != 0) {
    for (CardInstance* card : pile.cards)
      if (card->card_id == card_id) return card;
    return nullptr;
  }
  for (CardInstance* card : pile.cards)
    if (card->definition == definition) return card;
  return nullptr;
}

}  // namespace

CardInstance* FindCard(Match& match, const CardPile* pile, const CardDefinition* definition, int64_t card_id,
                       int64_t n) {
  if (pile) return FindInPile(*pile, definition, card_id, n);
  // Only the table stacks are searched here, not the draw pile or the players' piles.
  for (const CardPile& stack : match.table_stacks)
    if (CardInstance* card = FindInPile(stack, definition, card_id, n)) return card;
  return nullptr;
}

int64_t PlayerLevel(int64_t experience) {
  // Each level adds 100 × level to the step: 200 → step 300, threshold 500 → step 500, threshold
  // 1000. Example: 1200 experience is at least 1000 and below 1800, so level 4. Negative
  // experience gives level 1; anything past the 98th threshold gives 99.
  int64_t threshold = 200;
  int64_t step = 200;
  for (int64_t level = 1; level <= 98; ++level) {
    if (experience < threshold) return level;
    step += level * 100;
    threshold += step;
  }
  return 99;
}
