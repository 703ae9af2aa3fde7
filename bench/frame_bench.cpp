// What frames cost the processor, on the machine's own OpenGL (llvmpipe under Xvfb):
//   idle     the share of one core the program takes while it shows the main menu and nothing moves,
//            against a bare SDL OpenGL window of the same size that only clears and swaps, paced to
//            the refresh the same way, in the same run (each in a process of its own);
//   busiest  the processor time of every frame while the tutorial is played through (the program in
//            this process on a fake clock, every frame drawn and shown), and the busiest one.
// Run under a display, e.g.:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/frame_bench [idle|busiest] [seconds]
#include <SDL.h>
#include <epoxy/gl.h>
#include <libgen.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/control_reactions.h"
#include "client/main_loop.h"
#include "client/main_program.h"
#include "client/resources.h"
#include "game/match.h"
#include "gui/input_services.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/gl_surface.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "support/tasks.h"

extern char** environ;

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kWidth = 1600, kHeight = 900;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() { return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count(); }

// The processor time taken in `seconds` of wall time while `pass` runs over and over, as a share of
// one core.
template <class Pass>
double CoreShare(double seconds, Pass pass) {
  const double wall = WallSeconds(), cpu = ProcessSeconds();
  while (WallSeconds() - wall < seconds) pass();
  return (ProcessSeconds() - cpu) / (WallSeconds() - wall);
}

void NoWait(int64_t) {}
void NoMouse(int& x, int& y) { x = y = -1; }

// The program in this process, at the main menu, with the shipped data (the logo's wait left out).
void StartProgram() {
  // The shipped data tree lies beside the program in the build tree.
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return;
  std::string folder = dirname(dirname(self));
  SetProgramFolder(folder + "/client");
  const std::string config = "/tmp/quorvel_frame_bench_" + std::to_string(getpid());
  setenv("APPDATA", config.c_str(), 1);
  CurrentLoadingTimer().sleep = NoWait;
  ClientSteps().set_up_runtime = nullptr;
  StartClient();
  GuiInputServices input = CurrentGuiInputServices();
  input.mouse_position = NoMouse;
  CurrentGuiInputServices() = input;
}

// ---- idle ------------------------------------------------------------------------------------------

double BareWindowShare(double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return -1;
  SDL_GL_SetSwapInterval(1);
  double refresh_ms = 1000.0 / 60.0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refresh_ms = 1000.0 / mode.refresh_rate;
  auto last = SteadyClock::now();
  auto frame = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0, 0.25f, 0.125f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    // Where the swap does not wait for the retrace, the rest of the refresh interval is slept out, as
    // the program's surface does.
    double elapsed = std::chrono::duration<double, std::milli>(SteadyClock::now() - last).count();
    if (elapsed < refresh_ms - 1.5) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(refresh_ms - elapsed));
    last = SteadyClock::now();
  };
  for (int i = 0; i < 30; ++i) frame();
  const double share = CoreShare(seconds, frame);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return share;
}

double IdleMenuShare(double seconds) {
  StartProgram();
  // The windows' entrance effects end; from then on nothing moves.
  const double settle = WallSeconds();
  while (WallSeconds() - settle < 1.5 && RunEventPhase()) RunFramePhase();
  const WindowSurfaceFrames before = WindowSurfaceFrameCounts();
  const double share = CoreShare(seconds, [] {
    RunEventPhase();
    RunFramePhase();
  });
  const WindowSurfaceFrames after = WindowSurfaceFrameCounts();
  std::fprintf(stderr, "  idle menu: %lld frames drawn, %lld left as they were, sound %s\n",
               static_cast<long long>(after.shown - before.shown),
               static_cast<long long>(after.unchanged - before.unchanged),
               Session().SoundAvailable ? "running" : "unavailable");
  return share;
}

// Runs `what` in a child process of this program and reads the share it prints.
double InChild(const char* argv0, const char* what, double seconds) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string seconds_text = std::to_string(seconds);
  char* argv[] = {const_cast<char*>(argv0), const_cast<char*>("--child"), const_cast<char*>(what),
                  seconds_text.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv0, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) return -1;
  char buffer[64] = {};
  const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return got > 0 ? std::atof(buffer) : -1;
}

int Idle(const char* argv0, double seconds) {
  std::printf("idle main menu against a bare clear-and-swap window, %dx%d, %.0f s each\n", kWidth, kHeight, seconds);
  const double bare = InChild(argv0, "bare", seconds);
  const double menu = InChild(argv0, "menu", seconds);
  if (bare < 0 || menu < 0) {
    std::fprintf(stderr, "a measurement failed (is there a display?)\n");
    return 1;
  }
  std::printf("bare window:     %5.1f %% of a core\n", 100 * bare);
  std::printf("idle main menu:  %5.1f %% of a core (goal: no more than the bare window)\n", 100 * menu);
  return 0;
}

// ---- busiest ---------------------------------------------------------------------------------------

