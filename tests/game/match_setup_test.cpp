// Match set-up and dealing: the tutorial's offline deal with the shipped card data (card by card,
// with ids), online deals from the server's message, the deal's timing, the arrangement of the dealt
// table, turning up table cards, and resetting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/announcements.h"
#include "game/card_movement.h"
#include "game/match_setup.h"
#include "game/music.h"
#include "support/network_message.h"
#include "tests/game/rules_test_support.h"

namespace {

using rules_test::Fake;
using rules_test::Ids;
using rules_test::Names;
using rules_test::RulesTest;

// Pairs a card's Name with its copy id, so the expected tutorial deal can be written as literal
// tables and compared through Describe.
struct DealtCard {
  const char16_t* name;
  int64_t id;
};

// The tutorial's deal, worked out by hand from the fixed deck order and the shipped card order (ids
// are copy numbers: "1" is 3 and 4, "2O" 5, ...). Dealt from the top, the local player first.
const DealtCard kLocalHandDealt[] = {{u"11xx", 42}, {u"9", 35}, {u"4", 16},  {u"7K", 26}, {u"8O", 30},
                                     {u"3H", 9},    {u"11H", 41}, {u"7", 27}, {u"11", 44}, {u"12K", 47}};
// The computer's ten cards in the order they arrive; they alternate with kLocalHandDealt, the
// local card of each pair coming first.
const DealtCard kComputerHandDealt[] = {{u"3", 11}, {u"6", 24},  {u"1", 4},  {u"5", 20}, {u"4", 15},
                                        {u"4O", 13}, {u"2K", 6}, {u"2", 8}, {u"6O", 21}, {u"1K", 2}};
// One entry per table stack, from stack 0 to stack 7, in the order the cards are turned up.
const DealtCard kTableDealt[] = {{u"10K", 38}, {u"2O", 5}, {u"1", 3}, {u"4K", 14},
                                 {u"10O", 37}, {u"1H", 1}, {u"5", 19}, {u"6", 23}};
// The 22 cards left after 20 hand cards and 8 table cards (10 + 10 + 8 + 22 = 50), listed from the
// top; the test reads draw_pile.cards from the back, so the last vector element is the top.
const DealtCard kDrawPileFromTop[] = {
    {u"5K", 18},  {u"6K", 22}, {u"xxx", 50}, {u"8", 31},  {u"8H", 29}, {u"12xx", 48}, {u"3K", 10}, {u"10", 40},
    {u"10", 39},  {u"12H", 45}, {u"xx", 49}, {u"11", 43}, {u"2", 7},   {u"9Oxx", 33}, {u"7O", 25}, {u"12O", 46},
    {u"9", 36},   {u"9K", 34}, {u"8", 32},   {u"7", 28},  {u"5O", 17}, {u"3", 12}};

// Formats a dealt card as Name, "#" and the id as exactly two digits: id 42 gives '4' and '2', id
// 5 gives "05". The digit arithmetic only holds for ids 0 to 99.
std::u16string Describe(const CardInstance* card) {
  return card->definition->Name + u"#" + std::u16string(1, static_cast<char16_t>(u'0' + card->card_id / 10)) +
         std::u16string(1, static_cast<char16_t>(u'0' + card->card_id % 10));
}
// Uses the same format for the expected tables, so each mismatch prints the name and the id side
// by side.
std::u16string Describe(const DealtCard& card) {
  return std::u16string(card.name) + u"#" + std::u16string(1, static_cast<char16_t>(u'0' + card.id / 10)) +
         std::u16string(1, static_cast<char16_t>(u'0' + card.id % 10));
}

// A deck of 50 written by the test: four copies of each Number 1..12 (ids 4n-3 .. 4n) and two jokers
// (49, 50); no pictures.
std::string PlainDeck() {
  // Twelve Numbers with Count 4 give 48 copies, and the two jokers bring the deck to 50, the size
  // the deal tests expect in the draw pile. For example, n = 3 yields "s3" with ids 9 to 12.
  std::string xml = "<Cards>";
  for (int n = 1; n <= 12; ++n)
    xml += "<Card Name=\"s" + std::to_string(n) + "\" Count=\"4\" Number=\"" + std::to_string(n) +
           "\" Type=\"Soldier\"/>";
  return xml + "<Card Name=\"joker\" Count=\"2\" Number=\"0\" Type=\"Soldier\"/></Cards>";
}

// Loads the deck a test asks for through a scratch resource folder, and builds match-start
// messages whose handles it keeps until TearDown frees them.
class Dealing : public RulesTest {
 protected:
  game_test::ResourceFolder folder;

