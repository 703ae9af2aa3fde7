// Every server message type against the interface built headless: its effect on the windows, the
// lists, the profiles and the match, and what it asks of the card game. Types without a handler, and
// the match's messages outside an online match, change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/lobby_lists.h"
#include "client/server_messages.h"
#include "game/board.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/core/utf.h"
#include "tests/client/interface_fixture.h"

namespace {

namespace sm = server_message;
using Strings = std::vector<std::string>;
using Texts = std::vector<std::u16string>;

// Drives each server message through the headless interface and checks what it changes: windows
// shown or hidden, control texts and values, the player, match and chat lists, both profiles, the
// current match, and the steps and engine calls it leaves behind. Dispatch adds a Snapshot of all
// of that, so tests of ignored messages can compare before and after. It also adds LogIn, which
// most tests run first because it fills the own profile and puts loading rows into the lists.
// Messages are built either by the server_message helpers or as raw Payloads whose first byte is
// the type. CardPlayed starts each test from a dealt match waiting for a hand card. The last test
// runs its rows in order, and later rows rely on the own id and seat that earlier rows set.
constexpr char16_t kNbsp = u'\u00A0';

// What the client shows and keeps, for comparing before and after a message.
struct Snapshot {
  std::vector<int64_t> states;  // ControlState of 0..170
  std::vector<int64_t> values;  // GetControlValue of 0..170
  // Rows of the player list 126, the match list 70 and the chat list 38, keyed by list.
  std::map<int64_t, Texts> rows;
  // Control variables in the fixed order Take reads them, so two snapshots line up entry by entry.
  std::vector<std::u16string> texts;
  PlayerProfile own, opponent;
  int64_t match_id = 0, current = 0, state = 0, deadline = 0;
  // Current value of animated value 9, the join request's slide.
  float slide_join = 0;

  // Profiles are compared on id, name, experience, coins, won and lost only; anything else a
  // PlayerProfile holds is outside the comparison.
  bool operator==(const Snapshot& o) const {
    auto same = [](const PlayerProfile& a, const PlayerProfile& b) {
      return a.id == b.id && a.name == b.name && a.experience == b.experience && a.coins == b.coins && a.won == b.won &&
             a.lost == b.lost;
    };
    return states == o.states && values == o.values && rows == o.rows && texts == o.texts && same(own, o.own) &&
           same(opponent, o.opponent) && match_id == o.match_id && current == o.current && state == o.state &&
           deadline == o.deadline && slide_join == o.slide_join;
  }
};

// Fixture adding snapshots and a login on top of the headless interface.
class Dispatch : public InterfaceTest {
 protected:
  // Gathers the state and value of controls 0 through 170, the three lists, twelve control
  // variables, both profiles, four match fields and the join slide. Equal snapshots mean a message
  // left all of these as they were.
  Snapshot Take() {
    Snapshot s;
    for (int64_t n = 0; n <= 170; ++n) {
      s.states.push_back(ControlState(n));
      s.values.push_back(GetControlValue(n));
    }
    for (int64_t list : {126, 70, 38}) s.rows[list] = Rows(list);
    // A control can appear twice under different variable names, as 96 does for Title and Width.
    for (auto [n, name] : std::vector<std::pair<int64_t, const char16_t*>>{
             {128, u"Text"}, {129, u"Text"}, {136, u"Text"}, {0, u"Title"}, {61, u"Title"}, {7, u"Title"},
             {24, u"Text"}, {96, u"Title"}, {96, u"Width"}, {13, u"Image"}, {42, u"Image"}, {38, u"Scroll"}})
      s.texts.push_back(Var(n, name));
    s.own = OwnProfile();
    s.opponent = OpponentProfile();
    const Match& match = CurrentMatch();
    s.match_id = match.id;
    s.current = match.current_player;
    s.state = static_cast<int64_t>(match.state);
    s.deadline = match.turn_deadline;
    s.slide_join = AnimatedValueNow(9);
    return s;
  }

  // Logs in as Ann (id 42, level 3 at 600 experience) with empty lists.
  // The login's reply is taken only while the progress window waits for it.
  void LogIn(int64_t coins = 29999) {
    Show(127);
    SetControlValue(127, kProgressLogin);
    // Arguments in the order id, name, won, lost, experience, coins, as the login test reads them
    // back.
    Deliver(sm::LoginAccepted(42, "Ann", 7, 3, 600, coins));
  }
};

// ---- Types without a handler -------------------------------------------------------------------------

TEST_F(Dispatch, TypesWithoutAHandlerChangeNothing) {
  LogIn();
  // An online match with cards dealt gives the messages something to act on, should any handler
  // take them.
  OpenOnlineMatch(5, 0);
  DealCards({1, 2}, 2, {{5}}, {8, 9});
  const Snapshot before = Take();
  // Types low and high up to 0xFF, each with the same eleven-byte body, so a handler reading its
  // fields would find data.
  for (int type : {0, 4, 15, 16, 20, 31, 33, 64, 127, 0x80, 0xC8, 0xF0, 0xFF}) {
    Payload message(type);
    message.Bytes({1, 0, 0, 0, 2, 'x', 0, 1, 1, 1, 1});
    Deliver(message);
    EXPECT_EQ(Take(), before) << "type " << type;
  }
  // A type-0 payload with no body at all.
  Payload empty(0);
  Deliver(empty);
  EXPECT_EQ(Take(), before);
  // No call into the card game and no scheduled step either; the Snapshot alone would not catch
  // those.
  EXPECT_TRUE(EngineLog().empty());
  EXPECT_TRUE(TakeScheduledSteps().empty());
}

TEST_F(Dispatch, TheMatchsMessagesWithoutAnOnlineMatchChangeNothingButHideTheDecisionWindow) {
  struct Case {
    const char* name;
    std::function<void()> setup;
  };
  const std::vector<Case> cases = {
      {"no match", [] {}},
      {"tutorial", [this] {
         // Match id -1 with a tutorial step set: a tutorial, which must not count as an online
         // match.
         OpenOnlineMatch(-1, 0);
         Session().TutorialStep = 4;
       }},
      {"after a logout, still connected, in the tutorial", [this] {
         OpenOnlineMatch(-1, 0);
         Session().TutorialStep = 1;
         // A nonzero connection handle while the tutorial still runs; the match must still not
         // count as online.
         Session().Connection = 12345678;
       }},
  };
  // One message of each match type. The raw payloads carry bodies long enough for their handlers,
  // so an unchanged snapshot does not come from a body being too short.
  const std::vector<Payload> messages = [] {
    std::vector<Payload> m;
    m.emplace_back(17);
    m.push_back(sm::OpeningCardShown(1, 3, 42));
    m.emplace_back(19);
    m.back().Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8});
    m.push_back(sm::TurnStart(0, 30));
    m.emplace_back(22);
    m.back().Bytes({0, 1, 3, 9});
    m.emplace_back(23);
    m.back().Bytes({1, 2, 10});
    m.emplace_back(24);
    m.back().Bytes({5});
    m.emplace_back(25);
    m.back().Bytes({3, 2, 1, 4});
    m.emplace_back(26);
    m.back().Bytes({10});
    m.emplace_back(27);
    m.emplace_back(28);
    m.back().Bytes({10});
    m.emplace_back(29);
    m.back().Bytes({1});
    m.push_back(sm::MatchEnd(0, 1, 500));
    return m;
  }();
  for (const Case& c : cases) {
    c.setup();
    DealCards({1, 2}, 2, {{5}, {9, 12}}, {8, 9});
    // Player 0 gets an officer taken from table stack 1, so the drawn-officer message would have a
    // card to move if it ran.
    CurrentMatch().players[0].officers.cards.push_back(CurrentMatch().table_stacks[1].cards[0]);
    Show(61);
    const Snapshot before = Take();
    for (const Payload& message : messages) {
      Deliver(message);
      Snapshot after = Take();
      // Only 24, 27, 29 and 30 hide the decision window, also without a match.
      const int64_t type = message.bytes()[0];
      if (type == 24 || type == 27 || type == 29 || type == 30) {
        EXPECT_TRUE(Hidden(61)) << c.name << " type " << type;
        // The window is shown again and the snapshot retaken, so only the hiding is exempt from
        // the comparison.
        Show(61);
        after = Take();
      }
      EXPECT_EQ(after, before) << c.name << " type " << type;
    }
    // The officers pile holds the same card pointer as table stack 1, so it is emptied before the
    // cards are removed.
    CurrentMatch().players[0].officers.cards.clear();
    EXPECT_TRUE(EngineLog().empty()) << c.name;
    EXPECT_TRUE(TakeScheduledSteps().empty()) << c.name;
    RemoveAllCards(CurrentMatch());
    // Everything the case set is reset, so the next case starts from no match.
    Session().TutorialStep = 0;
    Session().Connection = 0;
    CurrentMatch().id = 0;
  }
}

