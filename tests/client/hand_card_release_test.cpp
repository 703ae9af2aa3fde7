// Releasing a lifted hand card on the built interface: online the move goes to the server (single card,
// extra card by position, three equal cards announcing the choice and opening the smash or the
// double-chance window with its countdown); offline and in the tutorial the card game plays it; in
// every other situation nothing happens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/control_reactions.h"
#include "client/offline_game.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "platform/core/tcp.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/test_server.h"

namespace {

// Reached by the captureless play hook set in SetUp, which cannot capture the fixture; it points
// at the running test's calls only between SetUp and TearDown.
std::vector<std::string>* played = nullptr;

class HandCardReleaseTest : public BuiltInterface {
 public:
  TestServer server;
  // Taken when the fixture is constructed, before SetUp replaces the offline game, so TearDown can
  // put the previous one back.
  OfflineGame saved_game = CurrentOfflineGame();
  // Owns each definition made by Definition, so the pointers the cards keep stay valid for the
  // whole test.
  std::vector<std::unique_ptr<CardDefinition>> definitions;
  std::vector<std::string> calls;

  void SetUp() override {
    BuiltInterface::SetUp();
    played = &calls;
    OfflineGame game;
    // Each card the offline game plays is recorded by its id, so offline and tutorial plays can be
    // checked through calls.
    game.play_released_card = [](CardInstance* card) { played->push_back(std::to_string(card->card_id)); };
    CurrentOfflineGame() = game;
    Match& match = CurrentMatch();
    match.id = 7;
    // The baseline where a release acts: the match waits for a hand card and player 0, the local
    // player, is on turn; the last test departs from each of these.
    match.state = MatchState::WaitForHandCard;
    match.current_player = 0;
  }
  void TearDown() override {
    CurrentOfflineGame() = saved_game;
    played = nullptr;
    BuiltInterface::TearDown();
  }

  // Tests that skip this run offline, since no connection is made.
  void Connect() {
    Session().Connection = TcpConnect("127.0.0.1", server.port());
    ASSERT_NE(Session().Connection, 0);
    ASSERT_TRUE(server.Accept());
  }