  // The XML must be written as Cards.xml in the folder before LoadCardDefinitions reads that
  // folder.
  void LoadDeck(const std::string& xml) {
    folder.Write("Cards.xml", xml);
    LoadCardDefinitions(folder.path());
  }
  // Returns false instead of failing when the shipped file is absent, so the caller can skip.
  bool LoadShippedDeck() {
    if (!std::filesystem::exists(rules_test::ShippedCards())) return false;
    LoadDeck(game_test::ReadText(rules_test::ShippedCards()));
    return true;
  }

  // The server's match-start message with its cursor after the type byte.
  int64_t DealMessage(int64_t seat, const std::vector<int64_t>& ids) {
    // Layout: type byte 19, the seat byte, then one byte per card id in deal order. Reading the
    // type byte back leaves the message ready for StartMatch to read from the seat onward.
    int64_t m = MessageNew(-1, -1);
    MessageWriteByte(m, 19);
    MessageWriteByte(m, seat);
    for (int64_t id : ids) MessageWriteByte(m, id);
    MessageFinish(m);
    MessageReadByte(m);
    // Kept so that TearDown frees every message built during the test.
    messages_.push_back(m);
    return m;
  }
  // Messages are freed before the base teardown runs.
  void TearDown() override {
    for (int64_t m : messages_) MessageFree(m);
    RulesTest::TearDown();
  }
  std::vector<int64_t> messages_;
};

TEST_F(Dealing, TheTutorialDealGivesEveryCardItsFixedPlace) {
  // This is a skip, not a failure, so the rest of the suite still runs in a tree without the
  // shipped data.
  if (!LoadShippedDeck()) GTEST_SKIP() << "the shipped card data is not in this tree yet";
  Match& match = CurrentMatch();
  StartMatch(kOfflineDeal, 0);
  // With the opponent as first player, the local player receives the first hand card; the loop
  // below relies on this.
  EXPECT_EQ(match.first_player, 1);
  EXPECT_EQ(match.current_player, 1);
  // All 50 cards are in the draw pile before any time passes; dealing only starts when the clock
  // runs.
  ASSERT_EQ(match.draw_pile.cards.size(), 50u);

  // Card by card: each hand card 100 ms after the one before, the local player first.
  std::vector<std::u16string> local, computer;
  // Twenty steps of 100 ms each. An odd j is a local card and an even j is a computer card, so j =
  // 1 must land in hand 0.
  for (int j = 1; j <= 20; ++j) {
    // The new card is found by comparing against a snapshot of the pointers. The local hand is
    // kept sorted by id, so the newest card need not be the last one.
    std::vector<CardInstance*> before[2] = {Player(0).hand.cards, Player(1).hand.cards};
    Run(100, 100);
    int p = j % 2 == 1 ? 0 : 1;
    // Exactly one card must arrive per 100 ms step, and only in the hand whose turn it is.
    ASSERT_EQ(Player(p).hand.cards.size(), before[p].size() + 1) << "hand card " << j;
    for (CardInstance* card : Player(p).hand.cards)
      if (std::find(before[p].begin(), before[p].end(), card) == before[p].end())
        (p == 0 ? local : computer).push_back(Describe(card));
  }
  std::vector<std::u16string> expected_local, expected_computer;
  for (const DealtCard& c : kLocalHandDealt) expected_local.push_back(Describe(c));
  for (const DealtCard& c : kComputerHandDealt) expected_computer.push_back(Describe(c));
  EXPECT_EQ(local, expected_local);
  EXPECT_EQ(computer, expected_computer);

  // Table cards follow 200 ms apart, and each one lands alone on the next stack.
  for (int k = 0; k < 8; ++k) {
    Run(200, 200);
    ASSERT_EQ(Stack(k).cards.size(), 1u) << "table card " << k + 1;
    EXPECT_EQ(Describe(Stack(k).cards[0]), Describe(kTableDealt[k])) << "stack " << k + 1;
  }
  std::vector<std::u16string> draw_pile, expected_draw_pile;
  // Walked from the back so the list starts at the top card, matching kDrawPileFromTop.
  for (auto it = match.draw_pile.cards.rbegin(); it != match.draw_pile.cards.rend(); ++it)
    draw_pile.push_back(Describe(*it));
  for (const DealtCard& c : kDrawPileFromTop) expected_draw_pile.push_back(Describe(c));
  EXPECT_EQ(draw_pile, expected_draw_pile);

  // The local hand is shown sorted by id: the tutorial points at "4" second and "11xx" eighth.
  EXPECT_EQ(Ids(Player(0).hand), (std::vector<int64_t>{9, 16, 26, 27, 30, 35, 41, 42, 44, 47}));
  // The computer's hand keeps the deal order, unlike the sorted local hand.
  EXPECT_EQ(Ids(Player(1).hand), (std::vector<int64_t>{11, 24, 4, 20, 15, 13, 6, 8, 21, 2}));

  // The arrangement puts the hero on the 1 and the officer on the 10K; nothing is announced.
  RunUntilIdle();
  EXPECT_EQ(Ids(Stack(0)), (std::vector<int64_t>{38, 37}));
  EXPECT_EQ(Ids(Stack(2)), (std::vector<int64_t>{3, 1}));
  EXPECT_TRUE(Stack(4).cards.empty());
  EXPECT_TRUE(Stack(5).cards.empty());
  // An end_time of 0 means no banner was started.
  EXPECT_EQ(match.banner.end_time, 0);
  EXPECT_EQ(match.state, MatchState::None);
  // An empty report from CheckCardPlaces is the expected result.
  EXPECT_EQ(CheckCardPlaces(match), "");
}

TEST_F(Dealing, TheDealRunsOnTheClockAndEndsWithTheArrangement) {
  LoadDeck(PlainDeck());
  // Table: 3, 7, 3, 11, 5, 6, 2, 8: the second 3 is merged onto the first.
  std::vector<int64_t> ids = {1, 2, 13, 14, 33, 34, 37, 38, 45, 46, 9, 25, 10, 41, 17, 21, 5, 29};
  for (int64_t id : {3, 4, 6, 7, 8, 11, 12, 15, 16, 18, 19, 20, 22, 23, 24, 26, 27, 28, 30, 31, 32, 35})
    ids.push_back(id);
  const int64_t start = clock.now;
  StartMatch(DealMessage(0, ids), 0);  // the local player moves first, so the opponent gets card 1
  struct Moment {
    int64_t at;
    size_t hand0, hand1, stacked;  // cards in the hands, stacks with cards
  };
  // The first hand card arrives at 100 ms and the twentieth at 2000 ms. Table cards start at 2200
  // ms and come every 200 ms, so the eighth lands at 2200 + 7 × 200 = 3600 ms. Each pair such as
  // 99/100 checks one boundary.
  const Moment moments[] = {{99, 0, 0, 0},    {100, 0, 1, 0},    {1999, 9, 10, 0}, {2000, 10, 10, 0},
                            {2199, 10, 10, 0}, {2200, 10, 10, 1}, {3600, 10, 10, 8}};
  for (const Moment& m : moments) {
    // Advances to the exact millisecond after start in 1 ms steps, so an event one millisecond
    // early or late shows up.
    Run(start + m.at - clock.now, 1);
    size_t stacked = 0;
    // Counts the non-empty stacks among all twelve.
    for (int k = 0; k < 12; ++k) stacked += Stack(k).cards.empty() ? 0 : 1;
    EXPECT_EQ(Player(0).hand.cards.size(), m.hand0) << "at " << m.at;
    EXPECT_EQ(Player(1).hand.cards.size(), m.hand1) << "at " << m.at;
    EXPECT_EQ(stacked, m.stacked) << "at " << m.at;
  }
  // The arrangement runs 400 ms after the last table card; the merge 400 ms after that, together with
  // the announcements; the stacks are resolved 400 ms later.
  Run(start + 4399 - clock.now, 1);
  EXPECT_EQ(Stack(2).cards.size(), 1u);
  Run(1, 1);
  // Ids 9 and 10 are the two 3s: the one that started on stack 0 and the one merged from stack 2.
  EXPECT_EQ(Ids(Stack(0)), (std::vector<int64_t>{9, 10}));
  EXPECT_TRUE(Stack(2).cards.empty());
  // RunUntilIdle returns the milliseconds it ran; only the 400 ms for resolving the stacks remain.
  EXPECT_EQ(RunUntilIdle(), 400);
}

TEST_F(Dealing, AnOnlineDealReadsTheLocalPlayersCardsForEitherFirstPlayer) {
  LoadDeck(PlainDeck());
  std::vector<int64_t> hand = {1, 5, 9, 13, 17, 21, 25, 29, 33, 37};
  std::vector<int64_t> table = {2, 6, 10, 14, 18, 22, 26, 30};
  std::vector<int64_t> draw = {3, 4, 7, 8, 11, 12, 15, 16, 19, 20, 23, 24, 27, 28, 31, 32, 34, 35, 36, 38, 39, 40};
  struct Case {
    // The cases show that first_player is 0 when own_seat equals the seat byte and 1 when they
    // differ.
    int64_t own_seat, seat_byte, first_player;
  };
  for (Case c : {Case{1, 1, 0}, Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}}) {
    SCOPED_TRACE("own seat " + std::to_string(c.own_seat) + ", seat byte " + std::to_string(c.seat_byte));
    std::vector<int64_t> ids = hand;
    ids.insert(ids.end(), table.begin(), table.end());
    ids.insert(ids.end(), draw.begin(), draw.end());
    // own_seat has to be set before StartMatch reads the seat byte.
    CurrentMatch().own_seat = c.own_seat;
    StartMatch(DealMessage(c.seat_byte, ids), 0);
    Match& match = CurrentMatch();
    EXPECT_EQ(match.first_player, c.first_player);
    ASSERT_EQ(match.draw_pile.cards.size(), 50u);
    // The pile from the top: the hand cards in deal order, the table cards, the draw pile.
    std::vector<int64_t> from_top;
    for (auto it = match.draw_pile.cards.rbegin(); it != match.draw_pile.cards.rend(); ++it)
      from_top.push_back((*it)->card_id);
    std::vector<int64_t> expected;
    size_t next_hand = 0;
    // Rebuilds the deal order. Hand card j goes to the local player when first_player + j is even,
    // otherwise to the hidden opponent (id 0). With first_player 0, j = 1 is odd, so position 0 is
    // 0 and position 1 is hand[0]. With first_player 1, hand[0] comes first.
    for (int64_t j = 1; j <= 20; ++j) expected.push_back((c.first_player + j) % 2 == 0 ? hand[next_hand++] : 0);
    expected.insert(expected.end(), table.begin(), table.end());
    expected.insert(expected.end(), draw.begin(), draw.end());
    EXPECT_EQ(from_top, expected);
    RunUntilIdle();
    EXPECT_EQ(Ids(Player(0).hand), hand);
    // The opponent's cards carry id 0 and the hidden definition, whichever seat the local player
    // holds.
    EXPECT_EQ(Ids(Player(1).hand), std::vector<int64_t>(10, 0));
    EXPECT_EQ(Player(1).hand.cards[0]->definition, &HiddenCard());
    // The last table id, 30, lands on the last of the eight dealt stacks.
    EXPECT_EQ(Ids(Stack(7)), (std::vector<int64_t>{30}));
  }
}

