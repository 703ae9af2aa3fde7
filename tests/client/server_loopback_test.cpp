// The client against the scripted test server over a real loopback connection, through the main
// loop's frame phase: login, the lobby filling, chat, creating and joining matches, a whole online
// match from the opening draw to the result, and the connection lost mid-match.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/lobby_lists.h"
#include "client/main_loop.h"
#include "client/server_connection.h"
#include "game/cards.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"
#include "platform/testing/hang_limit.h"
#include "support/network_message.h"
#include "support/tasks.h"
#include "tests/client/interface_fixture.h"

namespace {

namespace sm = server_message;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using Texts = std::vector<std::u16string>;

// A stand-in for the match set-up that lays the cards out as the match-start message names them:
// this client's ten hand cards, the opponent's ten hidden ones, eight table cards (one a stack), the
// draw pile to the end of the message.
void DealFromMessage(int64_t message, int64_t) {
  Match& match = CurrentMatch();
  EngineLog().push_back("start seat" + std::to_string(MessageReadByte(message)));
  auto add = [&](int64_t id, CardPile& pile) {
    pile.cards.push_back(AddCardInstance(match, DeckDefinition(id), id));
  };
  for (int i = 0; i < 10; ++i) add(MessageReadByte(message), match.players[0].hand);
  for (int i = 0; i < 10; ++i) add(0, match.players[1].hand);
  for (size_t i = 0; i < 8; ++i) add(MessageReadByte(message), match.table_stacks[i]);
  while (MessageSeek(message, kSeekQuery, 0) < MessagePayloadSize(message))
    add(MessageReadByte(message), match.draw_pile);
}

class Loopback : public InterfaceTest {
 protected:
  TestServer server;

  void SetUp() override {
    InterfaceTest::SetUp();
    CurrentMatchEngine().start_match = DealFromMessage;
    // The turn step makes the player current and waits for a hand card.
    CurrentMatchEngine().turn_change = [](int64_t task) {
      const int64_t player = ReceiveTaskInteger(task, 0, -1);
      EngineLog().push_back("task turn " + std::to_string(player));
      if (player == 0 || player == 1) {
        CurrentMatch().current_player = player;
        CurrentMatch().state = MatchState::WaitForHandCard;
      }
      FreeTask(task);
    };
  }
  void TearDown() override {
    if (Session().Connection != 0) TcpClose(Session().Connection);
    Session().Connection = 0;
    InterfaceTest::TearDown();
  }

  void Connect() {
    Session().Connection = TcpConnect("127.0.0.1", server.port());
    ASSERT_NE(Session().Connection, 0);
    ASSERT_TRUE(server.Accept());
  }

  // Runs frames of the main loop, 16 ms apart on the clock, until the condition holds; the number of
  // frames it took, -1 when it never did.
  int FramesUntil(const std::function<bool()>& condition, int most = 300) {
    for (int frame = 1; frame <= most; ++frame) {
      RunFramePhase();
      if (condition()) return frame;
      clock.now += frame_ms;
    }
    return -1;
  }
  int64_t frame_ms = 16;

  // The next request the server receives, as its payload bytes.
  Bytes Request() {
    std::optional<Bytes> payload = server.Receive();
    EXPECT_TRUE(payload.has_value());
    return payload.value_or(Bytes{});
  }

  // The engine's log without the step times.
  Strings Engine() {
    Strings out;
    for (const std::string& line : EngineLog()) out.push_back(std::regex_replace(line, std::regex(" \\+[0-9]+"), ""));
    EngineLog().clear();
    return out;
  }

