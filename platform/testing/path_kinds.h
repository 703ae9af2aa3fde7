// Paths of the kinds a loader may be handed where it expects its file, for tests: the file itself, a
// named pipe, a link to /dev/zero, a folder, a file larger than the loader's limit or one that grows
// past it while it is read, and a file without permission. A watch over one load says whether it
// waited on the pipe it was handed, how many bytes the file reader read, and whether what it opened
// is closed.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/file_reader.h"

enum class PathKind {
  kRegularFile,      // the content itself
  kNamedPipe,        // nobody writes into it: a blocking open or read of it waits for ever
  kPipeWithContent,  // the content waits in it and a writer holds it open
  kLinkToDevZero,    // zeros without end
  kFolder,
  kLargerThanLimit,  // the content, then zeros up to one byte past the limit
  kGrowsPastLimit,   // the content when its size is looked at; zeros past the limit once it is read
  kNoPermission,     // the content, mode 000 (and for root, whom modes do not stop, its open fails so)
};
const char* PathKindName(PathKind kind);
// Every kind that is not a file a loader may take.
inline constexpr PathKind kRefusedPathKinds[] = {
    PathKind::kNamedPipe, PathKind::kPipeWithContent, PathKind::kLinkToDevZero, PathKind::kFolder,
    PathKind::kLargerThanLimit, PathKind::kGrowsPastLimit, PathKind::kNoPermission,
};

// What a watched load did.
struct WatchedLoad {
  bool waited = false;      // it slept in an open or a read of the pipe (or hung), and was released
  uint64_t bytes_read = 0;  // by the file reader, from any file
  uint64_t left_open = 0;   // descriptors still open afterwards on a file the reader opened during it
};

// How many of the process's descriptors are open on the file at `path` (followed through links).
uint64_t DescriptorsOpenOn(const std::string& path);

// Makes `path` (its folder must exist) of `kind` for a loader whose limit is `limit`, holding
// `content` where the kind has content (at most 64 KiB, what a pipe holds). While it lives the file
// reader's calls are its own; afterwards the path is gone and the calls are restored. One at a time.
class PathOfKind {
 public:
  PathOfKind(PathKind kind, std::string path, std::string_view content, uint64_t limit);
  ~PathOfKind();
  PathOfKind(const PathOfKind&) = delete;
  PathOfKind& operator=(const PathOfKind&) = delete;
  // False when the path could not be made as asked.
  bool made() const { return made_; }

  // Runs `load` on the calling thread (a loader may need the thread's drawing context) while another
  // thread watches it: once a thread of the process sleeps in an open or a read of the pipe, that
  // thread lets it go, so that the test fails instead of hanging. What the load is blocked in decides,
  // not how long it takes: a large file is read slowly on a busy machine without waiting on anything.
  // A load still running after `hang` is taken for one that hangs elsewhere.
  WatchedLoad Watch(const std::function<void()>& load, std::chrono::milliseconds hang = std::chrono::minutes(5));

 private:
  void Release();

  PathKind kind_;
  std::string path_;
  bool made_ = false;
  std::atomic<int> writer_{-1};  // the pipe's writer held open (kPipeWithContent)
  ScopedFileReaderCalls calls_;
};
