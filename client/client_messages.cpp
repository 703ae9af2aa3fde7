// Client messages: building each request, sending it, and the main thread's guarded requests.
#include "client/client_messages.h"

#include <nettle/md5.h>

#include <string>

#include "client/client_session.h"
#include "client/server_connection.h"
#include "game/match.h"
#include "platform/core/utf.h"
#include "support/network_message.h"

namespace {

// A new message that starts with its type byte; 0 when none could be made.
int64_t Start(int64_t type) {
  int64_t m = MessageNew(-1, -1);
  if (m == 0) return 0;
  // A failed type byte frees the message, so a caller never gets a half-built one.
  if (MessageWriteByte(m, type) == 0) {
    MessageFree(m);
    return 0;
  }
  return m;
}

// Ends a build: the message when every field went in, otherwise it is freed and 0 given.
int64_t Finish(int64_t m, bool fields_written) {
  // Takes over m: it either hands the message back for sending or frees it. A 0 passes through as
  // 0.
  if (m == 0) return 0;
  if (!fields_written) {
    MessageFree(m);
    return 0;
  }
  return m;
}

// The field writers return bool so builders can chain them with &&. The chain stops at the first
// failed write, and Finish then frees the message. Text goes as UTF-8.
bool Text(int64_t m, std::u16string_view text) { return MessageWriteString(m, text, kTextUtf8) != 0; }
bool Byte(int64_t m, int64_t value) { return MessageWriteByte(m, value) != 0; }
bool Long(int64_t m, int64_t value) { return MessageWriteLong(m, value) != 0; }

// Requests with no fields are only their type byte.
int64_t Empty(int64_t type) { return Start(type); }

// The main thread's send: nothing without a connection; a failed send gives the connection up, so the
// window that waits for the reply shows the loss instead of waiting for ever.
bool SendFromMainThread(int64_t message) {
  const int64_t connection = Session().Connection;
  // Without a connection, the built message is freed here, because nothing else will take it over.
  if (connection == 0) {
    if (message != 0) MessageFree(message);
    return false;
  }
  // A failed build (0) sends nothing and leaves the connection alone.
  if (message == 0) return false;
  if (SendMessageOn(connection, message)) return true;
  // SendMessageOn has already freed the message, whether or not the send succeeded.
  GiveUpConnection();
  return false;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Gives the lowercase hex MD5 of the password's UTF-8 bytes, always 32 characters. Each byte gives
// its high nibble and then its low one, so 0x3F becomes "3f". An empty password hashes zero bytes.
std::u16string PasswordDigest(std::u16string_view password) {
  const std::string bytes = Utf16ToUtf8(password);
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, MD5_DIGEST_SIZE, digest);
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  std::u16string text;
  text.reserve(2 * MD5_DIGEST_SIZE);
  for (uint8_t b : digest) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

// ---- Building ---------------------------------------------------------------------------------------

int64_t BuildRegisterRequest(std::u16string_view name, std::u16string_view digest, std::u16string_view mail) {
  int64_t m = Start(kRegisterRequest);
  // The m != 0 test guards every write. Fields go in order: name, digest and mail, then the client
  // version as a long.
  return Finish(m, m != 0 && Text(m, name) && Text(m, digest) && Text(m, mail) && Long(m, kClientVersion));
}

int64_t BuildValidationRequest(std::u16string_view code) {
  int64_t m = Start(kValidationRequest);
  return Finish(m, m != 0 && Text(m, code));
}

int64_t BuildLoginRequest(std::u16string_view name, std::u16string_view digest) {
  int64_t m = Start(kLoginRequest);
  return Finish(m, m != 0 && Text(m, name) && Text(m, digest) && Long(m, kClientVersion));
}

int64_t BuildLogoutRequest() { return Empty(kLogoutRequest); }

int64_t BuildChatMessage(std::u16string_view text) {
  int64_t m = Start(kChatMessage);
  return Finish(m, m != 0 && Text(m, text));
}

int64_t BuildCreateMatchRequest(float coins_per_point) {
  int64_t m = Start(kCreateMatchRequest);
  return Finish(m, m != 0 && MessageWriteFloat(m, coins_per_point) != 0);
}

int64_t BuildJoinRequest(int64_t match_id) {
  int64_t m = Start(kJoinRequest);
  return Finish(m, m != 0 && Long(m, match_id));
}

int64_t BuildCancelJoinRequest() { return Empty(kCancelJoinRequest); }

// Booleans travel as a byte, 1 or 0, as in the other answers below.
int64_t BuildJoinAnswer(int64_t player_id, bool accept) {
  int64_t m = Start(kJoinAnswer);
  return Finish(m, m != 0 && Long(m, player_id) && Byte(m, accept ? 1 : 0));
}

int64_t BuildLeaveMatch() { return Empty(kLeaveMatch); }
int64_t BuildReloadCoinsRequest() { return Empty(kReloadCoinsRequest); }

// The slot goes as one byte; SendPickOpeningCard lets only 1 to 5 through.
int64_t BuildPickOpeningCard(int64_t slot) {
  int64_t m = Start(kPickOpeningCard);
  return Finish(m, m != 0 && Byte(m, slot));
}

int64_t BuildPlayComputerRequest() { return Empty(kPlayComputerRequest); }

// The mode and then the card, one byte each.
int64_t BuildPlayCard(int64_t mode, int64_t card) {
  int64_t m = Start(kPlayCard);
  return Finish(m, m != 0 && Byte(m, mode) && Byte(m, card));
}

int64_t BuildChooseCard(int64_t card_id) {
  int64_t m = Start(kChooseCard);
  return Finish(m, m != 0 && Byte(m, card_id));
}

int64_t BuildNinthOfficerAnswer(bool draw) {
  int64_t m = Start(kNinthOfficerAnswer);
  return Finish(m, m != 0 && Byte(m, draw ? 1 : 0));
}

int64_t BuildAttackAnswer(bool attack) {
  int64_t m = Start(kAttackAnswer);
  return Finish(m, m != 0 && Byte(m, attack ? 1 : 0));
}

int64_t BuildNextGameRequest() { return Empty(kNextGameRequest); }

// Success means MessageSend reported the whole frame written, payload plus header. A shorter count
// is a failure, and a 0 message gives false at once.
bool SendMessageOn(int64_t connection, int64_t message) {
  if (message == 0) return false;
  const int64_t length = MessagePayloadSize(message) + kMessageHeaderSize;
  // The free flag frees the message whatever the send's outcome.
  return MessageSend(message, connection, 1) == length;
}

// ---- The main thread's requests ---------------------------------------------------------------------

bool SendValidationRequest(std::u16string_view code) {
  // Connected() is tested first, so while disconnected the builder never runs and no message is
  // allocated.
  return Connected() && SendFromMainThread(BuildValidationRequest(code));
}

bool SendLogoutRequest() { return Connected() && SendFromMainThread(BuildLogoutRequest()); }

// True when the text holds any character other than a space or a tab: "  \t" and empty text are
// not sent, while " a" is.
bool ChatTextWorthSending(std::u16string_view text) {
  for (char16_t c : text)
    if (!IsBlank(c)) return true;
  return false;
}

bool SendChatMessage(std::u16string_view text) {
  return Connected() && ChatTextWorthSending(text) && SendFromMainThread(BuildChatMessage(text));
}

bool SendCreateMatchRequest(int64_t coins_factor_state) {
  // The state indexes CoinsFactorTable; an index out of range is refused before anything is built.
  if (coins_factor_state < 0 || coins_factor_state >= static_cast<int64_t>(CoinsFactorTable.size())) return false;
  return Connected() &&
         SendFromMainThread(BuildCreateMatchRequest(CoinsFactorTable[static_cast<size_t>(coins_factor_state)]));
}

bool SendJoinRequest(int64_t match_id) { return Connected() && SendFromMainThread(BuildJoinRequest(match_id)); }
bool SendCancelJoinRequest() { return Connected() && SendFromMainThread(BuildCancelJoinRequest()); }

bool SendJoinAnswer(int64_t player_id, bool accept) {
  return Connected() && SendFromMainThread(BuildJoinAnswer(player_id, accept));
}

bool SendLeaveMatch() { return Connected() && SendFromMainThread(BuildLeaveMatch()); }
bool SendReloadCoinsRequest() { return Connected() && SendFromMainThread(BuildReloadCoinsRequest()); }

bool SendPickOpeningCard(int64_t slot) {
  // Only slots 1 to 5 are sent; any other slot is refused without building a message.
  if (slot < 1 || slot > 5) return false;
  return Connected() && SendFromMainThread(BuildPickOpeningCard(slot));
}

bool SendPlayComputerRequest() { return Connected() && SendFromMainThread(BuildPlayComputerRequest()); }

bool SendPlayCard(int64_t mode, int64_t card) {
  return Connected() && SendFromMainThread(BuildPlayCard(mode, card));
}

bool SendChooseCard(int64_t card_id) { return Connected() && SendFromMainThread(BuildChooseCard(card_id)); }

bool SendNinthOfficerAnswer(bool draw) {
  return Connected() && SendFromMainThread(BuildNinthOfficerAnswer(draw));
}

bool SendAttackAnswer(bool attack) { return Connected() && SendFromMainThread(BuildAttackAnswer(attack)); }
bool SendNextGameRequest() { return Connected() && SendFromMainThread(BuildNextGameRequest()); }

// Gives the 1-based position of the card among the player's hand cards whose extra is nonzero,
// matched by address and skipping null entries. A hand of A (extra 0), B (extra 2), C (extra 1)
// gives 2 for C. It gives 0 for a player other than 0 or 1, or for a card not counted.
int64_t ExtraCardPosition(const Match& match, int64_t player, const CardInstance& card) {
  if (player != 0 && player != 1) return 0;
  int64_t position = 0;
  for (const CardInstance* c : match.players[static_cast<size_t>(player)].hand.cards) {
    if (c == nullptr || c->extra == 0) continue;
    ++position;
    if (c == &card) return position;
  }
  return 0;
}