  void LogInAsAnn() {
    Connect();
    ASSERT_TRUE(SendMessageOn(Session().Connection, BuildLoginRequest(u"Ann", PasswordDigest(u"secret"))));
    FrameReader login(Request());
    EXPECT_EQ(login.Byte(), 3);
    EXPECT_EQ(login.Text(), "Ann");
    EXPECT_EQ(login.Text(), "5ebe2294ecd0e0f08eab7690d2a6ee69");
    EXPECT_EQ(login.Long(), 262400);
    EXPECT_TRUE(login.AtEnd());
    // The reply is taken only while the progress window waits for the login.
    Show(127);
    SetControlValue(127, kProgressLogin);
    server.Send(sm::LoginAccepted(42, "Ann", 10, 4, 1000, 25000));
    ASSERT_GT(FramesUntil([] { return OwnProfile().id == 42; }), 0);
  }
};

TEST_F(Loopback, LoginFillsTheLobbyOneMessageAFrame) {
  LogInAsAnn();
  EXPECT_FALSE(Hidden(125));
  EXPECT_EQ(Var(0, u"Title"), u"Ann   (Stufe 4)");

  // Three messages arrive together and are handled in three consecutive frames.
  Bytes burst;
  for (const Payload& m : {sm::PlayerUpdate({{0x61, 7, "Bea", 0, 0, 200, 900}, {0x61, 42, "Ann", 0, 0, 1000, 25000}}),
                           sm::MatchUpdate({{11, 100.0f, 0, {2, 7, "Bea", 200, 900}, {0, 0, "", 0, 0}}}),
                           sm::ChatLine("Bea: hello")}) {
    Bytes frame = m.Frame();
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  server.SendBytes(burst);
  RunFramePhase();
  EXPECT_EQ(Rows(126), (Texts{u"Bea\t900\t2", u"Ann\t25\u00A0000\t4"}));
  EXPECT_EQ(Rows(70), Texts{u"\t\tlädt..."});
  RunFramePhase();
  EXPECT_EQ(Rows(70), Texts{u"Bea (Lvl 2)\t\t100\t900\t"});
  EXPECT_TRUE(Rows(38).empty());
  RunFramePhase();
  EXPECT_EQ(Rows(38), Texts{u"Bea: hello\t"});

  // The chat goes out as typed and comes back from the server.
  EXPECT_TRUE(SendChatMessage(u" hi Bea"));
  FrameReader chat(Request());
  EXPECT_EQ(chat.Byte(), 9);
  EXPECT_EQ(chat.Text(), " hi Bea");
  server.Send(sm::ChatLine("Ann:  hi Bea"));
  EXPECT_GT(FramesUntil([&] { return RowCount(38) == 2; }), 0);

  // A player leaves, a match goes.
  server.Send(sm::PlayerRemoved(7));
  server.Send(sm::MatchRemoved(11));
  EXPECT_GT(FramesUntil([&] { return RowCount(126) == 1 && RowValue(70, 0) == 0; }), 0);
  EXPECT_EQ(Rows(70), Texts{u"\t\tkeine Partien"});
}

TEST_F(Loopback, ALoginRefusedShowsTheReasonAndTheNextLoginUsesTheSameConnection) {
  Connect();
  SendMessageOn(Session().Connection, BuildLoginRequest(u"", u""));
  FrameReader guest(Request());
  EXPECT_EQ(guest.Byte(), 3);
  EXPECT_EQ(guest.Text(), "");
  EXPECT_EQ(guest.Text(), "");
  EXPECT_EQ(guest.Long(), 262400);
  Show(127);
  SetControlValue(127, kProgressLogin);
  server.Send(sm::LoginRefused("wrong password"));
  EXPECT_GT(FramesUntil([&] { return Var(128, u"Text") == u"falsches Passwort"; }), 0);
  EXPECT_EQ(Var(129, u"Text"), u"OK");
  const int64_t connection = Session().Connection;
  SendMessageOn(Session().Connection, BuildLoginRequest(u"Ann", PasswordDigest(u"secret")));
  EXPECT_EQ(Request()[0], 3);
  EXPECT_EQ(Session().Connection, connection);
}

TEST_F(Loopback, CreatingAMatchWaitsForAnOpponentWhoAsksToJoin) {
  LogInAsAnn();
  EXPECT_TRUE(SendCreateMatchRequest(5));
  FrameReader create(Request());
  EXPECT_EQ(create.Byte(), 10);
  EXPECT_EQ(create.Float(), 1000.0f);
  server.Send(sm::CreateMatchReply(1));
  server.Send(sm::MatchOpened(31, 1000.0f, 0.1f, 0));
  server.Send(sm::MatchUpdate({{31, 1000.0f, 0, {2, 42, "Ann", 1000, 25000}, {0, 0, "", 0, 0}}}));
  EXPECT_GT(FramesUntil([&] { return RowValue(70, 0) == 31; }), 0);
  EXPECT_EQ(CurrentMatch().id, 31);
  EXPECT_FALSE(Hidden(169));
  for (int64_t window : {0, 125, 69, 37}) EXPECT_TRUE(Hidden(window)) << window;
  EXPECT_FALSE(Disabled(92));
  EXPECT_EQ(CurrentMatch().players[0].kind, kPlayerHuman);
  EXPECT_EQ(CurrentMatch().players[1].kind, kPlayerNotSet);

  server.Send(sm::JoinRequested(77, "Olaf", 1800, 3000));
  EXPECT_GT(FramesUntil([&] { return !Hidden(135); }), 0);
  EXPECT_EQ(GetControlValue(136), 77);
  EXPECT_TRUE(SendJoinAnswer(GetControlValue(136), true));
  FrameReader answer(Request());
  EXPECT_EQ(answer.Byte(), 13);
  EXPECT_EQ(answer.Long(), 77);
  EXPECT_EQ(answer.Byte(), 1);
  EXPECT_TRUE(answer.AtEnd());

  server.Send(sm::MatchUpdate({{31, 1000.0f, 1, {2, 42, "Ann", 1000, 25000}, {2, 77, "Olaf", 1800, 3000}}}));
  EXPECT_GT(FramesUntil([] { return OpponentProfile().id == 77; }), 0);
  EXPECT_EQ(CurrentMatch().players[1].kind, kPlayerHuman);
}

TEST_F(Loopback, JoiningAnotherPlayersMatch) {
  LogInAsAnn();
  server.Send(sm::MatchUpdate({{11, 50.0f, 0, {2, 7, "Bea", 200, 900}, {0, 0, "", 0, 0}}}));
  EXPECT_GT(FramesUntil([&] { return RowValue(70, 0) == 11; }), 0);
  EXPECT_TRUE(SendJoinRequest(RowValue(70, 0)));
  FrameReader join(Request());
  EXPECT_EQ(join.Byte(), 11);
  EXPECT_EQ(join.Long(), 11);
  server.Send(sm::MatchOpened(11, 50.0f, 0.05f, 1));
  server.Send(sm::MatchUpdate({{11, 50.0f, 1, {2, 7, "Bea", 200, 900}, {2, 42, "Ann", 1000, 25000}}}));
  EXPECT_GT(FramesUntil([] { return OpponentProfile().id == 7; }), 0);
  EXPECT_EQ(CurrentMatch().id, 11);
  EXPECT_EQ(CurrentMatch().own_seat, 1);
  EXPECT_EQ(ItemState(70, 0) & 2, 2);  // closed
}

TEST_F(Loopback, AWholeMatchFromTheOpeningDrawToTheResult) {
  LogInAsAnn();
  server.Send(sm::MatchOpened(31, 100.0f, 0.1f, 1));
  server.Send(sm::MatchUpdate({{31, 100.0f, 1, {2, 77, "Olaf", 1800, 3000}, {2, 42, "Ann", 1000, 25000}}}));
  ASSERT_GT(FramesUntil([] { return OpponentProfile().id == 77; }), 0);
  EXPECT_EQ(Engine(), Strings{"reset"});

  // The opening draw: this client picks slot 2; both picks are shown; the higher card starts.
  server.Send(Payload(17));
  ASSERT_GT(FramesUntil([&] { return !Hidden(12); }), 0);
  EXPECT_TRUE(SendPickOpeningCard(2));
  EXPECT_EQ(Request(), (Bytes{18, 2}));
  server.Send(sm::OpeningCardShown(2, 9, 42));
  server.Send(sm::OpeningCardShown(4, 3, 77));
  ASSERT_GT(FramesUntil([&] { return !Hidden(24); }), 0);
  EXPECT_EQ(Var(24, u"Text"), u"Du beginnst");

  // The deal (this client sits at seat 1 and starts), the mission, the first turn.
  Payload deal(19);
  deal.Byte(1).Bytes({1, 2, 4, 5, 6, 9, 12, 14, 8, 10}).Bytes({3, 7, 11, 13, 0, 0, 0, 0}).Bytes({0, 0, 0});
  server.Send(deal);
  Payload mission(25);
  mission.Bytes({2, 2, 4, 14});
  server.Send(mission);
  server.Send(sm::TurnStart(1, 30));
  ASSERT_GT(FramesUntil([&] { return EngineLog().size() >= 5; }), 0);
  EXPECT_TRUE(Hidden(12));
  EXPECT_EQ(Engine(), (Strings{"reset", "start seat1", "mission 0", "mission 1", "score 0"}));
  ASSERT_GT(FramesUntil([&] { return CurrentMatch().turn_deadline != 0; }), 0);
  EXPECT_EQ(CurrentMatch().turn_deadline, clock.now + 30000);
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }), 0);
  EXPECT_EQ(Engine(), Strings{"task turn 0"});

  // This client plays card 5; the server reports it with the next draw-pile cards.
  EXPECT_TRUE(SendPlayCard(1, 5));
  EXPECT_EQ(Request(), (Bytes{22, 1, 5}));
  Payload played(22);
  played.Bytes({1, 1, 5, 8});
  server.Send(played);
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }), 0);
  EXPECT_EQ(Engine(), Strings{"task play 0 card5"});
  EXPECT_EQ(CurrentMatch().draw_pile.cards.back()->card_id, 8);

  // A pick: this client chooses, the server reports the choice.
  Payload choice(23);
  choice.Bytes({3, 7, 15});
  server.Send(choice);
  ASSERT_GT(FramesUntil([&] { return !Hidden(41); }), 0);
  EXPECT_TRUE(SendChooseCard(GetControlValue(43)));
  EXPECT_EQ(Request(), (Bytes{23, 7}));
  Payload chosen(24);
  chosen.Bytes({7});
  server.Send(chosen);
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }, 600), 0);
  EXPECT_EQ(Engine(), Strings{"task resolve 0"});

  // The opponent's double chance: the turn that follows waits for the banner's step.
  Payload double_chance(22);
  double_chance.Bytes({0, 2, 3, 3, 3, 3});
  Bytes both = double_chance.Frame();
  Bytes turn = sm::TurnStart(1, 25).Frame();
  both.insert(both.end(), turn.begin(), turn.end());
  server.SendBytes(both);
  const int64_t deadline = CurrentMatch().turn_deadline;
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }), 0);
  EXPECT_EQ(Engine(), Strings{"announce 'Doppelchance' 1024 scale1.00 at-1,-1 2500ms slot197379"});
  for (int i = 0; i < 5; ++i) RunFramePhase();
  EXPECT_EQ(CurrentMatch().turn_deadline, deadline);  // the turn message waits in the connection
  EXPECT_TRUE(EngineLog().empty());
  clock.now += 2500;
  ASSERT_GT(FramesUntil([&] { return EngineLog().size() >= 2; }), 0);
  EXPECT_EQ(Engine(), (Strings{"task play 1 card3", "task turn 0"}));
  // Set when the turn message was handled, one frame before its step ran.
  EXPECT_EQ(CurrentMatch().turn_deadline, clock.now - 16 + 25000);

  // The ninth officer and an attack.
  Payload ninth(26);
  ninth.Byte(10);
  server.Send(ninth);
  ASSERT_GT(FramesUntil([&] { return !Hidden(106); }), 0);
  EXPECT_TRUE(SendNinthOfficerAnswer(true));
  EXPECT_EQ(Request(), (Bytes{27, 1}));
  server.Send(Payload(27));
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }, 600), 0);
  EXPECT_EQ(Engine(), Strings{"task announce-combo 0"});

  Payload attack_question(28);
  attack_question.Byte(20);
  server.Send(attack_question);
  ASSERT_GT(FramesUntil([&] { return !Hidden(7); }), 0);
  EXPECT_TRUE(SendAttackAnswer(true));
  EXPECT_EQ(Request(), (Bytes{29, 1}));
  Payload attack(29);
  attack.Byte(1);
  server.Send(attack);
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }), 0);
  EXPECT_TRUE(Hidden(7));
  EXPECT_EQ(CurrentMatch().players[0].attacks, 1);
  EXPECT_EQ(Engine(), (Strings{"announce '1. Angriff' 0 scale1.00 at-1,-1 2500ms slot0", "score 0"}));

  // The end: the result for this client (seat 1), then the next game.
  server.Send(sm::MatchEnd(1, 2, 1500));
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty(); }), 0);
  EXPECT_EQ(Engine(), Strings{"result 0 2 1500"});
  EXPECT_TRUE(SendNextGameRequest());
  EXPECT_EQ(Request(), Bytes{31});
  EXPECT_TRUE(SendLeaveMatch());
  EXPECT_EQ(Request(), Bytes{15});
  EXPECT_TRUE(server.Silent());
}

