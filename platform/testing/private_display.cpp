// The private virtual display: Xvfb started with -displayfd, which writes the display number once the
// server accepts connections.
#include "platform/testing/private_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

// Spawns Xvfb with the pipe's write end as its -displayfd descriptor. It then reads the display
// number from the read end up to the newline, and that read blocks until the server writes.
PrivateDisplay::PrivateDisplay() : owner_(getpid()) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return;
  std::string fd = std::to_string(pipe_ends[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A failed spawn sets pid_ to 0, so the read loop is skipped and the destructor signals nothing.
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must be closed here. A server that exits without writing
  // then gives end of file instead of a read that waits for ever.
  close(pipe_ends[1]);
  std::string number;
  char c;
  while (pid_ > 0 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipe_ends[0]);
  if (!number.empty()) name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
  if (pid_ > 0 && getpid() == owner_) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

const std::string& ProcessPrivateDisplay() {
  static PrivateDisplay display;
  return display.name();
}

// Without a private display the caller's DISPLAY stays as it is.
ScopedPrivateDisplay::ScopedPrivateDisplay()
    : display_("DISPLAY", ProcessPrivateDisplay().empty() ? std::getenv("DISPLAY") : ProcessPrivateDisplay().c_str()) {}

ScopedPrivateDisplay::~ScopedPrivateDisplay() = default;