// ---- Replies ----------------------------------------------------------------------------------------

TEST_F(Dispatch, RegisterReplyOpensTheValidationOrShowsTheTranslatedReason) {
  Show(127);
  SetControlValue(127, kProgressRegistration);
  // Status 1: the progress window closes and the validation window 166 opens.
  Deliver(sm::RegisterReply(1));
  EXPECT_TRUE(Hidden(127));
  EXPECT_FALSE(Hidden(166));

  Hide(166);
  Show(127);
  SetControlValue(127, kProgressRegistration);
  // Status 0 with a reason: the reason shows translated, the button reads OK, and the progress
  // window stays up.
  Deliver(sm::RegisterReply(0, "wrong password"));
  EXPECT_EQ(Var(128, u"Text"), u"falsches Passwort");
  EXPECT_EQ(Var(129, u"Text"), u"OK");
  EXPECT_FALSE(Hidden(127));
  EXPECT_TRUE(Hidden(166));

  SetText(128, u"Text", u"waiting");
  // A type-1 payload with status byte 2, neither acceptance nor refusal: the text set just before
  // survives.
  Payload other(1);
  other.Byte(2).Text("wrong password");
  Deliver(other);
  EXPECT_EQ(Var(128, u"Text"), u"waiting");
}

TEST_F(Dispatch, ValidationReplyGoesBackToTheLoginPageOrShowsTheReasonAsSent) {
  // The login controls start disabled and with State 1, so the reply's reset to enabled and 0 can
  // be seen.
  SetControlDisabled(111, 1);
  SetText(112, u"State", u"1");
  Show(166);
  Show(127);
  SetControlValue(127, kProgressValidation);
  Deliver(sm::ValidationReply(1));
  EXPECT_EQ(Var(128, u"Text"), u"Registriert!");
  EXPECT_TRUE(Hidden(166));
  EXPECT_FALSE(Disabled(111));
  EXPECT_EQ(Var(112, u"State"), u"0");

  SetText(129, u"Text", u"cancel");
  // Status 0 shows the reason as sent, and the button keeps the text set just before, unlike the
  // register and login refusals, which write OK.
  Deliver(sm::ValidationReply(0, "code expired"));
  EXPECT_EQ(Var(128, u"Text"), u"code expired");  // not translated
  EXPECT_EQ(Var(129, u"Text"), u"cancel");
}

TEST_F(Dispatch, LoginReplyFillsTheProfileEmptiesTheListsAndShowsTheLobby) {
  // Old rows and a selection exist beforehand, so the test shows that the reply replaces them
  // rather than appending to them.
  AppendRow(126, u"old\t1\t1", 9);
  AppendRow(70, u"old", 9);
  SetText(70, u"State", u"1");
  Show(127);
  SetControlValue(127, kProgressLogin);
  Show(111);
  Deliver(sm::LoginAccepted(42, "Ann", 7, 3, 600, 1234567));

  const PlayerProfile& own = OwnProfile();
  EXPECT_EQ(own.id, 42);
  EXPECT_EQ(own.name, u"Ann");
  EXPECT_EQ(own.won, 7);
  EXPECT_EQ(own.lost, 3);
  EXPECT_EQ(own.experience, 600);
  EXPECT_EQ(own.coins, 1234567);
  EXPECT_TRUE(Hidden(127));
  EXPECT_TRUE(Hidden(111));
  EXPECT_TRUE(Hidden(86));
  // The lobby windows open, while progress, 111 and 86 close.
  for (int64_t window : {0, 125, 69, 37}) EXPECT_FALSE(Hidden(window)) << window;
  // Each list holds one loading row with value 0 and item state bit 2, the bit the no-players and
  // no-matches rows carry too.
  EXPECT_EQ(Rows(126), Texts{u"\t\tlädt..."});
  EXPECT_EQ(Rows(70), Texts{u"\t\tlädt..."});
  EXPECT_EQ(RowValues(126), std::vector<int64_t>{0});
  EXPECT_TRUE(ItemState(126, 0) & 2);
  EXPECT_TRUE(ItemState(70, 0) & 2);
  // The selection is cleared to -1, so the join button 72 starts disabled.
  EXPECT_EQ(Var(70, u"State"), u"-1");
  EXPECT_TRUE(Disabled(72));
  // Level 3 at 600 experience; every number with thousands separators.
  EXPECT_EQ(Var(0, u"Title"), u"Ann   (Stufe 3)");
  // Text2 of controls 1 to 4 holds experience, coins, won and lost, in that order.
  EXPECT_EQ(Var(1, u"Text2"), u"600");
  EXPECT_EQ(Var(2, u"Text2"), std::u16string(u"1") + kNbsp + u"234" + kNbsp + u"567");
  EXPECT_EQ(Var(3, u"Text2"), u"7");
  EXPECT_EQ(Var(4, u"Text2"), u"3");
  EXPECT_TRUE(Disabled(5));  // 1 234 567 coins at level 3: no reload
}

TEST_F(Dispatch, LoginRefusedShowsTheTranslatedReasonAndKeepsTheWindows) {
  Show(127);
  SetControlValue(127, kProgressLogin);
  Show(111);
  Deliver(sm::LoginRefused("wrong password"));
  EXPECT_EQ(Var(128, u"Text"), u"falsches Passwort");
  EXPECT_EQ(Var(129, u"Text"), u"OK");
  EXPECT_FALSE(Hidden(127));
  EXPECT_FALSE(Hidden(111));
  // Nothing is filled: the own id stays 0.
  EXPECT_EQ(OwnProfile().id, 0);
}

TEST_F(Dispatch, CreateMatchReplyShowsOnlyARefusal) {
  // Acceptance writes no text; only status 0 fills 128 and 129, as the other refusals do.
  Deliver(sm::CreateMatchReply(1));
  EXPECT_EQ(Var(128, u"Text"), u"");
  Deliver(sm::CreateMatchReply(0, "wrong password"));
  EXPECT_EQ(Var(128, u"Text"), u"falsches Passwort");
  EXPECT_EQ(Var(129, u"Text"), u"OK");
}

// ---- Players ----------------------------------------------------------------------------------------

TEST_F(Dispatch, PlayerUpdatesFillAndChangeThePlayerList) {
  LogIn();
  // The first record replaces the loading row: name, coins, level.
  Deliver(sm::PlayerUpdate({{0x01 | 0x20 | 0x40, 7, "Bea", 0, 0, 1000, 12345},
                            {0x01 | 0x20 | 0x40, 8, "Cem", 0, 0, 0, 0}}));
  // Records read {flags, id, name, won, lost, experience, coins}, with flags 0x01 name, 0x08 won,
  // 0x10 lost, 0x20 experience and 0x40 coins. A row is name, coins and level: 1000 experience
  // gives level 4 and 0 gives level 1, and 12345 coins print as 12, a no-break space, then 345.
  EXPECT_EQ(Rows(126), (Texts{std::u16string(u"Bea\t12") + kNbsp + u"345\t4", u"Cem\t0\t1"}));
  // Row values carry the player ids.
  EXPECT_EQ(RowValues(126), (std::vector<int64_t>{7, 8}));
  // Bit 1 of the item state is set on a player row.
  EXPECT_EQ(ItemState(126, 0) & 1, 1);

  // Only the coins: column 2 and nothing else.
  Deliver(sm::PlayerUpdate({{0x40, 7, "", 0, 0, 0, 99}}));
  EXPECT_EQ(Rows(126)[0], u"Bea\t99\t4");
  // Only the experience: column 3; only the name: column 1.
  Deliver(sm::PlayerUpdate({{0x20, 8, "", 0, 0, 500, 0}, {0x01, 7, "Bianca", 0, 0, 0, 0}}));
  EXPECT_EQ(Rows(126), (Texts{u"Bianca\t99\t4", u"Cem\t0\t3"}));
  // Won and lost change no row.
  Deliver(sm::PlayerUpdate({{0x08 | 0x10, 8, "", 5, 6, 0, 0}}));
  EXPECT_EQ(Rows(126)[1], u"Cem\t0\t3");
}

