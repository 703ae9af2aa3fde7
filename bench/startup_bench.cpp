// Start-up to the main menu: the time from a process's start to its first frame of the main menu, with
// the logo's minimum time taken out (so it is resource loading and interface construction together,
// behind the window and surface, with the sounds loaded through the real sound service), and the
// resident memory at that frame, beside the resident memory of a reference process measured in the
// same run. Each run is a fresh process of each; the figures are the median and the slowest of the runs.
//
// The reference is what any program that shows this window and plays sound on this device takes before
// it has loaded anything: the main window at the program's size, its drawing surface opened as the
// program opens it (the same OpenGL context and shader programs), the same OpenAL device opened, and one
// frame presented in which a 2 x 2 picture made in memory is drawn over the whole window in every kind of
// draw the program makes (plain, faded, in a colour, with corners in depth; blended by alpha and
// additively). Those draws make the driver compile the shaders the menu's draws need as well, which a
// software renderer such as llvmpipe keeps in the process (machine code, and the pages of its compiler it
// ran); that is the driver's, not the program's data. Under Xvfb most of the reference is the renderer's
// (the pages of libLLVM and of its own library that it ran, about 63 MB; its context, shaders and the
// window's image, about 20 MB) and the sound device's mixer (about 9 MB). The target is the reference
// plus what the program's data must take at the menu:
//   - its pictures, once each: the surface's textures (measured in the run, 4 bytes a pixel), which a
//     software renderer keeps in the process; that counts the card faces, the backdrop, the skin, and
//     both typefaces' atlases with their flipped copies (drawn for letters seen from behind);
//   - kSoundsAndInterfaceMB for the rest, as heaptrack measured it at the menu: the effects and speech as
//     16-bit PCM in OpenAL's buffers (1.7 MB) and the music files kept for streaming (1.9 MB); the
//     interface: glyph tables (0.8 MB), the typeface files kept for the writers (0.4 MB), kerning,
//     compiled scripts, controls and language texts (1 MB); the driver's padding of the textures' rows and
//     its record of a frame of many quads (1.2 MB); and the pages of the decoders' and the program's own
//     code that loading runs (1 MB);
//   - kResidentRoomMB on top: resident memory counts whole pages, so the heap's bytes above fill more
//     than they add up to (pages partly used, the allocator's arenas of the loading's freed buffers),
//     and the reference's median moves by some tenths of a megabyte from run to run. Measured over 60
//     runs, the program stood 0.6 to 0.7 MB above the sum without this room.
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
#include "platform/gl_surface.h"
#include "platform/openal_sound.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSoundsAndInterfaceMB = 8.0;
constexpr double kResidentRoomMB = 2.0;

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

bool Report(int fd, const std::vector<long>& values) {
  std::string line;
  for (long value : values) line += std::to_string(value) + " ";
  line += "\n";
  return write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

void NoWait(int64_t) {}

// One start: the real start-up steps with the shipped data tree, the logo's wait left out, then one
// pass of the main loop's input and one frame. Writes "<RSS kB> <1 when the sound device opened>
// <window width> <height> <kB of pictures>" to fd.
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
  const long resident = ResidentKilobytes();
  if (!Report(fd, {resident, static_cast<long>(Session().SoundAvailable), MainWindowWidth(), MainWindowHeight(),
                   static_cast<long>(WindowSurfacePictureBytes() / 1024)}))
    return 1;
  std::string remove = "rm -rf '" + config + "'";
  return std::system(remove.c_str()) == 0 ? 0 : 1;
}

// The reference (see the top): writes "<RSS kB> <1 when the sound device opened>" to fd.
int Reference(int fd, int width, int height) {
  if (!OpenMainWindow(width, height, u"startup bench reference") || !OpenWindowSurface()) return 1;
  const bool sound = SystemSoundService().Start();
  DrawingSurface& surface = CurrentSurface();
  surface.SetBilinearFiltering(true);
  const Picture picture = surface.LoadPictureFromMemory(EncodePng(2, 2, 4, std::vector<uint8_t>(16, 200)));
  if (picture == 0) return 1;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Corner in_depth[4] = {{0, 0, 1}, {w, 0, 2}, {w, h, 2}, {0, h, 1}};
  surface.Clear(0);
  for (int additive = 0; additive < 2; ++additive) {
    surface.SetBlendFactors(additive ? kBlendSourceAlpha : -1, kBlendOne);
    for (int depth = 0; depth < 2; ++depth) {
      if (depth) surface.SetPictureCornersWithDepth(picture, in_depth);
      else surface.SetPictureSize(picture, width, height);
      surface.DrawPicture(picture, 0, 0);
      surface.DrawPictureWithIntensity(picture, 0, 0, 128);
      surface.DrawPictureWithColour(picture, 0, 0, 128, 0x3060C0);
    }
  }
  surface.Present();
  return Report(fd, {ResidentKilobytes(), sound ? 1L : 0L}) ? 0 : 1;
}

