// Match set-up and dealing.
//
// Sections: clearing the match; StartMatch (windows, the cards offline and online, the deal's steps);
// ResetMatch; the deal's procedures; ArrangeDealtTable; PlaceNextTableCard; the steps.
// Call flow: StartMatch -> DrawToHandTask x20 -> DealTableCardTask x8 -> ResolveTableTask
// (ArrangeDealtTable) -> MoveCardTask (merges, jokers) -> PlaceTableCardTask (joker replacements) ->
// AnnounceCombo. During a match PlayHandCardTask -> PlaceTableCardTask -> AnnounceCombo.
#include "game/match_setup.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "game/announcements.h"
#include "game/board.h"
#include "game/card_movement.h"
#include "game/game_interface.h"
#include "game/game_steps.h"
#include "game/hand_play.h"
#include "game/music.h"
#include "game/random.h"
#include "game/scoring.h"
#include "gui/animated_value.h"
#include "support/localisation.h"
#include "support/network_message.h"
#include "support/tasks.h"

const std::array<std::u16string_view, 44> kTutorialDeckOrder = {
    u"12O", u"7O", u"9Oxx", u"2",  u"11",  u"xx",  u"12H", u"10", u"10",  u"3K", u"12xx",
    u"8H",  u"8",  u"xxx",  u"6K", u"5K",  u"6",   u"5",   u"1H", u"10O", u"4K", u"1",
    u"2O",  u"10K", u"1K",  u"12K", u"6O", u"11",  u"2",   u"7",  u"2K",  u"11H", u"4O",
    u"3H",  u"4",  u"8O",   u"5",  u"7K",  u"1",   u"4",   u"6",  u"9",   u"3",  u"11xx"};

namespace {

// Joker replacements of the deal still to be turned up; the last one to finish announces.
int64_t deal_turnups_pending = 0;

// ---- clearing the match

void ClearPlayers(Match& match) {
  for (MatchPlayer& player : match.players) {
    player.combo_flags = 0;
    player.almost_flags = 0;
    player.attacks = 0;
    player.double_chances = 0;
    player.three_card_stacks = 0;
  }
}

// Every card freed, every pile empty, every stack unowned, the flags and counts back to 0.
void ClearMatch(Match& match) {
  match.mission.cards.clear();
  // A factor left from the last match must not count in the next one.
  match.mission.factor = 0;
  RemoveAllCards(match);
  for (CardPile& stack : match.table_stacks) stack.three_stack_owner = -1;
  ClearPlayers(match);
  match.lost_sets = 0;
  match.state = MatchState::None;
  deal_turnups_pending = 0;
}

// ---- StartMatch

// The result window's rows, in the order they are reset.
constexpr int64_t kResultRows[] = {kResultAttacksRow,         kResultDoubleChanceRow,  kResultDeathKissRow,
                                   kResultFourCardVictoryRow, kResultHeroesRow,        kResultKingsRow,
                                   kAttackMultiplierRow,      kResultMissionRow,       kResultOfficerPowerRow,
                                   kResultOfficersRow,        kResultCounterattackRow, kResultNoHeroesRow,
                                   kResultFewSoldiersRow,     kResultSoldiersRow};

void ResetResultWindow() {
  for (int64_t row : kResultRows) {
    if (row == kAttackMultiplierRow) SetGameControlVariable(row, u"Text1", u"3. " + TranslateText(u"attack", u"", u"", u""));
    SetGameControlVariable(row, u"Text2", u"");
    SetGameControlVariable(row, u"Color1", u"$808080");
  }
  for (int64_t image = kMissionFirstCard; image < kMissionFirstMark + kMissionPlaces; ++image)
    SetGameControlVariable(image, u"Image", u"-1");
}

void PrepareWindows(const Match& match) {
  for (int64_t window : {kAttackWindow, kDoubleChanceWindow, kNinthOfficerWindow, kResultWindow}) HideGameControl(window);
  // Both panels jump out of view at once; they slide in when their values move.
  AnimateValue(kMissionSlideValue, static_cast<float>(match.board_width) + 250.0f, 0.0f, nullptr, 0.0f);
  AnimateValue(kHintSlideValue, kHintHiddenX, 0.0f, nullptr, 0.0f);
  ShowGameControl(kMissionWindow);
  ShowGameControl(kHintWindow);
}

// A card id of the server's deal; ids that name no copy of the deck become the hidden card.
int64_t CheckedCardId(int64_t id) { return id > 0 && id < DeckSize() ? id : 0; }

bool MessageHasBytesLeft(int64_t message) {
  return MessageSeek(message, kSeekQuery, kSeekAbsolute) < MessagePayloadSize(message);
}

void CreateOfflineCards(Match& match, int64_t seed) {
  RandomSetSeed(seed);
  match.first_player = 1;
  const std::vector<const CardDefinition*>& deck = GetCardTables().deck;
  for (size_t id = 1; id < deck.size(); ++id) AddCardInstance(match, deck[id], static_cast<int64_t>(id));
  for (std::u16string_view name : kTutorialDeckOrder) MoveCardToDeckEnd(name);
}

// Each card goes to the front of the card list, so the first one read is dealt first.
void CreateOnlineCards(Match& match, int64_t message) {
  // Only the low bit can name a seat; anything else in the byte is ignored.
  match.first_player = (MessageReadByte(message) ^ match.own_seat) & 1;
  auto add = [&match](int64_t id) {
    int64_t checked = CheckedCardId(id);
    AddCardInstance(match, DeckDefinition(checked), checked, true);
  };
  for (int64_t j = 1; j <= kHandCardsDealt; ++j)
    add((match.first_player + j) % 2 == 0 ? MessageReadByte(message) : 0);
  for (int64_t j = 0; j < kTableCardsDealt; ++j) add(MessageReadByte(message));
  for (int64_t j = 0; j < kDrawPileCardsDealt; ++j) add(MessageHasBytesLeft(message) ? MessageReadByte(message) : 0);
}

// Every card face down on the draw pile, slightly offset so the pile looks like a stack of backs.
void StackDrawPile(Match& match) {
  float i = 0;
  for (CardInstance* card : match.cards) {
    match.draw_pile.cards.push_back(card);
    AnimateValue(card->x, match.draw_pile.x - i / 3.0f, 0.0f, nullptr, 0.0f);
    AnimateValue(card->y, match.draw_pile.y - i / 2.0f, 0.0f, nullptr, 0.0f);
    AnimateValue(card->flip, 180.0f, 0.0f, nullptr, 0.0f);
    i += 1;
  }
}

void ScheduleDeal(const Match& match) {
  for (int64_t j = 1; j <= kHandCardsDealt; ++j)
    ScheduleStep(DrawToHandTask, kHandCardDealDelay, {(match.first_player + j) % 2});
  for (int64_t j = 0; j < kTableCardsDealt; ++j) ScheduleStep(DealTableCardTask, kTableCardDealDelay, {});
  ScheduleStep(ResolveTableTask, kStepDelay, {});
}

// ---- ArrangeDealtTable

int64_t NumberOf(const CardInstance* card) { return card->definition ? card->definition->Number : -1; }

bool IsJoker(const CardInstance* card) { return NumberOf(card) == 0; }

// The announcements after the deal: once, after the last joker replacement.
void ScheduleDealAnnouncement() { ScheduleStep(AnnounceCombo, 0, {}); }

}  // namespace