TEST_F(Dispatch, AFieldARecordDoesNotCarryIsNeverTakenFromTheRecordBefore) {
  LogIn();
  Deliver(sm::PlayerUpdate({{0x01 | 0x20 | 0x40, 7, "Bea", 0, 0, 1000, 500}, {0x00, 9, "", 0, 0, 0, 0}}));
  // A record with flags 0 yields an empty name, 0 coins and level 1, not Bea's values from the
  // record before, so each record starts from defaults.
  EXPECT_EQ(Rows(126), (Texts{u"Bea\t500\t4", u"\t0\t1"}));
}

TEST_F(Dispatch, AnUpdateOfTheOwnPlayerRewritesTheProfileAndTheReloadRule) {
  // 29 999 coins at level 3 leaves the reload control 5 enabled.
  LogIn(29999);
  EXPECT_FALSE(Disabled(5));  // level 3: below 30 000
  // The title is cleared so that a coins-only update can be seen to rewrite it.
  SetText(0, u"Title", u"");
  Deliver(sm::PlayerUpdate({{0x40, 42, "", 0, 0, 0, 30000}}));
  EXPECT_EQ(OwnProfile().coins, 30000);
  EXPECT_TRUE(Disabled(5));
  EXPECT_EQ(Var(0, u"Title"), u"Ann   (Stufe 3)");
  EXPECT_EQ(Var(2, u"Text2"), std::u16string(u"30") + kNbsp + u"000");
  // No 0x40 flag, so the record's 0 coins leave the 30 000 alone; 1800 experience gives level 5.
  Deliver(sm::PlayerUpdate({{0x01 | 0x08 | 0x10 | 0x20, 42, "Anna", 1000, 2000, 1800, 0}}));
  EXPECT_EQ(Var(0, u"Title"), u"Anna   (Stufe 5)");
  EXPECT_EQ(Var(3, u"Text2"), std::u16string(u"1") + kNbsp + u"000");
  EXPECT_EQ(Var(4, u"Text2"), std::u16string(u"2") + kNbsp + u"000");
  EXPECT_EQ(Var(1, u"Text2"), std::u16string(u"1") + kNbsp + u"800");
  EXPECT_FALSE(Disabled(5));  // level 5: below 50 000
  EXPECT_EQ(OwnProfile().coins, 30000);
  // The own player is listed too.
  EXPECT_EQ(Rows(126).back(), u"Anna\t30\u00A0000\t5");
}

TEST_F(Dispatch, AnUpdateOfTheOpponentChangesItsProfileOnly) {
  LogIn();
  // The opponent profile is set by hand; only its id ties the record to it.
  OpponentProfile().id = 77;
  OpponentProfile().name = u"Olaf";
  // Won and coins only: the name is not flagged, so Olaf stays.
  Deliver(sm::PlayerUpdate({{0x40 | 0x08, 77, "", 4, 0, 0, 555}}));
  EXPECT_EQ(OpponentProfile().coins, 555);
  EXPECT_EQ(OpponentProfile().won, 4);
  EXPECT_EQ(OpponentProfile().name, u"Olaf");
  EXPECT_EQ(OwnProfile().coins, 29999);
}

TEST_F(Dispatch, ARecordForPlayerIdZeroIsSkipped) {
  LogIn();
  // Id 0 is skipped even with flags set, so the loading row stays; removing id 0 finds nothing
  // either.
  Deliver(sm::PlayerUpdate({{0x01 | 0x40, 0, "Ghost", 0, 0, 0, 5}}));
  EXPECT_EQ(Rows(126), Texts{u"\t\tlädt..."});
  Deliver(sm::PlayerRemoved(0));
  EXPECT_EQ(Rows(126), Texts{u"\t\tlädt..."});
}

TEST_F(Dispatch, RemovingTheLastPlayerBringsBackADisabledNoPlayersRow) {
  LogIn();
  // 0x41 is name plus coins. Id 7 comes twice, and the second record updates Bea's row instead of
  // adding one, leaving coins at 3.
  Deliver(sm::PlayerUpdate({{0x41, 7, "Bea", 0, 0, 0, 1}, {0x41, 8, "Cem", 0, 0, 0, 2}, {0x41, 7, "Bea", 0, 0, 0, 3}}));
  EXPECT_EQ(Rows(126), (Texts{u"Bea\t3\t1", u"Cem\t2\t1"}));
  // An unknown id removes nothing.
  Deliver(sm::PlayerRemoved(99));
  EXPECT_EQ(RowCount(126), 2);
  Deliver(sm::PlayerRemoved(7));
  EXPECT_EQ(Rows(126), Texts{u"Cem\t2\t1"});
  // With the last player gone, the list gets a "niemand da" row with value 0 and the disabled bit
  // 2, like the loading row.
  Deliver(sm::PlayerRemoved(8));
  EXPECT_EQ(Rows(126), Texts{u"\t\tniemand da"});
  EXPECT_EQ(RowValues(126), std::vector<int64_t>{0});
  EXPECT_TRUE(ItemState(126, 0) & 2);
}

// ---- Matches ----------------------------------------------------------------------------------------

TEST_F(Dispatch, AMatchUpdateWithoutRecordsTurnsLoadingIntoNoMatches) {
  LogIn();
  // An update without records is enough to replace the loading row.
  Deliver(sm::MatchUpdate({}));
  EXPECT_EQ(Rows(70), Texts{u"\t\tkeine Partien"});
  EXPECT_TRUE(ItemState(70, 0) & 2);
  EXPECT_TRUE(Disabled(72));
}

TEST_F(Dispatch, MatchRowsShowBothSeatsTheStakeAndTheCoins) {
  LogIn();
  // Records read {id, stake, closed, first seat, second seat}, and a seat reads {kind, id, name,
  // experience, coins}. Kind 0 is empty, 1 is the computer and 2 is human, as the kinds checked in
  // the own-match test show. Columns are both seats, the stake, then each seat's coins.
  Deliver(sm::MatchUpdate({
      {11, 1000.0f, 0, {2, 7, "Bea", 1000, 2500}, {0, 0, "", 0, 0}},
      {12, 49.5f, 1, {2, 8, "Cem", 0, 0}, {1, 0, "", 0, 700}},
      {13, 50.5f, 0, {1, 0, "Robo", 0, 0}, {2, 9, "Dan", 200, 1}},
  }));
  // A computer seat without a name is "Quorvel" without a level; 0 coins leave the column empty; the
  // stake is rounded halves to even.
  EXPECT_EQ(Rows(70), (Texts{std::u16string(u"Bea (Lvl 4)\t\t1") + kNbsp + u"000\t2" + kNbsp + u"500\t",
                             u"Cem (Lvl 1)\tQuorvel\t50\t\t700", u"Robo\tDan (Lvl 2)\t50\t\t1"}));
  // Row values carry the match ids.
  EXPECT_EQ(RowValues(70), (std::vector<int64_t>{11, 12, 13}));
  // The two low item state bits tell an open row (1) from a closed one (2).
  EXPECT_EQ(ItemState(70, 0) & 3, 1);
  EXPECT_EQ(ItemState(70, 1) & 3, 2);  // closed
  EXPECT_TRUE(Disabled(72));           // nothing selected

  // An update of a listed match replaces its row; selecting an open row enables joining.
  SetText(70, u"State", u"2");
  // State 2 selects the third row, match 13, which is open. Replacing match 12's row re-checks the
  // join button against the selection, so joining is enabled.
  Deliver(sm::MatchUpdate({{12, 100.0f, 0, {2, 8, "Cem", 0, 0}, {0, 0, "", 0, 0}}}));
  EXPECT_EQ(Rows(70)[1], u"Cem (Lvl 1)\t\t100\t\t");
  EXPECT_EQ(ItemState(70, 1) & 3, 1);
  EXPECT_FALSE(Disabled(72));
  SetText(70, u"State", u"0");
  // Now the first row, match 11, is selected and turns closed, so joining is disabled again.
  Deliver(sm::MatchUpdate({{11, 1000.0f, 1, {2, 7, "Bea", 1000, 2500}, {2, 9, "Dan", 200, 1}}}));
  EXPECT_TRUE(Disabled(72));  // the selected row closed
}

