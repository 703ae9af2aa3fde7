// Moving cards between piles, laying piles out, and the two small banner and panel tweens.
//
// Call flow: MoveCard -> (flip, flags, sounds) -> LayOutPile(source), LayOutPile(target) ->
// SortLocalHand (player 0's hand only) -> AnimateValue of every card's x and y.
#include "game/card_movement.h"

#include <algorithm>

#include "game/board.h"
#include "game/game_sound.h"
#include "gui/animated_value.h"
#include "platform/sound.h"

namespace {

bool IsKnownMode(int64_t mode) { return mode >= kMoveExtraDraw && mode <= kMovePlay; }

EasingFunction PositionEasing(int64_t mode) {
  if (mode == kMoveTurnUp) return EaseLateSquare;
  if (mode == kMovePlay) return EaseSquare;
  return EaseCosine;
}

void MoveToEndOfDrawingOrder(Match& match, CardInstance* card) {
  auto it = std::find(match.cards.begin(), match.cards.end(), card);
  if (it != match.cards.end()) std::rotate(it, it + 1, match.cards.end());
}

void TurnCard(const CardInstance& card, const Match& match, const CardPile& target, int64_t mode) {
  if (mode == kMoveExtraDraw) return;
  float side = 0.0f;
  if (mode == kMoveDraw && &target == &match.players[1].hand) side = 180.0f;
  AnimateValue(card.flip, side, kCardMoveSeconds, mode == kMoveTurnUp ? EaseEarlyLinear : EaseSine, 0.0f);
}

// The card sounds; whether the target holds cards is judged before the card lands.
void PlayMoveSounds(const Match& match, const CardPile& source, bool target_had_cards, int64_t mode) {
  int64_t onto_table = target_had_cards ? kSoundSlam : kSoundPut;
  switch (mode) {
    case kMoveExtraDraw:
    case kMoveDraw:
      PlayEffectSound(kSoundPull);
      break;
    case kMoveCapture:
      PlayEffectSound(&source == &match.draw_pile ? kSoundPull : kSoundMove);
      break;
    case kMoveTurnUp:
      if (PlayEffectSound(kSoundPull)) PlayEffectSound(onto_table);
      break;
    case kMovePlay:
      PlayEffectSound(onto_table);
      break;
    default:
      break;
  }
}

// Exchanges two cards' places in the drawing order, so it follows the hand's order.
void SwapInDrawingOrder(Match& match, CardInstance* a, CardInstance* b) {
  auto pa = std::find(match.cards.begin(), match.cards.end(), a);
  auto pb = std::find(match.cards.begin(), match.cards.end(), b);
  if (pa != match.cards.end() && pb != match.cards.end()) std::iter_swap(pa, pb);
}

// Non-extra cards in ascending card id, then the extra cards in their arrival order.
void SortLocalHand(Match& match, CardPile& hand) {
  std::vector<CardInstance*>& cards = hand.cards;
  for (size_t i = 1; i < cards.size(); ++i) {
    if (cards[i]->extra) continue;
    for (size_t j = i; j > 0 && (cards[j - 1]->card_id > cards[j]->card_id || cards[j - 1]->extra); --j) {
      SwapInDrawingOrder(match, cards[j - 1], cards[j]);
      std::swap(cards[j - 1], cards[j]);
    }
  }
}

// a / b, or 0 where a degenerate pile (no width or capacity yet) would divide by zero.
float Share(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

CardInstance* MoveCard(CardInstance* card, CardPile& source, CardPile& target, int64_t mode) {
  if (!IsKnownMode(mode)) return nullptr;
  if (!card) {
    if (source.cards.empty()) return nullptr;
    card = source.cards.back();
  }
  Match& match = CurrentMatch();
  source.cards.erase(std::remove(source.cards.begin(), source.cards.end(), card), source.cards.end());
  MoveToEndOfDrawingOrder(match, card);

  EasingFunction easing = PositionEasing(mode);
  SetAnimatedValueEasing(card->x, easing);
  SetAnimatedValueEasing(card->y, easing);
  TurnCard(*card, match, target, mode);
  if (mode == kMoveExtraDraw) card->extra = &target == &match.players[0].hand ? 1 : 0;
  if (mode == kMoveCapture) card->played = 0;
  PlayMoveSounds(match, source, !target.cards.empty(), mode);

  target.cards.push_back(card);
  LayOutPile(source);
  LayOutPile(target);
  return card;
}

void LayOutPile(CardPile& pile) {
  Match& match = CurrentMatch();
  if (&pile == &match.draw_pile) return;
  if (&pile == &match.players[0].hand) SortLocalHand(match, pile);

  const float n = static_cast<float>(CountCards(pile, kCountNotPlayed, -1));
  const int64_t count = static_cast<int64_t>(pile.cards.size());
  const float w = static_cast<float>(CurrentBoardMetrics().card_width);
  const float width = static_cast<float>(pile.width);
  const float spacing = static_cast<float>(pile.spacing);
  const bool fits = w + (n - 1) * spacing <= width;
  for (int64_t i = 0; i < count; ++i) {
    CardInstance* card = pile.cards[static_cast<size_t>(i)];
    float fi = static_cast<float>(i);
    float x = pile.x;
    float y = pile.y;
    if (fits) {
      x += fi * spacing;
    } else if (count <= pile.capacity) {
      // The unplayed cards squeeze evenly over the width; the played ones, after them, follow at full
      // spacing beyond its right end.
      if (card->played)
        x += (width - w) + (fi - n + 1) * spacing;
      else
        x += Share((width - w) * fi, n - 1);
    } else {
      int64_t capacity = std::max<int64_t>(pile.capacity, 1);
      x += Share((width - w) * static_cast<float>(i % capacity), static_cast<float>(capacity - 1));
      y += static_cast<float>(i / capacity) * static_cast<float>(pile.row_step);
    }
    AnimateValue(card->x, x, kCardMoveSeconds, EaseCosine, 0.0f);
    AnimateValue(card->y, y, kCardMoveSeconds, EaseCosine, 0.0f);
  }
}

void ResetSlotTweens() {
  AnnouncementBanner& banner = CurrentMatch().banner;
  for (int64_t value : banner.slot_intensity) AnimateValue(value, 0.0f, 0.2f, nullptr, 0.0f);
  AnimateValue(banner.intensity, 0.0f, 0.2f, nullptr, 0.0f);
  banner.end_time = 0;
}

void HidePanelTween() { AnimateValue(kHintSlideValue, kHintHiddenX, kHintSlideSeconds, nullptr, 0.0f); }