// A frame's processor time: of the whole process (the software renderer's threads included), and of
// the main thread alone (the program's own work and what the renderer does in the caller).
struct FrameCost {
  double ms = 0;
  double main_ms = 0;
  int64_t step = 0;
  int64_t pass = 0;
};

int Busiest() {
  FakeClock clock;
  clock.now = 1000000;
  ScopedClock installed(clock);
  StartProgram();
  DrawingSurface& surface = CurrentSurface();
  const ClientStepTable& steps = ClientSteps();
  std::vector<FrameCost> costs;
  int64_t pass = 0;
  // One pass of the main loop, every frame drawn and shown even when nothing changed, measured to the
  // end of the drawing; a frame's cost is the least of five runs of it.
  auto measured_pass = [&] {
    clock.Advance(50);
    RunEventPhase();
    if (steps.run_due_tasks) steps.run_due_tasks();
    if (Session().TutorialStep != 0 && steps.tutorial_frame_step) steps.tutorial_frame_step();
    double best = 1e9, best_main = 1e9;
    for (int run = 0; run < 5; ++run) {
      RedrawWindowSurface();
      const double cpu = ProcessSeconds(), main_cpu = ThreadSeconds();
      surface.Clear(0);
      steps.draw_frame();
      surface.Present();
      FinishWindowSurfaceDrawing();
      best = std::min(best, ProcessSeconds() - cpu);
      best_main = std::min(best_main, ThreadSeconds() - main_cpu);
    }
    costs.push_back({best * 1000, best_main * 1000, Session().TutorialStep, ++pass});
  };
  auto settle = [&] {
    const Match& match = CurrentMatch();
    for (int i = 0; i < 4000; ++i) {
      const bool computer = match.state == MatchState::WaitForHandCard && match.current_player == 1;
      if (CountTasks(-1) == 0 && !computer) break;
      measured_pass();
    }
    for (int i = 0; i < 5; ++i) measured_pass();
  };
  for (int i = 0; i < 10; ++i) measured_pass();
  const size_t menu_frames = costs.size();
  HandleControlEvent(87, u"Click");
  // The moves of the tutorial, step by step (the shipped deck's fixed deal).
  auto release = [](int64_t id) {
    for (CardInstance* card : CurrentMatch().cards)
      if (card->card_id == id) LiftedCard = card;
    HandCardRelease();
  };
  for (int guard = 0; guard < 40; ++guard) {
    settle();
    const int64_t step = Session().TutorialStep;
    switch (step) {
      case 1: case 2: case 5: case 11: case 13: HandleControlEvent(165, u"Click"); break;
      case 4: release(16); break;
      case 6: release(27); break;
      case 7: release(26); break;
      case 8: release(9); break;
      case 9: HandleControlEvent(44, u"Click"); break;
      case 10: release(47); break;
      case 12: release(41); HandleControlEvent(35, u"Click"); break;
      case 14: HandleControlEvent(10, u"Click"); break;
      case 15: release(7); break;
      case 16: HandleControlEvent(11, u"Click"); break;
      default: guard = 40; break;
    }
  }
  if (Session().TutorialStep != 17) std::fprintf(stderr, "the tutorial stopped at step %lld\n", static_cast<long long>(Session().TutorialStep));
  std::vector<FrameCost> tutorial(costs.begin() + static_cast<std::ptrdiff_t>(menu_frames), costs.end());
  std::printf("tutorial played through: %zu frames, processor time per frame (least of five runs)\n", tutorial.size());
  for (bool main_thread : {false, true}) {
    auto of = [main_thread](const FrameCost& cost) { return main_thread ? cost.main_ms : cost.ms; };
    std::vector<double> ms;
    for (const FrameCost& cost : tutorial) ms.push_back(of(cost));
    std::sort(ms.begin(), ms.end());
    const FrameCost busiest = *std::max_element(tutorial.begin(), tutorial.end(),
                                                [&](const FrameCost& a, const FrameCost& b) { return of(a) < of(b); });
    std::printf("  %s: median %.2f ms, 99th percentile %.2f ms, busiest %.2f ms (step %lld, frame %lld)\n",
                main_thread ? "main thread " : "whole process", ms[ms.size() / 2], ms[ms.size() * 99 / 100], of(busiest),
                static_cast<long long>(busiest.step), static_cast<long long>(busiest.pass));
  }
  std::printf("  (goal: the busiest frame at most 8 ms)\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    const double seconds = std::atof(argv[3]);
    const double share = std::strcmp(argv[2], "bare") == 0 ? BareWindowShare(seconds) : IdleMenuShare(seconds);
    std::printf("%f\n", share);
    std::fflush(stdout);
    std::_Exit(0);
  }
  const std::string what = argc > 1 ? argv[1] : "all";
  const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;
  int result = 0;
  if (what == "idle" || what == "all") result |= Idle(argv[0], seconds);
  if (what == "busiest" || what == "all") result |= Busiest();
  // Leaves without the program's shutdown, whose window and sound this measurement never closed.
  std::fflush(stdout);
  std::_Exit(result);
}
