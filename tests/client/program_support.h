// Running the real program in tests: a shell command's output, the program as a child process with
// this process's environment, its window as xdotool finds, measures and clicks it, and waiting for
// what the window shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "platform/testing/hang_limit.h"
#include "platform/testing/private_display.h"
#include "tests/client/client_test_support.h"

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
  // The exit code, or -1 when it did not end in time (or ended by a signal). A short limit asks whether
  // it still runs.
  int WaitForExit(std::chrono::milliseconds limit = kHangLimit);

 private:
  pid_t pid_ = 0;
};

// The program's main window (by its exact title) as xdotool names it; "" when none appeared in time.
std::string FindProgramWindow(pid_t pid, std::chrono::milliseconds limit = kHangLimit);
// A window of the process whose title matches the extended regular expression `title`.
std::string FindWindowOf(pid_t pid, const std::string& title, std::chrono::milliseconds limit);

// xdotool's geometry of a window: X, Y, WIDTH, HEIGHT.
std::map<std::string, long> WindowGeometry(const std::string& window);

// What the end-to-end tests run the program in: a virtual display of its own (the caller's when none
// can be started), sound through OpenAL's null driver, and an empty temporary folder as APPDATA, where
// the program reads and writes its configuration. Everything is restored when it goes.
struct ProgramSurroundings {
  PrivateDisplay own_display;
  ScopedEnvironment display{"DISPLAY",
                            own_display.name().empty() ? std::getenv("DISPLAY") : own_display.name().c_str()};
  ScopedEnvironment audio{"ALSOFT_DRIVERS", "null"};
  TemporaryFolder folder;
  ScopedEnvironment appdata{"APPDATA", folder.path().c_str()};

  // The program's configuration file in the folder, and the file the tests give its standard error.
  std::string Configuration() const { return folder.path() + "/Halvenmark/Quorvel/Configuration.ini"; }
  std::string Errors() const { return folder.path() + "/stderr.txt"; }
};

// The display of the tests that open the program's window in this process instead of running the
// program: a private one kept until the process ends (the caller's when none can be started). The
// video system stays connected to the display it first opened a window on, so one that ended with its
// test would end every later test of the process that opens a window.
const char* InProcessDisplay();

// The program's standard error (in the file at `errors_path`) when it holds a sanitizer's report or an
// undefined-behaviour check's "runtime error"; "" when it holds neither.
std::string SanitizerReport(const std::string& errors_path);

// Whether the end-to-end tests cannot run here: no display, or no xdotool to drive it.
bool DisplayOrXdotoolMissing();

// The one click of the end-to-end tests: the left button at a point of the window's inner area. The
// window is raised first (another may lie over it), the pointer rests long enough for a frame to see it
// there, and the press and the release are paused so that the program's passes see each of them. The
// window's place is read on every click, and xdotool is stopped only when it hangs; when the place
// cannot be read nothing is clicked. A click the program missed all the same is tried again by the
// caller (see Retried).
void ClickInWindow(const std::string& window, int x, int y);

// Light pixels (every channel at least `level`) in the rectangle x0..x1, y0..y1 of the window now, once
// it shows the interface; -1 while the window cannot be read, is smaller, or still shows the light grey
// loading screen (all of it light: it would pass for any text).
int BrightNow(const std::string& window, int x0, int y0, int x1, int y1, int level = 200);

// Polls until the condition holds or the limit has passed (frames need time to show what the program
// got, more on a loaded machine); the condition's last answer. Without a limit only a hang stops it; a
// shorter one is for a try that is made again.
template <typename Condition>
bool Eventually(Condition done, std::chrono::milliseconds limit = kHangLimit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// Makes `attempt` (an action through the window and a look at what it did; false when the action was
// lost, as a click the window took before it could answer is) again until one succeeds; false when only
// a hang would still try.
template <typename Attempt>
bool Retried(Attempt attempt) {
  for (auto end = std::chrono::steady_clock::now() + kHangLimit; std::chrono::steady_clock::now() < end;)
    if (attempt()) return true;
  return false;
}
