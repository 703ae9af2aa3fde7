// Network messages.
//
// Sections: the message table; the block (Reserve); writers; readers; seek and finish; receiving;
// sending. Call flow: MessageReceive -> (header complete) MessageNew -> MessageWriteData ->
// MessageFinish; MessageSend -> TcpSend until the whole frame is out -> MessageFree.
#include "support/network_message.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "platform/core/clock.h"
#include "platform/core/registry.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"

namespace {

// ---- the message table

// The stored length lives in a signed 32-bit field.
constexpr int64_t kMaxMessageBytes = INT32_MAX;
// The capacity MessageNew uses for -1. It is also the least extra room Reserve adds when a block
// must grow.
constexpr int64_t kDefaultCapacity = 2048;
// MessageSend aborts the connection after this long with no byte accepted.
constexpr int64_t kSendStallMilliseconds = 30000;

// A frame being received on one connection.
struct PartialReceive {
  // Stays 0 until all header bytes have arrived and a message has been created for the frame.
  int64_t message = 0;  // 0 while the header is incomplete
  // The length from the header. It counts the header bytes too, since it must be at least
  // kMessageHeaderSize.
  int64_t frame_length = 0;
  uint8_t header[kMessageHeaderSize] = {};
  // The count of bytes in `header` collected so far. It is only used while `message` is 0.
  int64_t held = 0;
};

// Everything is reached under NetworkMessageLock. `partial` has at most one entry per connection.
// The counters only grow.
struct MessageTable {
  Registry<NetworkMessage> messages;
  std::vector<int64_t> slots;  // slot number -> handle, 0 when empty
  std::map<int64_t, PartialReceive> partial;
  int64_t bytes_sent = 0;
  int64_t bytes_received = 0;
};

// Never destroyed: a worker may still send while the program ends.
MessageTable& Table() {
  // Heap-allocated and never deleted, so no static destructor runs while another thread still uses
  // it.
  static auto* table = new MessageTable;
  return *table;
}

bool IsSlotNumber(int64_t number) { return number >= 0 && number <= kLastSlotNumber; }

// A slot number goes through `slots` to a handle. A number above kLastSlotNumber is a handle
// itself. Negative numbers give null.
NetworkMessage* Find(int64_t number) {
  std::lock_guard guard(NetworkMessageLock());
  MessageTable& t = Table();
  if (IsSlotNumber(number)) {
    auto index = static_cast<size_t>(number);
    return index < t.slots.size() && t.slots[index] != 0 ? t.messages.Find(t.slots[index]) : nullptr;
  }
  return number > kLastSlotNumber ? t.messages.Find(number) : nullptr;
}

// ---- the block

void StoreLength(NetworkMessage& m) {
  // Little-endian in the block's first four bytes. For example, length 300 is stored as 2C 01 00
  // 00.
  auto value = static_cast<uint32_t>(m.length);
  for (int i = 0; i < 4; ++i) m.block[static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Makes room for n bytes at the cursor and extends the stored length over them. The block grows at
// least geometrically, so a frame received in many pieces is not copied again for each piece.
bool Reserve(NetworkMessage& m, int64_t n) {
  // Written as a subtraction so that cursor + n cannot overflow. The result may not exceed
  // INT32_MAX.
  if (n < 0 || m.cursor > kMaxMessageBytes - n) return false;
  int64_t needed = m.cursor + n;
  auto capacity = static_cast<int64_t>(m.block.size());
  if (needed > capacity) {
    // Capacity 2048 needing 2100 grows to max(4148, 4096) = 4148. Capacity 10000 needing 10010
    // grows to 20000.
    int64_t grown = std::max(needed + kDefaultCapacity, std::min(capacity * 2, kMaxMessageBytes));
    try {
      m.block.resize(static_cast<size_t>(grown), 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // The length only extends when writing past its end. Overwriting earlier bytes after a seek
  // leaves it unchanged.
  if (needed > m.length) {
    m.length = needed;
    StoreLength(m);
  }
  return true;
}

int64_t WriteBytes(int64_t message, const uint8_t* bytes, int64_t count) {
  NetworkMessage* m = Find(message);
  if (!m) return 0;
  // Bytes out of the message's own block would move when it grows.
  std::vector<uint8_t> copy;
  const uint8_t* block = m->block.data();
  if (count > 0 && bytes >= block && bytes < block + m->block.size()) {
    copy.assign(bytes, bytes + count);
    bytes = copy.data();
  }
  // On failure nothing is written, the cursor stays put, and 0 is returned.
  if (!Reserve(*m, count)) return 0;
  if (count > 0) std::memcpy(m->block.data() + m->cursor, bytes, static_cast<size_t>(count));
  m->cursor += count;
  return count;
}

int64_t WriteLittleEndian(int64_t message, uint64_t value, int size) {
  uint8_t bytes[8];
  // Only the low `size` bytes of the value are written, so MessageWriteLong(-1) writes FF FF FF
  // FF.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return WriteBytes(message, bytes, size);
}

// ---- readers

// The unsigned field of `size` bytes at the cursor; false (cursor kept) when it does not fit.
bool ReadLittleEndian(int64_t message, int size, uint64_t* value) {
  NetworkMessage* m = Find(message);
  // Reads are refused while the cursor is inside the header, or when fewer than `size` bytes
  // remain before the length.
  if (!m || m->cursor < kMessageHeaderSize || m->length - m->cursor < size) return false;
  uint64_t v = 0;
  for (int i = 0; i < size; ++i) v |= uint64_t{m->block[static_cast<size_t>(m->cursor + i)]} << (8 * i);
  m->cursor += size;
  *value = v;
  return true;
}

int64_t SignExtend(uint64_t value, int size) {
  // Shifting the field to the top and back copies its sign bit. For example, byte 0xFF with size 1
  // shifts by 56 and gives -1.
  int shift = 64 - 8 * size;
  return static_cast<int64_t>(value << shift) >> shift;
}

// ---- receiving

void DropPartial(MessageTable& t, std::map<int64_t, PartialReceive>::iterator entry) {
  // Frees the message being assembled, if one was created, before the entry is erased.
  if (entry->second.message != 0) MessageFree(entry->second.message);
  t.partial.erase(entry);
}

// Frames of connections that were lost or closed since will never complete.
void DropDeadConnections(MessageTable& t) {
  for (auto it = t.partial.begin(); it != t.partial.end();) {
    // The next iterator is taken before DropPartial erases the current one.
    auto next = std::next(it);
    if (!TcpIsAlive(it->first)) DropPartial(t, it);
    it = next;
  }
}

int64_t ReceiveCounted(MessageTable& t, int64_t connection, void* buffer, int64_t size) {
  int64_t count = TcpReceive(connection, buffer, size);
  if (count > 0) t.bytes_received += count;
  return count;
}

}  // namespace

// Recursive, because locked functions such as MessageNew and MessageReceive call Find and
// MessageFree, which lock again.
std::recursive_mutex& NetworkMessageLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

int64_t MessageNew(int64_t number, int64_t capacity) {
  if (!Registry<NetworkMessage>::IsCreatableNumber(number)) return 0;
  auto record = std::make_unique<NetworkMessage>();
  if (capacity == -1) capacity = kDefaultCapacity;
  // Clamped so that the block always holds at least the header, where StoreLength writes.
  capacity = std::clamp(capacity, kMessageHeaderSize, kMaxMessageBytes);
  try {
    record->block.assign(static_cast<size_t>(capacity), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  StoreLength(*record);
  std::lock_guard guard(NetworkMessageLock());
  MessageTable& t = Table();
  NetworkMessage* m = record.get();
  m->handle = t.messages.Add(kNewNumber, std::move(record));
  m->id = m->handle;
  // A slot number replaces any message already in that slot, freeing it first. `id` becomes the
  // slot number, while `handle` stays the registry key.
  if (IsSlotNumber(number)) {
    auto index = static_cast<size_t>(number);
    if (index >= t.slots.size()) t.slots.resize(index + 1, 0);
    if (t.slots[index] != 0) MessageFree(t.slots[index]);
    t.slots[index] = m->handle;
    m->id = number;
  }
  return m->handle;
}

void MessageFree(int64_t message) {
  std::lock_guard guard(NetworkMessageLock());
  MessageTable& t = Table();
  NetworkMessage* m = Find(message);
  if (!m) return;
  // The slot is cleared first, so the number no longer leads to the removed record.
  if (IsSlotNumber(m->id)) t.slots[static_cast<size_t>(m->id)] = 0;
  t.messages.Remove(m->handle);
}

NetworkMessage* MessageFromHandle(int64_t message) { return Find(message); }

int64_t MessageWriteByte(int64_t message, int64_t value) {
  return WriteLittleEndian(message, static_cast<uint64_t>(value), 1);
}

int64_t MessageWriteLong(int64_t message, int64_t value) {
  return WriteLittleEndian(message, static_cast<uint64_t>(value), 4);
}

int64_t MessageWriteFloat(int64_t message, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteLittleEndian(message, bits, 4);
}

int64_t MessageWriteData(int64_t message, std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(kMaxMessageBytes)) return 0;
  return WriteBytes(message, bytes.data(), static_cast<int64_t>(bytes.size()));
}

// UTF-8 and the code page end with one zero byte. UTF-16 (also for -1) is little-endian and ends
// with two zero bytes. The code page turns characters above 0xFF into '?'. An unknown encoding
// writes nothing and returns 0.
int64_t MessageWriteString(int64_t message, std::u16string_view text, int64_t encoding) {
  std::string bytes;
  if (encoding == kTextUtf8) {
    bytes = Utf16ToUtf8(text);
    bytes.push_back('\0');
  } else if (encoding == kTextCodePage) {
    for (char16_t c : text) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    bytes.push_back('\0');
  } else if (encoding == kTextUtf16 || encoding == -1) {
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    bytes.append(2, '\0');
  } else {
    return 0;
  }
  return WriteBytes(message, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
}

int64_t MessageReadByte(int64_t message) {
  uint64_t v;
  return ReadLittleEndian(message, 1, &v) ? SignExtend(v, 1) : 0;
}

int64_t MessageReadWord(int64_t message) {
  uint64_t v;
  return ReadLittleEndian(message, 2, &v) ? SignExtend(v, 2) : 0;
}

int64_t MessageReadLong(int64_t message) {
  uint64_t v;
  return ReadLittleEndian(message, 4, &v) ? SignExtend(v, 4) : 0;
}

int64_t MessageReadQuad(int64_t message) {
  uint64_t v;
  return ReadLittleEndian(message, 8, &v) ? static_cast<int64_t>(v) : 0;
}

float MessageReadFloat(int64_t message) {
  uint64_t v;
  if (!ReadLittleEndian(message, 4, &v)) return 0.0f;
  auto bits = static_cast<uint32_t>(v);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::u16string MessageReadString(int64_t message, int64_t encoding) {
  NetworkMessage* m = Find(message);
  // At least one byte must remain after the cursor.
  if (!m || m->cursor < kMessageHeaderSize || m->cursor >= m->length) return {};
  const uint8_t* start = m->block.data() + m->cursor;
  auto available = static_cast<size_t>(m->length - m->cursor);
  if (encoding == kTextUtf16 || encoding == -1) {
    // Scans aligned pairs for a 00 00 terminator. Bytes 41 00 00 00 give "A" and advance the
    // cursor by 4. Without a terminator the result is empty and the cursor is kept.
    for (size_t i = 0; i + 1 < available; i += 2) {
      if (start[i] == 0 && start[i + 1] == 0) {
        std::u16string text;
        for (size_t k = 0; k < i; k += 2) text.push_back(static_cast<char16_t>(start[k] | (start[k + 1] << 8)));
        m->cursor += static_cast<int64_t>(i + 2);
        return text;
      }
    }
    return {};
  }
  if (encoding != kTextUtf8 && encoding != kTextCodePage) return {};
  const void* zero = std::memchr(start, 0, available);
  if (!zero) return {};
  auto size = static_cast<size_t>(static_cast<const uint8_t*>(zero) - start);
  m->cursor += static_cast<int64_t>(size + 1);
  // Each code-page byte becomes the code unit of the same value, 0 to 255.
  if (encoding == kTextCodePage) return std::u16string(start, start + size);
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(start), size));
}

int64_t MessagePayloadSize(int64_t message) {
  NetworkMessage* m = Find(message);
  return m ? m->length - kMessageHeaderSize : 0;
}

int64_t MessageSeek(int64_t message, int64_t offset, int64_t mode) {
  NetworkMessage* m = Find(message);
  if (!m) return 0;
  // Only this combination is a query. It reports the position relative to the payload without
  // moving the cursor.
  if (offset == kSeekQuery && mode == kSeekAbsolute) return m->cursor - kMessageHeaderSize;
  int64_t base = mode == kSeekRelative ? m->cursor : kMessageHeaderSize;
  int64_t target;
  // On overflow the target is clamped, and it never lies before the payload.
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? kMessageHeaderSize : INT64_MAX;
  target = std::max(target, kMessageHeaderSize);
  int64_t before = m->cursor;
  m->cursor = target;
  // Reserve(0) extends the length up to a cursor sought past the end. If that fails (over the
  // limit or out of memory), the old cursor comes back.
  if (!Reserve(*m, 0)) m->cursor = before;
  return m->cursor - kMessageHeaderSize;
}

int64_t MessageFinish(int64_t message) {
  NetworkMessage* m = Find(message);
  if (!m) return 0;
  // The block is trimmed to the length, and the cursor rewinds to the payload start for the
  // readers.
  m->block.resize(static_cast<size_t>(m->length));
  m->block.shrink_to_fit();
  m->cursor = kMessageHeaderSize;
  return m->handle;
}

int64_t MessageReceive(int64_t connection, int64_t small_chunks) {
  std::lock_guard guard(NetworkMessageLock());
  MessageTable& t = Table();
  DropDeadConnections(t);
  if (!TcpIsAlive(connection)) return 0;
  auto entry = t.partial.try_emplace(connection).first;
  PartialReceive& p = entry->second;

  if (p.message == 0) {
    // Asks only for the header bytes still missing, so a header may arrive over several calls.
    int64_t count = ReceiveCounted(t, connection, p.header + p.held, kMessageHeaderSize - p.held);
    if (count < 0) {
      DropPartial(t, entry);
      return 0;
    }
    p.held += count;
    if (p.held < kMessageHeaderSize) {
      // With nothing held, the entry is removed, so an idle connection leaves no entry.
      if (p.held == 0) t.partial.erase(entry);
      return 0;
    }
    int64_t length = static_cast<int32_t>(uint32_t{p.header[0]} | uint32_t{p.header[1]} << 8 |
                                          uint32_t{p.header[2]} << 16 | uint32_t{p.header[3]} << 24);
    // The header does not start a valid frame: the first byte is dropped, eleven stay held, and
    // the next call reads one more.
    if (length < kMessageHeaderSize) {
      // Slide one byte on: the next call tests the following twelve bytes.
      std::memmove(p.header, p.header + 1, kMessageHeaderSize - 1);
      p.held = kMessageHeaderSize - 1;
      return 0;
    }
    // The frame is too long to accept, so the connection is aborted instead of allocating.
    if (length > kMaxFrameLength) {
      DropPartial(t, entry);
      TcpAbort(connection);
      return 0;
    }
    // Number -1 gives a message known only by its handle, not a slot.
    p.message = MessageNew(-1, -1);
    p.frame_length = length;
    if (p.message == 0) {
      DropPartial(t, entry);
      TcpAbort(connection);
      return 0;
    }
  }

  NetworkMessage* m = Find(p.message);
  if (!m) {
    DropPartial(t, entry);
    return 0;
  }
  // Asks for at most the bytes the frame still lacks, in pieces of 2048 or 65536.
  int64_t want = std::min(p.frame_length - m->length, small_chunks ? int64_t{2048} : int64_t{65536});
  if (want > 0) {
    // One buffer per thread, sized for the larger piece and reused across calls.
    thread_local std::vector<uint8_t> chunk(65536);
    int64_t count = ReceiveCounted(t, connection, chunk.data(), want);
    if (count < 0) {
      DropPartial(t, entry);
      return 0;
    }
    // A short write means the message could not grow, so the frame cannot complete and the
    // connection is aborted.
    if (count > 0 && MessageWriteData(p.message, std::span(chunk.data(), static_cast<size_t>(count))) != count) {
      DropPartial(t, entry);
      TcpAbort(connection);
      return 0;
    }
  }
  // The frame is incomplete. The caller calls again with more data, and the entry keeps the
  // progress.
  if (m->length < p.frame_length) return 0;
  int64_t message = MessageFinish(p.message);
  // With the entry gone, the next call starts reading a new header. The returned message stays in
  // the table until it is freed.
  t.partial.erase(entry);
  return message;
}

// Blocks while holding the lock, retrying every millisecond, and sends the whole block including
// its header. The result is -1 on an unknown message, a send error or a stall, and otherwise the
// byte count.
int64_t MessageSend(int64_t message, int64_t connection, int64_t free_after) {
  int64_t result = -1;
  {
    std::lock_guard guard(NetworkMessageLock());
    NetworkMessage* m = Find(message);
    if (!m) return -1;
    using std::chrono::steady_clock;
    auto last_progress = steady_clock::now();
    int64_t sent = 0;
    while (true) {
      int64_t count = TcpSend(connection, m->block.data() + sent, m->length - sent);
      if (count < 0) break;
      if (count > 0) {
        sent += count;
        last_progress = steady_clock::now();
      } else if (steady_clock::now() - last_progress > std::chrono::milliseconds(kSendStallMilliseconds)) {
        TcpAbort(connection);  // the peer stopped reading; nothing more will go through
        break;
      }
      if (sent >= m->length) {
        // Counted only once the whole frame has gone out.
        Table().bytes_sent += sent;
        result = sent;
        break;
      }
      SleepMilliseconds(1);
    }
  }
  // Freed after the lock is released, and also when sending failed.
  if (free_after) MessageFree(message);
  return result;
}

int64_t CountMessages() {
  std::lock_guard guard(NetworkMessageLock());
  return static_cast<int64_t>(Table().messages.Count());
}

int64_t MessageBytesSent() {
  std::lock_guard guard(NetworkMessageLock());
  return Table().bytes_sent;
}

int64_t MessageBytesReceived() {
  std::lock_guard guard(NetworkMessageLock());
  return Table().bytes_received;
}
