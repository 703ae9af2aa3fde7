// Paths of every kind, made for one load and watched through the file reader's calls.
#include "platform/testing/path_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the reader's calls of the living PathOfKind look for: the file that grows on its first read and
// the file whose open fails, and what they note: the files opened. Each by device and inode (the
// loader may spell the path its own way).
struct Watched {
  bool set = false;
  dev_t device = 0;
  ino_t inode = 0;
};
Watched growing, forbidden;
std::string growing_path;
off_t grow_to = 0;
bool grown = false;
std::atomic<uint64_t> bytes_read{0};
// Every file the reader opened during the watched load, to look for among the open descriptors after it.
std::vector<Watched> opened;

Watched Identify(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {true, status.st_dev, status.st_ino};
}

bool Is(const Watched& watched, const struct stat& status) {
  return watched.set && status.st_dev == watched.device && status.st_ino == watched.inode;
}

int WatchedOpen(const char* path, int flags) {
  struct stat status {};
  if (forbidden.set && ::stat(path, &status) == 0 && Is(forbidden, status)) {
    errno = EACCES;
    return -1;
  }
  const int descriptor = DefaultFileReaderCalls().open(path, flags);
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0) opened.push_back({true, status.st_dev, status.st_ino});
  return descriptor;
}

// The process's open descriptors, other than `except`, on any of `files`.
uint64_t DescriptorsOpenOn(const std::vector<Watched>& files, int except) {
  uint64_t left = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int descriptor = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc()) continue;
    struct stat status {};
    if (descriptor == except || ::fstat(descriptor, &status) != 0) continue;
    for (const Watched& file : files) {
      if (Is(file, status)) {
        ++left;
        break;
      }
    }
  }
  return left;
}

ssize_t WatchedRead(int descriptor, void* buffer, size_t size) {
  struct stat status {};
  // After its size was looked at, before its bytes are: the moment a growing file defeats a check of
  // its size.
  if (!grown && growing.set && ::fstat(descriptor, &status) == 0 && Is(growing, status)) {
    grown = true;
    if (::truncate(growing_path.c_str(), grow_to) != 0) return -1;
  }
  const ssize_t got = DefaultFileReaderCalls().read(descriptor, buffer, size);
  if (got > 0) bytes_read += static_cast<uint64_t>(got);
  return got;
}

FileReaderCalls WatchedCalls() {
  FileReaderCalls calls = DefaultFileReaderCalls();
  calls.open = WatchedOpen;
  calls.read = WatchedRead;
  return calls;
}

bool WriteContent(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out);
}

}  // namespace

uint64_t DescriptorsOpenOn(const std::string& path) {
  const Watched file = Identify(path);
  return file.set ? DescriptorsOpenOn({file}, -1) : 0;
}

const char* PathKindName(PathKind kind) {
  switch (kind) {
    case PathKind::kRegularFile: return "a regular file";
    case PathKind::kNamedPipe: return "a named pipe nobody writes into";
    case PathKind::kPipeWithContent: return "a named pipe holding the content";
    case PathKind::kLinkToDevZero: return "a link to /dev/zero";
    case PathKind::kFolder: return "a folder";
    case PathKind::kLargerThanLimit: return "a file larger than the limit";
    case PathKind::kGrowsPastLimit: return "a file that grows past the limit while it is read";
    case PathKind::kNoPermission: return "a file without permission";
  }
  return "?";
}

PathOfKind::PathOfKind(PathKind kind, std::string path, std::string_view content, uint64_t limit)
    : kind_(kind), path_(std::move(path)), calls_(WatchedCalls()) {
  growing = forbidden = {};
  grown = false;
  switch (kind) {
    case PathKind::kRegularFile:
      made_ = WriteContent(path_, content);
      break;
    case PathKind::kNamedPipe:
      made_ = ::mkfifo(path_.c_str(), 0600) == 0;
      break;
    case PathKind::kPipeWithContent: {
      // Opened for reading and writing, a pipe's open does not wait for a reader; the content has to
      // fit in the pipe at once.
      made_ = ::mkfifo(path_.c_str(), 0600) == 0;
      const int writer = made_ ? ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
      writer_ = writer;
      made_ = writer >= 0 && ::write(writer, content.data(), content.size()) == static_cast<ssize_t>(content.size());
      break;
    }
    case PathKind::kLinkToDevZero:
      made_ = ::symlink("/dev/zero", path_.c_str()) == 0;
      break;
    case PathKind::kFolder:
      made_ = ::mkdir(path_.c_str(), 0700) == 0;
      break;
    case PathKind::kLargerThanLimit:
      // Sparse: no disk is spent on the zeros.
      made_ = WriteContent(path_, content) && ::truncate(path_.c_str(), static_cast<off_t>(limit + 1)) == 0;
      break;
    case PathKind::kGrowsPastLimit:
      made_ = WriteContent(path_, content);
      growing = Identify(path_);
      growing_path = path_;
      grow_to = static_cast<off_t>(limit + 65536);
      break;
    case PathKind::kNoPermission:
      made_ = WriteContent(path_, content) && ::chmod(path_.c_str(), 0) == 0;
      if (::geteuid() == 0) forbidden = Identify(path_);
      break;
  }
}

PathOfKind::~PathOfKind() {
  Release();
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  growing = forbidden = {};
}

void PathOfKind::Release() {
  const int writer = writer_.exchange(-1);
  if (writer >= 0) ::close(writer);
  if (kind_ != PathKind::kNamedPipe && kind_ != PathKind::kPipeWithContent) return;
  // A reader waiting in the open of a pipe goes on once a writer opens it, and one waiting in a read
  // gets the end of the file once the last writer has closed it.
  const int releaser = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (releaser >= 0) ::close(releaser);
}

WatchedLoad PathOfKind::Watch(const std::function<void()>& load, std::chrono::milliseconds patience) {
  bytes_read = 0;
  opened.clear();
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false, waited = false;
  std::thread watch([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (finished.wait_for(lock, patience, [&] { return done; })) return;
    waited = true;
    // Released again and again: a loader may open the path more than once.
    while (!finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) {
      lock.unlock();
      Release();
      lock.lock();
    }
  });
  load();
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  finished.notify_all();
  watch.join();
  return {waited, bytes_read, DescriptorsOpenOn(opened, writer_)};
}
