// The announcement banner and the stack announcements of a turn.
#include "game/announcements.h"

#include "game/board.h"
#include "game/game_sound.h"
#include "game/game_steps.h"
#include "game/stack_resolution.h"
#include "gui/animated_value.h"
#include "platform/core/clock.h"
#include "support/localisation.h"

namespace {

constexpr float kBannerGrowSeconds = 0.5f;
constexpr float kBannerStartScale = 3.0f;
constexpr float kSlotStartScale = 4.0f;
constexpr float kFullIntensity = 255.0f;
constexpr float kStackBannerScale = 0.75f;
// The step after an announcement waits this much longer than after none.
constexpr int64_t kAnnouncedExtraDelay = 2100;

// Animates over zero seconds with no delay, so the value stands at `target` at once.
void Jump(int64_t value, float target) { AnimateValue(value, target, 0.0f, nullptr, 0.0f); }

void AnnounceOverStack(const char16_t* key, const CardPile& stack) {
  ShowAnnouncementOverStack(TranslateText(key, u"", u"", u""), stack);
}

}  // namespace

void ShowAnnouncement(std::u16string_view text, int64_t value, float scale, float x, float y, int64_t display_ms,
                      int64_t slot_value) {
  Match& match = CurrentMatch();
  AnnouncementBanner& banner = match.banner;
  // Each showing first resets the banner to the board's centre, invisible and at scale 3, so the
  // grow below always starts from the same place and size.
  Jump(banner.x, static_cast<float>(match.board_width) / 2.0f);
  Jump(banner.y, static_cast<float>(match.board_top) + static_cast<float>(match.board_height) / 2.0f);
  Jump(banner.intensity, 0.0f);
  Jump(banner.scale, kBannerStartScale);
  // If either coordinate differs from kBoardCentre, both x and y jump to the given pair.
  if (x != kBoardCentre || y != kBoardCentre) {
    Jump(banner.x, x);
    Jump(banner.y, y);
  }
  AnimateValue(banner.intensity, kFullIntensity, kBannerGrowSeconds, nullptr, 0.0f);
  AnimateValue(banner.scale, scale, kBannerGrowSeconds, nullptr, 0.0f);
  banner.text = std::u16string(text);
  banner.value = value;
  banner.end_time = NowMilliseconds() + display_ms;
  banner.slot_value = slot_value;
  // The card pictures follow one after another.
  for (int k = 0; k < kBannerSlots; ++k) {
    // These are the numbers of the slot's animated values, not their levels, so Jump and
    // AnimateValue act on the banner's own slot values.
    int64_t intensity = banner.slot_intensity[static_cast<size_t>(k)];
    int64_t slot_scale = banner.slot_scale[static_cast<size_t>(k)];
    Jump(intensity, 0.0f);
    Jump(slot_scale, kSlotStartScale);
    // Each slot starts later than the one before it: slot 0 after 0.2 s, slot 1 after 0.2625 s,
    // slot 8 after 0.7 s.
    float delay = static_cast<float>(k) / 16.0f + 0.2f;
    AnimateValue(intensity, kFullIntensity, kBannerGrowSeconds, nullptr, delay);
    AnimateValue(slot_scale, scale, kBannerGrowSeconds, nullptr, delay);
  }
}

void ShowAnnouncementOverStack(std::u16string_view text, const CardPile& stack) {
  float cards = static_cast<float>(stack.cards.size());
  // Centres the banner over the stack's spread cards: 3 cards 30 apart give stack.x + 30.
  float x = stack.x + (cards - 1.0f) * static_cast<float>(stack.spacing) / 2.0f;
  // Half a card height above the stack's y.
  float y = stack.y - static_cast<float>(CurrentBoardMetrics().card_height) / 2.0f;
  ShowAnnouncement(text, 0, kStackBannerScale, x, y, kAnnouncementDelay, 0);
}

void AnnounceCombo(int64_t self) {
  int64_t player = StepParameter(self);
  Match& match = CurrentMatch();
  int64_t extra_delay = 0;
  for (const CardPile& stack : match.table_stacks) {
    int64_t all = CountCards(stack, kCountCards, -1);
    int64_t played = CountCards(stack, kCountPlayedCards, -1);
    int64_t table = CountCards(stack, kCountTableCards, -1);
    // Starts true so the four-card and angel branches count as announced without setting it; the
    // first two branches reset it when fewer than two cards were played.
    bool announced = true;
    // Stack size is tested before table cards, so a stack of 2 or 3 never reaches the four-card
    // test.
    if (all == 2) {
      announced = played == 2;
      if (announced) {
        AnnounceOverStack(u"a kiss", stack);
        PlaySpeech(kSpeechAKiss);
      }
    } else if (all == 3) {
      announced = played == 2;
      if (announced) {
        AnnounceOverStack(u"death kiss", stack);
        PlaySpeech(kSpeechDeathKiss);
      }
    } else if (table == 4) {
      // Four equal cards on the table count for the player who started the match, whoever plays now;
      // such a stack stays on the table and is announced again at every later pass.
      AnnounceOverStack(u"4-card victory", stack);
      // `& 1` keeps the index at 0 or 1.
      match.players[static_cast<size_t>(match.first_player & 1)].combo_flags |= kComboFourCardVictory;
    } else if (all == 4 && played == 2) {
      AnnounceOverStack(u"angel kiss", stack);
      PlaySpeech(kSpeechAngelKiss);
    } else {
      announced = false;
    }
    // One announced stack sets the extra delay; several still add it only once.
    if (announced) extra_delay = kAnnouncedExtraDelay;
  }
  // EndStep comes after the scheduling, so the stacks are resolved only through the scheduled
  // task.
  ScheduleStep(ResolveStacksTask, extra_delay + kStepDelay, {player});
  EndStep(self);
}
