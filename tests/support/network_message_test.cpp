// Network messages: typed fields, seeking, and frames over a socketpair in every shape the stream can
// take, including a peer that vanishes in the middle of a send.
#include "support/network_message.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/tcp.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Our end through the TCP layer, the server's end raw.
struct Pair {
  // Stays 0 when socketpair fails; otherwise holds the handle TcpAdopt gives for our end.
  int64_t connection = 0;
  // -1 means no descriptor: the destructor skips the close, and ClosePeer sets it so the server's
  // end is never closed twice.
  int peer = -1;
  // send_buffer > 0 makes our end's send buffer that small, so sends go out in pieces.
  explicit Pair(int send_buffer = 0) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    // Set on the raw descriptor before TcpAdopt takes it; the result is ignored, so the buffer
    // size the kernel picks may differ from the one asked for.
    if (send_buffer > 0) setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
    // From here our end belongs to the TCP layer and is released by TcpClose in the destructor,
    // not by close.
    connection = TcpAdopt(ends[0]);
    peer = ends[1];
  }
  ~Pair() {
    TcpClose(connection);
    if (peer >= 0) close(peer);
  }
  void Write(const Bytes& bytes) const {
    // An ASSERT inside this void helper only leaves Write itself, so a short write marks the test
    // failed but the calling test body keeps running.
    ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void ClosePeer() {
    close(peer);
    peer = -1;
  }
  // Everything the peer has been sent so far (the sender is done).
  Bytes ReadAvailable() const {
    Bytes out;
    uint8_t buffer[4096];
    ssize_t count;
    while ((count = recv(peer, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) out.insert(out.end(), buffer, buffer + count);
    return out;
  }
};

// Builds a 12-byte header whose first 4 bytes hold length_field in host byte order, with the other
// 8 left zero. Passing the length apart lets tests send lengths that disagree with the payload,
// e.g. too small or above the cap.
Bytes Frame(const Bytes& payload, int32_t length_field) {
  Bytes out(12, 0);
  std::memcpy(out.data(), &length_field, 4);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// The length counts the header too: a 3-byte payload gets the length field 15.
Bytes Frame(const Bytes& payload) { return Frame(payload, static_cast<int32_t>(payload.size() + 12)); }

Bytes PayloadOf(int64_t message) {
  NetworkMessage* m = MessageFromHandle(message);
  if (!m) return {};
  // The payload runs from offset 12 to the stored length, not to the block's end, since the block
  // can be larger than the message it holds.
  return Bytes(m->block.begin() + 12, m->block.begin() + m->length);
}

// A message holding exactly `payload`, cursor at its start.
int64_t MessageWith(const Bytes& payload) {
  int64_t m = MessageNew(-1, -1);
  // Writing leaves the cursor after the payload; the seek back to 0 is what lets a reader start at
  // the first byte.
  MessageWriteData(m, payload);
  MessageSeek(m, 0, kSeekAbsolute);
  return m;
}

class Messages : public ::testing::Test {
 protected:
  // Every test of this fixture must leave the live-message count as it found it; any message a
  // test forgets to free fails it in TearDown.
  void SetUp() override { messages_before_ = CountMessages(); }
  void TearDown() override { EXPECT_EQ(CountMessages(), messages_before_) << "a message was left behind"; }
  int64_t messages_before_ = 0;
};

TEST_F(Messages, ATypeByteAloneGoesOutAsThirteenBytes) {
  Pair pair;
  int64_t m = MessageNew(-1, -1);
  EXPECT_EQ(MessageWriteByte(m, 3), 1);
  // 13 is 12 header bytes plus the one type byte; the last argument 1 asks for the message to be
  // freed once sent.
  EXPECT_EQ(MessageSend(m, pair.connection, 1), 13);
  EXPECT_EQ(MessageFromHandle(m), nullptr) << "freed after sending";
  // 0x0D is the length 13 in little-endian order; the other 11 header bytes stay zero.
  EXPECT_EQ(pair.ReadAvailable(), (Bytes{0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST_F(Messages, WritersLayOutLittleEndianFields) {
  int64_t m = MessageNew(-1, -1);
  // Only the low byte of 0x1FF is kept, so it goes out as 0xFF and still counts as 1 byte.
  EXPECT_EQ(MessageWriteByte(m, 0x1FF), 1);
  // 262400 is 0x00040100, laid out low byte first as 00 01 04 00.
  EXPECT_EQ(MessageWriteLong(m, 262400), 4);
  EXPECT_EQ(MessageWriteLong(m, -2), 4);
  EXPECT_EQ(MessageWriteFloat(m, 1.5f), 4);
  // Z plus the two UTF-8 bytes C3 B6 of ö plus a zero terminator make 4; the empty text below is
  // only its terminator.
  EXPECT_EQ(MessageWriteString(m, u"Zö", kTextUtf8), 4);
  EXPECT_EQ(MessageWriteString(m, u"", kTextUtf8), 1);
  // The code page has é as 0xE9 but no euro sign, which goes out as '?', so 2 characters plus the
  // terminator give 3.
  EXPECT_EQ(MessageWriteString(m, u"é\u20AC", kTextCodePage), 3);
  // UTF-16 writes 'A' as 41 00 and ends with a two-byte zero, 4 in all.
  EXPECT_EQ(MessageWriteString(m, u"A", kTextUtf16), 4);
  EXPECT_EQ(MessageWriteString(m, u"x", 99), 0) << "no such encoding";
  // 1.5f is 0x3FC00000, hence 00 00 C0 3F after the two longs; 1+4+4+4+4+1+3+4 gives the 25 bytes
  // checked below.
  EXPECT_EQ(PayloadOf(m), (Bytes{0xFF, 0x00, 0x01, 0x04, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 'Z',
                                 0xC3, 0xB6, 0x00, 0x00, 0xE9, '?', 0x00, 'A', 0x00, 0x00, 0x00}));
  EXPECT_EQ(MessagePayloadSize(m), 25);
  MessageFree(m);
}

TEST_F(Messages, ReadersWidenWithTheSign) {
  struct Case {
    Bytes payload;
    int64_t (*read)(int64_t);
    int64_t expected;
  };
  const Case cases[] = {
      {{0xC8}, MessageReadByte, -56},
      {{0x7F}, MessageReadByte, 127},
      {{0xFE, 0xFF}, MessageReadWord, -2},
      {{0x34, 0x12}, MessageReadWord, 0x1234},
      {{0x00, 0x00, 0x00, 0x80}, MessageReadLong, std::numeric_limits<int32_t>::min()},
      {{0x00, 0x01, 0x04, 0x00}, MessageReadLong, 262400},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, MessageReadQuad, std::numeric_limits<int64_t>::max()},
      {{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, MessageReadQuad, -2},
  };
  // Besides the value, each case checks that the reader moved the cursor by exactly its field's
  // width.
  for (const Case& c : cases) {
    int64_t m = MessageWith(c.payload);
    EXPECT_EQ(c.read(m), c.expected);
    EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), static_cast<int64_t>(c.payload.size()));
    MessageFree(m);
  }
  int64_t m = MessageWith({0x00, 0x00, 0xC0, 0x3F});
  EXPECT_EQ(MessageReadFloat(m), 1.5f);
  MessageFree(m);
}

TEST_F(Messages, AShortFieldReadsAsZeroAndLeavesTheCursor) {
  // Three bytes are too few for a long, a quad or a float, so each of those reads gives 0 and
  // leaves the cursor at 0.
  int64_t m = MessageWith({0x05, 0x06, 0x07});
  EXPECT_EQ(MessageReadLong(m), 0);
  EXPECT_EQ(MessageReadQuad(m), 0);
  EXPECT_EQ(MessageReadFloat(m), 0.0f);
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), 0);
  EXPECT_EQ(MessageReadByte(m), 5) << "the first of the three bytes is still next";
  // The remaining two bytes 06 07 read little-endian as 0x0706; the byte after them lies past the
  // end, reads 0, and the cursor stays at 3.
  EXPECT_EQ(MessageReadWord(m), 0x0706);
  EXPECT_EQ(MessageReadByte(m), 0);
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), 3);
  MessageFree(m);
}

TEST_F(Messages, TextsNeedTheirTerminatorAndBadUtf8BecomesReplacement) {
  struct Case {
    Bytes payload;
    int64_t encoding;
    std::u16string expected;
    int64_t cursor_after;
  };
  // A text without its terminator reads as empty and leaves the cursor; a lone 0xFF and a lead
  // byte 0xC3 cut off by the terminator each become U+FFFD; an unpaired UTF-16 high surrogate
  // comes back unchanged; encodings -1 and 7 read nothing.
  const Case cases[] = {
      {{'a', 'b', 0, 'c'}, kTextUtf8, u"ab", 3},
      {{'a', 'b'}, kTextUtf8, u"", 0},
      {{0}, kTextUtf8, u"", 1},
      {{0xFF, 'a', 0xC3, 0}, kTextUtf8, u"\uFFFDa\uFFFD", 4},
      {{0xE9, 0}, kTextCodePage, u"é", 2},
      {{'A', 0, 0x3C, 0xD8, 0, 0}, kTextUtf16, u"A\xD83C", 6},
      {{'A', 0, 0}, kTextUtf16, u"", 0},
      {{'A', 0}, -1, u"", 0},
      {{'a', 0}, 7, u"", 0},
  };
  for (const Case& c : cases) {
    int64_t m = MessageWith(c.payload);
    EXPECT_EQ(MessageReadString(m, c.encoding), c.expected);
    EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), c.cursor_after);
    MessageFree(m);
  }
}