bool DeckCanBeDealt() {
  const std::vector<const CardDefinition*>& deck = GetCardTables().deck;
  const int64_t copies = static_cast<int64_t>(deck.size()) - 1;
  if (copies < kHandCardsDealt + kTableCardsDealt + kDrawPileCardsDealt) return false;
  // The tutorial moves one copy per entry, so a name that appears twice needs two copies.
  std::unordered_map<std::u16string_view, int64_t> wanted;
  for (std::u16string_view name : kTutorialDeckOrder) ++wanted[name];
  for (size_t id = 1; id < deck.size(); ++id) {
    auto it = wanted.find(deck[id]->Name);
    if (it != wanted.end()) --it->second;
  }
  return std::all_of(wanted.begin(), wanted.end(), [](const auto& entry) { return entry.second <= 0; });
}

void StartMatch(int64_t message, int64_t seed) {
  Match& match = CurrentMatch();
  LiftedCard = nullptr;
  PreviousLiftedCard = nullptr;
  PrepareWindows(match);
  ResetResultWindow();
  for (MatchPlayer& player : match.players)
    if (player.kind == kPlayerNotSet) player.kind = kPlayerComputer;
  FreeTask(-1);
  ClearMatch(match);
  // Chosen only now: the attack counts and the result window it looks at belong to the new match.
  UpdateMusic(-1.0f, kMusicNormal);
  ScoreMatch(match, 0);

  if (message == kOfflineDeal)
    CreateOfflineCards(match, seed);
  else
    CreateOnlineCards(match, message);
  StackDrawPile(match);
  match.current_player = match.first_player;
  ScheduleDeal(match);
}

void ResetMatch() {
  Match& match = CurrentMatch();
  match.turn_deadline = 0;
  match.state = MatchState::None;
  LiftedCard = nullptr;
  PreviousLiftedCard = nullptr;
  FreeTask(-1);
  ClearMatch(match);
  ScoreMatch(match, 0);
  // The decision window goes with the match it waited in: left over, it would lie over the lobby.
  for (int64_t window : {kAttackWindow, kOpeningDrawWindow, kSmashWindow, kCardChoiceWindow, kDoubleChanceWindow,
                         kHintWindow, kMissionWindow, kNinthOfficerWindow, kJoinRequestWindow, kResultWindow,
                         kDecisionWaitWindow})
    HideGameControl(window);
}

CardInstance* DrawToHand(Match& match, int64_t player, int64_t extra) {
  if (CheckedPlayer(player) < 0) return nullptr;
  return MoveCard(nullptr, match.draw_pile, match.players[static_cast<size_t>(player)].hand,
                  extra != 0 ? kMoveExtraDraw : kMoveDraw);
}

