// Start-up to the main menu: the time from a process's start to its first frame of the main menu, with
// the logo's minimum time taken out (so it is resource loading and interface construction together,
// behind the window and surface, with the sounds loaded through the real sound service), and the
// resident memory at that frame. Each run is a fresh process; the figures are the median and the
// slowest of the runs.
// Run under a display, with an audio device or OpenAL Soft's null one (no sound card needed), e.g.:
// ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/startup_bench [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/main_program.h"
#include "client/resources.h"
#include "platform/core/paths.h"
#include "platform/openal_sound.h"
#include "platform/surface.h"
#include "platform/window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

void NoWait(int64_t) {}

// One start: the real start-up steps with the shipped data tree, the logo's wait left out, then one
// pass of the main loop's input and one frame. Writes "<RSS kB> <1 when the sound device opened>" to fd.
int Child(int fd) {
  SetProgramFolder(QV_SOURCE_DIR);
  // A configuration of its own, so the runs start alike.
  std::string config = "/tmp/quorvel_startup_bench_" + std::to_string(getpid());
  setenv("APPDATA", config.c_str(), 1);
  CurrentLoadingTimer().sleep = NoWait;
  // The real sound service (OpenAL Soft picks its device: ALSOFT_DRIVERS=null needs no sound card), so
  // the sounds load as in the program; the report window stays the standard-error one.
  ClientSteps().set_up_runtime = InstallSystemSoundService;
  StartClient();
  const ClientStepTable& steps = ClientSteps();
  steps.input_pass(WindowEvent{});
  DrawingSurface& surface = CurrentSurface();
  surface.Clear(0);
  steps.draw_frame();
  surface.Present();
  // The process's start as the kernel counts it is not needed: the parent times from the spawn.
  // Whether the sounds were loaded at all: without a device the figures leave them out.
  std::string line = std::to_string(ResidentKilobytes()) + " " + std::to_string(Session().SoundAvailable) + "\n";
  if (write(fd, line.data(), line.size()) < 0) return 1;
  std::string remove = "rm -rf '" + config + "'";
  return std::system(remove.c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(std::atoi(argv[2]));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> times;
  std::vector<long> resident;
  bool sound_missing = false;
  for (int run = 0; run < runs; ++run) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 1;
    std::string fd = std::to_string(pipe_fds[1]);
    char* child_argv[] = {argv[0], const_cast<char*>("--child"), fd.data(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, child_argv, environ) != 0) return 1;
    close(pipe_fds[1]);
    char buffer[64] = {};
    ssize_t got = read(pipe_fds[0], buffer, sizeof buffer - 1);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0) {
      std::fprintf(stderr, "run %d did not reach the main menu (is there a display?)\n", run + 1);
      return 1;
    }
    times.push_back(ms);
    char* rest = nullptr;
    resident.push_back(std::strtol(buffer, &rest, 10));
    if (std::strtol(rest, nullptr, 10) == 0) sound_missing = true;
    std::printf("run %d: %.1f ms to the main menu's first frame, %.1f MB resident\n", run + 1, ms,
                static_cast<double>(resident.back()) / 1024.0);
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("start-up without the logo's wait: median %.1f ms, slowest %.1f ms (target 300 ms)\n",
              sorted[sorted.size() / 2], sorted.back());
  std::printf("resident memory at the main menu: at most %.1f MB (target 120 MB)\n",
              static_cast<double>(*std::max_element(resident.begin(), resident.end())) / 1024.0);
  if (sound_missing) std::printf("no sound device opened: the sounds were not loaded (try ALSOFT_DRIVERS=null)\n");
  return 0;
}