TEST_F(Messages, SeekingStaysInThePayloadAndExtendsPastTheEnd) {
  int64_t m = MessageWith(Bytes(10, 0xAB));
  EXPECT_EQ(MessageSeek(m, 4, kSeekAbsolute), 4);
  EXPECT_EQ(MessageSeek(m, 3, kSeekRelative), 7);
  // Seeking before the start clamps to 0, for relative and absolute offsets alike.
  EXPECT_EQ(MessageSeek(m, -100, kSeekRelative), 0);
  EXPECT_EQ(MessageSeek(m, -5, kSeekAbsolute), 0);
  // From cursor 0, adding INT64_MIN clamps to 0 too.
  EXPECT_EQ(MessageSeek(m, INT64_MIN, kSeekRelative), 0);
  EXPECT_EQ(MessagePayloadSize(m), 10);
  // Seeking past the end grows the payload up to the new cursor, here from 10 to 100 bytes.
  EXPECT_EQ(MessageSeek(m, 100, kSeekAbsolute), 100);
  EXPECT_EQ(MessagePayloadSize(m), 100);
  Bytes payload = PayloadOf(m);
  EXPECT_EQ(Bytes(payload.begin() + 10, payload.end()), Bytes(90, 0)) << "extended with zeros";
  // From 100, adding INT64_MAX asks for a size that cannot be reached, so neither the cursor nor
  // the size changes.
  EXPECT_EQ(MessageSeek(m, INT64_MAX, kSeekRelative), 100) << "an impossible size leaves the cursor";
  EXPECT_EQ(MessagePayloadSize(m), 100);
  MessageFree(m);
}

