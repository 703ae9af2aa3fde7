// Start-up to the main menu: the time from a process's start to its first frame of the main menu, with
// the logo's minimum time taken out (so it is resource loading and interface construction together,
// behind the window and surface, with the sounds loaded through the real sound service), and the
// resident memory at that frame, each beside the same figure of a reference process started in the
// same run. Each run is a fresh process of each, the two taking turns to go first.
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
// window's image, about 20 MB) and the sound device's mixer (about 9 MB).
//
// Time: the machine's load moves both processes alike (one build took 231 to 337 ms from run to run
// here), so start-up is judged by its ratio to the reference's time in the same run: at most
// kStartUpRatio, the median of the runs' ratios.
//
// Memory: each run's target is the reference of that run plus what the program's data must take at the
// menu, none of it taken from what the program holds in the run, so that whatever it holds beyond its
// data shows:
//   - its pictures, each once, at 4 bytes a pixel (a software renderer keeps them in the process): the
//     sizes written in the headers of the shipped picture files the start-up read (the card faces, the
//     backdrop, the skin), and of the atlases inside the typeface files, twice (each has a flipped copy,
//     drawn for letters seen from behind). A file read twice counts once, also a typeface file that two
//     typefaces are loaded from;
//   - kSoundsAndInterfaceMB for the rest of its heap, as heaptrack counted it at the menu (the program's
//     heap less the reference's, less the textures): the effects and speech as 16-bit PCM in OpenAL's
//     buffers and the music files kept for streaming (3.6 MB); the driver's record of a frame of many
//     quads (1.7 MB); the typefaces' glyph tables and the files kept for the writers (1.3 MB); the design,
//     compiled scripts, controls, language texts and card tables (0.7 MB); the driver's padding of the
//     textures (0.3 MB);
//   - kPagesBeyondTheHeapMB: what resident memory counts beyond the heap's bytes, measured at the menu
//     in both processes over 8 runs: the allocator's headers of the program's allocations (0.2 MB: the
//     bytes it has in use, by mallinfo2, less those heaptrack counts), and the program's resident pages
//     outside the heap less the reference's (the code and data pages loading ran, and how many of either
//     process's pages are resident at that moment: 0.1 to 0.7 MB from run to run, the most taken).
// The largest of the program's runs is judged, against the target of its own run.
// Run under a display, with an audio device or OpenAL Soft's null one (no sound card needed), e.g.:
// ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/startup_bench [runs]
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/main_program.h"
#include "client/resources.h"
#include "gui/typeface_file.h"
#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/gl_surface.h"
#include "platform/openal_sound.h"
#include "platform/png_writer.h"
#include "platform/surface.h"
#include "platform/window.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSoundsAndInterfaceMB = 7.7;
constexpr double kPagesBeyondTheHeapMB = 0.9;
constexpr double kStartUpRatio = 1.5;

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

// Every file the start-up reads goes through the one file reader; its opens are noted here.
std::vector<std::string>& FilesRead() {
  static std::vector<std::string> files;
  return files;
}

int NotingOpen(const char* path, int flags) {
  FilesRead().push_back(path);
  return DefaultFileReaderCalls().open(path, flags);
}

uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

uint32_t LittleEndian32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// Width times height as a picture file's header gives them (PNG or JPEG, the kinds the surface loads);
// 0 for anything else.
int64_t PicturePixels(const uint8_t* file, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 24 && std::memcmp(file, kPng, 8) == 0 && std::memcmp(file + 12, "IHDR", 4) == 0)
    return int64_t{BigEndian(file + 16, 4)} * BigEndian(file + 20, 4);
  if (size < 4 || file[0] != 0xFF || file[1] != 0xD8) return 0;
  // JPEG: the frame header (any SOF marker but DHT, JPG and DAC) holds height, then width.
  for (size_t at = 2; at + 9 <= size && file[at] == 0xFF;) {
    const uint8_t marker = file[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return int64_t{BigEndian(file + at + 5, 2)} * BigEndian(file + at + 7, 2);
    at += 2 + BigEndian(file + at + 2, 2);
  }
  return 0;
}