TEST_F(Dealing, AShortOrBrokenDealGivesHiddenCards) {
  LoadDeck(PlainDeck());
  // Hand ids -3 and 51 name no copy; only 12 draw-pile ids follow the table.
  std::vector<int64_t> ids = {1, -3, 9, 13, 17, 51, 25, 29, 33, 37, 2, 6, 10, 14, 18, 22, 26, 30};
  // Adds the twelve ids 41 down to 30, giving 30 ids in all, 20 short of a full deal.
  for (int64_t id = 41; id > 29; --id) ids.push_back(id);
  StartMatch(DealMessage(0, ids), 0);
  std::vector<int64_t> from_top;
  for (auto it = CurrentMatch().draw_pile.cards.rbegin(); it != CurrentMatch().draw_pile.cards.rend(); ++it)
    from_top.push_back((*it)->card_id);
  // The pile is still filled to 50; the missing and unknown ids become hidden cards rather than
  // being dropped.
  ASSERT_EQ(from_top.size(), 50u);
  // The local hand occupies the odd positions, so hand index k sits at 2k + 1. The -3 is hand[1],
  // at position 3, and the 51 is hand[5], at position 11.
  EXPECT_EQ(from_top[3], 0) << "id -3";
  EXPECT_EQ(from_top[11], 0) << "id 51";
  // Hand cards fill positions 0 to 19 and table cards 20 to 27. The twelve draw ids fill 28 to 39,
  // and positions 40 to 49 have no id.
  EXPECT_EQ(std::vector<int64_t>(from_top.begin() + 28, from_top.begin() + 40),
            (std::vector<int64_t>{41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30}));
  EXPECT_EQ(std::vector<int64_t>(from_top.begin() + 40, from_top.end()), std::vector<int64_t>(10, 0));
  // Every card without an id, from a bad id or a short message, carries the hidden definition.
  for (const CardInstance* card : CurrentMatch().cards)
    if (card->card_id == 0) {
      EXPECT_EQ(card->definition, &HiddenCard());
    }
}

