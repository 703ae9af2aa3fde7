// Network messages: one frame of the game server protocol in a growing byte block, written and read as
// typed fields, sent whole and received frame by frame from a TCP connection.
//
// Frame: a signed 32-bit little-endian total length (including the 12 header bytes), 8 header bytes
// that are 0 when sent and ignored when received, then the payload, whose first byte is the type.
//
// Messages are numbered like every object: slots 0..65535 or, with -1, a handle that is never given
// out twice; every operation takes the slot number or the handle (the result of MessageNew). The
// message lock guards the numbering, the per-connection receive state and the totals, and is held for
// a whole send, so two threads' frames never interleave. A message's fields belong to the thread that
// created or received it. The task-list lock is never taken while the message lock is held.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int64_t kMessageHeaderSize = 12;
// A received frame longer than this is a broken or hostile peer: the connection is given up.
inline constexpr int64_t kMaxFrameLength = int64_t{16} << 20;

// Text encodings of MessageWriteString and MessageReadString, each with its zero terminator.
inline constexpr int64_t kTextUtf8 = 2;       // the only one on the wire
inline constexpr int64_t kTextCodePage = 24;  // 8-bit, read and written as Latin-1
inline constexpr int64_t kTextUtf16 = 25;     // little-endian; -1 means the same

// MessageSeek(m, kSeekQuery, 0) gives the cursor's payload offset without moving it.
inline constexpr int64_t kSeekQuery = -65535;
inline constexpr int64_t kSeekAbsolute = 0;
inline constexpr int64_t kSeekRelative = 1;

struct NetworkMessage {
  int64_t handle = 0;
  int64_t id = 0;              // the slot number, or the handle
  std::vector<uint8_t> block;  // its size is the capacity; bytes 0..3 hold the stored length
  int64_t length = kMessageHeaderSize;
  int64_t cursor = kMessageHeaderSize;  // offset in the block
};

// Created on first use and never destroyed; the client calls it during start-up.
std::recursive_mutex& NetworkMessageLock();

// A new empty message (an older one in the slot is freed first); capacity -1 means 2048. Gives its
// handle, 0 when the number is above 65535 (or below -1) or no block could be allocated.
int64_t MessageNew(int64_t number, int64_t capacity);
void MessageFree(int64_t message);
// The record a number names, nullptr for none.
NetworkMessage* MessageFromHandle(int64_t message);

// Writers append at the cursor and advance it; each gives the bytes written, 0 when the message cannot
// grow (it stays as it was) or does not exist.
int64_t MessageWriteByte(int64_t message, int64_t value);   // low 8 bits
int64_t MessageWriteLong(int64_t message, int64_t value);   // low 32 bits
int64_t MessageWriteFloat(int64_t message, float value);
int64_t MessageWriteData(int64_t message, std::span<const uint8_t> bytes);
int64_t MessageWriteString(int64_t message, std::u16string_view text, int64_t encoding);

// Readers take the field at the cursor and advance past it. A field that does not lie wholly inside
// the message reads as 0 (0.0, "") and leaves the cursor where it was. Bytes, words and longs are
// signed and widened with their sign. Invalid UTF-8 becomes U+FFFD.
int64_t MessageReadByte(int64_t message);
int64_t MessageReadWord(int64_t message);
int64_t MessageReadLong(int64_t message);
int64_t MessageReadQuad(int64_t message);
float MessageReadFloat(int64_t message);
std::u16string MessageReadString(int64_t message, int64_t encoding);

// The stored length minus the header; 0 for an unknown message.
int64_t MessagePayloadSize(int64_t message);
// Moves the cursor to `offset` from the payload start (kSeekAbsolute) or by `offset` (kSeekRelative),
// never before the payload; beyond the end it extends the message with zero bytes. Gives the cursor's
// payload offset.
int64_t MessageSeek(int64_t message, int64_t offset, int64_t mode);
// Shrinks the block to the stored length and puts the cursor on the payload start; gives the message.
int64_t MessageFinish(int64_t message);

// Takes what the connection has, without waiting, up to the end of the current frame, and gives the
// frame as a new message once it is complete (the caller frees it), else 0. Partial frames are kept
// per connection and dropped when the connection is lost or closed. A length field below 12 makes the
// reader slide one byte on; one above kMaxFrameLength gives the connection up (TcpAbort).
int64_t MessageReceive(int64_t connection, int64_t small_chunks);

// Sends the whole frame under the message lock, retrying partial sends; gives the bytes sent, or -1
// when the connection is lost (or no byte could be sent for 30 seconds, which gives it up). With
// `free_after` the message is freed whatever the outcome.
int64_t MessageSend(int64_t message, int64_t connection, int64_t free_after);

// How many messages exist (received ones included, also those still being received).
int64_t CountMessages();

// Running totals of frame bytes sent and received.
int64_t MessageBytesSent();
int64_t MessageBytesReceived();
