// Fuzzes the framed receive and every field reader: the input is a byte stream from a hostile server,
// preceded by a few bytes that choose how the received messages are read.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/core/tcp.h"
#include "support/network_message.h"

namespace {

constexpr size_t kScriptSize = 8;

// Reads the message field by field as the script says, as a dispatcher would.
void ReadAll(int64_t m, const uint8_t* script) {
  for (int step = 0; step < 64; ++step) {
    switch (script[step % kScriptSize] % 10) {
      case 0: MessageReadByte(m); break;
      case 1: MessageReadWord(m); break;
      case 2: MessageReadLong(m); break;
      case 3: MessageReadQuad(m); break;
      case 4: MessageReadFloat(m); break;
      case 5: MessageReadString(m, kTextUtf8); break;
      case 6: MessageReadString(m, kTextCodePage); break;
      case 7: MessageReadString(m, kTextUtf16); break;
      case 8: MessageSeek(m, static_cast<int8_t>(script[(step + 1) % kScriptSize]), kSeekRelative); break;
      default:
        if (MessageSeek(m, kSeekQuery, 0) > MessagePayloadSize(m)) __builtin_trap();
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kScriptSize + 1) return 0;
  const uint8_t* script = data;
  const int64_t small_chunks = data[kScriptSize] & 1;
  const bool peer_ends = data[kScriptSize] & 2;
  data += kScriptSize + 1;
  size -= kScriptSize + 1;

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  int64_t connection = TcpAdopt(ends[0]);
  size_t written = 0;
  // Feed the stream in pieces between receives, so frames straddle the reads.
  for (int calls = 0; calls < 4096; ++calls) {
    if (written < size) {
      size_t piece = std::min<size_t>(size - written, 1 + (calls * 37) % 301);
      ssize_t count = send(ends[1], data + written, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (count > 0) written += static_cast<size_t>(count);
      if (written == size && peer_ends) {
        close(ends[1]);
        ends[1] = -1;
      }
    }
    int64_t m = MessageReceive(connection, small_chunks);
    if (m != 0) {
      if (MessagePayloadSize(m) < 0 || MessagePayloadSize(m) > kMaxFrameLength) __builtin_trap();
      ReadAll(m, script);
      MessageFree(m);
    } else if (written == size && TcpPoll(connection) != kTcpData) {
      break;
    }
  }
  TcpClose(connection);
  if (ends[1] >= 0) close(ends[1]);
  // Any receive drops the unfinished frames of closed connections: nothing may be left.
  MessageReceive(connection, 0);
  if (CountMessages() != 0) __builtin_trap();
  return 0;
}