TEST_F(Dealing, MovingCardsToTheDeckEndTakesOneCopyPerCall) {
  LoadDeck(PlainDeck());
  Match& match = CurrentMatch();
  // In PlainDeck, ids 1 to 4 are all copies of s1, so four instances here share one Name.
  for (int64_t id = 1; id <= 8; ++id) AddCardInstance(match, DeckDefinition(id), id);
  // Each call moves only the first matching copy to the end. Two calls move ids 1 and 2 in that
  // order and leave ids 3 and 4 in place, and an unknown Name changes nothing.
  MoveCardToDeckEnd(u"s1");
  MoveCardToDeckEnd(u"s1");
  MoveCardToDeckEnd(u"no such card");
  std::vector<int64_t> order;
  for (const CardInstance* card : match.cards) order.push_back(card->card_id);
  EXPECT_EQ(order, (std::vector<int64_t>{3, 4, 5, 6, 7, 8, 1, 2}));
}

TEST_F(Dealing, StartingAMatchClearsTheLastOneAndResetsItsWindowsAndMusic) {
  LoadDeck(PlainDeck());
  Match& match = CurrentMatch();
  Player(0).attacks = 3;
  Player(1).combo_flags = kComboRedKings;
  Player(0).three_card_stacks = 2;
  match.lost_sets = kComboFiveHeroes;
  match.mission.factor = 3;
  match.mission.cards.push_back(DeckDefinition(1));
  Stack(4).three_stack_owner = 1;
  Fake().shown = {kAttackWindow, kResultWindow, kCardChoiceWindow};
  Fake().variables[{146, u"Text2"}] = u"+ 7";
  // A step left pending from before the new match, scheduled 5000 ms ahead so it could not have
  // run yet.
  int64_t leftover = ScheduleStep(DealTableCardTask, 5000, {});

  StartMatch(kOfflineDeal, 0);
  // FindTask returns 0 for a task that is no longer scheduled.
  EXPECT_EQ(FindTask(leftover), 0) << "the last match's steps ended";
  EXPECT_EQ(Player(0).attacks, 0);
  EXPECT_EQ(Player(1).combo_flags, 0);
  EXPECT_EQ(Player(0).three_card_stacks, 0);
  EXPECT_EQ(match.lost_sets, 0);
  EXPECT_TRUE(match.mission.cards.empty());
  EXPECT_EQ(match.mission.factor, 0.0f);
  // A three_stack_owner of -1 means the stack has no owner.
  EXPECT_EQ(Stack(4).three_stack_owner, -1);
  EXPECT_EQ(Player(0).kind, kPlayerComputer);
  // The previous match's windows are hidden, the mission and hint windows are shown, and the
  // preset text is cleared.
  EXPECT_FALSE(Fake().Shown(kAttackWindow));
  EXPECT_FALSE(Fake().Shown(kResultWindow));
  EXPECT_TRUE(Fake().Shown(kMissionWindow));
  EXPECT_TRUE(Fake().Shown(kHintWindow));
  EXPECT_EQ(Fake().Variable(146, u"Text2"), u"");
  EXPECT_EQ(Fake().Variable(146, u"Color1"), u"$808080");
  EXPECT_EQ(Fake().Variable(154, u"Text1"), u"3. attack");
  EXPECT_EQ(Fake().Variable(104, u"Image"), u"-1");
  // The music follows the new match: the attacks of the last one are gone.
  std::vector<int64_t> played;
  // Only one play call: the music is chosen once, for the new match with its attack counts reset
  // to zero.
  for (const SoundCall& call : sound.CallsOf(SoundCallKind::kPlay)) played.push_back(call.number);
  EXPECT_EQ(played, (std::vector<int64_t>{kMusicGame}));
}