TEST_F(Loopback, TheConnectionLostMidMatchShowsTheLossAfterTheLastReply) {
  LogInAsAnn();
  server.Send(sm::MatchOpened(31, 100.0f, 0.1f, 0));
  ASSERT_GT(FramesUntil([] { return CurrentMatch().id == 31; }), 0);
  // The server's last message and then its end: the message is handled first.
  server.Send(sm::TurnStart(0, 30));
  server.Close();
  RunFramePhase();
  EXPECT_EQ(CurrentMatch().turn_deadline, clock.now + 30000);
  EXPECT_NE(Session().Connection, 0);
  EXPECT_TRUE(Hidden(127));
  EXPECT_GT(FramesUntil([] { return Session().Connection == 0; }), 0);
  EXPECT_FALSE(Hidden(127));
  EXPECT_EQ(GetControlValue(127), 0);
  EXPECT_EQ(Var(128, u"Text"), u"Verbindung verloren");
  EXPECT_EQ(Var(129, u"Text"), u"OK");
  // Nothing is read any more, and nothing is sent.
  EXPECT_FALSE(SendLeaveMatch());
  RunFramePhase();
  EXPECT_EQ(CountMessages(), 0);
}

TEST_F(Loopback, AFailedSendGivesTheConnectionUpInsteadOfWaitingForAReply) {
  LogInAsAnn();
  server.Reset();
  // The reset reaches the client's socket a moment later: the sends before it still go out.
  EXPECT_TRUE(WaitUntil([] { return !SendJoinRequest(11); }));
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_FALSE(Hidden(127));
  EXPECT_EQ(Var(128, u"Text"), u"Verbindung verloren");
  EXPECT_EQ(CountMessages(), 0);
}

