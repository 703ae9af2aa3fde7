// The scripted test server.
#include "tests/client/test_server.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

// ---- Payload ----------------------------------------------------------------------------------------

namespace {

// Writes the value lowest byte first and keeps only `size` bytes: 0x1234 at size 2 gives 0x34
// 0x12, and 300 at size 1 gives 44.
void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Only the low 8 bits are written, so -1 becomes 0xFF.
Payload& Payload::Byte(int64_t value) {
  PutLittleEndian(bytes_, static_cast<uint64_t>(value), 1);
  return *this;
}
Payload& Payload::Word(int64_t value) {
  PutLittleEndian(bytes_, static_cast<uint64_t>(value), 2);
  return *this;
}
Payload& Payload::Long(int64_t value) {
  PutLittleEndian(bytes_, static_cast<uint64_t>(value), 4);
  return *this;
}
Payload& Payload::Quad(int64_t value) {
  PutLittleEndian(bytes_, static_cast<uint64_t>(value), 8);
  return *this;
}
// The float's IEEE bit pattern is copied into an integer and then written as four little-endian
// bytes.
Payload& Payload::Float(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutLittleEndian(bytes_, bits, 4);
  return *this;
}
// No length prefix is written; the reader finds the end at the zero byte.
Payload& Payload::Text(std::string_view utf8) {
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
  bytes_.push_back(0);
  return *this;
}
// Each int is cut to its low byte, like Byte.
Payload& Payload::Bytes(std::initializer_list<int> bytes) {
  for (int b : bytes) bytes_.push_back(static_cast<uint8_t>(b));
  return *this;
}

// The length counts the 12 header bytes as well: a 2-byte payload gives a 14-byte frame, 0x0E 0 0
// 0, then eight zero bytes, then the payload.
std::vector<uint8_t> Payload::Frame() const {
  std::vector<uint8_t> frame;
  PutLittleEndian(frame, bytes_.size() + 12, 4);
  frame.insert(frame.end(), 8, 0);
  frame.insert(frame.end(), bytes_.begin(), bytes_.end());
  return frame;
}

// ---- FrameReader --------------------------------------------------------------------------------------

int64_t FrameReader::Byte() {
  // Past the end, the position does not move and the read yields 0, so a short frame shows up only
  // through short_read.
  if (at_ + 1 > bytes_.size()) {
    short_read = true;
    return 0;
  }
  return bytes_[at_++];
}

int64_t FrameReader::Long() {
  if (at_ + 4 > bytes_.size()) {
    short_read = true;
    return 0;
  }
  uint32_t value = 0;
  // Bytes are assembled lowest first, then cast to int32 so the value is sign-extended: FF FF FF
  // FF reads as -1.
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[at_ + static_cast<size_t>(i)]) << (8 * i);
  at_ += 4;
  return static_cast<int32_t>(value);
}

float FrameReader::Float() {
  // Reads through Long, so a short read gives zero bits, which is 0.0f.
  const auto bits = static_cast<uint32_t>(Long());
  float value = 0;
  std::memcpy(&value, &bits, 4);
  return value;
}

std::string FrameReader::Text() {
  std::string text;
  // Scans for the terminating zero. A text without one is a short read and leaves the position
  // unmoved; a lone zero byte reads as an empty text and moves the position past the zero.
  size_t end = at_;
  while (end < bytes_.size() && bytes_[end] != 0) ++end;
  if (end >= bytes_.size()) {
    short_read = true;
    return text;
  }
  text.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(end));
  at_ = end + 1;
  return text;
}

// ---- TestServer ---------------------------------------------------------------------------------------

namespace {

// The state of a TCP socket (TCP_ESTABLISHED, TCP_FIN_WAIT1, ...); -1 when it cannot be read.
int TcpState(int descriptor) {
  // The state is read with the TCP_INFO socket option, which is specific to Linux.
  tcp_info info{};
  socklen_t size = sizeof info;
  return getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? info.tcpi_state : -1;
}

}  // namespace

// The address has port 0, so the kernel picks a free port, and getsockname reads it back. When
// setup fails the test is marked failed and the port stays 0.
TestServer::TestServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The checks stop at the first failure, so a failed socket call is never bound.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 4) != 0) {
    ADD_FAILURE() << "the test server cannot listen";
    return;
  }
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
}

// The client connection is closed in the orderly way before the listener is closed.
TestServer::~TestServer() {
  Close();
  if (listener_ >= 0) close(listener_);
}

// Waits for a connection. The previous connection is closed and its buffered bytes are dropped, so
// they cannot be read as the new client's.
bool TestServer::Accept(int timeout_ms) {
  pollfd waiting{listener_, POLLIN, 0};
  if (poll(&waiting, 1, timeout_ms) <= 0) return false;
  Close();
  client_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  pending_.clear();
  return client_ >= 0;
}