TEST_F(Dealing, ResettingEmptiesTheMatchEndsItsStepsAndHidesItsWindows) {
  LoadDeck(PlainDeck());
  StartMatch(kOfflineDeal, 0);
  // At 3000 ms the hands are dealt but table cards are still pending, so ResetMatch has steps to
  // end.
  Run(3000);
  Match& match = CurrentMatch();
  match.turn_deadline = 12345;
  match.state = MatchState::WaitForHandCard;
  Fake().shown = {kCardChoiceWindow, kMissionWindow, kTutorialWindow, kDecisionWaitWindow};
  ResetMatch();
  // Every pending step must be gone, since CountTasks(-1) is the total these tests check.
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_TRUE(match.cards.empty());
  EXPECT_TRUE(match.draw_pile.cards.empty());
  EXPECT_TRUE(Player(0).hand.cards.empty());
  EXPECT_EQ(match.turn_deadline, 0);
  EXPECT_EQ(match.state, MatchState::None);
  // Of the four windows shown, only the tutorial window stays.
  EXPECT_EQ(Fake().shown, (std::set<int64_t>{kTutorialWindow}));
}

// ---- the arrangement of the dealt table

class Arranging : public RulesTest {};

TEST_F(Arranging, EqualTableCardsAllGoToTheEarliestStackOfTheirNumber) {
  // Three equal cards on stacks 2, 5 and 7, plus an unrelated 5 on stack 0 that must stay put.
  const CardDefinition& three = Soldier(3);
  CardInstance* a = Put(Stack(2), three);
  CardInstance* b = Put(Stack(5), three);
  CardInstance* c = Put(Stack(7), three);
  Put(Stack(0), Soldier(5));
  ArrangeDealtTable(CurrentMatch());
  // 1200 ms gives the arrangement's steps time to finish.
  Run(1200);
  // All three end on stack 2, the lowest stack holding a 3, in the order a, c, b.
  EXPECT_EQ(Stack(2).cards, (std::vector<CardInstance*>{a, c, b}));
  EXPECT_TRUE(Stack(5).cards.empty());
  EXPECT_TRUE(Stack(7).cards.empty());
}

