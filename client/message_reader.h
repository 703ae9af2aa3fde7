// Reading a received message field by field, for the handlers of the server's messages. A field that
// is not wholly there reads as 0 or an empty text (the cursor stays).
#pragma once

#include <cstdint>
#include <string>

#include "support/network_message.h"

struct MessageReader {
  int64_t message = 0;

  int64_t Byte() const { return MessageReadByte(message); }
  int64_t Word() const { return MessageReadWord(message); }
  int64_t Long() const { return MessageReadLong(message); }
  int64_t Quad() const { return MessageReadQuad(message); }
  float Float() const { return MessageReadFloat(message); }
  std::u16string Text() const { return MessageReadString(message, kTextUtf8); }
  // The read position, from the payload's start.
  int64_t Position() const { return MessageSeek(message, kSeekQuery, 0); }
  void Seek(int64_t position) const { MessageSeek(message, position, kSeekAbsolute); }
  bool AtEnd() const { return Position() >= MessagePayloadSize(message); }
};

// The handlers of the two families, each given the message positioned after its type byte.
void HandleRegisterReply(const MessageReader& in);
void HandleValidationReply(const MessageReader& in);
void HandleLoginReply(const MessageReader& in);
void HandlePlayerUpdate(const MessageReader& in);
void HandlePlayerRemoved(const MessageReader& in);
void HandleMatchUpdate(const MessageReader& in);
void HandleMatchRemoved(const MessageReader& in);
void HandleChatLine(const MessageReader& in);
void HandleCreateMatchReply(const MessageReader& in);
void HandleJoinRequested(const MessageReader& in);
void HandleJoinRequestWithdrawn(const MessageReader& in);
void HandleJoinDenied(const MessageReader& in);
void HandleMatchOpened(const MessageReader& in);

void HandleOpeningDrawStart(const MessageReader& in);
void HandleOpeningCardShown(const MessageReader& in);
void HandleMatchStart(const MessageReader& in);
void HandleTurnStart(const MessageReader& in);
void HandleCardPlayed(const MessageReader& in);
void HandleCardChoice(const MessageReader& in);
void HandleCardChosen(const MessageReader& in);
void HandleMissionShown(const MessageReader& in);
void HandleNinthOfficerQuestion(const MessageReader& in);
void HandleNinthOfficerDrawn(const MessageReader& in);
void HandleAttackQuestion(const MessageReader& in);
void HandleAttackDeclared(const MessageReader& in);
void HandleMatchEnd(const MessageReader& in);
void HandleFourCardVictory(const MessageReader& in);