TEST_F(Dispatch, AHostileStakeShowsAsTheNearestNumberTheColumnCanHold) {
  LogIn();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float stake;
    std::u16string shown;
  } rows[] = {
      {std::numeric_limits<float>::quiet_NaN(), u"0"},
      {inf, std::u16string(u"9") + kNbsp + u"223" + kNbsp + u"372" + kNbsp + u"036" + kNbsp + u"854" + kNbsp +
                u"775" + kNbsp + u"807"},
      {-inf, std::u16string(u"-9") + kNbsp + u"223" + kNbsp + u"372" + kNbsp + u"036" + kNbsp + u"854" + kNbsp +
                 u"775" + kNbsp + u"808"},
      {1e30f, std::u16string(u"9") + kNbsp + u"223" + kNbsp + u"372" + kNbsp + u"036" + kNbsp + u"854" + kNbsp +
                  u"775" + kNbsp + u"807"},
  };
  // NaN shows as 0, while the infinities and 1e30 clamp to the int64 limits 9 223 372 036 854 775
  // 807 and -9 223 372 036 854 775 808.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stake);
    Deliver(sm::MatchUpdate({{12, row.stake, 0, {2, 8, "Cem", 0, 0}, {0, 0, "", 0, 0}}}));
    // Row 0: LogIn leaves a loading row, the first record takes its place, and every row of this
    // loop replaces match 12.
    EXPECT_EQ(Rows(70).at(0), u"Cem (Lvl 1)\t\t" + row.shown + u"\t\t");
  }
}

TEST_F(Dispatch, TheOwnMatchSetsBothProfilesAndThePlayerKinds) {
  LogIn();
  Match& match = CurrentMatch();
  // This client at the second seat, nobody at the first: waiting for an opponent.
  Show(61);
  // Own id 42 sits at the second seat, yet players[0] is the local player, here human. The empty
  // first seat leaves players[1] unset and shows the waiting window 169 while hiding 61. The own
  // profile takes its experience and coins from the seat.
  Deliver(sm::MatchUpdate({{20, 100.0f, 0, {0, 0, "", 0, 0}, {2, 42, "Ann", 700, 5000}}}));
  EXPECT_EQ(match.players[0].kind, kPlayerHuman);
  EXPECT_EQ(match.players[1].kind, kPlayerNotSet);
  EXPECT_EQ(OwnProfile().experience, 700);
  EXPECT_EQ(OwnProfile().coins, 5000);
  EXPECT_EQ(OpponentProfile().id, 0);
  EXPECT_FALSE(Hidden(169));
  EXPECT_TRUE(Hidden(61));

  // A human opponent joins at the first seat.
  Hide(169);
  // The opponent's seat fills the opponent profile and closes the waiting window.
  Deliver(sm::MatchUpdate({{20, 100.0f, 0, {2, 77, "Olaf", 1800, 900}, {2, 42, "Ann", 700, 5000}}}));
  EXPECT_EQ(match.players[1].kind, kPlayerHuman);
  EXPECT_EQ(OpponentProfile().id, 77);
  EXPECT_EQ(OpponentProfile().name, u"Olaf");
  EXPECT_EQ(OpponentProfile().experience, 1800);
  EXPECT_EQ(OpponentProfile().coins, 900);
  EXPECT_TRUE(Hidden(169));

  // The computer.
  Deliver(sm::MatchUpdate({{20, 100.0f, 0, {2, 42, "Ann", 700, 5000}, {1, 0, "", 0, 0}}}));
  // With the client now at the first seat it is still players[0]; a computer seat without a name
  // makes the opponent Quorvel.
  EXPECT_EQ(match.players[1].kind, kPlayerComputer);
  EXPECT_EQ(OpponentProfile().name, u"Quorvel");
}

TEST_F(Dispatch, AMatchIsOnesOwnOnlyWhenTheOwnIdIsNotZero) {
  // Not logged in: seats with id 0 are no one's.
  Deliver(sm::MatchUpdate({{20, 100.0f, 0, {1, 0, "Robo", 0, 0}, {0, 0, "", 0, 0}}}));
  // With own id 0, an id-0 seat is not matched: no kind is set, the own name stays empty and the
  // waiting window stays hidden.
  EXPECT_EQ(CurrentMatch().players[0].kind, kPlayerNotSet);
  EXPECT_EQ(OwnProfile().name, u"");
  EXPECT_TRUE(Hidden(169));
}

TEST_F(Dispatch, AMatchRecordWithIdZeroIsSkipped) {
  LogIn();
  // The record is skipped, yet the update still turns the loading row into "keine Partien", as an
  // update without records does.
  Deliver(sm::MatchUpdate({{0, 100.0f, 0, {2, 7, "Bea", 0, 0}, {0, 0, "", 0, 0}}}));
  EXPECT_EQ(Rows(70), Texts{u"\t\tkeine Partien"});
  Deliver(sm::MatchRemoved(0));
  EXPECT_EQ(Rows(70), Texts{u"\t\tkeine Partien"});
}

TEST_F(Dispatch, RemovingMatchesKeepsTheSelectionOnItsMatch) {
  LogIn();
  Deliver(sm::MatchUpdate({{11, 1.0f, 0, {2, 7, "A", 0, 0}, {0, 0, "", 0, 0}},
                           {12, 1.0f, 0, {2, 8, "B", 0, 0}, {0, 0, "", 0, 0}},
                           {13, 1.0f, 0, {2, 9, "C", 0, 0}, {0, 0, "", 0, 0}}}));
  // The third row, match 13, is selected and joining is enabled by hand.
  SetText(70, u"State", u"2");
  Enable(72, true);
  Deliver(sm::MatchRemoved(11));  // above the selection
  // A removal above moves the selection up by one, so it stays on match 13.
  EXPECT_EQ(Var(70, u"State"), u"1");
  EXPECT_EQ(RowValue(70, 1), 13);
  EXPECT_FALSE(Disabled(72));
  Deliver(sm::MatchRemoved(13));  // the selection
  // Removing the selected match clears the selection to -1 and disables joining.
  EXPECT_EQ(Var(70, u"State"), u"-1");
  EXPECT_TRUE(Disabled(72));
  Deliver(sm::MatchRemoved(12));
  EXPECT_EQ(Rows(70), Texts{u"\t\tkeine Partien"});
  EXPECT_TRUE(ItemState(70, 0) & 2);
}

// ---- Chat -------------------------------------------------------------------------------------------

TEST_F(Dispatch, ChatLinesKeepTwentyRowsAndScrollToTheEnd) {
  // The chat list is 100 high: five rows of 20 show.
  Deliver(sm::ChatLine("hello"));
  // Each line is stored as its text plus a tab. Scroll is the row count minus five, so one row
  // gives -4.
  EXPECT_EQ(Rows(38), Texts{u"hello\t"});
  EXPECT_EQ(Var(38, u"Scroll"), u"-4");
  // 21 lines in all: the oldest falls out, 20 rows stay, and Scroll becomes 20 - 5 = 15.
  for (int i = 2; i <= 21; ++i) Deliver(sm::ChatLine("line " + std::to_string(i)));
  EXPECT_EQ(RowCount(38), 20);
  EXPECT_EQ(Rows(38).front(), u"line 2\t");
  EXPECT_EQ(Rows(38).back(), u"line 21\t");
  EXPECT_EQ(Var(38, u"Scroll"), u"15");
}