TEST_F(Messages, NumbersFollowTheSlotRule) {
  int64_t first = MessageNew(5, -1);
  // The handle lies above 65535, out of the range of slot numbers such as the 5 used here, so both
  // can name the same message without clashing.
  ASSERT_GT(first, 65535);
  MessageWriteByte(5, 1);
  EXPECT_EQ(MessagePayloadSize(first), 1) << "slot and handle name the same message";
  // A second message in an occupied slot frees the first; its old handle then names nothing.
  int64_t second = MessageNew(5, 16);
  EXPECT_NE(second, first);
  EXPECT_EQ(MessageFromHandle(first), nullptr) << "the older message in the slot was freed";
  EXPECT_EQ(MessagePayloadSize(5), 0);
  // 65536 and -2 lie outside the accepted numbers, so no message is made and 0 comes back.
  EXPECT_EQ(MessageNew(65536, -1), 0);
  EXPECT_EQ(MessageNew(-2, -1), 0);
  // Freeing by slot number also frees the message under its handle; after that, writes and reads
  // on the stale handle give 0 and a send gives -1.
  MessageFree(5);
  EXPECT_EQ(MessageFromHandle(second), nullptr);
  EXPECT_EQ(MessageWriteByte(second, 1), 0);
  EXPECT_EQ(MessageReadByte(second), 0);
  EXPECT_EQ(MessageSend(second, 1, 1), -1);
}