TEST_F(Loopback, AHalfFrameOfALostConnectionNeverReachesTheNextConnection) {
  Connect();
  const Bytes frame = sm::ChatLine("first").Frame();
  server.SendBytes(Bytes(frame.begin(), frame.begin() + 15));
  RunFramePhase();
  server.Close();
  EXPECT_GT(FramesUntil([] { return Session().Connection == 0; }), 0);
  EXPECT_TRUE(Rows(38).empty());

  // A new connection starts clean.
  Connect();
  server.Send(sm::ChatLine("second"));
  EXPECT_GT(FramesUntil([&] { return RowCount(38) == 1; }), 0);
  EXPECT_EQ(Rows(38), Texts{u"second\t"});
  EXPECT_EQ(CountMessages(), 0);
}

// ---- With the card game's own steps ------------------------------------------------------------------

class LoopbackWithTheCardGame : public Loopback {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    MatchEngine engine = DefaultMatchEngine();
    // The result window with the coin settlement is not built yet: recorded instead.
    engine.show_match_result = [](int64_t winner, int64_t settlement, int64_t coins) {
      EngineLog().push_back("result " + std::to_string(winner) + " " + std::to_string(settlement) + " " +
                            std::to_string(coins));
    };
    CurrentMatchEngine() = engine;
    // The deal and every step take their time; frames come 50 ms apart on the clock.
    frame_ms = 50;
  }
  std::vector<int64_t> Ids(const CardPile& pile) {
    std::vector<int64_t> ids;
    for (const CardInstance* card : pile.cards) ids.push_back(card->card_id);
    return ids;
  }
};