// Runs this program with `arguments` after the write end of a pipe and reads the numbers it reports;
// empty when it reported nothing. `ms` is the time from the spawn to the report.
std::vector<long> Spawn(const char* self, std::vector<std::string> arguments, double& ms) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  arguments.insert(arguments.begin() + 1, std::to_string(pipe_fds[1]));
  std::vector<char*> argv = {const_cast<char*>(self)};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, nullptr, nullptr, argv.data(), environ);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return {};
  }
  char buffer[128] = {};
  const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer - 1);
  ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<long> values;
  if (got <= 0) return values;
  for (char* at = buffer; *at != '\0' && *at != '\n';) {
    char* end = nullptr;
    values.push_back(std::strtol(at, &end, 10));
    if (end == at) break;
    at = end;
    while (*at == ' ') ++at;
  }
  return values;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Megabytes(double kilobytes) { return kilobytes / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(std::atoi(argv[2]));
  if (argc == 5 && std::strcmp(argv[1], "--reference") == 0)
    return Reference(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> times, resident, reference, pictures;
  bool sound_missing = false;
  for (int run = 0; run < runs; ++run) {
    double ms = 0, reference_ms = 0;
    const std::vector<long> program = Spawn(argv[0], {"--child"}, ms);
    if (program.size() < 5) {
      std::fprintf(stderr, "run %d did not reach the main menu (is there a display?)\n", run + 1);
      return 1;
    }
    const std::vector<long> bare =
        Spawn(argv[0], {"--reference", std::to_string(program[2]), std::to_string(program[3])}, reference_ms);
    if (bare.size() < 2) {
      std::fprintf(stderr, "run %d: the reference did not show its window\n", run + 1);
      return 1;
    }
    times.push_back(ms);
    resident.push_back(static_cast<double>(program[0]));
    reference.push_back(static_cast<double>(bare[0]));
    pictures.push_back(static_cast<double>(program[4]));
    if (program[1] == 0 || bare[1] == 0) sound_missing = true;
    std::printf("run %d: %.1f ms to the main menu's first frame, %.1f MB resident (reference %.1f MB)\n", run + 1,
                ms, Megabytes(resident.back()), Megabytes(reference.back()));
  }
  std::printf("start-up without the logo's wait: median %.1f ms, slowest %.1f ms (target 300 ms)\n", Median(times),
              *std::max_element(times.begin(), times.end()));
  const double reference_mb = Megabytes(Median(reference)), pictures_mb = Megabytes(Median(pictures));
  std::printf("resident memory at the main menu: median %.1f MB, at most %.1f MB; the reference: median %.1f MB\n",
              Megabytes(Median(resident)), Megabytes(*std::max_element(resident.begin(), resident.end())),
              reference_mb);
  const double target_mb = reference_mb + pictures_mb + kSoundsAndInterfaceMB + kResidentRoomMB;
  std::printf("target %.1f MB = the reference %.1f MB + pictures %.1f MB + sounds and interface %.1f MB + room for "
              "whole pages %.1f MB\n",
              target_mb, reference_mb, pictures_mb, kSoundsAndInterfaceMB, kResidentRoomMB);
  const double median_mb = Megabytes(Median(resident));
  if (median_mb <= target_mb) std::printf("memory within the target by %.1f MB\n", target_mb - median_mb);
  else std::printf("memory over the target by %.1f MB\n", median_mb - target_mb);
  if (sound_missing) std::printf("no sound device opened: the sounds were not loaded (try ALSOFT_DRIVERS=null)\n");
  return 0;
}