// The pixels the surface holds for a file the start-up read: a picture's, or a typeface's atlas twice
// (the atlas and its flipped copy); 0 for other files.
int64_t PixelsHeldFor(const std::vector<uint8_t>& file) {
  if (int64_t pixels = PicturePixels(file.data(), file.size())) return pixels;
  if (file.size() < 8 || (uint64_t{LittleEndian32(file.data() + 4)} << 32 | LittleEndian32(file.data())) !=
                             kTypefaceMagic)
    return 0;
  // Chunks after the magic: length (of type and body), checksum, type; the atlas is type 1.
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = LittleEndian32(file.data() + at);
    if (length < 4 || length > file.size() - at - 8) return 0;
    if (LittleEndian32(file.data() + at + 8) == 1) return 2 * PicturePixels(file.data() + at + 12, length - 4);
    at += 8 + length;
  }
  return 0;
}

// The bytes of pixels the start-up's files make (see the top), each file once, and how many files.
std::pair<int64_t, long> PictureBytesOfFilesRead() {
  std::set<std::pair<dev_t, ino_t>> seen;
  int64_t pixels = 0;
  long pictures = 0;
  for (const std::string& path : FilesRead()) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !seen.insert({status.st_dev, status.st_ino}).second) continue;
    std::vector<uint8_t> file;
    if (!ReadRegularFile(path, uint64_t{1} << 30, file)) continue;
    if (const int64_t held = PixelsHeldFor(file)) {
      pixels += held;
      ++pictures;
    }
  }
  return {pixels * 4, pictures};
}