TEST_F(Arranging, ATableJokerGoesToTheFirstPlayersSoldiersAndIsReplacedWithOneAnnouncement) {
  Match& match = CurrentMatch();
  match.first_player = 1;
  const CardDefinition& five = Soldier(5);
  Put(Stack(0), five);
  Put(Stack(1), five);
  Put(Stack(2), five);
  CardInstance* joker = Put(Stack(3), Def(u"xx", 0, kTypeSoldier, kSetNone, 2));
  // A fourth 5 waits in the draw pile to replace the joker once it leaves the table.
  CardInstance* fourth = Put(match.draw_pile, five);
  ArrangeDealtTable(match);
  // Watch every banner the chain starts.
  std::vector<int64_t> banners;
  // Polls in 10 ms steps for up to 10 s and records each new banner end_time, so a second
  // announcement would show up as a second entry.
  for (int i = 0; i < 1000 && CountTasks(-1) > 0; ++i) {
    Run(10);
    if (match.banner.end_time != 0 && (banners.empty() || banners.back() != match.banner.end_time))
      banners.push_back(match.banner.end_time);
  }
  EXPECT_EQ(Player(1).soldiers.cards, (std::vector<CardInstance*>{joker}));
  // The three 5s merge on stack 0, and the fourth, turned up as the replacement, ends on top.
  EXPECT_EQ(Stack(0).cards.size(), 4u);
  EXPECT_EQ(Stack(0).cards.back(), fourth);
  EXPECT_EQ(banners.size(), 1u) << "one announcement for the deal, not one per replacement";
  EXPECT_EQ(match.banner.text, u"4-card victory");
  EXPECT_EQ(Player(1).combo_flags & kComboFourCardVictory, kComboFourCardVictory);
  EXPECT_EQ(CheckCardPlaces(match), "");
}

