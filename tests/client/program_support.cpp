// The real program as a child process, and its window through xdotool and what it shows.
#include "tests/client/program_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/client/window_capture.h"

extern char** environ;

using namespace std::chrono_literals;

// Reads the command's whole standard output through popen until fread hits end of file; when popen
// fails the result is "", the same as for a command that printed nothing, and pclose waits for the
// command to end.
std::string Shell(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

ProgramProcess::ProgramProcess(const std::string& stderr_path, const std::string& program) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child only, descriptor 2 is reopened on `stderr_path`, truncated or created with mode
  // 0644, so each run's errors start from an empty file.
  posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // posix_spawn takes `program` as a path without searching PATH; on failure pid_ stays 0, so
  // pid() reports no process and the destructor kills nothing.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaping after SIGKILL leaves no zombie behind the test.
    waitpid(pid_, nullptr, 0);
  }
}

int ProgramProcess::WaitForExit(std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Cleared once reaped, so the destructor never signals a process id that has since been
      // reused; a child killed by a signal is reaped here too and gives -1.
      pid_ = 0;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::string FindProgramWindow(pid_t pid, std::chrono::milliseconds limit) {
  return FindWindowOf(pid, "^Quorvel - Version 0\\.4\\.1\\.362 Alpha$", limit);
}

std::string FindWindowOf(pid_t pid, const std::string& title, std::chrono::milliseconds limit) {
  std::string window;
  auto end = std::chrono::steady_clock::now() + limit;
  // Each try sleeps first, so even a window that is already there costs 50 ms; the loop ends on
  // the first non-empty id or when the limit passes.
  while (window.empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(50ms);
    // --all: the process's window with that title (xdotool's default takes either).
    window = Shell("xdotool search --all --pid " + std::to_string(pid) + " --name '" + title +
                   "' 2>/dev/null | head -n 1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
  }
  return window;
}

// Each "KEY=value" line becomes one entry, for example "X=160\nY=90\n" gives X 160 and Y 90; lines
// without '=' are skipped, a value that is not a number reads as 0, and no output gives an empty
// map.
std::map<std::string, long> WindowGeometry(const std::string& window) {
  std::map<std::string, long> values;
  std::string text = Shell("xdotool getwindowgeometry --shell " + window);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = std::strtol(line.c_str() + equals + 1, nullptr, 10);
    start = end + 1;
  }
  return values;
}

void ClickInWindow(const std::string& window, int x, int y) {
  const auto geometry = WindowGeometry(window);
  const auto left = geometry.find("X");
  const auto top = geometry.find("Y");
  if (left == geometry.end() || top == geometry.end()) return;
  // The point is turned into screen coordinates by adding the window's place, for example X 160
  // and x 100 give 260; timeout stops xdotool after 120 seconds.
  Shell("timeout 120 xdotool windowraise " + window + " mousemove " + std::to_string(left->second + x) + " " +
        std::to_string(top->second + y) + " sleep 0.25 mousedown 1 sleep 0.1 mouseup 1 sleep 0.15");
}

int BrightNow(const std::string& window, int x0, int y0, int x1, int y1, int level) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  // The window id is xdotool's decimal text. The rectangle must fit inside the captured frame, or
  // -1 comes back before any pixel is read.
  if (window.empty() || !CaptureWindow(std::stoul(window), rgb, width, height) || width < x1 || height < y1) return -1;
  // Pixels are packed RGB rows of `width`, three bytes each, so (x, y) starts at byte (y * width +
  // x) * 3.
  const auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; };
  if (at(5, 5)[0] == 0xE0 && at(5, 5)[1] == 0xE0 && at(5, 5)[2] == 0xE0) return -1;
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += at(x, y)[0] >= level && at(x, y)[1] >= level && at(x, y)[2] >= level;
  return count;
}

std::string SanitizerReport(const std::string& errors_path) {
  const std::string errors = ReadFileBytes(errors_path);
  // The whole file comes back, not only the matching part, so the test's failure message shows the
  // full report.
  const bool report =
      errors.find("Sanitizer") != std::string::npos || errors.find("runtime error") != std::string::npos;
  return report ? errors : std::string();
}

const char* InProcessDisplay() {
  return ProcessPrivateDisplay().empty() ? std::getenv("DISPLAY") : ProcessPrivateDisplay().c_str();
}

bool DisplayOrXdotoolMissing() {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as missing as well; `command -v` asks the shell whether xdotool can be
  // found on PATH.
  return !display || !*display || std::system("command -v xdotool >/dev/null 2>&1") != 0;
}
