// The bounded reader of regular files.
#include "platform/core/file_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

int OpenFile(const char* path, int flags) { return ::open(path, flags); }

FileReaderCalls calls = DefaultFileReaderCalls();

FileRead Refused(std::string reason) { return {FileReadState::kRefused, std::move(reason)}; }

std::string ByteCount(uint64_t limit) { return std::to_string(limit) + " bytes"; }

// One read that a signal does not cut short; the bytes read, or -1 with errno.
ssize_t ReadSome(int descriptor, void* buffer, size_t size) {
  for (;;) {
    const ssize_t got = calls.read(descriptor, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Reads the open file into `bytes`: first what its size promised, then what it may have grown by,
// never past `limit`. A file that holds more than `limit` bytes once read is refused: one byte more
// is asked for at the limit only to learn that.
template <typename Container>
FileRead ReadOpenFile(int descriptor, uint64_t limit, Container& bytes) {
  struct stat status {};
  if (calls.fstat(descriptor, &status) != 0) return Refused("it cannot be read: " + std::string(std::strerror(errno)));
  if (S_ISDIR(status.st_mode)) return Refused("it is a folder");
  if (!S_ISREG(status.st_mode)) return Refused("it is not a regular file");
  if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > limit)
    return Refused("it is larger than " + ByteCount(limit));
  bytes.reserve(static_cast<size_t>(status.st_size));
  char chunk[65536];
  for (;;) {
    const uint64_t room = limit - bytes.size();
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(sizeof chunk, room == 0 ? 1 : room));
    const ssize_t got = ReadSome(descriptor, chunk, wanted);
    if (got < 0) return Refused("it cannot be read: " + std::string(std::strerror(errno)));
    if (got == 0) return {FileReadState::kRead, {}};
    if (room == 0) return Refused("it grew past " + ByteCount(limit) + " while it was read");
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

template <typename Container>
FileRead ReadFile(const std::string& path, uint64_t limit, Container& bytes) {
  bytes.clear();
  // Opening a named pipe without O_NONBLOCK waits for a writer; a terminal must not become ours.
  const int descriptor = calls.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {FileReadState::kMissing, std::strerror(errno)};
    return Refused("it cannot be opened: " + std::string(std::strerror(errno)));
  }
  FileRead result = ReadOpenFile(descriptor, limit, bytes);
  ::close(descriptor);
  if (!result) Container().swap(bytes);
  return result;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, uint64_t limit, std::string& bytes) {
  return ReadFile(path, limit, bytes);
}

FileRead ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes) {
  return ReadFile(path, limit, bytes);
}

FileReaderCalls& CurrentFileReaderCalls() { return calls; }

FileReaderCalls DefaultFileReaderCalls() { return {OpenFile, ::fstat, ::read}; }
