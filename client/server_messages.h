// The server's messages: their type numbers and the dispatch by type byte.
//
// Session and lobby (1..14) act on the lobby's windows and lists and the profiles; the match's
// messages (17..32) act only during an online match (not in the offline tutorial) and schedule the
// card game's steps. Every text from the server reaches a control as plain text.
#pragma once

#include <cstdint>

inline constexpr int64_t kRegisterReply = 1;
inline constexpr int64_t kValidationReply = 2;
inline constexpr int64_t kLoginReply = 3;
inline constexpr int64_t kPlayerUpdate = 5;
inline constexpr int64_t kPlayerRemoved = 6;
inline constexpr int64_t kMatchUpdate = 7;
inline constexpr int64_t kMatchRemoved = 8;
inline constexpr int64_t kChatLine = 9;
inline constexpr int64_t kCreateMatchReply = 10;
inline constexpr int64_t kJoinRequested = 11;
inline constexpr int64_t kJoinRequestWithdrawn = 12;
inline constexpr int64_t kJoinDenied = 13;
inline constexpr int64_t kMatchOpened = 14;
inline constexpr int64_t kOpeningDrawStart = 17;
inline constexpr int64_t kOpeningCardShown = 18;
inline constexpr int64_t kMatchStart = 19;
inline constexpr int64_t kTurnStart = 21;
inline constexpr int64_t kCardPlayed = 22;
inline constexpr int64_t kCardChoice = 23;
inline constexpr int64_t kCardChosen = 24;
inline constexpr int64_t kMissionShown = 25;
inline constexpr int64_t kNinthOfficerQuestion = 26;
inline constexpr int64_t kNinthOfficerDrawn = 27;
inline constexpr int64_t kAttackQuestion = 28;
inline constexpr int64_t kAttackDeclared = 29;
inline constexpr int64_t kMatchEnd = 30;
inline constexpr int64_t kFourCardVictory = 32;

// Reads the type byte and acts on the message; the caller frees it. Types without a handler (0, 4, 15,
// 16, 20, 31, above 32, and every byte from 128 up) are ignored.
void DispatchServerMessage(int64_t message);

// Whether an online match is open: the match has a server id and the tutorial does not run.
bool OnlineMatchOpen();
