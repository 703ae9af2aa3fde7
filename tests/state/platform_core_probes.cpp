#include "tests/state/platform_core_probes.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdlib>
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

// The video system connects to the X server when it first starts and keeps those connections until
// the process ends: they are the X connections of the first look that finds any, left out from then
// on. Any later one is a test's own.
std::set<std::string>& VideoConnections() {
  static std::set<std::string> connections;
  return connections;
}

// Every open descriptor with what it points at ("7 -> /dev/null"), in ascending order; the one that
// reads the folder and the video system's connections are left out. A test that leaves a file, pipe
// or socket open runs the process out of descriptors in the end and keeps the file busy for whoever
// comes next.
std::string OpenDescriptors() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return "(unreadable)";
  std::vector<std::pair<int, std::string>> open;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor != dirfd(folder)) open.emplace_back(descriptor, DescriptorTarget(descriptor));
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

}  // namespace

void AddPlatformCoreStateProbes() {
  AddStateProbe("connections", [] { return std::to_string(TcpConnectionCount()); });
  AddStateProbe("the clock", [] { return AddressText(&CurrentClock()); });
  AddStateProbe("the file reader's calls", [] { return TableText(CurrentFileReaderCalls()); });
  AddStateProbe("the environment", Environment);
  AddStateProbe("the C locale", CLocale);
  AddStateProbe("the program folder", [] { return ProgramFolder(); });
  AddStateProbe("the working folder", WorkingFolder);
  AddStateProbe("open file descriptors", OpenDescriptors);
}