// ---- Join requests ----------------------------------------------------------------------------------

TEST_F(Dispatch, AJoinRequestSlidesInWithTheTranslatedText) {
  // Arguments: id, name, experience, coins.
  Deliver(sm::JoinRequested(77, "Olaf", 1800, 1234));
  // Control 136 keeps the requester's id; 1800 experience is level 5.
  EXPECT_EQ(GetControlValue(136), 77);
  EXPECT_EQ(Var(136, u"Text"), std::u16string(u"Olaf (Stufe 5, 1") + kNbsp + u"234 Münzen) möchte mitspielen");
  EXPECT_FALSE(Hidden(135));
  // Animated value 9 slides from -100 to 218.75 over 400 ms.
  const AnimatedValue* slide = GetAnimatedValue(9);
  ASSERT_NE(slide, nullptr);
  EXPECT_EQ(slide->from, -100.0f);
  EXPECT_EQ(slide->to, 875.0f / 4.0f);
  EXPECT_EQ(slide->end - slide->start, 400);

  // Past the 400 ms slide-in, a type-12 payload slides the panel back out to -100, again over 400
  // ms.
  clock.now += 1000;
  Deliver(Payload(12));
  slide = GetAnimatedValue(9);
  EXPECT_EQ(slide->to, -100.0f);
  EXPECT_EQ(slide->end - slide->start, 400);
}

TEST_F(Dispatch, AJoinDeniedSaysSoAndCancelsNothing) {
  Show(127);
  // Value 11 is the join request waiting in the progress window, the same value the match-opened
  // test uses.
  SetControlValue(127, 11);
  Deliver(Payload(13));
  EXPECT_EQ(Var(128, u"Text"), u"abgelehnt");
  EXPECT_EQ(Var(129, u"Text"), u"OK");
  // The progress value drops to 0, so nothing waits there any more.
  EXPECT_EQ(GetControlValue(127), 0);
}

// A denial nobody asked for leaves the progress window to the request that waits there: taken over,
// the login's or registration's reply would no longer be taken, and its Cancel would be gone.
TEST_F(Dispatch, AJoinDeniedUnaskedLeavesTheWaitingRequestAlone) {
  // Each waiting value must survive an unasked denial, together with both texts.
  for (const int64_t waits_for : {3, 1, 2}) {
    SCOPED_TRACE(waits_for);
    Show(127);
    SetControlValue(127, waits_for);
    SetControlVariable(128, u"Text", u"waits");
    SetControlVariable(129, u"Text", u"Cancel");
    Deliver(Payload(13));
    EXPECT_EQ(Var(128, u"Text"), u"waits");
    EXPECT_EQ(Var(129, u"Text"), u"Cancel");
    EXPECT_EQ(GetControlValue(127), waits_for);
  }
}

// ---- Opening a match --------------------------------------------------------------------------------

TEST_F(Dispatch, MatchOpenedClosesTheOldMatchAndWaitsForAnOpponent) {
  LogIn();
  Match& match = CurrentMatch();
  // An old match with kinds set, so the reset can be seen.
  match.id = 3;
  match.players[0].kind = kPlayerHuman;
  match.players[1].kind = kPlayerComputer;
  Show(127);
  SetControlValue(127, 11);  // the join request that the match answers
  // Id, coins per point, tax rate and own seat.
  Deliver(sm::MatchOpened(9, 200.0f, 0.05f, 1));
  // The card game is told to reset once.
  EXPECT_EQ(EngineLog(), Strings{"reset"});
  EXPECT_EQ(match.id, 9);
  EXPECT_EQ(match.coins_per_point, 200.0f);
  EXPECT_EQ(match.tax_rate, 0.05f);
  EXPECT_EQ(match.own_seat, 1);
  EXPECT_EQ(match.players[0].kind, kPlayerNotSet);
  EXPECT_EQ(match.players[1].kind, kPlayerNotSet);
  // The progress and lobby windows close, the waiting window 169 opens and control 92 is enabled.
  for (int64_t window : {127, 0, 125, 69, 37}) EXPECT_TRUE(Hidden(window)) << window;
  EXPECT_FALSE(Hidden(169));
  EXPECT_FALSE(Disabled(92));
}

// ---- The opening draw ---------------------------------------------------------------------------------

TEST_F(Dispatch, TheOpeningDrawShowsFiveBacksAndThenBothPicks) {
  OpenOnlineMatch(9, 0);
  // These ids are what OpeningCardShown's third field is matched against to tell whose card it is.
  OwnProfile().id = 42;
  OpponentProfile().id = 77;
  Show(169);
  Show(61);
  // A leftover value in 24 shows that the draw start zeroes it.
  SetControlValue(24, 30);
  Deliver(Payload(17));
  EXPECT_EQ(EngineLog(), Strings{"reset"});
  // Five back pictures go in 13 to 17, with no markers in 18 to 22.
  for (int64_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Var(13 + i, u"Image"), Utf8ToUtf16(std::to_string(PictureOf(1))));
    EXPECT_EQ(Var(18 + i, u"Image"), u"-1");
  }
  EXPECT_TRUE(Hidden(169));
  EXPECT_TRUE(Hidden(61));
  EXPECT_FALSE(Hidden(23));
  EXPECT_TRUE(Hidden(24));
  EXPECT_FALSE(Hidden(12));
  EXPECT_EQ(GetControlValue(24), 0);

  // First the opponent's card 30 in slot 2, then this client's 25 in slot 4: the opponent starts.
  Deliver(sm::OpeningCardShown(2, 30, 77));
  // Slot n shows its card in control 12 + n and its marker in 17 + n; the opponent's marker is
  // picture 6 and this client's is picture 5. The first card is kept as 24's value, and the result
  // waits.
  EXPECT_EQ(Var(14, u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(30))));
  EXPECT_EQ(Var(19, u"Image"), Utf8ToUtf16(std::to_string(PictureOf(6))));
  EXPECT_EQ(GetControlValue(24), 30);
  EXPECT_FALSE(Hidden(23));
  // The second card decides: 7 against the kept 30, so the opponent begins, and window 23 gives
  // way to 24 with that text.
  Deliver(sm::OpeningCardShown(4, 7, 42));
  EXPECT_EQ(Var(16, u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(7))));
  EXPECT_EQ(Var(21, u"Image"), Utf8ToUtf16(std::to_string(PictureOf(5))));
  EXPECT_TRUE(Hidden(23));
  EXPECT_FALSE(Hidden(24));
  EXPECT_EQ(Var(24, u"Text"), u"Dein Gegner beginnt");

  // With this client's 35 instead: it starts.
  SetControlValue(24, 30);
  Deliver(sm::OpeningCardShown(4, 35, 42));
  EXPECT_EQ(Var(24, u"Text"), u"Du beginnst");
  // The opponent's smaller card second: this client starts too.
  SetControlValue(24, 30);
  // The kept 30 now faces the opponent's 12, so the higher card wins for this client.
  Deliver(sm::OpeningCardShown(1, 12, 77));
  EXPECT_EQ(Var(24, u"Text"), u"Du beginnst");
}

// ---- The deal and turns -------------------------------------------------------------------------------

TEST_F(Dispatch, MatchStartHidesTheWaitingWindowsAndStartsTheMatchFromTheSeatByte) {
  OpenOnlineMatch(9, 1);
  for (int64_t window : {12, 169, 61}) Show(window);
  Payload start(19);
  // The body begins with seat byte 1; the engine gets exactly one start call.
  start.Bytes({1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 4, 5});
  Deliver(start);
  EXPECT_EQ(EngineLog(), Strings{"start seat1 at1"});
  for (int64_t window : {12, 169, 61}) EXPECT_TRUE(Hidden(window)) << window;
}

