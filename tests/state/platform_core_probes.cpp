#include "tests/state/platform_core_probes.h"

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/tcp.h"
#include "tests/state/state_check.h"

extern char** environ;

namespace {

// Every variable, sorted: the locale's (LANG, LC_*), the display, the configuration's home folders.
std::string Environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; variable && *variable; ++variable) variables.emplace_back(*variable);
  std::sort(variables.begin(), variables.end());
  std::string text;
  for (const std::string& variable : variables) text += variable + "; ";
  return text;
}

std::string CLocale() {
  const char* locale = std::setlocale(LC_ALL, nullptr);
  return locale ? locale : "(none)";
}

std::string WorkingFolder() {
  std::vector<char> path(4096);
  return getcwd(path.data(), path.size()) ? path.data() : "(unknown)";
}

// What a descriptor points at: the file's path, or "pipe:[inode]", "socket:[inode]" and so on; a
// connected local socket with the address of its peer, which tells the X server's connections apart.
std::string DescriptorTarget(int descriptor) {
  std::vector<char> target(4096);
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), target.data(), target.size() - 1);
  if (length < 0) return "(gone)";
  std::string text(target.data(), static_cast<size_t>(length));
  sockaddr_un peer{};
  socklen_t size = sizeof peer;
  if (text.rfind("socket:", 0) == 0 && getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
      peer.sun_family == AF_UNIX && size > offsetof(sockaddr_un, sun_path)) {
    std::string path(peer.sun_path, size - offsetof(sockaddr_un, sun_path));
    if (!path.empty() && path[0] == '\0') path[0] = '@';  // an abstract address
    text += " to " + path.substr(0, path.find('\0'));
  }
  return text;
}

bool ToXServer(const std::string& target) { return target.find("/tmp/.X11-unix/X") != std::string::npos; }

// The OpenGL driver writes the shaders it compiled into its cache folder (mesa_shader_cache, or its
// _sf and _db forms) on a thread of its own, after the call that compiled them returned: a file of it
// can be open at either look without any test having opened it, most often on a machine whose cache is
// still empty.
bool InShaderCache(const std::string& target) { return target.find("/mesa_shader_cache") != std::string::npos; }

// The video system connects to the X server when it first starts and keeps those connections until
// the process ends: they are the X connections of the first look that finds any, left out from then
// on. Any later one is a test's own.
std::set<std::string>& VideoConnections() {
  static std::set<std::string> connections;
  return connections;
}

// Every open descriptor with what it points at ("7 -> /dev/null"), in ascending order; the one that
// reads the folder, the video system's connections and the driver's shader cache files are left out.
// A test that leaves a file, pipe or socket open runs the process out of descriptors in the end and
// keeps the file busy for whoever comes next.
std::string OpenDescriptors() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return "(unreadable)";
  std::vector<std::pair<int, std::string>> open;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor == dirfd(folder)) continue;
    std::string target = DescriptorTarget(descriptor);
    if (!InShaderCache(target)) open.emplace_back(descriptor, std::move(target));
  }
  closedir(folder);
  std::sort(open.begin(), open.end());
  std::set<std::string>& video = VideoConnections();
  const bool video_known = !video.empty();
  std::string text;
  for (const auto& [descriptor, target] : open) {
    std::string item = std::to_string(descriptor) + " -> " + target;
    if (!video_known && ToXServer(target)) video.insert(item);
    if (video.count(item) == 0) text += item + "; ";
  }
  return text;
}

// The mask new files and folders are made with, as the system reports it, so that looking does not
// change it even for a moment: a thread that makes a file meanwhile would get the wrong mode. A test
// that leaves it changed makes every later test's files with other permissions.
std::string FileCreationMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
  // Without that line the mask is only read by setting it: set back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mask));
  return text;
}

std::string SignalName(int number) {
  const char* name = sigabbrev_np(number);
  return name ? std::string("SIG") + name : "signal " + std::to_string(number);
}

// What a handler is, for a report: its function's name where the program's symbols tell it, else its
// library's, with its address.
std::string HandlerText(const void* handler) {
  Dl_info place{};
  std::string text = "handled by " + AddressText(handler);
  if (dladdr(handler, &place) != 0) {
    if (place.dli_sname) text += std::string(" (") + place.dli_sname + ")";
    else if (place.dli_fname) text += std::string(" (in ") + place.dli_fname + ")";
  }
  return text;
}

// Told by the probes of a layer above that puts handlers on signals for the rest of the process.
KeptSignalHandler& Kept() {
  static KeptSignalHandler kept = nullptr;
  return kept;
}

// Every signal whose disposition is not the one it has for the rest of the process: ignored, the
// default where a layer keeps a handler on it, or a handler other than a kept one. A signal left
// ignored (or blocked, below) stays so in every program that later tests start, SIGCHLD ignored makes
// the system reap the children before the test that started them can wait for them, and a kept
// handler replaced takes away what it does (the video system's turns SIGTERM into the window's close).
std::string SignalDispositions() {
  std::string text;
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0) continue;  // reserved by the threads library
    const void* kept = Kept() ? Kept()(number) : nullptr;
    const bool plain = !(action.sa_flags & SA_SIGINFO);
    if (plain && action.sa_handler == SIG_DFL) {
      if (kept) text += SignalName(number) + " default, not " + HandlerText(kept) + "; ";
      continue;
    }
    if (plain && action.sa_handler == SIG_IGN) {
      text += SignalName(number) + " ignored; ";
      continue;
    }
    const void* handler = plain ? reinterpret_cast<const void*>(action.sa_handler)
                                : reinterpret_cast<const void*>(action.sa_sigaction);
    if (handler != kept) text += SignalName(number) + " " + HandlerText(handler) + "; ";
  }
  return text;
}

// The signals the main thread blocks, where the tests and their listener run; a program it starts
// inherits them blocked.
std::string BlockedSignals() {
  sigset_t blocked;
  sigemptyset(&blocked);
  if (pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0) return "(unknown)";
  std::string text;
  for (int number = 1; number < NSIG; ++number)
    if (sigismember(&blocked, number) == 1) text += SignalName(number) + "; ";
  return text;
}

}  // namespace

void KeepSignalHandlers(KeptSignalHandler kept) { Kept() = kept; }

void AddPlatformCoreStateProbes() {
  AddStateProbe("connections", [] { return std::to_string(TcpConnectionCount()); });
  AddStateProbe("the clock", [] { return AddressText(&CurrentClock()); });
  AddStateProbe("the file reader's calls", [] { return TableText(CurrentFileReaderCalls()); });
  AddStateProbe("the environment", Environment);
  AddStateProbe("the C locale", CLocale);
  AddStateProbe("the program folder", [] { return ProgramFolder(); });
  AddStateProbe("the working folder", WorkingFolder);
  AddStateProbe("open file descriptors", OpenDescriptors);
  AddStateProbe("the file-creation mask", FileCreationMask);
  AddStateProbe("signal dispositions", SignalDispositions);
  AddStateProbe("blocked signals", BlockedSignals);
}