// Takes frames out of pending_ first and reads more only when no whole frame is buffered. The
// deadline is fixed once, so the total wait stays within timeout_ms.
std::optional<std::vector<uint8_t>> TestServer::Receive(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (pending_.size() >= 12) {
      uint32_t length = 0;
      for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(pending_[static_cast<size_t>(i)]) << (8 * i);
      // The lower limit 13 is the 12 header bytes plus at least the type byte. The upper limit of
      // 1 MiB rejects a length that makes no sense.
      if (length < 13 || length > (1u << 20)) {
        ADD_FAILURE() << "the client sent a frame of length " << length;
        return std::nullopt;
      }
      // A non-zero header byte fails the test but does not stop the frame from being returned.
      for (int i = 4; i < 12; ++i)
        if (pending_[static_cast<size_t>(i)] != 0) ADD_FAILURE() << "header byte " << i << " is not 0";
      // Only a complete frame is taken. Bytes after it stay buffered: 20 pending bytes with a
      // length of 14 return a 2-byte payload and leave 6 bytes.
      if (pending_.size() >= length) {
        std::vector<uint8_t> payload(pending_.begin() + 12, pending_.begin() + length);
        pending_.erase(pending_.begin(), pending_.begin() + length);
        return payload;
      }
    }
    if (client_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd waiting{client_, POLLIN, 0};
    // A timeout or a poll error ends the wait with nullopt. Any partial frame stays in pending_.
    if (poll(&waiting, 1, static_cast<int>(left)) <= 0) return std::nullopt;
    uint8_t buffer[4096];
    const ssize_t count = recv(client_, buffer, sizeof buffer, 0);
    // A return of 0 is the client's orderly close; a negative return is an error. Both end the
    // wait.
    if (count <= 0) return std::nullopt;
    pending_.insert(pending_.end(), buffer, buffer + count);
  }
}

// Buffered bytes count as not silent. The peek leaves the byte for Receive, and a closed stream,
// where recv returns 0, counts as silent.
bool TestServer::Silent(int timeout_ms) {
  if (!pending_.empty()) return false;
  if (client_ < 0) return true;
  pollfd waiting{client_, POLLIN, 0};
  if (poll(&waiting, 1, timeout_ms) <= 0) return true;
  uint8_t byte = 0;
  return recv(client_, &byte, 1, MSG_PEEK) <= 0;
}

// Reads until the stream ends. Data that arrives first is kept in pending_ rather than thrown
// away.
bool TestServer::ClientClosed(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (client_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd waiting{client_, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left)) <= 0) return false;
    uint8_t buffer[4096];
    const ssize_t count = recv(client_, buffer, sizeof buffer, 0);
    if (count <= 0) return true;  // the end of the stream, or a reset
    pending_.insert(pending_.end(), buffer, buffer + count);
  }
  // Reached only when there was no client connection from the start.
  return false;
}

// Loops because send may take only part of the bytes. MSG_NOSIGNAL makes a send on a closed
// connection fail instead of raising SIGPIPE.
bool TestServer::SendBytes(const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t count = send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<size_t>(count);
  }
  // Even over the loopback the bytes reach the client's socket a moment after the send, later on a busy
  // machine: what the client reads in its next frame must not depend on that moment. The client's side
  // acknowledges what it has taken; a connection that ended takes nothing more.
  return WaitUntil([this] {
    int unacknowledged = 0;
    // On a connection that is no longer established, nothing more can be acknowledged, so the wait
    // ends.
    if (TcpState(client_) != TCP_ESTABLISHED) return true;
    // SIOCOUTQ gives the count of sent bytes not yet acknowledged; 0 means the client's side has
    // taken them all.
    return ioctl(client_, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
  });
}

// Shuts down the writing side, then waits until the socket leaves the states where its FIN is
// still unacknowledged. If the shutdown fails, the socket is closed at once.
void TestServer::Close() {
  if (client_ < 0) return;
  // Like the bytes before it, the end reaches the client once it acknowledged it.
  if (shutdown(client_, SHUT_WR) == 0) WaitUntil([this] {
      const int state = TcpState(client_);
      return state != TCP_FIN_WAIT1 && state != TCP_LAST_ACK && state != TCP_CLOSING;
    });
  close(client_);
  client_ = -1;
}