TEST_F(Messages, AMessageCanBeAppendedToItself) {
  int64_t m = MessageNew(-1, 16);
  MessageWriteData(m, Bytes{1, 2, 3, 4});
  NetworkMessage* record = MessageFromHandle(m);
  Bytes expected{1, 2, 3, 4};
  // The span points into the message's own block, which grows and may move while being copied.
  // Each round doubles the payload, 4 bytes becoming 4 << 12 = 16384 after 12 rounds.
  for (int i = 0; i < 12; ++i) {
    // The block grows while its own bytes are being copied.
    EXPECT_EQ(MessageWriteData(m, std::span(record->block.data() + 12, static_cast<size_t>(record->length - 12))),
              static_cast<int64_t>(expected.size()));
    expected.insert(expected.end(), expected.begin(), expected.end());
  }
  EXPECT_EQ(PayloadOf(m), expected);
  MessageFree(m);
}

TEST_F(Messages, FinishShrinksTheBlockAndRewinds) {
  // After one long the message needs 12 + 4 = 16 bytes of its 8192; Finish trims the block to
  // those 16, puts the cursor back at 0 and returns the same handle.
  int64_t m = MessageNew(-1, 8192);
  MessageWriteLong(m, 7);
  EXPECT_EQ(MessageFinish(m), m);
  EXPECT_EQ(MessageFromHandle(m)->block.size(), 16u);
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), 0);
  EXPECT_EQ(MessageReadLong(m), 7);
  // Only the low byte of the little-endian length is checked, which for 16 is the whole value.
  EXPECT_EQ(MessageFromHandle(m)->block[0], 16) << "the stored length heads the block";
  MessageFree(m);
}

// ---- framed receive

TEST_F(Messages, AReceivedFrameReadsFromItsTypeByte) {
  Pair pair;
  pair.Write(Frame({22, 0xC8, 'h', 'i', 0}));
  // The second argument is 0 in most of these tests, and then one call takes all of a frame that
  // has already arrived; with 1, each call takes at most 2048 bytes, as tested below.
  int64_t m = MessageReceive(pair.connection, 0);
  ASSERT_NE(m, 0);
  // The cursor starts at the payload's first byte, the type byte 22, not at the header.
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), 0);
  EXPECT_EQ(MessageReadByte(m), 22);
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), 1);
  EXPECT_EQ(MessageReadByte(m), -56);
  EXPECT_EQ(MessageReadString(m, kTextUtf8), u"hi");
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), MessagePayloadSize(m));
  // Once the queued frame has been taken, a further call finds nothing and gives 0.
  EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
  MessageFree(m);
}

TEST_F(Messages, AFrameOfTwelveBytesIsAnEmptyMessageAtOnce) {
  Pair pair;
  // A frame whose length is exactly 12 is complete with its header and carries an empty payload.
  pair.Write(Frame({}));
  int64_t m = MessageReceive(pair.connection, 0);
  ASSERT_NE(m, 0);
  EXPECT_EQ(MessagePayloadSize(m), 0);
  EXPECT_EQ(MessageReadByte(m), 0);
  MessageFree(m);
}

TEST_F(Messages, TheHeaderBytesAfterTheLengthAreNotKept) {
  Pair pair;
  Bytes frame = Frame({9});
  // Bytes 4 to 11 of the header are filled with 0xEE; the message stores zeros there, so only the
  // length field comes over from the received header.
  for (int i = 4; i < 12; ++i) frame[static_cast<size_t>(i)] = 0xEE;
  pair.Write(frame);
  int64_t m = MessageReceive(pair.connection, 0);
  ASSERT_NE(m, 0);
  NetworkMessage* record = MessageFromHandle(m);
  EXPECT_EQ(Bytes(record->block.begin() + 4, record->block.begin() + 12), Bytes(8, 0));
  EXPECT_EQ(MessageReadByte(m), 9);
  MessageFree(m);
}

