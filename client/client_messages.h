// Client messages: every request the client sends to the game server, each with its exact fields.
//
// A request is built into a message of its own (never a handle shared with another thread: the login
// and registration workers build theirs at the same time as the main thread) and that message is
// freed by the send on every path, also when the send fails. The Build* procedures only fill a new
// message; SendMessageOn sends and frees it; the Send* procedures are the main thread's requests with
// their guard: without a connection nothing is built and nothing is sent, and a send that fails is
// treated as the loss of the connection, so no window waits for a reply that cannot come.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Match;
struct CardInstance;

// The client's version, sent with the login and the registration (0.4.1).
inline constexpr int64_t kClientVersion = 262400;

// Message types the client sends.
inline constexpr int64_t kRegisterRequest = 1;
inline constexpr int64_t kValidationRequest = 2;
inline constexpr int64_t kLoginRequest = 3;
inline constexpr int64_t kLogoutRequest = 4;
inline constexpr int64_t kChatMessage = 9;
inline constexpr int64_t kCreateMatchRequest = 10;
inline constexpr int64_t kJoinRequest = 11;
inline constexpr int64_t kCancelJoinRequest = 12;
inline constexpr int64_t kJoinAnswer = 13;
inline constexpr int64_t kLeaveMatch = 15;
inline constexpr int64_t kReloadCoinsRequest = 16;
inline constexpr int64_t kPickOpeningCard = 18;
inline constexpr int64_t kPlayComputerRequest = 20;
inline constexpr int64_t kPlayCard = 22;
inline constexpr int64_t kChooseCard = 23;
inline constexpr int64_t kNinthOfficerAnswer = 27;
inline constexpr int64_t kAttackAnswer = 29;
inline constexpr int64_t kNextGameRequest = 31;

// Modes of PlayCard.
inline constexpr int64_t kPlayExtraCard = 0;    // the second byte is the card's position among the extra cards
inline constexpr int64_t kPlaySingleCard = 1;
inline constexpr int64_t kPlayDoubleChance = 2;
inline constexpr int64_t kPlaySmash = 3;
inline constexpr int64_t kPlayChoosing = 4;     // three equal cards in hand: the player is choosing

// The MD5 digest of the password's UTF-8 bytes as 32 lower-case hexadecimal digits.
std::u16string PasswordDigest(std::u16string_view password);

// ---- Building: each gives a new message holding the whole request, 0 when none could be made. ----
int64_t BuildRegisterRequest(std::u16string_view name, std::u16string_view digest, std::u16string_view mail);
int64_t BuildValidationRequest(std::u16string_view code);
// The guest login passes two empty texts.
int64_t BuildLoginRequest(std::u16string_view name, std::u16string_view digest);
int64_t BuildLogoutRequest();
int64_t BuildChatMessage(std::u16string_view text);
int64_t BuildCreateMatchRequest(float coins_per_point);
int64_t BuildJoinRequest(int64_t match_id);
int64_t BuildCancelJoinRequest();
int64_t BuildJoinAnswer(int64_t player_id, bool accept);
int64_t BuildLeaveMatch();
int64_t BuildReloadCoinsRequest();
int64_t BuildPickOpeningCard(int64_t slot);
int64_t BuildPlayComputerRequest();
int64_t BuildPlayCard(int64_t mode, int64_t card);
int64_t BuildChooseCard(int64_t card_id);
int64_t BuildNinthOfficerAnswer(bool draw);
int64_t BuildAttackAnswer(bool attack);
int64_t BuildNextGameRequest();

// Sends the message whole on the connection and frees it whatever happens. True when every byte went
// out. Safe from any thread.
bool SendMessageOn(int64_t connection, int64_t message);

// ---- The main thread's requests ---------------------------------------------------------------------
// Each sends on the session's connection; false when there is none (nothing is built), when its own
// guard refuses, or when the send failed (the connection is then given up as lost).
bool SendValidationRequest(std::u16string_view code);
bool SendLogoutRequest();
// Only when the text, trimmed of blanks, is not empty; the text goes out as typed.
bool SendChatMessage(std::u16string_view text);
// The stake chosen by the stake selector (an index into CoinsFactorTable; another index sends nothing).
bool SendCreateMatchRequest(int64_t coins_factor_state);
bool SendJoinRequest(int64_t match_id);
bool SendCancelJoinRequest();
bool SendJoinAnswer(int64_t player_id, bool accept);
bool SendLeaveMatch();
bool SendReloadCoinsRequest();
// Slot 1..5 (another slot sends nothing).
bool SendPickOpeningCard(int64_t slot);
bool SendPlayComputerRequest();
bool SendPlayCard(int64_t mode, int64_t card);
bool SendChooseCard(int64_t card_id);
bool SendNinthOfficerAnswer(bool draw);
bool SendAttackAnswer(bool attack);
bool SendNextGameRequest();

// Whether the chat text holds more than blanks.
bool ChatTextWorthSending(std::u16string_view text);

// The 1-based position of the card among the player's hand cards that carry the extra-card flag,
// counted in hand order; 0 when the card is no extra card of that hand.
int64_t ExtraCardPosition(const Match& match, int64_t player, const CardInstance& card);
