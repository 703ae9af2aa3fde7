// The server's messages of a match: the opening draw, the deal, turns, played cards, the questions
// only one player answers (which card to pick, the ninth officer, attack or instant victory), the
// mission, and the end. The server decides the course of the match; the client shows the questions
// and schedules the card game's deferred steps.
//
// Sections: seats and card ids; the opening draw; the deal and turns; played cards; picks; mission;
// questions and answers; the end.
// Every seat byte becomes a local player index by an exclusive or with the own seat; a seat or slot
// byte out of range makes the message ignored, and a card id outside the deck names the hidden card.
#include <string>

#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/match_engine.h"
#include "client/message_reader.h"
#include "client/server_messages.h"
#include "game/board.h"
#include "game/card_movement.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/music.h"
#include "game/random.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_variables.h"
#include "platform/core/clock.h"
#include "script/number_text.h"

namespace {

// Pictures of the opening draw's markers: this client's pick and the opponent's.
constexpr int64_t kOwnPickPicture = 5;
constexpr int64_t kOpponentPickPicture = 6;

constexpr int64_t kAnnouncementMs = 2500;
constexpr int64_t kStepMs = 400;

// ---- Seats and card ids

// The local player index of a seat byte, -1 for a byte that names no seat.
int64_t LocalPlayer(int64_t seat) {
  if (seat != 0 && seat != 1) return -1;
  return seat ^ (CurrentMatch().own_seat & 1);
}

bool IsPlayer(int64_t player) { return player == 0 || player == 1; }

// An id the deck knows, else 0 (the hidden card).
int64_t KnownCardId(int64_t id) { return id > 0 && id < DeckSize() ? id : 0; }

void GiveCardId(CardInstance& card, int64_t id) {
  card.card_id = KnownCardId(id);
  card.definition = DeckDefinition(card.card_id);
}

int64_t CardPicture(int64_t id) { return SpriteOf(DeckDefinition(KnownCardId(id))->Image); }

int64_t Deadline(int64_t seconds) { return NowMilliseconds() + seconds * 1000; }

// A hand card of the opponent picked by the match's random generator, nullptr for an empty hand.
CardInstance* RandomHandCard(CardPile& hand) {
  if (hand.cards.empty()) return nullptr;
  const int64_t index = RandomUpTo(static_cast<int64_t>(hand.cards.size()) - 1);
  return index >= 0 && index < static_cast<int64_t>(hand.cards.size()) ? hand.cards[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// ---- The opening draw ---------------------------------------------------------------------------------

void HandleOpeningDrawStart(const MessageReader&) {
  if (!OnlineMatchOpen()) return;
  if (CurrentMatchEngine().reset_match) CurrentMatchEngine().reset_match();
  for (int64_t i = 0; i < 5; ++i) {
    SetNumber(kOpeningDrawFirstCard + i, u"Image", SpriteOf(kDeckPicture));
    SetText(kOpeningDrawFirstMarker + i, u"Image", u"-1");
  }
  Hide(kWaitingForOpponentWindow);
  Hide(kDecisionWaitWindow);
  Show(kOpeningDrawInstruction);
  Hide(kOpeningDrawResult);
  Show(kOpeningDrawWindow);
  SetControlValue(kOpeningDrawResult, 0);
}

void HandleOpeningCardShown(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  const int64_t slot = in.Byte();
  const int64_t card = in.Byte();
  const int64_t player_id = in.Long();
  if (slot < 1 || slot > 5) return;
  SetNumber(kOpeningDrawWindow + slot, u"Image", CardPicture(card));
  const bool by_me = player_id == OwnProfile().id;
  const bool by_opponent = !by_me && player_id == OpponentProfile().id;
  if (by_me) SetNumber(kOpeningDrawFirstCard + 4 + slot, u"Image", SpriteOf(kOwnPickPicture));
  if (by_opponent) SetNumber(kOpeningDrawFirstCard + 4 + slot, u"Image", SpriteOf(kOpponentPickPicture));

  const int64_t first = GetControlValue(kOpeningDrawResult);
  if (first == 0) {
    SetControlValue(kOpeningDrawResult, card);
    return;
  }
  Hide(kOpeningDrawInstruction);
  Show(kOpeningDrawResult);
  const bool i_start = (by_me && card > first) || (by_opponent && card < first);
  SetText(kOpeningDrawResult, u"Text", Tr(i_start ? u"you start the match" : u"your opponent starts the match"));
}

// ---- The deal and turns -------------------------------------------------------------------------------

void HandleMatchStart(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  const int64_t start = in.Position();
  if (LocalPlayer(in.Byte()) < 0) return;
  // The match set-up reads the message from its seat byte on.
  in.Seek(start);
  Hide(kOpeningDrawWindow);
  Hide(kWaitingForOpponentWindow);
  Hide(kDecisionWaitWindow);
  if (CurrentMatchEngine().start_match) CurrentMatchEngine().start_match(in.message, 0);
}

void HandleTurnStart(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  const int64_t player = LocalPlayer(in.Byte());
  const int64_t seconds = in.Byte();
  if (player < 0) return;
  Hide(kNinthOfficerWindow);
  Hide(kCardChoiceWindow);
  Hide(kDecisionWaitWindow);
  ScheduleMatchStep(CurrentMatchEngine().turn_change, 0, true, {player});
  CurrentMatch().turn_deadline = Deadline(seconds);
}

// ---- Played cards ---------------------------------------------------------------------------------------

void HandleCardPlayed(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  Match& match = CurrentMatch();
  const MatchEngine& engine = CurrentMatchEngine();
  const int64_t player = LocalPlayer(in.Byte());
  if (player < 0) return;
  Hide(kSmashWindow);
  Hide(kDoubleChanceWindow);
  match.current_player = player;
  MatchPlayer& who = match.players[static_cast<size_t>(player)];
  CardPile& hand = who.hand;
  const int64_t mode = in.Byte();

  switch (mode) {
    case 0: {  // an extra card, named by its position among the extra cards in hand order
      const int64_t position = in.Byte();
      const int64_t id = in.Byte();
      CardInstance* card = nullptr;
      if (player == 1) {
        card = RandomHandCard(hand);
        if (card) card->extra = 1;
      } else if (position >= 1) {
        card = FindCard(match, &hand, nullptr, 0, position);
      }
      if (card) {
        GiveCardId(*card, id);
        ScheduleMatchStep(engine.play_hand_card, 0, false, {player, card->handle});
      }
      break;
    }
    case 1:
    case 2: {  // a single card; a double chance shows its three cards first and plays later
      int64_t cards = 0;
      if (mode == 2) {
        const int64_t b0 = in.Byte() & 0xFF, b1 = in.Byte() & 0xFF, b2 = in.Byte() & 0xFF;
        cards = b0 | b1 << 8 | b2 << 16;
      }
      const int64_t id = in.Byte();
      CardInstance* card = nullptr;
      if (player == 1) {
        card = RandomHandCard(hand);
        if (card) GiveCardId(*card, id);
      } else if (KnownCardId(id) != 0) {
        card = FindCard(match, &hand, nullptr, id, 0);
      }
      if (mode == 2) {
        if (engine.show_announcement)
          engine.show_announcement(Tr(u"double chance"), kBannerDoubleChanceCards, 1.0f, -1, -1, kAnnouncementMs, cards);
        ++who.double_chances;
      }
      if (card) ScheduleMatchStep(engine.play_hand_card, mode == 2 ? kAnnouncementMs : 0, false, {player, card->handle});
      break;
    }
    case 3: {  // a smash: three equal cards
      const int64_t ids[3] = {in.Byte(), in.Byte(), in.Byte()};
      CardInstance* card = nullptr;
      if (player == 1) {
        const int64_t count = static_cast<int64_t>(hand.cards.size());
        if (count >= 3) {
          const int64_t first = RandomUpTo(count - 3);
          if (first >= 0 && first + 2 < count) {
            for (int64_t k = 0; k < 3; ++k) GiveCardId(*hand.cards[static_cast<size_t>(first + k)], ids[k]);
            card = hand.cards[static_cast<size_t>(first)];
          }
        }
      } else if (KnownCardId(ids[0]) != 0) {
        card = FindCard(match, &hand, nullptr, ids[0], 0);
      }
      ++who.double_chances;
      if (card) ScheduleMatchStep(engine.play_hand_card, 0, false, {player, card->handle, 1});
      break;
    }
    default:
      break;
  }

  // The rest of the message reveals the draw pile from its top card down.
  std::vector<CardInstance*>& pile = match.draw_pile.cards;
  for (size_t i = pile.size(); i-- > 0 && !in.AtEnd();) GiveCardId(*pile[i], in.Byte());
  match.state = MatchState::None;
}

// ---- Picks ------------------------------------------------------------------------------------------------

void HandleCardChoice(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  if (CurrentMatch().current_player != 0) {
    SetText(kDecisionWaitWindow, u"Title", Tr(u"choose card"));
    Show(kDecisionWaitWindow);
    return;
  }
  const int64_t first = KnownCardId(in.Byte());
  const int64_t second = KnownCardId(in.Byte());
  const int64_t seconds = in.Byte();
  SetNumber(kCardChoiceFirst, u"Image", CardPicture(first));
  SetControlValue(kCardChoiceFirst, first);
  SetNumber(kCardChoiceSecond, u"Image", CardPicture(second));
  SetControlValue(kCardChoiceSecond, second);
  SetText(kCardChoiceSecondButton, u"Text", Tr(u"pick"));
  SetControlValue(kCardChoiceSecondButton, Deadline(seconds));
  Show(kCardChoiceWindow);
}

void HandleCardChosen(const MessageReader& in) {
  Hide(kDecisionWaitWindow);
  if (!OnlineMatchOpen()) return;
  Match& match = CurrentMatch();
  const int64_t id = KnownCardId(in.Byte());
  if (id != 0) {
    for (CardPile& stack : match.table_stacks) {
      CardInstance* chosen = nullptr;
      for (CardInstance* card : stack.cards)
        if (card->card_id == id) {
          chosen = card;
          break;
        }
      if (chosen == nullptr) continue;
      for (CardInstance* card : stack.cards)
        if (card->played == 0 && card != chosen) card->stays = 1;
      break;
    }
  }
  ScheduleMatchStep(CurrentMatchEngine().resolve_stacks, kStepMs, true, {match.current_player});
}

// ---- Mission ----------------------------------------------------------------------------------------------

void HandleMissionShown(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  Match& match = CurrentMatch();
  const int64_t factor = in.Byte();
  const int64_t count = in.Byte();
  // The window has four places; a longer list would reach other windows' controls.
  match.mission.factor = static_cast<float>(factor);
  match.mission.cards.clear();
  std::vector<int64_t> ids;
  for (int64_t i = 0; i < count && !in.AtEnd(); ++i) {
    const int64_t id = KnownCardId(in.Byte());
    if (i < kMissionPlaces) ids.push_back(id);
  }
  for (int64_t id : ids) match.mission.cards.push_back(DeckDefinition(id));

  const BoardMetrics& metrics = CurrentBoardMetrics();
  const int64_t w = metrics.card_width;
  const int64_t m = metrics.gap;
  const int64_t n = static_cast<int64_t>(ids.size());
  const int64_t width = n <= 2 ? 3 * w + 5 * m : n == 3 ? 3 * w + 6 * m : 4 * w + 7 * m;
  const int64_t left = n <= 2 ? w + 2 * m : w / 2 + 2 * m;
  SetNumber(kMissionWindow, u"Width", width);
  for (int64_t i = 0; i < n; ++i) {
    const int64_t x = left + i * (w + m);
    SetNumber(kMissionFirstCard + i, u"X", x);
    SetNumber(kMissionFirstMark + i, u"X", x);
    SetNumber(kMissionFirstCard + i, u"Image", CardPicture(ids[static_cast<size_t>(i)]));
  }
  SetText(kMissionWindow, u"Title", Tr(u"mission") + u" (\u00D7" + IntegerAsText(factor) + u")");
  const float target = static_cast<float>(match.board_width) -
                       static_cast<float>(ReadNumber(kMissionWindow, u"Width")) / 2.0f - 15.0f;
  AnimateValue(kMissionSlideValue, target, kMissionSlideSeconds, nullptr, 0);

  const MatchEngine& engine = CurrentMatchEngine();
  if (engine.check_mission_cards) {
    engine.check_mission_cards(match, 0);
    engine.check_mission_cards(match, 1);
  }
  if (engine.score_match) engine.score_match(match, 0);
}

// ---- Questions and answers ----------------------------------------------------------------------------------

void HandleNinthOfficerQuestion(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  if (IsHidden(kNinthOfficerWindow) && CurrentMatch().current_player == 0) {
    const int64_t seconds = in.Byte();
    SetText(kNinthOfficerNoButton, u"Text", Tr(u"no"));
    SetControlValue(kNinthOfficerNoButton, Deadline(seconds));
    Show(kNinthOfficerWindow);
  } else {
    SetText(kDecisionWaitWindow, u"Title", Tr(u"9th officer"));
    Show(kDecisionWaitWindow);
  }
}

void HandleNinthOfficerDrawn(const MessageReader&) {
  if (OnlineMatchOpen()) {
    Match& match = CurrentMatch();
    const int64_t player = match.current_player;
    if (IsPlayer(player)) {
      MatchPlayer& who = match.players[static_cast<size_t>(player)];
      if (const CardDefinition* ninth = FindCardDefinition(u"9Oxx"))
        if (CardInstance* card = FindCard(match, &who.officers, ninth, 0, 0))
          MoveCard(card, who.officers, who.soldiers, kMoveCapture);
      ScheduleMatchStep(CurrentMatchEngine().announce_combo, kStepMs, true, {player});
    }
  }
  Hide(kDecisionWaitWindow);
}

void HandleAttackQuestion(const MessageReader& in) {
  if (!OnlineMatchOpen()) return;
  const Match& match = CurrentMatch();
  if (IsHidden(kAttackWindow) && match.current_player == 0) {
    const int64_t seconds = in.Byte();
    const std::u16string next = IntegerAsText(match.players[0].attacks + 1);
    SetText(kAttackWindow, u"Title", next + u". " + Tr(u"attack or instant victory"));
    SetText(kAttackText, u"Text", Tr(u"should attack " + next));
    SetText(kInstantVictoryButton, u"Text", Tr(u"instant victory"));
    SetControlValue(kInstantVictoryButton, Deadline(seconds));
    Show(kAttackWindow);
  } else {
    SetText(kDecisionWaitWindow, u"Title", Tr(u"attack or instant victory"));
    Show(kDecisionWaitWindow);
  }
}

void HandleAttackDeclared(const MessageReader& in) {
  if (OnlineMatchOpen()) {
    Match& match = CurrentMatch();
    const MatchEngine& engine = CurrentMatchEngine();
    const int64_t attack = in.Byte();
    Hide(kAttackWindow);
    if (IsPlayer(match.current_player)) match.players[static_cast<size_t>(match.current_player)].attacks = attack;
    if (engine.show_announcement)
      engine.show_announcement(IntegerAsText(attack) + u". " + Tr(u"attack"), 0, 1.0f, -1, -1, kAnnouncementMs, 0);
    if (engine.score_match) engine.score_match(match, 0);
    UpdateMusic(-1.0f, kMusicNormal);
  }
  Hide(kDecisionWaitWindow);
}

// ---- The end ------------------------------------------------------------------------------------------------

void HandleMatchEnd(const MessageReader& in) {
  Hide(kDecisionWaitWindow);
  if (!OnlineMatchOpen()) return;
  const int64_t winner = LocalPlayer(in.Byte());
  const int64_t settlement = in.Byte();
  const int64_t coins = in.Quad();
  // The settlement case picks one of four coin notes.
  if (winner < 0 || settlement < 0 || settlement > 3) return;
  if (CurrentMatchEngine().show_match_result) CurrentMatchEngine().show_match_result(winner, settlement, coins);
}

void HandleFourCardVictory(const MessageReader& in) {
  // Also without a match, but never in the offline tutorial.
  Match& match = CurrentMatch();
  if (Session().TutorialStep != 0 || match.id == kTutorialMatchId) return;
  const int64_t player = LocalPlayer(in.Byte());
  const int64_t bonus = in.Word();
  if (player < 0) return;
  match.current_player = player;
  if (bonus != kComboFourCardVictory) return;
  const int64_t number = in.Byte();
  if (CurrentMatchEngine().show_announcement)
    CurrentMatchEngine().show_announcement(Tr(u"4-card victory"), kComboFourCardVictory, 1.0f, -1, -1,
                                           kAnnouncementMs, number);
  match.players[static_cast<size_t>(player)].combo_flags |= kComboFourCardVictory;
}