TEST_F(Messages, AFrameArrivingByteByByteCompletesWithItsLastByte) {
  Pair pair;
  Bytes frame = Frame({3, 'a', 'b', 'c', 0, 1, 2, 3, 4});
  // Between calls, the bytes of the partial frame stay with the connection; only the call that
  // takes the 21st byte gives a message.
  for (size_t i = 0; i < frame.size(); ++i) {
    pair.Write({frame[i]});
    int64_t m = MessageReceive(pair.connection, 0);
    if (i + 1 < frame.size()) {
      ASSERT_EQ(m, 0) << "returned early at byte " << i;
    } else {
      ASSERT_NE(m, 0);
      EXPECT_EQ(PayloadOf(m), (Bytes{3, 'a', 'b', 'c', 0, 1, 2, 3, 4}));
      MessageFree(m);
    }
  }
}

TEST_F(Messages, TwoFramesTogetherComeOutOnePerCall) {
  Pair pair;
  // The two frames are 14 and 15 bytes in one write; a call stops at the frame boundary and leaves
  // the rest for the next call.
  Bytes both = Frame({1, 1});
  Bytes second = Frame({2, 2, 2});
  both.insert(both.end(), second.begin(), second.end());
  pair.Write(both);
  int64_t first = MessageReceive(pair.connection, 0);
  ASSERT_NE(first, 0);
  EXPECT_EQ(PayloadOf(first), (Bytes{1, 1}));
  int64_t next = MessageReceive(pair.connection, 0);
  ASSERT_NE(next, 0);
  EXPECT_EQ(PayloadOf(next), (Bytes{2, 2, 2}));
  EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
  MessageFree(first);
  MessageFree(next);
}

TEST_F(Messages, SmallChunksTakeAFrameIn2048ByteSteps) {
  Pair pair;
  pair.Write(Frame(Bytes(5000, 7)));
  // Counting starts at 1 so that the call that returns the message counts as well: 5012 bytes take
  // 2048 + 2048 + 916, three calls.
  int calls = 1;
  int64_t m;
  while ((m = MessageReceive(pair.connection, 1)) == 0) ++calls;
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(MessagePayloadSize(m), 5000);
  MessageFree(m);
}

