// A game server for the client's tests: it listens on a loopback port, takes the client's connection
// and is scripted by each test case. It speaks the protocol's frame (a 32-bit total length including
// the 12 header bytes, 8 header bytes, then the payload whose first byte is the type) with its own
// code, independent of the client's message module, and builds the server's messages field by field
// as the protocol lays them out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/hang_limit.h"

// A message payload built field by field (little-endian, no padding), framed on demand.
class Payload {
 public:
  explicit Payload(int64_t type) { Byte(type); }
  Payload& Byte(int64_t value);
  Payload& Word(int64_t value);
  Payload& Long(int64_t value);
  Payload& Quad(int64_t value);
  Payload& Float(float value);
  // UTF-8 bytes and one zero byte.
  Payload& Text(std::string_view utf8);
  Payload& Bytes(std::initializer_list<int> bytes);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The whole frame: total length, eight zero bytes, the payload.
  std::vector<uint8_t> Frame() const;

 private:
  std::vector<uint8_t> bytes_;
};

// Reads a client frame's payload field by field; a field past the end reads as 0 and sets `short_read`.
class FrameReader {
 public:
  explicit FrameReader(std::vector<uint8_t> payload) : bytes_(std::move(payload)) {}
  int64_t Byte();
  int64_t Long();
  float Float();
  std::string Text();
  bool AtEnd() const { return at_ >= bytes_.size(); }
  bool short_read = false;

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

class TestServer {
 public:
  TestServer();  // listening on 127.0.0.1 at a free port
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  // What the client is to do is waited for until only a hang would still wait (a short time only where a
  // test asks whether something happens at all).
  static constexpr int kHangMs = static_cast<int>(kHangLimit.count());
  // Takes the client's next connection (the one before is closed); false when none came in time.
  bool Accept(int timeout_ms = kHangMs);
  // The payload of the next frame the client sent (type byte first); nullopt when none came in time or
  // the client closed. A header that breaks the frame rules fails the test.
  std::optional<std::vector<uint8_t>> Receive(int timeout_ms = kHangMs);
  // Whether nothing arrives from the client within the time.
  bool Silent(int timeout_ms = 50);
  // Whether the client closed its end within the time; what it sent before stays for Receive.
  bool ClientClosed(int timeout_ms = kHangMs);
  // Sends raw bytes (a frame, several, or a piece of one); once it returns the client's socket holds them.
  bool SendBytes(const std::vector<uint8_t>& bytes);
  bool Send(const Payload& message) { return SendBytes(message.Frame()); }
  // Ends the connection: an orderly close, or a reset that loses what the client did not read.
  void Close();
  void Reset();

 private:
  int listener_ = -1;
  int client_ = -1;
  int port_ = 0;
  std::vector<uint8_t> pending_;
};

// The server's messages, each as the protocol lays out its fields.
namespace server_message {
Payload RegisterReply(int64_t status, std::string_view reason = {});
Payload ValidationReply(int64_t status, std::string_view reason = {});
Payload LoginAccepted(int64_t id, std::string_view name, int64_t won, int64_t lost, int64_t experience, int64_t coins);
Payload LoginRefused(std::string_view reason);
Payload PlayerRemoved(int64_t id);
Payload MatchRemoved(int64_t id);
Payload ChatLine(std::string_view text);
Payload CreateMatchReply(int64_t status, std::string_view reason = {});
Payload JoinRequested(int64_t id, std::string_view name, int64_t experience, int64_t coins);
Payload MatchOpened(int64_t id, float coins_per_point, float tax_rate, int64_t own_seat);
Payload OpeningCardShown(int64_t slot, int64_t card, int64_t player_id);
Payload TurnStart(int64_t seat, int64_t seconds);
Payload MatchEnd(int64_t winner_seat, int64_t settlement, int64_t coins);

// Player-update records: flags, id, then the flagged fields (name, won, lost, experience, coins).
struct PlayerRecord {
  int64_t flags = 0;
  int64_t id = 0;
  std::string name;
  int64_t won = 0, lost = 0, experience = 0, coins = 0;
};
Payload PlayerUpdate(std::initializer_list<PlayerRecord> records);
void AppendPlayerRecord(Payload& message, const PlayerRecord& record);

// Match-update seats: kind 2 a player (id, name, experience, coins), 1 the computer (name, coins), 0 empty.
struct SeatRecord {
  int64_t kind = 0;
  int64_t id = 0;
  std::string name;
  int64_t experience = 0;
  int64_t coins = 0;
};
struct MatchRecord {
  int64_t id = 0;
  float coins_per_point = 0;
  int64_t closed = 0;
  SeatRecord first, second;
};
Payload MatchUpdate(std::initializer_list<MatchRecord> records);
void AppendMatchRecord(Payload& message, const MatchRecord& record);
}  // namespace server_message
