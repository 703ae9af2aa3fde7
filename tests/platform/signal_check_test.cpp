// The check after every test that the process's signals are as the test found them, run on tests of
// its own in a process of its own: the handlers the video system puts on the signals that ask a
// program to quit, when a test starts it, are no test's doing, whatever the library it came in is
// called or whether it is one; a test that leaves SIGTERM otherwise (ignored, with a handler of its
// own, or with the default in place of the video system's) fails by its name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "platform/testing/hang_limit.h"

extern char** environ;

namespace {

void OwnHandler(int) {}

void HandleTheEndSignal() {
  struct sigaction action {};
  action.sa_handler = OwnHandler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

// Tests that leave the signals changed, run only by the test below, each time in a process of its own
// that ends with them. In the order written, which is the order they run in.
TEST(LeftSignals, DISABLED_StartsTheVideoSystem) { ASSERT_TRUE(StartVideo()); }
TEST(LeftSignals, DISABLED_HandlesTheEndSignal) { HandleTheEndSignal(); }
TEST(LeftSignals, DISABLED_IgnoresTheEndSignal) { std::signal(SIGTERM, SIG_IGN); }
TEST(LeftSignals, DISABLED_PutsTheEndSignalsDefaultBack) { std::signal(SIGTERM, SIG_DFL); }
TEST(LeftSignals, DISABLED_HandlesTheEndSignalThenStartsTheVideoSystem) {
  HandleTheEndSignal();
  ASSERT_TRUE(StartVideo());
}

struct ChildRun {
  bool ended = false;  // false: still running at the hang limit, and killed
  int status = 0;
  std::string output;  // standard output and standard error
};

// This program with `filter` and the disabled tests, in an environment without the test framework's
// variables (an output file another run writes too) and without the video system told to leave the
// signals alone.
ChildRun RunOwnTests(const std::string& filter) {
  ChildRun run;
  std::vector<std::string> variables;
  for (char** variable = environ; variable && *variable; ++variable) {
    const std::string text = *variable;
    if (text.rfind("GTEST_", 0) != 0 && text.rfind("SDL_NO_SIGNAL_HANDLERS=", 0) != 0) variables.push_back(text);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string arguments[] = {"tests_platform", "--gtest_filter=" + filter, "--gtest_also_run_disabled_tests",
                             "--gtest_shuffle=0", "--gtest_repeat=1", "--gtest_color=no"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    return run;
  }
  const auto end = std::chrono::steady_clock::now() + kHangLimit;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd ready{ends[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) {
      kill(child, SIGKILL);
      break;
    }
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got > 0) {
      run.output.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      run.ended = true;
      break;
    }
  }
  close(ends[0]);
  waitpid(child, &run.status, 0);
  return run;
}

TEST(SignalCheck, TheVideoSystemsHandlersAreNoTestsAndAnyOtherChangeIs) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  const std::string kChanged = " left process-wide state changed:\n  signal dispositions: gone [], new [";
  const struct {
    const char* name;
    const char* filter;   // the tests of LeftSignals, without "LeftSignals.DISABLED_"
    const char* failing;  // nullptr: every test passes
    const char* item;     // the first item the failing test is told of
  } cases[] = {
      {"the video system started", "StartsTheVideoSystem", nullptr, nullptr},
      {"a handler of its own after the video system started", "StartsTheVideoSystem:HandlesTheEndSignal",
       "HandlesTheEndSignal", "SIGTERM handled by "},
      {"ignored after the video system started", "StartsTheVideoSystem:IgnoresTheEndSignal", "IgnoresTheEndSignal",
       "SIGTERM ignored]"},
      {"the default in place of the video system's handler", "StartsTheVideoSystem:PutsTheEndSignalsDefaultBack",
       "PutsTheEndSignalsDefaultBack", "SIGTERM default, not handled by "},
      // The video system puts its handler only where there is none: on SIGINT here, which is its.
      {"a handler of its own, then the video system started", "HandlesTheEndSignalThenStartsTheVideoSystem",
       "HandlesTheEndSignalThenStartsTheVideoSystem", "SIGTERM handled by "},
      {"ignored without the video system", "IgnoresTheEndSignal", "IgnoresTheEndSignal", "SIGTERM ignored]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string filter;
    for (const char* at = c.filter; *at;) {
      const char* end = std::strchr(at, ':');
      const size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
      filter += (filter.empty() ? "" : ":") + std::string("LeftSignals.DISABLED_") + std::string(at, length);
      at += length + (end ? 1 : 0);
    }
    const ChildRun run = RunOwnTests(filter);
    ASSERT_TRUE(run.ended) << "it hung:\n" << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
    if (!c.failing) {
      EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
      EXPECT_EQ(run.output.find("left process-wide state changed"), std::string::npos) << run.output;
      continue;
    }
    EXPECT_NE(WEXITSTATUS(run.status), 0) << run.output;
    const std::string failing = std::string("LeftSignals.DISABLED_") + c.failing;
    EXPECT_NE(run.output.find("[  FAILED  ] " + failing + " ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(failing + kChanged + c.item), std::string::npos) << run.output;
    // The video system's own handler, on SIGINT, is told of nowhere.
    EXPECT_EQ(run.output.find("SIGINT"), std::string::npos) << run.output;
  }
}

}  // namespace