// A linger of zero seconds makes close send a reset and discard unsent data, so the client sees an
// abrupt end instead of an orderly one.
void TestServer::Reset() {
  if (client_ < 0) return;
  linger hard{1, 0};
  setsockopt(client_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  close(client_);
  client_ = -1;
}

// ---- The server's messages ----------------------------------------------------------------------------

namespace server_message {

// A status of 0 carries a reason text; any other status is a single byte. The validation and
// create-match replies follow the same pattern.
Payload RegisterReply(int64_t status, std::string_view reason) {
  Payload m(1);
  m.Byte(status);
  if (status == 0) m.Text(reason);
  return m;
}

Payload ValidationReply(int64_t status, std::string_view reason) {
  Payload m(2);
  m.Byte(status);
  if (status == 0) m.Text(reason);
  return m;
}

// The accepted login shares type 3 with the refusal and is told apart by its first byte, 1 here
// and 0 in LoginRefused. Experience and coins are 8 bytes each, the other numbers 4.
Payload LoginAccepted(int64_t id, std::string_view name, int64_t won, int64_t lost, int64_t experience, int64_t coins) {
  Payload m(3);
  m.Byte(1).Long(id).Text(name).Long(won).Long(lost).Quad(experience).Quad(coins);
  return m;
}

Payload LoginRefused(std::string_view reason) {
  Payload m(3);
  m.Byte(0).Text(reason);
  return m;
}

Payload PlayerRemoved(int64_t id) {
  Payload m(6);
  m.Long(id);
  return m;
}

Payload MatchRemoved(int64_t id) {
  Payload m(8);
  m.Long(id);
  return m;
}

Payload ChatLine(std::string_view text) {
  Payload m(9);
  m.Text(text);
  return m;
}

Payload CreateMatchReply(int64_t status, std::string_view reason) {
  Payload m(10);
  m.Byte(status);
  if (status == 0) m.Text(reason);
  return m;
}

Payload JoinRequested(int64_t id, std::string_view name, int64_t experience, int64_t coins) {
  Payload m(11);
  m.Long(id).Text(name).Quad(experience).Quad(coins);
  return m;
}

// The two rates are written as IEEE float bits, and the seat as one byte.
Payload MatchOpened(int64_t id, float coins_per_point, float tax_rate, int64_t own_seat) {
  Payload m(14);
  m.Long(id).Float(coins_per_point).Float(tax_rate).Byte(own_seat);
  return m;
}

Payload OpeningCardShown(int64_t slot, int64_t card, int64_t player_id) {
  Payload m(18);
  m.Byte(slot).Byte(card).Long(player_id);
  return m;
}

Payload TurnStart(int64_t seat, int64_t seconds) {
  Payload m(21);
  m.Byte(seat).Byte(seconds);
  return m;
}

Payload MatchEnd(int64_t winner_seat, int64_t settlement, int64_t coins) {
  Payload m(30);
  m.Byte(winner_seat).Byte(settlement).Quad(coins);
  return m;
}

// Each flag bit adds one field in a fixed order: flags 0x41 give the name and the coins. The bits
// 0x02 and 0x04 add nothing here.
void AppendPlayerRecord(Payload& m, const PlayerRecord& r) {
  m.Byte(r.flags).Long(r.id);
  if (r.flags & 0x01) m.Text(r.name);
  if (r.flags & 0x08) m.Long(r.won);
  if (r.flags & 0x10) m.Long(r.lost);
  if (r.flags & 0x20) m.Long(r.experience);
  if (r.flags & 0x40) m.Quad(r.coins);
}

// Records are concatenated with no count before them, so the list ends where the frame ends.
// MatchUpdate works the same way.
Payload PlayerUpdate(std::initializer_list<PlayerRecord> records) {
  Payload m(5);
  for (const PlayerRecord& r : records) AppendPlayerRecord(m, r);
  return m;
}

namespace {
// Kind 2 writes the player's full fields and kind 1 writes a name and coins; any other kind writes
// only the kind byte.
void AppendSeat(Payload& m, const SeatRecord& seat) {
  m.Byte(seat.kind);
  if (seat.kind == 2) m.Long(seat.id).Text(seat.name).Long(seat.experience).Quad(seat.coins);
  if (seat.kind == 1) m.Text(seat.name).Quad(seat.coins);
}
}  // namespace

// Writes the id, the stake as a float and the closed byte, then both seats in order.
void AppendMatchRecord(Payload& m, const MatchRecord& r) {
  m.Long(r.id).Float(r.coins_per_point).Byte(r.closed);
  AppendSeat(m, r.first);
  AppendSeat(m, r.second);
}

Payload MatchUpdate(std::initializer_list<MatchRecord> records) {
  Payload m(7);
  for (const MatchRecord& r : records) AppendMatchRecord(m, r);
  return m;
}

}  // namespace server_message
