// A server that sends texts written to run as script, and seat, slot, settlement and card bytes out of
// their ranges: texts show as sent and nothing runs, bytes out of range make their message ignored or
// name the hidden card, and nothing is indexed outside its table.
#include <gtest/gtest.h>

#include <functional>

#include "client/interface_access.h"
#include "client/lobby_lists.h"
#include "client/server_messages.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "gui/control_drawing.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/core/utf.h"
#include "tests/client/interface_fixture.h"

namespace {

namespace sm = server_message;
using Texts = std::vector<std::u16string>;

// Texts that would end a script string literal and run a loop that never ends, if a text from the
// network ever went into a parameter text unquoted.
const std::vector<std::string> kInjections = {
    "x', Float(While(1,1))/*",
    "\\', Float(While(1,1))/*",
    "\\",
    "'",
    "''+''",
    "a\\nb",
    "§ $FF %1 {0}",
};

class Hostile : public InterfaceTest {
 protected:
  // A reply is taken only while the progress window waits for it.
  static void Await(int64_t request) {
    Show(127);
    SetControlValue(127, request);
  }
  void LogIn() {
    Await(kProgressLogin);
    Deliver(sm::LoginAccepted(42, "Ann", 0, 0, 0, 0));
  }
};

TEST_F(Hostile, TextsFromTheServerShowExactlyAsSentInEveryPlaceTheyReach) {
  LogIn();
  for (const std::string& text : kInjections) {
    const std::u16string shown = Utf8ToUtf16(text);
    Deliver(sm::ChatLine(text));
    EXPECT_EQ(Rows(38).back(), shown + u"\t") << text;

    Deliver(sm::PlayerUpdate({{0x01 | 0x40, 7, text, 0, 0, 0, 5}}));
    EXPECT_EQ(RowText(126, FindRowByValue(126, 7)), shown + u"\t5\t1") << text;

    Deliver(sm::MatchUpdate({{11, 1.0f, 0, {2, 7, text, 0, 0}, {1, 0, text, 0, 0}}}));
    EXPECT_EQ(RowText(70, FindRowByValue(70, 11)), shown + u" (Lvl 1)\t" + shown + u"\t1\t\t") << text;

    Deliver(sm::JoinRequested(7, text, 0, 0));
    EXPECT_EQ(Var(136, u"Text").substr(0, shown.size()), shown) << text;

    Await(kProgressLogin);
    Deliver(sm::LoginRefused(text));
    EXPECT_EQ(Var(128, u"Text"), shown) << text;
    Await(kProgressRegistration);
    Deliver(sm::RegisterReply(0, text));
    EXPECT_EQ(Var(128, u"Text"), shown) << text;
    Await(kProgressValidation);
    Deliver(sm::ValidationReply(0, text));
    EXPECT_EQ(Var(128, u"Text"), shown) << text;
    Deliver(sm::CreateMatchReply(0, text));
    EXPECT_EQ(Var(128, u"Text"), shown) << text;

    Deliver(sm::PlayerUpdate({{0x01, 42, text, 0, 0, 0, 0}}));
    EXPECT_EQ(Var(0, u"Title"), shown + u"   (Stufe 1)") << text;
  }
  // Every window with those texts draws, and nothing runs away.
  for (int64_t window : {0, 125, 69, 37, 135, 127}) Show(window);
  DrawControls();
}

TEST_F(Hostile, TabsInNamesNeverAddColumns) {
  LogIn();
  Deliver(sm::PlayerUpdate({{0x01 | 0x40, 7, "Be\ta\t", 0, 0, 0, 5}}));
  EXPECT_EQ(RowText(126, FindRowByValue(126, 7)), u"Bea\t5\t1");
  Deliver(sm::MatchUpdate({{11, 1.0f, 0, {2, 7, "\tB\tea", 0, 3}, {1, 0, "R\t", 0, 4}}}));
  EXPECT_EQ(RowText(70, FindRowByValue(70, 11)), u"Bea (Lvl 1)\tR\t1\t3\t4");
  Deliver(sm::JoinRequested(7, "B\tea", 0, 0));
  EXPECT_EQ(Var(136, u"Text").find(u'\t'), std::u16string::npos);
}

// A message whose seat, slot or settlement byte is out of range changes nothing at all.
TEST_F(Hostile, SeatSlotAndSettlementBytesOutOfRangeMakeTheMessageIgnored) {
  OpenOnlineMatch(9, 0);
  DealCards({1, 5}, 2, {{2}}, {0, 0});
  OwnProfile().id = 42;
  struct Row {
    const char* name;
    std::function<Payload(int)> message;
  };
  const std::vector<Row> rows = {
      {"match start", [](int seat) { Payload m(19); m.Byte(seat).Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); return m; }},
      {"turn start", [](int seat) { return sm::TurnStart(seat, 30); }},
      {"card played", [](int seat) { Payload m(22); m.Byte(seat).Bytes({1, 5, 3}); return m; }},
      {"match end", [](int seat) { return sm::MatchEnd(seat, 1, 100); }},
      {"match end, settlement", [](int seat) { return sm::MatchEnd(0, seat == 2 ? 4 : seat, 100); }},
      {"four-card victory", [](int seat) { Payload m(32); m.Byte(seat).Word(512).Byte(3); return m; }},
      {"opening card, slot", [](int slot) { return sm::OpeningCardShown(slot == 2 ? 6 : slot & 0xF8, 3, 42); }},
  };
  for (const Row& row : rows) {
    for (int bad : {2, 0xFF, 0x80, 0x7F}) {
      const Match& match = CurrentMatch();
      const int64_t current = match.current_player;
      const int64_t deadline = match.turn_deadline;
      const std::u16string image = Var(13, u"Image");
      Deliver(row.message(bad));
      EXPECT_TRUE(EngineLog().empty()) << row.name << " " << bad;
      EXPECT_TRUE(TakeScheduledSteps().empty()) << row.name << " " << bad;
      EXPECT_EQ(match.current_player, current) << row.name << " " << bad;
      EXPECT_EQ(match.turn_deadline, deadline) << row.name << " " << bad;
      EXPECT_EQ(Var(13, u"Image"), image) << row.name << " " << bad;
      EXPECT_EQ(match.players[0].combo_flags | match.players[1].combo_flags, 0) << row.name << " " << bad;
      EngineLog().clear();
    }
  }
}