TEST_F(Messages, ALengthBelowTheHeaderSlidesOneByteOn) {
  // Each length is below 12, the size of the header alone, so it cannot be a frame; the 20 zero
  // bytes after it give the receiver something to slide over.
  for (int32_t length : {5, 0, 11, -1, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(length);
    Pair pair;
    Bytes junk(12, 0);
    std::memcpy(junk.data(), &length, 4);
    pair.Write(junk);
    pair.Write(Bytes(20, 0));
    int64_t before = MessageBytesReceived();
    EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
    // The first call reads the whole 12-byte header, finds the length too small and makes no
    // message.
    EXPECT_EQ(MessageBytesReceived() - before, 12);
    EXPECT_EQ(CountMessages(), messages_before_) << "no message for a short length";
    EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
    // The shifted window of a negative length holds its high byte lower down, which reads as a
    // plausible length; then the body's bytes follow in the same call.
    if (length >= 0) {
      // For a length of 0 to 11, the window shifted by one byte holds only zeros, so its length is
      // again too small and just one more byte is taken.
      EXPECT_EQ(MessageBytesReceived() - before, 13) << "the next call takes exactly one byte";
    }
    EXPECT_TRUE(TcpIsAlive(pair.connection));
    pair.ClosePeer();
    // Any partial frame has to be dropped here, or TearDown would find an extra message when the
    // length is negative.
    MessageReceive(pair.connection, 0);  // notices the end and drops the partial frame
  }
}

TEST_F(Messages, AFrameAboveTheCapGivesTheConnectionUp) {
  {
    Pair pair;
    // A frame of exactly kMaxFrameLength is accepted and its message waits for a body that never
    // comes; leaving this scope closes the connection.
    pair.Write(Frame({}, static_cast<int32_t>(kMaxFrameLength)));
    EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
    EXPECT_TRUE(TcpIsAlive(pair.connection)) << "the cap itself is allowed";
    EXPECT_EQ(CountMessages(), messages_before_ + 1) << "its body is being received";
  }
  // Closing the connection dropped the unfinished frame (checked by the next receive).
  Pair pair;
  // One byte over the cap and the receiver closes the connection, so the server's end reads 0, the
  // end of the stream.
  pair.Write(Frame({}, static_cast<int32_t>(kMaxFrameLength + 1)));
  EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
  EXPECT_FALSE(TcpIsAlive(pair.connection));
  uint8_t byte;
  EXPECT_EQ(read(pair.peer, &byte, 1), 0) << "the server sees the end";
  EXPECT_EQ(CountMessages(), messages_before_);
}

TEST_F(Messages, APeerEndingInTheMiddleOfAFrameLeavesNothingBehind) {
  Pair pair;
  Bytes frame = Frame(Bytes(100, 1));
  // Only the first 50 of 112 bytes arrive: one message exists for the unfinished frame.
  pair.Write(Bytes(frame.begin(), frame.begin() + 50));
  EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
  EXPECT_EQ(CountMessages(), messages_before_ + 1);
  pair.ClosePeer();
  // Once the peer has ended, the unfinished frame's message is freed and the count returns to its
  // old value.
  EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
  EXPECT_EQ(CountMessages(), messages_before_);
  // Further receives on the ended stream still give 0.
  EXPECT_EQ(MessageReceive(pair.connection, 0), 0);
}

TEST_F(Messages, PartialFramesBelongToTheirOwnConnection) {
  Pair a;
  Pair b;
  Bytes frame_a = Frame({0xA});
  Bytes frame_b = Frame({0xB, 0xB});
  // a stops inside its header after 7 bytes while b has its header and one body byte; the two are
  // then finished in reverse order, so mixing up their states would corrupt both payloads.
  a.Write(Bytes(frame_a.begin(), frame_a.begin() + 7));
  b.Write(Bytes(frame_b.begin(), frame_b.begin() + 13));
  EXPECT_EQ(MessageReceive(a.connection, 0), 0);
  EXPECT_EQ(MessageReceive(b.connection, 0), 0);
  a.Write(Bytes(frame_a.begin() + 7, frame_a.end()));
  b.Write(Bytes(frame_b.begin() + 13, frame_b.end()));
  int64_t from_b = MessageReceive(b.connection, 0);
  int64_t from_a = MessageReceive(a.connection, 0);
  EXPECT_EQ(PayloadOf(from_a), Bytes{0xA});
  EXPECT_EQ(PayloadOf(from_b), (Bytes{0xB, 0xB}));
  MessageFree(from_a);
  MessageFree(from_b);
}

// ---- framed send

TEST_F(Messages, ASmallSendBufferGivesPartialSendsThatStillDeliverTheWholeFrame) {
  // With a 2048-byte send buffer, MessageSend must loop over partial writes; the reader thread
  // drains the other end meanwhile, or the send would wait for space forever.
  Pair pair(2048);
  int64_t m = MessageNew(-1, -1);
  Bytes payload(300000);
  // i * 7 truncated to a byte gives a pattern in which reordered or repeated chunks would not
  // compare equal.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  MessageWriteData(m, payload);
  Bytes received;
  std::thread reader([&] {
    uint8_t buffer[1000];
    // Stops at a whole frame, at the peer's end, or at an error.
    while (received.size() < payload.size() + 12) {
      ssize_t count = read(pair.peer, buffer, sizeof buffer);
      if (count <= 0) break;
      received.insert(received.end(), buffer, buffer + count);
    }
  });
  int64_t before = MessageBytesSent();
  EXPECT_EQ(MessageSend(m, pair.connection, 1), 300012);
  reader.join();
  EXPECT_EQ(MessageBytesSent() - before, 300012);
  ASSERT_EQ(received.size(), 300012u);
  EXPECT_EQ(Bytes(received.begin() + 12, received.end()), payload);
  // 300012 is 0x0493EC, so the length needs three bytes, read here low byte first; the fourth byte
  // is zero.
  EXPECT_EQ(received[0] | received[1] << 8 | received[2] << 16, 300012);
}

TEST_F(Messages, APeerClosingDuringASendFailsTheSendAndTheProcessSurvives) {
  // Runs once freeing after the send and once keeping the message, which the caller then frees.
  for (int64_t free_after : {1, 0}) {
    Pair pair;
    int64_t m = MessageNew(-1, -1);
    // 4 MiB is far larger than the socket can buffer, so the send is still going when the peer
    // closes.
    MessageWriteData(m, Bytes(4 << 20, 1));
    std::thread closer([&] {
      uint8_t buffer[4096];
      // Blocks until the first bytes arrive, so the close comes only after the send has begun.
      ASSERT_GT(read(pair.peer, buffer, sizeof buffer), 0);  // the send has begun
      pair.ClosePeer();
    });
    // A failed send still frees the message when asked to, and keeps it otherwise, as the next
    // lines check.
    EXPECT_EQ(MessageSend(m, pair.connection, free_after), -1);
    closer.join();
    EXPECT_EQ(MessageFromHandle(m) == nullptr, free_after == 1);
    if (!free_after) MessageFree(m);
  }
}

TEST_F(Messages, SendingOnALostOrUnknownConnectionFailsAndStillFrees) {
  Pair pair;
  // The server's end is already closed before the send starts.
  pair.ClosePeer();
  int64_t m = MessageNew(-1, -1);
  MessageWriteByte(m, 4);
  EXPECT_EQ(MessageSend(m, pair.connection, 1), -1);
  EXPECT_EQ(MessageFromHandle(m), nullptr);
  m = MessageNew(-1, -1);
  // 987654321 was never handed out as a connection; the send fails and still frees the message.
  EXPECT_EQ(MessageSend(m, 987654321, 1), -1);
  EXPECT_EQ(MessageFromHandle(m), nullptr);
}

TEST_F(Messages, FramesOfTwoThreadsNeverInterleave) {
  // Two threads send on one connection through a 4096-byte buffer, so each 20012-byte frame goes
  // out in several writes; a frame is whole only if no other frame's bytes come between its
  // pieces.
  Pair pair(4096);
  constexpr int kFrames = 40;
  constexpr int kSize = 20000;
  Bytes received;
  std::thread reader([&] {
    uint8_t buffer[4096];
    while (received.size() < static_cast<size_t>(2 * kFrames * (kSize + 12))) {
      ssize_t count = read(pair.peer, buffer, sizeof buffer);
      if (count <= 0) break;
      received.insert(received.end(), buffer, buffer + count);
    }
  });
  auto sender = [&](uint8_t fill) {
    for (int i = 0; i < kFrames; ++i) {
      int64_t m = MessageNew(-1, -1);
      MessageWriteData(m, Bytes(kSize, fill));
      EXPECT_EQ(MessageSend(m, pair.connection, 1), kSize + 12);
    }
  };
  std::thread one(sender, uint8_t{1});
  std::thread two(sender, uint8_t{2});
  one.join();
  two.join();
  reader.join();
  ASSERT_EQ(received.size(), static_cast<size_t>(2 * kFrames * (kSize + 12)));
  // Steps over the stream one frame at a time; each body must be all 1s or all 2s, and the headers
  // are not checked.
  for (size_t at = 0; at < received.size(); at += kSize + 12) {
    Bytes body(received.begin() + static_cast<std::ptrdiff_t>(at + 12),
               received.begin() + static_cast<std::ptrdiff_t>(at + 12 + kSize));
    ASSERT_EQ(body, Bytes(kSize, body[0])) << "frame at " << at << " is mixed";
  }
}

}  // namespace