CardInstance* DealTableCard(Match& match) {
  for (CardPile& stack : match.table_stacks)
    if (stack.cards.empty()) return MoveCard(nullptr, match.draw_pile, stack, kMoveCapture);
  return nullptr;
}

void ArrangeDealtTable(Match& match) {
  std::vector<CardPile>& stacks = match.table_stacks;
  // Equal numbers go to the earliest stack of their number, judged on the table as dealt.
  for (size_t k = stacks.size(); k-- > 0;) {
    if (stacks[k].cards.empty()) continue;
    CardInstance* top = stacks[k].cards.back();
    int64_t number = NumberOf(top);
    // Hidden cards have no number to match.
    if (number <= 0) continue;
    for (size_t j = 0; j < k; ++j) {
      if (!stacks[j].cards.empty() && NumberOf(stacks[j].cards.front()) == number) {
        ScheduleStep(MoveCardTask, kStepDelay,
                     {top->handle, PileNumber(match, &stacks[k]), PileNumber(match, &stacks[j]), kMoveCapture});
        break;
      }
    }
  }
  // A table joker goes to the first player's soldiers and a card is turned up in its place. The
  // replacements do not announce by themselves: one announcement follows the last of them.
  int64_t soldiers = PlayerPileNumber(match.first_player, kPileSoldiers);
  for (CardPile& stack : stacks) {
    if (stack.cards.empty() || !IsJoker(stack.cards.back())) continue;
    ScheduleStep(MoveCardTask, kStepDelay,
                 {stack.cards.back()->handle, PileNumber(match, &stack), soldiers, kMoveCapture});
    ScheduleStep(PlaceTableCardTask, kStepDelay, {match.first_player, 0});
    ++deal_turnups_pending;
  }
  if (deal_turnups_pending == 0) ScheduleDealAnnouncement();
}

int64_t PlaceNextTableCard(Match& match, int64_t player, int64_t played) {
  if (CheckedPlayer(player) < 0 || match.draw_pile.cards.empty()) return 0;
  CardInstance* card = match.draw_pile.cards.back();
  card->played = played;
  if (IsJoker(card)) {
    // A joker lands on the first stack whose top card was played this turn, else with the soldiers.
    CardPile* target = &match.players[static_cast<size_t>(player)].soldiers;
    for (CardPile& stack : match.table_stacks)
      if (!stack.cards.empty() && stack.cards.back()->played) {
        target = &stack;
        break;
      }
    MoveCard(card, match.draw_pile, *target, kMoveTurnUp);
    // Another card always follows a joker; a joker that was the last card ends the turn-up.
    if (match.draw_pile.cards.empty()) return 1;
    if (deal_turnups_pending > 0) ++deal_turnups_pending;
    ScheduleStep(PlaceTableCardTask, kStepDelay, {player, played});
    return 0;
  }
  CardPile* stack = FindTableStack(match, NumberOf(card), true);
  if (!stack) {
    // No stack takes this number: the card stays where it is and the turn goes on.
    card->played = 0;
    return 1;
  }
  MoveCard(card, match.draw_pile, *stack, kMoveTurnUp);
  // At the end of a match the whole draw pile is turned up, card after card.
  if (match.players[0].hand.cards.empty() && match.players[1].hand.cards.empty() &&
      !match.draw_pile.cards.empty()) {
    if (deal_turnups_pending > 0) ++deal_turnups_pending;
    ScheduleStep(PlaceTableCardTask, kStepDelay, {player, played});
    return 0;
  }
  return 1;
}

void MoveCardToDeckEnd(std::u16string_view name) {
  std::vector<CardInstance*>& cards = CurrentMatch().cards;
  for (auto it = cards.begin(); it != cards.end(); ++it) {
    if ((*it)->definition && (*it)->definition->Name == name) {
      std::rotate(it, it + 1, cards.end());
      return;
    }
  }
}

// ---- steps

void DrawToHandTask(int64_t self) {
  int64_t player = StepParameter(self);
  int64_t extra = StepParameter(self);
  DrawToHand(CurrentMatch(), player, extra);
  EndStep(self);
}

void DealTableCardTask(int64_t self) {
  DealTableCard(CurrentMatch());
  EndStep(self);
}

void ResolveTableTask(int64_t self) {
  ArrangeDealtTable(CurrentMatch());
  EndStep(self);
}

void PlaceTableCardTask(int64_t self) {
  int64_t player = StepParameter(self);
  int64_t played = StepParameter(self);
  bool replaces_dealt_joker = deal_turnups_pending > 0;
  int64_t complete = PlaceNextTableCard(CurrentMatch(), player, played);
  if (replaces_dealt_joker) {
    if (--deal_turnups_pending == 0) ScheduleDealAnnouncement();
  } else if (complete == 1) {
    // The tutorial's fifth page explains the table before anything is announced.
    bool tutorial_holds = GameTutorialStep() != 0 && GameControlValue(kTutorialWindow) == 5;
    if (!tutorial_holds) ScheduleStep(AnnounceCombo, kStepDelay, {player});
  }
  EndStep(self);
}