TEST_F(Hostile, AnOwnSeatOutOfRangeOrAMatchIdOfNoMatchNeverOpensAMatch) {
  for (int seat : {2, -1, 0x80}) {
    Deliver(sm::MatchOpened(9, 1.0f, 0.0f, seat));
    EXPECT_EQ(CurrentMatch().id, 0) << seat;
  }
  for (int id : {0, -1}) {
    Deliver(sm::MatchOpened(id, 1.0f, 0.0f, 0));
    EXPECT_EQ(CurrentMatch().id, 0) << id;
  }
  EXPECT_TRUE(EngineLog().empty());
  EXPECT_TRUE(Hidden(169));
}

TEST_F(Hostile, CardIdsOutsideTheDeckNameTheHiddenCard) {
  OpenOnlineMatch(9, 0);
  DealCards({1, 5}, 3, {{2}, {4, 12}}, {0, 0, 0, 0, 0});
  Match& match = CurrentMatch();
  for (int id : {0, static_cast<int>(kFixtureDeckSize), 127, 0xFF, 0x80}) {
    // The opponent's played card.
    Payload played(22);
    played.Bytes({1, 1, id, id, 3, id, id});
    Deliver(played);
    for (const CardInstance* card : match.players[1].hand.cards) {
      EXPECT_EQ(card->card_id, 0) << id;
      EXPECT_EQ(card->definition, &HiddenCard()) << id;
    }
    // The draw pile from its top: id, 3, id, id.
    EXPECT_EQ(match.draw_pile.cards[4]->card_id, 0) << id;
    EXPECT_EQ(match.draw_pile.cards[4]->definition, &HiddenCard()) << id;
    EXPECT_EQ(match.draw_pile.cards[3]->card_id, 3) << id;
    EXPECT_EQ(match.draw_pile.cards[2]->definition, &HiddenCard()) << id;
    EXPECT_EQ(match.draw_pile.cards[1]->definition, &HiddenCard()) << id;
    TakeScheduledSteps();

    // This client's card with such an id is not in its hand: nothing is played.
    Payload mine(22);
    mine.Bytes({0, 1, id});
    Deliver(mine);
    EXPECT_TRUE(TakeScheduledSteps().empty()) << id;

    // The pick window shows the hidden card and keeps no id from outside the deck.
    match.current_player = 0;
    Payload choice(23);
    choice.Bytes({id, 4, 10});
    Deliver(choice);
    EXPECT_EQ(GetControlValue(42), 0) << id;
    EXPECT_EQ(Var(42, u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(0)))) << id;
    EXPECT_EQ(GetControlValue(43), 4) << id;

    // A chosen id outside the deck marks nothing.
    Payload chosen(24);
    chosen.Bytes({id});
    Deliver(chosen);
    for (const CardInstance* card : match.table_stacks[1].cards) EXPECT_EQ(card->stays, 0) << id;
    TakeScheduledSteps();

    // The opening draw and the mission show the hidden card.
    Deliver(sm::OpeningCardShown(3, id, 1));
    EXPECT_EQ(Var(15, u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(0)))) << id;
    Payload mission(25);
    mission.Bytes({2, 2, id, 4});
    Deliver(mission);
    ASSERT_EQ(match.mission.cards.size(), 2u);
    EXPECT_EQ(match.mission.cards[0], &HiddenCard()) << id;
    EngineLog().clear();
  }
}

