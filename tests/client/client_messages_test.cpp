// The client's requests byte for byte, the password digest, and the guards of the main thread's
// requests (nothing is built without a connection; the chat's blank rule).
#include "client/client_messages.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/client_session.h"
#include "game/match.h"
#include "platform/core/tcp.h"
#include "support/network_message.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The frame of a payload: its total length (payload + 12) little-endian, eight zero bytes, the payload.
Bytes Framed(std::initializer_list<int> payload) {
  // Only the two low bytes of the length are written and ten zeros follow, which fits frames under
  // 65536 bytes. For example, Framed({0x0C}) has total 13, giving 0D 00, ten zeros, then 0C.
  const size_t total = payload.size() + 12;
  Bytes frame{static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int b : payload) frame.push_back(static_cast<uint8_t>(b));
  return frame;
}

// The frame a built message holds; the message is freed.
Bytes Built(int64_t message) {
  // An unknown handle gives no bytes, but the handle is still freed.
  Bytes bytes;
  if (NetworkMessage* m = MessageFromHandle(message))
    bytes.assign(m->block.begin(), m->block.begin() + m->length);
  // Each built message is freed here, so CountMessages() reads 0 at the end of a test that only
  // builds.
  MessageFree(message);
  return bytes;
}

// "0123456789abcdef" twice, then its terminator.
constexpr int kDigestBytes[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f',
                                '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
constexpr std::u16string_view kDigest = u"0123456789abcdef0123456789abcdef";

// Puts the bytes before, the 32 digest characters with their zero terminator, and the bytes after.
// Only the low byte of the length is set, which fits these payloads. For example, "Jörg" gives 7 +
// 33 + 4 = 44 payload bytes and a total of 56.
Bytes WithDigest(std::initializer_list<int> before, std::initializer_list<int> after) {
  Bytes payload(before.begin(), before.end());
  for (int b : kDigestBytes) payload.push_back(static_cast<uint8_t>(b));
  payload.push_back(0);
  payload.insert(payload.end(), after.begin(), after.end());
  const size_t total = payload.size() + 12;
  Bytes frame{static_cast<uint8_t>(total), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

TEST(ClientMessages, LoginAndRegistrationCarryTheirTextsAndTheVersion) {
  // Name "Jörg" as UTF-8, the digest, then 262400 little-endian: 00 01 04 00.
  EXPECT_EQ(Built(BuildLoginRequest(u"Jörg", kDigest)),
            WithDigest({3, 'J', 0xC3, 0xB6, 'r', 'g', 0}, {0x00, 0x01, 0x04, 0x00}));
  // Payload 5 + 33 + 11 = 49 bytes, total 61. The mail text carries its own terminator before the
  // version.
  EXPECT_EQ(Built(BuildRegisterRequest(u"Ann", kDigest, u"a@b.de")),
            WithDigest({1, 'A', 'n', 'n', 0}, {'a', '@', 'b', '.', 'd', 'e', 0, 0x00, 0x01, 0x04, 0x00}));
  // The guest: two single zero bytes, not the digest of an empty password.
  EXPECT_EQ(Built(BuildLoginRequest(u"", u"")),
            (Bytes{0x13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00}));
}

TEST(ClientMessages, EveryOtherRequestHasItsTypeAndFieldWidths) {
  struct Row {
    const char* name;
    std::function<int64_t()> build;
    Bytes expected;
  };
  // Each row is the type byte, then the fields. A stake is an IEEE float, little-endian: 1000.0 is
  // 0x447A0000, which gives 00 00 7A 44. Ids are four bytes: -2 gives FE FF FF FF and 300 gives 2C
  // 01 00 00. A played card is a kind byte and then the card byte, so 33 gives 21.
  const std::vector<Row> rows = {
      {"validation", [] { return BuildValidationRequest(u"K7-Q"); }, Framed({0x02, 'K', '7', '-', 'Q', 0})},
      {"logout", [] { return BuildLogoutRequest(); }, Bytes{0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04}},
      {"chat keeps blanks", [] { return BuildChatMessage(u"  hi "); }, Framed({0x09, ' ', ' ', 'h', 'i', ' ', 0})},
      {"chat in UTF-8", [] { return BuildChatMessage(u"Grüße"); },
       Framed({0x09, 'G', 'r', 0xC3, 0xBC, 0xC3, 0x9F, 'e', 0})},
      {"create 1000.0", [] { return BuildCreateMatchRequest(1000.0f); }, Framed({0x0A, 0x00, 0x00, 0x7A, 0x44})},
      {"create 50.0", [] { return BuildCreateMatchRequest(50.0f); }, Framed({0x0A, 0x00, 0x00, 0x48, 0x42})},
      {"join", [] { return BuildJoinRequest(0x12345678); }, Framed({0x0B, 0x78, 0x56, 0x34, 0x12})},
      {"join negative", [] { return BuildJoinRequest(-2); }, Framed({0x0B, 0xFE, 0xFF, 0xFF, 0xFF})},
      {"cancel join", [] { return BuildCancelJoinRequest(); }, Framed({0x0C})},
      {"accept", [] { return BuildJoinAnswer(7, true); }, Framed({0x0D, 0x07, 0x00, 0x00, 0x00, 0x01})},
      {"reject", [] { return BuildJoinAnswer(300, false); }, Framed({0x0D, 0x2C, 0x01, 0x00, 0x00, 0x00})},
      {"leave", [] { return BuildLeaveMatch(); }, Framed({0x0F})},
      {"reload coins", [] { return BuildReloadCoinsRequest(); }, Framed({0x10})},
      {"opening pick", [] { return BuildPickOpeningCard(3); }, Framed({0x12, 0x03})},
      {"play the computer", [] { return BuildPlayComputerRequest(); }, Framed({0x14})},
      {"play extra card 2", [] { return BuildPlayCard(0, 2); }, Framed({0x16, 0x00, 0x02})},
      {"play single", [] { return BuildPlayCard(1, 33); }, Framed({0x16, 0x01, 0x21})},
      {"play double chance", [] { return BuildPlayCard(2, 40); }, Framed({0x16, 0x02, 0x28})},
      {"play smash", [] { return BuildPlayCard(3, 9); }, Framed({0x16, 0x03, 0x09})},
      {"choosing", [] { return BuildPlayCard(4, 47); }, Framed({0x16, 0x04, 0x2F})},
      {"choose card", [] { return BuildChooseCard(41); }, Framed({0x17, 0x29})},
      {"ninth officer yes", [] { return BuildNinthOfficerAnswer(true); }, Framed({0x1B, 0x01})},
      {"ninth officer no", [] { return BuildNinthOfficerAnswer(false); }, Framed({0x1B, 0x00})},
      {"attack", [] { return BuildAttackAnswer(true); }, Framed({0x1D, 0x01})},
      {"instant victory", [] { return BuildAttackAnswer(false); }, Framed({0x1D, 0x00})},
      {"next game", [] { return BuildNextGameRequest(); }, Framed({0x1F})},
  };
  // Built frees every row's message, so the count of 0 after the loop shows that no build leaves
  // one behind.
  for (const Row& row : rows) EXPECT_EQ(Built(row.build()), row.expected) << row.name;
  EXPECT_EQ(CountMessages(), 0);
}

// These are the standard MD5 values of these texts. The empty password gets its digest here too,
// though the guest login sends none.
TEST(ClientMessages, PasswordDigestIsLowerCaseMd5OfTheUtf8Bytes) {
  EXPECT_EQ(PasswordDigest(u""), u"d47674ac2c7e54972b55dccb0338e717");
  EXPECT_EQ(PasswordDigest(u"abc"), u"9098b617171e5464c43a69093fed6963");
  EXPECT_EQ(PasswordDigest(u"message digest"), u"f96f29e1242dd8c5deea1f2da236645d");
  // No case folding.
  EXPECT_EQ(PasswordDigest(u"ABC"), u"90317d9e799148fed57bc224ddfb78bf");
}

// A connection whose other end the test reads.
class SentRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClientState();
    // A connected pair: the session adopts ends[0] as its connection and the test reads what
    // arrives at ends[1].
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    Session().Connection = TcpAdopt(ends[0]);
  }
  void TearDown() override {
    // A test may have zeroed the connection; it is closed only while it is still set.
    if (Session().Connection != 0) TcpClose(Session().Connection);
    ResetClientState();
    close(ends[1]);
  }
  // Everything that arrived at the other end so far.
  Bytes Arrived() {
    Bytes bytes;
    uint8_t buffer[256];
    for (;;) {
      // MSG_DONTWAIT makes an empty socket end the loop instead of blocking; -1 with no data and 0
      // on a closed end both stop it.
      ssize_t count = recv(ends[1], buffer, sizeof buffer, MSG_DONTWAIT);
      if (count <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
  }
  int ends[2] = {-1, -1};
};

TEST_F(SentRequests, WithoutAConnectionNothingIsBuiltOrSent) {
  const int64_t connection = Session().Connection;
  // With the connection at 0 every send returns false and builds no message. The connection is
  // then put back so that Arrived() can show nothing came through.
  Session().Connection = 0;
  EXPECT_FALSE(SendChatMessage(u"hello"));
  EXPECT_FALSE(SendLogoutRequest());
  EXPECT_FALSE(SendCreateMatchRequest(5));
  EXPECT_FALSE(SendPlayCard(1, 5));
  EXPECT_EQ(CountMessages(), 0);
  Session().Connection = connection;
  EXPECT_TRUE(Arrived().empty());
}

TEST_F(SentRequests, TheChatSendsOnlyMoreThanBlanksAndThenAsTyped) {
  // Empty, spaces only, and spaces with a tab are all refused. A text with anything else goes out
  // with its leading blanks kept.
  EXPECT_FALSE(SendChatMessage(u""));
  EXPECT_FALSE(SendChatMessage(u"   "));
  EXPECT_FALSE(SendChatMessage(u" \t "));
  EXPECT_TRUE(Arrived().empty());
  EXPECT_TRUE(SendChatMessage(u"  hi"));
  EXPECT_EQ(Arrived(), Framed({0x09, ' ', ' ', 'h', 'i', 0}));
  EXPECT_EQ(CountMessages(), 0);
}

TEST_F(SentRequests, TheStakeComesFromTheCoinsTableAndAnIndexOutsideSendsNothing) {
  // Index 5 of the coins table is a stake of 1000.0: the same bytes as the "create 1000.0" row.
  EXPECT_TRUE(SendCreateMatchRequest(5));
  EXPECT_EQ(Arrived(), Framed({0x0A, 0x00, 0x00, 0x7A, 0x44}));
  EXPECT_FALSE(SendCreateMatchRequest(11));
  EXPECT_FALSE(SendCreateMatchRequest(-1));
  // Picks 0 and 6 are refused; 5 goes out as the byte 05.
  EXPECT_FALSE(SendPickOpeningCard(0));
  EXPECT_FALSE(SendPickOpeningCard(6));
  EXPECT_TRUE(Arrived().empty());
  EXPECT_TRUE(SendPickOpeningCard(5));
  EXPECT_EQ(Arrived(), Framed({0x12, 0x05}));
}

TEST_F(SentRequests, SeveralRequestsArriveAsSeparateFramesInOrder) {
  EXPECT_TRUE(SendJoinRequest(9));
  EXPECT_TRUE(SendCancelJoinRequest());
  EXPECT_TRUE(SendJoinAnswer(4, true));
  Bytes expected = Framed({0x0B, 9, 0, 0, 0});
  // The three frames arrive back to back, in the order of the calls, with nothing between them.
  for (Bytes part : {Framed({0x0C}), Framed({0x0D, 4, 0, 0, 0, 1})}) expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(Arrived(), expected);
}

TEST_F(SentRequests, AMessageSentOnAnyConnectionIsFreedAlsoWhenTheSendFails) {
  // Connection + 1000 is no connection, so the send fails, yet the message is freed all the same.
  EXPECT_FALSE(SendMessageOn(Session().Connection + 1000, BuildLogoutRequest()));
  EXPECT_EQ(CountMessages(), 0);
  EXPECT_TRUE(SendMessageOn(Session().Connection, BuildLogoutRequest()));
  EXPECT_EQ(CountMessages(), 0);
  EXPECT_EQ(Arrived(), Framed({0x04}));
}

TEST(ExtraCards, APositionCountsOnlyTheExtraCardsOfTheHandInHandOrder) {
  Match match;
  CardInstance plain, first_extra, second_extra, elsewhere;
  first_extra.extra = 1;
  second_extra.extra = 1;
  elsewhere.extra = 1;
  match.players[0].hand.cards = {&first_extra, &plain, &second_extra};
  // The position counts only extra cards, from 1, in hand order: second_extra is the second extra
  // although it is third in the hand. A card that is not extra, a card not in the hand, or player
  // 2 all give 0.
  EXPECT_EQ(ExtraCardPosition(match, 0, second_extra), 2);
  EXPECT_EQ(ExtraCardPosition(match, 0, first_extra), 1);
  EXPECT_EQ(ExtraCardPosition(match, 0, plain), 0);
  EXPECT_EQ(ExtraCardPosition(match, 0, elsewhere), 0);
  EXPECT_EQ(ExtraCardPosition(match, 2, first_extra), 0);
  // The cards are declared after the match and so destroyed before it; the hand is emptied so it
  // holds no pointers to them when the match goes.
  match.players[0].hand.cards.clear();
}

}  // namespace
