// Paths of every kind, made for one load and watched through the file reader's calls.
#include "platform/testing/path_kinds.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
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

// The system call the thread `task` of this process sleeps in, with its first arguments; false while it
// runs or sleeps outside one.
bool SleepingCall(const std::string& task, long& number, std::array<unsigned long long, 2>& arguments) {
  std::ifstream in("/proc/self/task/" + task + "/syscall");
  std::string first;
  if (!(in >> first) || first == "running" || first[0] == '-') return false;
  std::string argument[2];
  if (!(in >> argument[0] >> argument[1])) return false;
  number = std::strtol(first.c_str(), nullptr, 10);
  for (size_t i = 0; i < 2; ++i) arguments[i] = std::strtoull(argument[i].c_str(), nullptr, 16);
  return true;
}

// The name at `address` in this process's memory, read through the kernel so that a name already gone
// gives garbage (which names no pipe) instead of a fault.
std::string NameAt(unsigned long long address) {
  const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (memory < 0) return {};
  char name[4096] = {};
  const ssize_t got = ::pread(memory, name, sizeof name - 1, static_cast<off_t>(address));
  ::close(memory);
  return got > 0 ? std::string(name) : std::string();
}

// Whether a thread of this process other than `self` sleeps in an open or a read of `pipe`: a blocking
// open of a pipe waits for a writer, and a blocking read of an empty one for its bytes. The kernel shows
// the call a sleeping thread is in and its arguments; the descriptor or the name in them says whether
// it is the pipe.
bool AThreadWaitsOn(const Watched& pipe, pid_t self) {
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return false;
  bool waits = false;
  while (const dirent* entry = ::readdir(tasks)) {
    const std::string task = entry->d_name;
    long number = 0;
    std::array<unsigned long long, 2> arguments{};
    if (task[0] == '.' || task == std::to_string(self) || !SleepingCall(task, number, arguments)) continue;
    struct stat status {};
    if (number == SYS_read || number == SYS_readv || number == SYS_pread64 || number == SYS_preadv) {
      waits = ::fstat(static_cast<int>(arguments[0]), &status) == 0 && Is(pipe, status);
    } else if (number == SYS_openat) {
      const std::string name = NameAt(arguments[1]);
      const int folder = static_cast<int>(arguments[0]);
      waits = !name.empty() && ::fstatat(folder, name.c_str(), &status, 0) == 0 && Is(pipe, status);
#ifdef SYS_open
    } else if (number == SYS_open) {
      const std::string name = NameAt(arguments[0]);
      waits = !name.empty() && ::stat(name.c_str(), &status) == 0 && Is(pipe, status);
#endif
    }
    if (waits) break;
  }
  ::closedir(tasks);
  return waits;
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

WatchedLoad PathOfKind::Watch(const std::function<void()>& load, std::chrono::milliseconds hang) {
  bytes_read = 0;
  opened.clear();
  const Watched pipe =
      kind_ == PathKind::kNamedPipe || kind_ == PathKind::kPipeWithContent ? Identify(path_) : Watched{};
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false, waited = false;
  std::thread watch([&] {
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    const auto hung = std::chrono::steady_clock::now() + hang;
    std::unique_lock<std::mutex> lock(mutex);
    // Looked at again and again until the load returns; once it waited, released again and again: a
    // loader may open the path more than once.
    while (!finished.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) {
      if (!waited && !(pipe.set && AThreadWaitsOn(pipe, self)) && std::chrono::steady_clock::now() < hung) continue;
      waited = true;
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