TEST_F(Dispatch, TurnStartSchedulesTheTurnAfterTheLastStepAndSetsTheDeadline) {
  OpenOnlineMatch(9, 1);
  for (int64_t window : {106, 41, 61}) Show(window);
  // Seat 1 with 30 seconds: the deadline lands 30 000 ms after now.
  Deliver(sm::TurnStart(1, 30));
  for (int64_t window : {106, 41, 61}) EXPECT_TRUE(Hidden(window)) << window;
  EXPECT_EQ(CurrentMatch().turn_deadline, clock.now + 30000);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task turn +0 0"});  // seat 1 is this client's

  // Chained after the last pending step.
  CreateTask(-1, [](int64_t task) { FreeTask(task); }, kTimerTask, 900, kAfterNoTask);
  Deliver(sm::TurnStart(0, 20));
  // Seat 0 is the opponent's, so the step is for player 1.
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task turn +900 1"});
}

// ---- Played cards -------------------------------------------------------------------------------------

class CardPlayed : public Dispatch {
 protected:
  // Each test starts with own seat 0, two hidden cards marked extra, the hand-card state set and
  // windows 30 and 62 up.
  void SetUp() override {
    Dispatch::SetUp();
    OpenOnlineMatch(9, 0);
    // This client holds 1, 5, 12 and two extra cards (hidden, drawn after a smash); the opponent four
    // hidden cards; the draw pile three hidden cards.
    DealCards({1, 5, 12, 0, 0}, 4, {{2}}, {0, 0, 0});
    Match& match = CurrentMatch();
    // Hand cards 3 and 4, the hidden ones, become extra cards.
    match.players[0].hand.cards[3]->extra = 1;
    match.players[0].hand.cards[4]->extra = 1;
    match.state = MatchState::WaitForHandCard;
    Show(30);
    Show(62);
  }
  // Card ids of a pile in its order, where 0 is a hidden card.
  std::vector<int64_t> Ids(const CardPile& pile) {
    std::vector<int64_t> ids;
    for (const CardInstance* card : pile.cards) ids.push_back(card->card_id);
    return ids;
  }
  CardPile& OwnHand() { return CurrentMatch().players[0].hand; }
  CardPile& OpponentHand() { return CurrentMatch().players[1].hand; }
};

TEST_F(CardPlayed, ASingleCardOfThisClientIsPlayedAndTheDrawPileRevealedFromTheTop) {
  Payload message(22);
  message.Bytes({0, 1, 5, 8, 9});  // seat 0, mode 1, card 5, then the draw pile's top two
  Deliver(message);
  EXPECT_TRUE(Hidden(30));
  EXPECT_TRUE(Hidden(62));
  EXPECT_EQ(CurrentMatch().current_player, 0);
  // The hand-card state ends and becomes None.
  EXPECT_EQ(CurrentMatch().state, MatchState::None);
  // The last element is the top: the first revealed byte, 8, lands on top and 9 below it.
  EXPECT_EQ(Ids(CurrentMatch().draw_pile), (std::vector<int64_t>{0, 9, 8}));
  EXPECT_EQ(CurrentMatch().draw_pile.cards[2]->definition, DeckDefinition(8));
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 0 card5"});
}

TEST_F(CardPlayed, AnOpponentsCardTurnsOneOfItsHiddenCardsIntoThePlayedOne) {
  Payload message(22);
  // There are no bytes beyond the card, so the draw pile stays hidden.
  message.Bytes({1, 1, 14});
  Deliver(message);
  std::vector<int64_t> ids = Ids(OpponentHand());
  // Exactly one hidden opponent card now has id 14.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 14), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 3);
  EXPECT_EQ(CurrentMatch().current_player, 1);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 1 card14"});
  EXPECT_EQ(Ids(CurrentMatch().draw_pile), (std::vector<int64_t>{0, 0, 0}));
}

TEST_F(CardPlayed, AnExtraCardIsNamedByItsPositionAmongTheExtraCards) {
  Payload mine(22);
  // Mode 0 plays an extra card by position: 2 names the second extra card, hand index 4, which
  // gets id 7.
  mine.Bytes({0, 0, 2, 7});
  Deliver(mine);
  EXPECT_EQ(OwnHand().cards[4]->card_id, 7);
  EXPECT_EQ(OwnHand().cards[4]->extra, 1);
  EXPECT_EQ(OwnHand().cards[3]->card_id, 0);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 0 card7"});

  // The opponent's: a random hidden card takes the id and becomes an extra card.
  Payload theirs(22);
  theirs.Bytes({1, 0, 1, 6});
  Deliver(theirs);
  int extra = 0;
  for (const CardInstance* card : OpponentHand().cards)
    if (card->card_id == 6) extra += static_cast<int>(card->extra);
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 1 card6"});

  // A position with no such extra card plays nothing, and the id byte is still not a draw-pile id.
  Payload none(22);
  // Position 3 with only two extras plays nothing, yet byte 7 is still read as the card id and 11
  // reveals the draw pile's top.
  none.Bytes({0, 0, 3, 7, 11});
  Deliver(none);
  EXPECT_TRUE(TakeScheduledSteps().empty());
  EXPECT_EQ(CurrentMatch().draw_pile.cards.back()->card_id, 11);
}

TEST_F(CardPlayed, ADoubleChanceShowsItsThreeCardsAndPlaysAfterTheBanner) {
  Payload message(22);
  // Mode 2 with the cards 5, 6 and 7; the last byte, 3, reveals the draw pile's top.
  message.Bytes({1, 2, 5, 6, 7, 5, 3});
  Deliver(message);
  // Slot value 5 + 256 × 6 + 65536 × 7.
  EXPECT_EQ(EngineLog(), Strings{"announce 'Doppelchance' 1024 scale1.00 at-1,-1 2500ms slot460293"});
  EXPECT_EQ(CurrentMatch().players[1].double_chances, 1);
  EXPECT_EQ(CurrentMatch().draw_pile.cards.back()->card_id, 3);
  // The play waits 2500 ms, the banner's duration in the log.
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +2500 1 card5"});
}

TEST_F(CardPlayed, ASmashOfTheOpponentRevealsThreeCardsInARowAndPlaysTheFirst) {
  Payload message(22);
  // Mode 3 for the opponent: three hidden cards in a row take the ids 5, 6 and 7.
  message.Bytes({1, 3, 5, 6, 7});
  Deliver(message);
  std::vector<int64_t> ids = Ids(OpponentHand());
  auto first = std::find(ids.begin(), ids.end(), 5);
  ASSERT_NE(first, ids.end());
  ASSERT_LE(first + 3, ids.end());
  EXPECT_EQ(std::vector<int64_t>(first, first + 3), (std::vector<int64_t>{5, 6, 7}));
  EXPECT_EQ(CurrentMatch().players[1].double_chances, 1);
  // A smash's play step carries a trailing 1.
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 1 card5 1"});

  // This client's smash plays its card with the first id; the two further bytes are dropped.
  Payload mine(22);
  mine.Bytes({0, 3, 12, 6, 7});
  Deliver(mine);
  // The own hand is unchanged, because no hidden card is filled.
  EXPECT_EQ(Ids(OwnHand()), (std::vector<int64_t>{1, 5, 12, 0, 0}));
  EXPECT_EQ(CurrentMatch().players[0].double_chances, 1);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 0 card12 1"});
}

TEST_F(CardPlayed, TheSeatByteGivesTheLocalPlayerWhateverSeatTheClientHolds) {
  // With own seat 1, seat byte 1 means players[0] and seat byte 0 means players[1].
  CurrentMatch().own_seat = 1;
  Payload message(22);
  message.Bytes({1, 1, 5});  // seat 1 is this client's now
  Deliver(message);
  EXPECT_EQ(CurrentMatch().current_player, 0);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 0 card5"});
  Payload other(22);
  other.Bytes({0, 1, 13});
  Deliver(other);
  EXPECT_EQ(CurrentMatch().current_player, 1);
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task play +0 1 card13"});
}

TEST_F(CardPlayed, AnUnknownModeSchedulesNothing) {
  Payload message(22);
  // Mode 4 reads no card, so bytes 5 and 9 go to the draw pile with 5 on top; the hand-card state
  // is still left.
  message.Bytes({0, 4, 5, 9});
  Deliver(message);
  EXPECT_TRUE(TakeScheduledSteps().empty());
  EXPECT_EQ(CurrentMatch().state, MatchState::None);
  EXPECT_EQ(Ids(CurrentMatch().draw_pile), (std::vector<int64_t>{0, 9, 5}));
}