TEST_F(LoopbackWithTheCardGame, AWholeMatchDealtPlayedAndEndedByTheServer) {
  LogInAsAnn();
  server.Send(sm::MatchOpened(31, 100.0f, 0.1f, 0));
  server.Send(sm::MatchUpdate({{31, 100.0f, 1, {2, 42, "Ann", 1000, 25000}, {2, 77, "Olaf", 1800, 3000}}}));
  ASSERT_GT(FramesUntil([] { return OpponentProfile().id == 77; }), 0);
  Match& match = CurrentMatch();

  // The deal: this client (seat 0) starts and sees its ten hand cards; the table shows "1" twice, "1H"
  // and "4"; the draw pile stays hidden.
  Payload deal(19);
  deal.Byte(0).Bytes({1, 5, 8, 9, 12, 14, 10, 11, 6, 7}).Bytes({2, 3, 4, 13, 0, 0, 0, 0});
  for (int i = 0; i < 22; ++i) deal.Byte(0);
  server.Send(deal);
  ASSERT_GT(FramesUntil([&] { return match.cards.size() == 50 && CountTasks(-1) == 0; }, 400), 0);
  std::vector<int64_t> hand = Ids(match.players[0].hand);
  std::sort(hand.begin(), hand.end());
  EXPECT_EQ(hand, (std::vector<int64_t>{1, 5, 6, 7, 8, 9, 10, 11, 12, 14}));
  EXPECT_EQ(Ids(match.players[1].hand), std::vector<int64_t>(10, 0));
  EXPECT_EQ(match.draw_pile.cards.size(), 22u);
  // The three cards of Number 1 went onto the earliest stack of their number.
  std::vector<int64_t> ones = Ids(match.table_stacks[0]);
  std::sort(ones.begin(), ones.end());
  EXPECT_EQ(ones, (std::vector<int64_t>{2, 3, 4}));

  // This client's turn: it plays its "4" (12) onto the table's "4" (13).
  server.Send(sm::TurnStart(0, 30));
  ASSERT_GT(FramesUntil([&] { return match.state == MatchState::WaitForHandCard; }), 0);
  EXPECT_EQ(match.current_player, 0);
  EXPECT_TRUE(SendPlayCard(1, 12));
  EXPECT_EQ(Request(), (Bytes{22, 1, 12}));
  Payload played(22);
  played.Bytes({0, 1, 12});
  server.Send(played);
  // The card lands, the draw pile's top card is turned up, and the pair is captured.
  ASSERT_GT(FramesUntil([&] { return match.players[0].soldiers.cards.size() == 2 && CountTasks(-1) == 0; }, 400), 0);
  std::vector<int64_t> captured = Ids(match.players[0].soldiers);
  std::sort(captured.begin(), captured.end());
  EXPECT_EQ(captured, (std::vector<int64_t>{12, 13}));
  EXPECT_EQ(match.players[0].hand.cards.size(), 9u);
  EXPECT_EQ(match.draw_pile.cards.size(), 21u);

  // The opponent's turn: it plays a card the server names (an "2" it got from the draw pile's top).
  server.Send(sm::TurnStart(1, 30));
  ASSERT_GT(FramesUntil([&] { return match.current_player == 1 && match.state == MatchState::WaitForHandCard; }), 0);
  Payload theirs(22);
  theirs.Bytes({1, 1, 0});
  server.Send(theirs);
  ASSERT_GT(FramesUntil([&] { return match.players[1].hand.cards.size() == 9 && CountTasks(-1) == 0; }, 400), 0);

  // The end: this client wins.
  server.Send(sm::MatchEnd(0, 1, 700));
  ASSERT_GT(FramesUntil([&] { return !EngineLog().empty() && EngineLog().back().rfind("result", 0) == 0; }), 0);
  EXPECT_EQ(EngineLog().back(), "result 0 1 700");
  EXPECT_TRUE(SendLeaveMatch());
  EXPECT_EQ(Request(), Bytes{15});
}

}  // namespace