  const CardDefinition* Definition(int64_t number) {
    definitions.push_back(std::make_unique<CardDefinition>());
    definitions.back()->Number = number;
    definitions.back()->Type = kTypeSoldier;
    // The name holds one character counted from '0', so it reads as a digit only for numbers 0 to
    // 9, the range these tests use.
    definitions.back()->Name = u"card " + std::u16string(1, static_cast<char16_t>(u'0' + number));
    return definitions.back().get();
  }
  // Cards join player 0's hand in call order, and that order sets the places the extra-card
  // message counts.
  CardInstance* Hand(int64_t card_id, const CardDefinition* definition, bool extra = false) {
    CardInstance* card = AddCardInstance(CurrentMatch(), definition, card_id);
    card->extra = extra ? 1 : 0;
    CurrentMatch().players[0].hand.cards.push_back(card);
    return card;
  }
  void OnTable(int64_t stack, int64_t card_id, const CardDefinition* definition) {
    Match& match = CurrentMatch();
    CardInstance* card = AddCardInstance(match, definition, card_id);
    // The stack index is not checked, so it must name an existing table stack.
    match.table_stacks[static_cast<size_t>(stack)].cards.push_back(card);
  }
  // The next message the server got, or no value when none arrived.
  std::optional<std::vector<uint8_t>> Sent() { return server.Receive(); }
};

using Bytes = std::vector<uint8_t>;

TEST_F(HandCardReleaseTest, AnOnlineSingleCardIsSentByItsId) {
  Connect();
  LiftedCard = Hand(33, Definition(4));
  Hand(34, Definition(5));
  HandCardRelease();
  // The second byte tells the kind of move; a single card is followed by its id, 33, not its place
  // in the hand.
  EXPECT_EQ(Sent(), (Bytes{22, 1, 33}));
  EXPECT_EQ(CurrentMatch().state, MatchState::None);
  HandCardRelease();
  EXPECT_TRUE(server.Silent(50)) << "released once: the state no longer waits for a card";
}

TEST_F(HandCardReleaseTest, AnExtraCardIsSentByItsPlaceAmongTheExtraCards) {
  Connect();
  Hand(10, Definition(2));
  Hand(11, Definition(3), true);
  Hand(12, Definition(3));
  LiftedCard = Hand(13, Definition(6), true);
  HandCardRelease();
  // Of the extra cards 11 and 13, the lifted 13 comes second, so its place 2 is sent instead of
  // its id.
  EXPECT_EQ(Sent(), (Bytes{22, 0, 2}));
}

TEST_F(HandCardReleaseTest, ThreeEqualCardsWithAnOpenStackOfTheirNumberOpenTheSmashWindow) {
  Connect();
  const CardDefinition* four = Definition(4);
  Hand(20, four);
  Hand(21, Definition(9));
  LiftedCard = Hand(22, four);
  Hand(23, four);
  Hand(24, four, true);  // an extra card of the same Number is not one of the three
  // Stack 5 holds a four, the number shared by the three equal cards 20, 22 and 23.
  OnTable(5, 30, four);
  HandCardRelease();
  EXPECT_EQ(Sent(), (Bytes{22, 4, 22})) << "the server learns that the player chooses";
  EXPECT_TRUE(Shown(kSmashWindow));
  EXPECT_FALSE(Shown(kDoubleChanceWindow));
  // The countdown is kept as the value of the smash window's control 36, 10000 past the clock.
  EXPECT_EQ(Value(36), clock.now + 10000);
  EXPECT_EQ(CurrentMatch().state, MatchState::None);
  EXPECT_TRUE(server.Silent(50)) << "the move itself follows from the window";
}

TEST_F(HandCardReleaseTest, ThreeEqualCardsWithoutSuchAStackOpenTheDoubleChanceWindow) {
  Connect();
  const CardDefinition* seven = Definition(7);
  Hand(20, seven);
  LiftedCard = Hand(21, seven);
  Hand(22, seven);
  // The only stack holds an eight, not a seven, so no stack matches the three sevens.
  OnTable(0, 30, Definition(8));
  HandCardRelease();
  EXPECT_EQ(Sent(), (Bytes{22, 4, 21}));
  EXPECT_TRUE(Shown(kDoubleChanceWindow));
  EXPECT_FALSE(Shown(kSmashWindow));
  EXPECT_EQ(Value(68), clock.now + 10000);
}

TEST_F(HandCardReleaseTest, OfflineTheCardGamePlaysTheCard) {
  LiftedCard = Hand(33, Definition(4));
  HandCardRelease();
  EXPECT_EQ(calls, (std::vector<std::string>{"33"}));
}

TEST_F(HandCardReleaseTest, InTheTutorialOnlyAHighlightedCardIsPlayed) {
  Connect();
  // Even with a connection open, a tutorial step routes the release to the offline game.
  Session().TutorialStep = 4;
  CardInstance* card = Hand(16, Definition(4));
  LiftedCard = card;
  HandCardRelease();
  EXPECT_TRUE(calls.empty());
  card->highlight = 1;
  HandCardRelease();
  EXPECT_EQ(calls, (std::vector<std::string>{"16"}));
  EXPECT_TRUE(server.Silent(50)) << "nothing of the tutorial goes to the server";
}

TEST_F(HandCardReleaseTest, NothingHappensOutsideTheLocalPlayersTurnOrWithoutACardInHand) {
  Connect();
  struct Case {
    const char* name;
    MatchState state;
    int64_t player;
    bool lifted_in_hand;
  };
  for (const Case& c : {Case{"dealing", MatchState::Deal, 0, true}, Case{"result", MatchState::Result, 0, true},
                        Case{"the opponent's turn", MatchState::WaitForHandCard, 1, true},
                        Case{"a card no longer in hand", MatchState::WaitForHandCard, 0, false}}) {
    SCOPED_TRACE(c.name);
    Match& match = CurrentMatch();
    match.state = c.state;
    match.current_player = c.player;
    // A fresh card with id 40 each round; in the last case it is lifted without ever joining the
    // hand.
    CardInstance* card = AddCardInstance(match, Definition(4), 40);
    if (c.lifted_in_hand) match.players[0].hand.cards.push_back(card);
    LiftedCard = card;
    HandCardRelease();
    EXPECT_TRUE(server.Silent(30));
    EXPECT_EQ(match.state, c.state);
  }
  // No lifted card at all, under otherwise playable conditions.
  LiftedCard = nullptr;
  CurrentMatch().state = MatchState::WaitForHandCard;
  CurrentMatch().current_player = 0;
  HandCardRelease();
  EXPECT_TRUE(server.Silent(30));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