// ---- Picks ------------------------------------------------------------------------------------------------

TEST_F(Dispatch, CardChoiceAsksThisClientOrShowsWhoIsChoosing) {
  OpenOnlineMatch(9, 0);
  CurrentMatch().current_player = 1;
  Payload choice(23);
  // Two card ids, 4 and 2, then 15 seconds.
  choice.Bytes({4, 2, 15});
  Deliver(choice);
  // Player 1 is choosing: only the waiting window shows, and the choice window 41 stays hidden.
  EXPECT_EQ(Var(61, u"Title"), u"Karte wählen");
  EXPECT_FALSE(Hidden(61));
  EXPECT_TRUE(Hidden(41));

  CurrentMatch().current_player = 0;
  Deliver(choice);
  // The local player chooses: the images and values of 42 and 43 show both cards, and button 45's
  // value is the deadline 15 000 ms ahead.
  EXPECT_EQ(Var(42, u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(4))));
  EXPECT_EQ(Var(43, u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(2))));
  EXPECT_NE(CardPictureOf(4), CardPictureOf(2));
  EXPECT_EQ(GetControlValue(42), 4);
  EXPECT_EQ(GetControlValue(43), 2);
  EXPECT_EQ(Var(45, u"Text"), u"nehmen");
  EXPECT_EQ(GetControlValue(45), clock.now + 15000);
  EXPECT_FALSE(Hidden(41));
}

TEST_F(Dispatch, CardChosenMarksTheOtherTableCardsToStayAndResolvesLater) {
  OpenOnlineMatch(9, 0);
  // Stack 0: a table card and the played card; stack 1: two table cards and a played card.
  DealCards({}, 0, {{12}, {1, 4, 2}}, {});
  Match& match = CurrentMatch();
  // The third card of stack 1 is the played one.
  match.table_stacks[1].cards[2]->played = 1;
  match.current_player = 1;
  Show(61);
  Payload chosen(24);
  chosen.Bytes({4});
  // Choosing id 4 marks the other unplayed card of its stack, id 1, to stay. The played card, the
  // chosen card and stack 0 stay unmarked.
  Deliver(chosen);
  EXPECT_TRUE(Hidden(61));
  EXPECT_EQ(match.table_stacks[1].cards[0]->stays, 1);
  EXPECT_EQ(match.table_stacks[1].cards[1]->stays, 0);
  EXPECT_EQ(match.table_stacks[1].cards[2]->stays, 0);
  EXPECT_EQ(match.table_stacks[0].cards[0]->stays, 0);
  // Resolving waits 400 ms and is for player 1.
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task resolve +400 1"});
}

// ---- Mission ----------------------------------------------------------------------------------------------

TEST_F(Dispatch, TheMissionWindowNarrowsForTwoAndThreeCardsAndSlidesIn) {
  OpenOnlineMatch(9, 0);
  struct Row {
    std::vector<int> ids;
    int64_t width;
    std::vector<int64_t> xs;
  };
  // W 72, M 12 at 1600 × 900.
  const std::vector<Row> rows = {
      {{4, 9}, 3 * 72 + 5 * 12, {72 + 24, 72 + 24 + 84}},
      {{4, 9, 14}, 3 * 72 + 6 * 12, {36 + 24, 36 + 24 + 84, 36 + 24 + 168}},
      {{4, 9, 14, 8}, 4 * 72 + 7 * 12, {60, 144, 228, 312}},
  };
  for (const Row& row : rows) {
    Payload mission(25);
    // The factor byte 3, then the card count and the ids.
    mission.Byte(3).Byte(static_cast<int64_t>(row.ids.size()));
    for (int id : row.ids) mission.Byte(id);
    Deliver(mission);
    const std::string name = std::to_string(row.ids.size()) + " cards";
    EXPECT_EQ(Var(96, u"Width"), Utf8ToUtf16(std::to_string(row.width))) << name;
    for (size_t i = 0; i < row.ids.size(); ++i) {
      EXPECT_EQ(Var(97 + static_cast<int64_t>(i), u"X"), Utf8ToUtf16(std::to_string(row.xs[i]))) << name;
      // The controls from 97 and from 101 get the same X.
      EXPECT_EQ(Var(101 + static_cast<int64_t>(i), u"X"), Utf8ToUtf16(std::to_string(row.xs[i]))) << name;
      EXPECT_EQ(Var(97 + static_cast<int64_t>(i), u"Image"), Utf8ToUtf16(std::to_string(CardPictureOf(row.ids[i]))))
          << name;
    }
    EXPECT_EQ(Var(96, u"Title"), u"Mission (×3)") << name;
    EXPECT_EQ(CurrentMatch().mission.factor, 3.0f);
    ASSERT_EQ(CurrentMatch().mission.cards.size(), row.ids.size());
    EXPECT_EQ(CurrentMatch().mission.cards.back(), DeckDefinition(row.ids.back()));
    // The slide target for four cards is 1600 - 372 / 2 - 15 = 1399.
    EXPECT_EQ(GetAnimatedValue(7)->to, 1600.0f - static_cast<float>(row.width) / 2.0f - 15.0f) << name;
    EXPECT_EQ(EngineLog(), (Strings{"mission 0", "mission 1", "score 0"})) << name;
    // The log is cleared so each row checks only its own engine calls.
    EngineLog().clear();
  }
}

// ---- Questions and answers ----------------------------------------------------------------------------------

TEST_F(Dispatch, TheNinthOfficerQuestionGoesToThisClientOrShowsWhoDecides) {
  OpenOnlineMatch(9, 0);
  Payload question(26);
  // Ten seconds to answer.
  question.Byte(10);
  Deliver(question);
  // The local player decides here, so the question window 106 opens and button 110 counts to now +
  // 10 000 ms.
  EXPECT_FALSE(Hidden(106));
  EXPECT_EQ(Var(110, u"Text"), u"nein");
  EXPECT_EQ(GetControlValue(110), clock.now + 10000);
  EXPECT_TRUE(Hidden(61));
  // Asked again while the window is up: only the waiting window.
  Deliver(question);
  EXPECT_EQ(Var(61, u"Title"), u"9. Offizier");
  EXPECT_FALSE(Hidden(61));
}

TEST_F(Dispatch, TheDrawnNinthOfficerMovesToTheSoldiersAndIsAnnouncedLater) {
  OpenOnlineMatch(9, 0);
  DealCards({}, 0, {{9, 11}}, {});
  Match& match = CurrentMatch();
  CardPile& stack = match.table_stacks[0];
  MatchPlayer& player = match.players[1];
  // Player 1's officers hold cards 11 and 9, and the table is emptied so only the officers pile
  // has them.
  player.officers.cards = {stack.cards[1], stack.cards[0]};
  stack.cards.clear();
  match.current_player = 1;
  Show(61);
  Deliver(Payload(27));
  // Card 9 moves to the soldiers, and card 11 stays an officer.
  EXPECT_EQ(player.officers.cards.size(), 1u);
  ASSERT_EQ(player.soldiers.cards.size(), 1u);
  EXPECT_EQ(player.soldiers.cards[0]->card_id, 9);
  EXPECT_TRUE(Hidden(61));
  // The announcement follows 400 ms later.
  EXPECT_EQ(TakeScheduledSteps(), Strings{"task announce-combo +400 1"});
}

TEST_F(Dispatch, TheAttackQuestionCountsTheNextAttack) {
  OpenOnlineMatch(9, 0);
  // Two attacks so far, so the question counts the third.
  CurrentMatch().players[0].attacks = 2;
  Payload question(28);
  question.Byte(20);
  Deliver(question);
  EXPECT_EQ(Var(7, u"Title"), u"3. Angriff oder Sofortsieg");
  EXPECT_EQ(Var(9, u"Text"), u"Dritter Angriff?");
  EXPECT_EQ(Var(11, u"Text"), u"Sofortsieg");
  // Button 11's value is the deadline, 20 s ahead.
  EXPECT_EQ(GetControlValue(11), clock.now + 20000);
  EXPECT_FALSE(Hidden(7));

  Hide(7);
  CurrentMatch().current_player = 1;
  // With player 1 deciding, the local window 7 stays hidden and 61 names the question without its
  // count.
  Deliver(question);
  EXPECT_TRUE(Hidden(7));
  EXPECT_EQ(Var(61, u"Title"), u"Angriff oder Sofortsieg");
  EXPECT_FALSE(Hidden(61));
}