TEST_F(Arranging, AReplacementJokerIsFollowedByAnotherCardBeforeTheAnnouncement) {
  Match& match = CurrentMatch();
  match.first_player = 0;
  const CardDefinition& joker = Def(u"xx", 0, kTypeSoldier);
  Put(Stack(0), Soldier(4));
  Put(Stack(1), joker);
  // Put appends to the back, which is the top, so second_joker is turned up before the 9.
  CardInstance* last = Put(match.draw_pile, Soldier(9));
  CardInstance* second_joker = Put(match.draw_pile, joker);
  ArrangeDealtTable(match);
  // The joker on stack 1 moves to player 0's soldiers within the first 400 ms.
  Run(400);
  EXPECT_EQ(Player(0).soldiers.cards.size(), 1u);
  // After 800 ms the turned-up joker has followed to the soldiers.
  Run(400);
  EXPECT_EQ(Player(0).soldiers.cards.back(), second_joker) << "the turned joker goes to the soldiers too";
  EXPECT_EQ(CountTasks(-1), 1) << "only the next turn-up waits; nothing is announced yet";
  // After 1200 ms the 9 fills the stack the jokers left empty.
  Run(400);
  EXPECT_EQ(Stack(1).cards, (std::vector<CardInstance*>{last})) << "the emptied stack takes the card";
  EXPECT_EQ(CountTasks(-1), 1) << "now the announcements follow";
  RunUntilIdle();
  EXPECT_EQ(CheckCardPlaces(match), "");
}

// ---- turning up table cards

class TurningUp : public RulesTest {};