TEST_F(Hostile, AMissionNeverHoldsMoreCardsThanItsWindowHasPlaces) {
  OpenOnlineMatch(9, 0);
  const std::u16string ninth_image = Var(107, u"Image");
  Payload many(25);
  many.Byte(2).Byte(9);
  for (int i = 1; i <= 9; ++i) many.Byte(i);
  Deliver(many);
  EXPECT_EQ(CurrentMatch().mission.cards.size(), 4u);
  EXPECT_EQ(Var(107, u"Image"), ninth_image);
  // A count beyond the message reads only what is there; a negative count reads nothing.
  Payload short_one(25);
  short_one.Byte(2).Byte(100).Byte(4);
  Deliver(short_one);
  EXPECT_EQ(CurrentMatch().mission.cards.size(), 1u);
  Payload negative(25);
  negative.Byte(2).Byte(0xFD).Byte(4).Byte(5);
  Deliver(negative);
  EXPECT_TRUE(CurrentMatch().mission.cards.empty());
}

TEST_F(Hostile, AnOpponentWithTooFewHandCardsPlaysNothing) {
  OpenOnlineMatch(9, 0);
  DealCards({1}, 2, {}, {});
  Payload smash(22);
  smash.Bytes({1, 3, 5, 6, 7});
  Deliver(smash);
  EXPECT_TRUE(TakeScheduledSteps().empty());
  CurrentMatch().players[1].hand.cards.clear();
  Payload single(22);
  single.Bytes({1, 1, 5});
  Deliver(single);
  Payload extra(22);
  extra.Bytes({1, 0, 1, 5});
  Deliver(extra);
  EXPECT_TRUE(TakeScheduledSteps().empty());
  RemoveAllCards(CurrentMatch());
}

TEST_F(Hostile, TruncatedListRecordsAreCompletedWithZerosAndEndTheList) {
  LogIn();
  // A match record cut inside its first seat's name: read as far as it goes, then the list ends.
  Payload cut(7);
  cut.Long(11).Float(1.0f).Byte(0).Byte(2).Long(7).Bytes({'B', 'e'});
  Deliver(cut);
  EXPECT_EQ(RowValues(70), std::vector<int64_t>{11});
  // Three bytes cannot hold a match id: no record.
  Payload tail(7);
  tail.Bytes({1, 2, 3});
  Deliver(tail);
  EXPECT_EQ(RowValues(70), std::vector<int64_t>{11});
  // A player record cut inside its id reads id 0 and is skipped.
  Payload player(5);
  player.Bytes({0x40, 7, 0});
  Deliver(player);
  EXPECT_EQ(RowValues(126), std::vector<int64_t>{0});
}

}  // namespace
