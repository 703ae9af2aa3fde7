// Reading a whole data or settings file into memory, the one way every loader reads its file. Only a
// regular file is read: the name is opened without blocking and the open descriptor is checked, since
// a name checked before it is opened can be swapped for a named pipe (whose blocking open or read would
// hold the start for ever) or a device. No more than the caller's limit is read, also from a file that
// grows after its size was checked.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FileReadState {
  kRead,
  kMissing,  // no such file, or a part of the path that should be a folder is not one
  kRefused,  // it is there but was not read; `reason` says why
};

struct FileRead {
  FileReadState state = FileReadState::kMissing;
  // Why the file was not read, in English for standard error: "it is a folder", "it is not a regular
  // file", "it is larger than N bytes", "it grew past N bytes while it was read", or "it cannot be
  // opened: " / "it cannot be read: " with the system's reason. Empty when it was read.
  std::string reason;
  explicit operator bool() const { return state == FileReadState::kRead; }
};

// The whole file at `path` (followed through symbolic links) into `bytes`, at most `limit` bytes of
// it; `bytes` is empty whenever the file is not read.
FileRead ReadRegularFile(const std::string& path, uint64_t limit, std::string& bytes);
FileRead ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes);

// The system calls of the reader, through a table so that tests can count what is read, let a file
// grow while it is read, and fail an open the way a file without permission does even for root.
struct FileReaderCalls {
  int (*open)(const char* path, int flags);
  int (*fstat)(int descriptor, struct stat* status);
  ssize_t (*read)(int descriptor, void* buffer, size_t size);
};
FileReaderCalls& CurrentFileReaderCalls();
FileReaderCalls DefaultFileReaderCalls();

// Installs `calls` for the lifetime of this object and restores the previous table afterwards.
class ScopedFileReaderCalls {
 public:
  explicit ScopedFileReaderCalls(const FileReaderCalls& calls) : previous_(CurrentFileReaderCalls()) {
    CurrentFileReaderCalls() = calls;
  }
  ~ScopedFileReaderCalls() { CurrentFileReaderCalls() = previous_; }
  ScopedFileReaderCalls(const ScopedFileReaderCalls&) = delete;
  ScopedFileReaderCalls& operator=(const ScopedFileReaderCalls&) = delete;

 private:
  FileReaderCalls previous_;
};