TEST_F(TurningUp, ACardGoesToItsStackAndPlayedJokersFindThePlayedStack) {
  Match& match = CurrentMatch();
  Put(Stack(0), Soldier(2));
  // The 7 on stack 1 is marked as played, with a third argument of 1.
  Put(Stack(1), Soldier(7), 1);
  CardInstance* seven = Put(match.draw_pile, Soldier(7));
  // The joker is put last, so it is on top and turned up first.
  CardInstance* joker = Put(match.draw_pile, Def(u"xxx", 0, kTypeSoldier, kSetNone, 3));
  Put(Player(0).hand, Soldier(3));
  // PlaceNextTableCard returns 0 while another card must follow and 1 when the turn-up ends (see
  // the next test).
  EXPECT_EQ(PlaceNextTableCard(match, 0, 1), 0) << "a joker is followed by another card";
  // The joker goes to the stack holding the played 7, not to stack 0.
  EXPECT_EQ(Stack(1).cards.back(), joker);
  EXPECT_EQ(joker->played, 1);
  EXPECT_EQ(CountTasks(-1), 1);
  Run(400);
  // The 7 from the pile joins the same stack and is marked played as well.
  EXPECT_EQ(Stack(1).cards.back(), seven);
  EXPECT_EQ(seven->played, 1);
  EXPECT_EQ(CountTasks(-1), 1) << "the completed turn-up is announced 400 ms later";
}

TEST_F(TurningUp, AJokerThatIsTheLastCardEndsTheTurnUpAndLiesInOnePile) {
  Match& match = CurrentMatch();
  Put(Player(0).hand, Soldier(3));
  CardInstance* joker = Put(match.draw_pile, Def(u"xx", 0, kTypeSoldier));
  // With the pile empty after the joker, the call returns 1 at once, and the joker ends in the
  // soldiers, not on a stack.
  EXPECT_EQ(PlaceNextTableCard(match, 0, 1), 1);
  EXPECT_EQ(Player(0).soldiers.cards, (std::vector<CardInstance*>{joker}));
  for (int k = 0; k < 12; ++k) EXPECT_TRUE(Stack(k).cards.empty());
  EXPECT_EQ(CountTasks(-1), 0);
  EXPECT_EQ(CheckCardPlaces(match), "");
}

TEST_F(TurningUp, AtTheEndOfTheMatchTheWholeDrawPileIsTurnedUpCardByCard) {
  Match& match = CurrentMatch();
  // Three different Numbers, so each card opens a new stack; 6 is on top and turned up first.
  for (int n : {4, 8, 6}) Put(match.draw_pile, Soldier(n));
  EXPECT_EQ(PlaceNextTableCard(match, 1, 1), 0);
  EXPECT_EQ(Stack(0).cards.size(), 1u);
  // At 399 ms the second card is still pending; it lands at exactly 400 ms.
  Run(399, 1);
  EXPECT_TRUE(Stack(1).cards.empty());
  Run(1, 1);
  EXPECT_EQ(Stack(1).cards.size(), 1u);
  Run(400, 1);
  EXPECT_EQ(Stack(2).cards.size(), 1u);
  EXPECT_TRUE(match.draw_pile.cards.empty());
  EXPECT_EQ(CountTasks(-1), 1) << "the last card completes the turn-up and its announcement follows";
  // Calling again on an empty pile returns 0 and places nothing.
  EXPECT_EQ(PlaceNextTableCard(match, 1, 1), 0) << "an empty draw pile turns nothing up";
}

TEST_F(TurningUp, OnTheTutorialsFifthPageTheTurnUpAnnouncesNothing) {
  Match& match = CurrentMatch();
  Put(Player(0).hand, Soldier(3));
  Put(match.draw_pile, Soldier(5));
  // Both the fake's tutorial step and the tutorial window's value are set to 5.
  Fake().tutorial_step = 5;
  Fake().values[kTutorialWindow] = 5;
  ScheduleStep(PlaceTableCardTask, 0, {0, 1});
  Run(10);
  EXPECT_EQ(Stack(0).cards.size(), 1u);
  // The card is placed, but no announcement step is scheduled after it.
  EXPECT_EQ(CountTasks(-1), 0);
}

}  // namespace