// One start: the real start-up steps with the shipped data tree, the logo's wait left out, then one
// pass of the main loop's input and one frame. Writes "<RSS kB> <1 when the sound device opened>
// <window width> <height>" to fd at that frame, then "<kB of the pictures' pixels> <picture files>"
// (see PictureBytesOfFilesRead), worked out after the frame so that it is not timed.
int Child(int fd) {
  SetProgramFolder(QV_SOURCE_DIR);
  // A configuration of its own, so the runs start alike.
  std::string config = "/tmp/quorvel_startup_bench_" + std::to_string(getpid());
  setenv("APPDATA", config.c_str(), 1);
  CurrentLoadingTimer().sleep = NoWait;
  // The real sound service (OpenAL Soft picks its device: ALSOFT_DRIVERS=null needs no sound card), so
  // the sounds load as in the program; the report window stays the standard-error one.
  ClientSteps().set_up_runtime = InstallSystemSoundService;
  {
    FileReaderCalls noting = DefaultFileReaderCalls();
    noting.open = NotingOpen;
    ScopedFileReaderCalls note_files(noting);
    StartClient();
    const ClientStepTable& steps = ClientSteps();
    steps.input_pass(WindowEvent{});
    DrawingSurface& surface = CurrentSurface();
    surface.Clear(0);
    steps.draw_frame();
    surface.Present();
  }
  // The process's start as the kernel counts it is not needed: the parent times from the spawn.
  // Whether the sounds were loaded at all: without a device the figures leave them out.
  const long resident = ResidentKilobytes();
  if (!Report(fd, {resident, static_cast<long>(Session().SoundAvailable), MainWindowWidth(), MainWindowHeight()}))
    return 1;
  const auto [picture_bytes, pictures] = PictureBytesOfFilesRead();
  if (!Report(fd, {static_cast<long>(picture_bytes / 1024), pictures})) return 1;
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

// Runs this program with `arguments` after the write end of a pipe and reads the numbers it reports
// until it ends; empty when it reported nothing. `ms` is the time from the spawn to its first report.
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
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
    if (text.empty()) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    text.append(buffer, static_cast<size_t>(got));
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<long> values;
  for (const char* at = text.c_str(); *at != '\0';) {
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    if (end == at) break;
    values.push_back(value);
    at = end;
    while (*at == ' ' || *at == '\n') ++at;
  }
  return values;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Megabytes(double kilobytes) { return kilobytes / 1024.0; }

struct Run {
  double ms = 0, reference_ms = 0;
  double resident_kb = 0, reference_kb = 0, pictures_kb = 0;
  long picture_files = 0;
  double TargetMB() const {
    return Megabytes(reference_kb + pictures_kb) + kSoundsAndInterfaceMB + kPagesBeyondTheHeapMB;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(std::atoi(argv[2]));
  if (argc == 5 && std::strcmp(argv[1], "--reference") == 0)
    return Reference(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<Run> done;
  bool sound_missing = false;
  // The reference opens its window at the program's size, known from the program's first run.
  long width = 0, height = 0;
  for (int run = 0; run < runs; ++run) {
    Run r;
    std::vector<long> program, bare;
    auto start_program = [&] {
      program = Spawn(argv[0], {"--child"}, r.ms);
      if (program.size() < 6) return false;
      width = program[2];
      height = program[3];
      return true;
    };
    auto start_reference = [&] {
      bare = Spawn(argv[0], {"--reference", std::to_string(width), std::to_string(height)}, r.reference_ms);
      return bare.size() >= 2;
    };
    // Turn about, so that neither is always the one started on a machine that has just run the other.
    const bool program_first = run % 2 == 0 || width == 0;
    if (program_first ? !start_program() : !start_reference()) {
      std::fprintf(stderr, "run %d: the %s\n", run + 1,
                   program_first ? "program did not reach the main menu (is there a display?)"
                                 : "reference did not show its window");
      return 1;
    }
    if (program_first ? !start_reference() : !start_program()) {
      std::fprintf(stderr, "run %d: the %s\n", run + 1,
                   program_first ? "reference did not show its window" : "program did not reach the main menu");
      return 1;
    }
    r.resident_kb = static_cast<double>(program[0]);
    r.pictures_kb = static_cast<double>(program[4]);
    r.picture_files = program[5];
    r.reference_kb = static_cast<double>(bare[0]);
    if (program[1] == 0 || bare[1] == 0) sound_missing = true;
    done.push_back(r);
    std::printf("run %d: %.1f ms to the main menu's first frame (reference %.1f ms, ratio %.2f); %.1f MB resident "
                "(reference %.1f MB, target %.1f MB)\n",
                run + 1, r.ms, r.reference_ms, r.ms / r.reference_ms, Megabytes(r.resident_kb),
                Megabytes(r.reference_kb), r.TargetMB());
  }

  std::vector<double> times, reference_times, ratios;
  for (const Run& r : done) {
    times.push_back(r.ms);
    reference_times.push_back(r.reference_ms);
    ratios.push_back(r.ms / r.reference_ms);
  }
  std::printf("start-up without the logo's wait: median %.1f ms (slowest %.1f ms); the reference's: median %.1f ms "
              "(slowest %.1f ms)\n",
              Median(times), *std::max_element(times.begin(), times.end()), Median(reference_times),
              *std::max_element(reference_times.begin(), reference_times.end()));
  const double ratio = Median(ratios);
  std::printf("start-up against the reference in the same run: median ratio %.2f (largest %.2f), target at most "
              "%.2f: %s\n",
              ratio, *std::max_element(ratios.begin(), ratios.end()), kStartUpRatio,
              ratio <= kStartUpRatio ? "within" : "over");

  const Run& peak = *std::max_element(done.begin(), done.end(),
                                      [](const Run& a, const Run& b) { return a.resident_kb < b.resident_kb; });
  const int peak_run = static_cast<int>(&peak - done.data()) + 1;
  const double peak_mb = Megabytes(peak.resident_kb), target_mb = peak.TargetMB();
  std::printf("resident memory at the main menu: largest %.1f MB (run %d), its target %.1f MB = the reference "
              "beside it %.1f MB + pictures %.1f MB (%ld files the start-up read) + sounds and interface %.1f MB + "
              "pages beyond the heap %.1f MB\n",
              peak_mb, peak_run, target_mb, Megabytes(peak.reference_kb), Megabytes(peak.pictures_kb),
              peak.picture_files, kSoundsAndInterfaceMB, kPagesBeyondTheHeapMB);
  if (peak_mb <= target_mb) std::printf("memory within the target by %.1f MB\n", target_mb - peak_mb);
  else std::printf("memory over the target by %.1f MB\n", peak_mb - target_mb);
  if (sound_missing) std::printf("no sound device opened: the sounds were not loaded (try ALSOFT_DRIVERS=null)\n");
  return 0;
}
