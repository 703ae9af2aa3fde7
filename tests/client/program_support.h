// Running the real program in tests: a shell command's output, the program as a child process with
// this process's environment, and its window as xdotool finds and measures it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>

// The standard output of a shell command.
std::string Shell(const std::string& command);

// The program, started with this process's environment and its standard error in a file; killed if a
// test leaves it running.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::string& stderr_path);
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

// xdotool's geometry of a window: X, Y, WIDTH, HEIGHT.
std::map<std::string, long> WindowGeometry(const std::string& window);