TEST_F(Dispatch, AnAttackIsAnnouncedScoredAndCounted) {
  OpenOnlineMatch(9, 0);
  CurrentMatch().current_player = 1;
  Show(7);
  Show(61);
  Payload attack(29);
  // The byte is the attack's number: it becomes player 1's count and the banner's text.
  attack.Byte(2);
  Deliver(attack);
  EXPECT_EQ(CurrentMatch().players[1].attacks, 2);
  EXPECT_TRUE(Hidden(7));
  EXPECT_TRUE(Hidden(61));
  EXPECT_EQ(EngineLog(), (Strings{"announce '2. Angriff' 0 scale1.00 at-1,-1 2500ms slot0", "score 0"}));
}

// ---- The end ------------------------------------------------------------------------------------------------

TEST_F(Dispatch, MatchEndShowsTheResultForTheLocalWinner) {
  OpenOnlineMatch(9, 1);
  Show(61);
  // Seat 1 is local here, so the result is logged for player 0 with the second byte and the coins;
  // 12 345 678 901 needs more than 32 bits.
  Deliver(sm::MatchEnd(1, 2, 12345678901));
  EXPECT_TRUE(Hidden(61));
  EXPECT_EQ(EngineLog(), Strings{"result 0 2 12345678901"});
}

TEST_F(Dispatch, AFourCardVictoryChangesTheCurrentPlayerAndAnnouncesOnlyForItsBonus) {
  OpenOnlineMatch(9, 0);
  Payload other(32);
  // Seat 1 and a word, with no bonus byte after them.
  other.Byte(1).Word(256);
  Deliver(other);
  EXPECT_EQ(CurrentMatch().current_player, 1);
  // Without the byte, nothing is announced and no combo flag is set.
  EXPECT_TRUE(EngineLog().empty());
  EXPECT_EQ(CurrentMatch().players[1].combo_flags, 0);

  Payload victory(32);
  // The trailing byte 6 adds the announcement with the word 512 and slot 6, and sets the four-card
  // flag.
  victory.Byte(0).Word(512).Byte(6);
  Deliver(victory);
  EXPECT_EQ(CurrentMatch().current_player, 0);
  EXPECT_EQ(EngineLog(), Strings{"announce 'Vierersieg' 512 scale1.00 at-1,-1 2500ms slot6"});
  EXPECT_EQ(CurrentMatch().players[0].combo_flags, kComboFourCardVictory);

  // Also without a match.
  CurrentMatch().id = 0;
  // Even with match id 0, the current player still changes.
  Deliver(other);
  EXPECT_EQ(CurrentMatch().current_player, 1);
}

}  // namespace

namespace {

// ---- Field widths ---------------------------------------------------------------------------------
// Each row reads right only at the message's own widths: values beyond 32 bits in the 64-bit fields,
// and a field right behind each 32-bit one.
TEST_F(Dispatch, EveryMessageReadsItsFieldsAtTheirOwnWidths) {
  const int64_t big = int64_t{5} << 32;  // needs 64 bits
  struct Row {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  // The rows run in order and share state. The login row sets own id 0x7FFFFFF0, which the player,
  // match and opening-card rows match as the own player. The match-opened row sets own seat 1,
  // which the match-end row uses.
  const std::vector<Row> rows = {
      {"login: id, won, lost 32-bit; experience, coins 64-bit",
       [&] {
         Show(127);
         SetControlValue(127, kProgressLogin);
         // lost -3 arrives intact, so the field is read as signed.
         Deliver(sm::LoginAccepted(0x7FFFFFF0, "Ann", 70000, -3, big + 600, big + 1));
       },
       [&] {
         const PlayerProfile& own = OwnProfile();
         EXPECT_EQ(own.id, 0x7FFFFFF0);
         EXPECT_EQ(own.won, 70000);
         EXPECT_EQ(own.lost, -3);
         EXPECT_EQ(own.experience, big + 600);
         EXPECT_EQ(own.coins, big + 1);
       }},
      {"player update: won, lost, experience 32-bit; coins 64-bit",
       [&] { Deliver(sm::PlayerUpdate({{0x01 | 0x08 | 0x10 | 0x20 | 0x40, 0x7FFFFFF0, "Ann", 9, 8, 2000000000, big + 2}})); },
       [&] {
         const PlayerProfile& own = OwnProfile();
         EXPECT_EQ(own.won, 9);
         EXPECT_EQ(own.lost, 8);
         EXPECT_EQ(own.experience, 2000000000);
         EXPECT_EQ(own.coins, big + 2);
       }},
      {"match update: id 32-bit, stake float, experience 32-bit, coins 64-bit",
       [&] { Deliver(sm::MatchUpdate({{0x7FFFFFF1, 2.5f, 0, {2, 0x7FFFFFF0, "Ann", 1999999999, big + 3}, {2, 77, "Olaf", 1800, big + 4}}})); },
       [&] {
         EXPECT_EQ(OwnProfile().experience, 1999999999);
         EXPECT_EQ(OwnProfile().coins, big + 3);
         EXPECT_EQ(OpponentProfile().id, 77);
         EXPECT_EQ(OpponentProfile().experience, 1800);
         EXPECT_EQ(OpponentProfile().coins, big + 4);
         EXPECT_EQ(RowValue(70, FindRowByValue(70, 0x7FFFFFF1)), 0x7FFFFFF1);
       }},
      {"join request: id 32-bit; experience, coins 64-bit",
       [&] { Deliver(sm::JoinRequested(0x7FFFFFF2, "Olaf", big, 1234567890123)); },
       [&] {
         EXPECT_EQ(GetControlValue(136), 0x7FFFFFF2);
         // Experience 5 × 2^32 gives level 99.
         EXPECT_EQ(Var(136, u"Text"), std::u16string(u"Olaf (Stufe 99, 1") + kNbsp + u"234" + kNbsp + u"567" + kNbsp +
                                          u"890" + kNbsp + u"123 Münzen) möchte mitspielen");
       }},
      {"match opened: id 32-bit, two floats, a byte",
       [&] { Deliver(sm::MatchOpened(0x7FFFFFF3, 0.5f, 0.125f, 1)); },
       [&] {
         EXPECT_EQ(CurrentMatch().id, 0x7FFFFFF3);
         EXPECT_EQ(CurrentMatch().coins_per_point, 0.5f);
         EXPECT_EQ(CurrentMatch().tax_rate, 0.125f);
         EXPECT_EQ(CurrentMatch().own_seat, 1);
       }},
      {"opening card: two bytes, player id 32-bit",
       [&] { Deliver(sm::OpeningCardShown(1, 9, 0x7FFFFFF0)); },
       [&] { EXPECT_EQ(Var(18, u"Image"), Utf8ToUtf16(std::to_string(PictureOf(5)))); }},
      {"match end: two bytes, coins 64-bit",
       [&] { Deliver(sm::MatchEnd(1, 3, big + 5)); },
       [&] { EXPECT_EQ(EngineLog().back(), "result 0 3 " + std::to_string(big + 5)); }},
      {"four-card victory: a byte, a 16-bit word, a byte",
       [&] {
         Payload m(32);
         m.Byte(1).Word(512).Byte(7);
         Deliver(m);
       },
       [&] { EXPECT_EQ(EngineLog().back(), "announce 'Vierersieg' 512 scale1.00 at-1,-1 2500ms slot7"); }},
  };
  for (const Row& row : rows) {
    row.act();
    // The trace is set after act, so it labels only the check's failures.
    SCOPED_TRACE(row.name);
    row.check();
  }
}

}  // namespace
