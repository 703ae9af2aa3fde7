// Running the real program in tests: a shell command's output, the program as a child process with
// this process's environment, its window as xdotool finds, measures and clicks it, and waiting for
// what the window shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

// The standard output of a shell command.
std::string Shell(const std::string& command);

// The program, started with this process's environment and its standard error in a file; killed if a
// test leaves it running. `program` is the build's program unless a test runs a copy beside a data
// tree of its own (the program finds its data beside itself).
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& stderr_path, const std::string& program = QV_PROGRAM_PATH);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  pid_t pid() const { return pid_; }
  // The exit code, or -1 when it did not end in time (or ended by a signal).
  int WaitForExit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = 0;
};

// The program's main window (by its exact title) as xdotool names it; "" when none appeared in time.
std::string FindProgramWindow(pid_t pid, std::chrono::milliseconds limit);
// A window of the process whose title matches the extended regular expression `title`.
std::string FindWindowOf(pid_t pid, const std::string& title, std::chrono::milliseconds limit);

// xdotool's geometry of a window: X, Y, WIDTH, HEIGHT.
std::map<std::string, long> WindowGeometry(const std::string& window);

// A click of the left button at a point of the window's inner area, with pauses between the move, the
// press and the release so that the program's passes see each of them.
void ClickInWindow(const std::string& window, int x, int y);

// Polls until the condition holds or the limit has passed (frames need time to show what the program
// got, more on a loaded machine); the condition's last answer.
template <typename Condition>
bool Eventually(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}
