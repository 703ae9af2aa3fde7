// Path normalisation, the program's folder and case-insensitive lookup.
#include "platform/core/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/core/utf.h"

namespace {

std::string& ProgramFolderOverride() {
  static std::string folder;
  return folder;
}

std::string ReadProgramFolder() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return ".";
  std::string path(buffer.data(), static_cast<size_t>(length));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A descriptor that closes itself; -1 holds none.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// `name` in the folder open as `folder`, itself and not a copy of the path to it, so that each step of
// a walk costs the same however deep it is. A path handle only: it reads nothing, so it needs no more
// rights than a lookup by path and never waits on a device or a pipe; symbolic links are followed.
int OpenInFolder(int folder, const char* name) {
  if (folder < 0) return -1;
  return openat(folder, name, O_PATH | O_CLOEXEC);
}

// The entry of the folder open as `folder` whose name matches `name` ignoring case; "" when none does.
std::string FindEntryIgnoringCase(int folder, std::string_view name) {
  if (folder < 0) return {};
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return {};
  DIR* dir = fdopendir(listing);
  if (!dir) {
    close(listing);
    return {};
  }
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (EqualIgnoringAsciiCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::string NormalizeSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (!b.empty() && b.front() == '/') return std::string(b);
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out.push_back('/');
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  out.append(b);
  return out;
}

const std::string& ProgramFolder() {
  static const std::string real = ReadProgramFolder();
  const std::string& override_folder = ProgramFolderOverride();
  return override_folder.empty() ? real : override_folder;
}

void SetProgramFolder(std::string_view folder) { ProgramFolderOverride() = std::string(folder); }

bool FileExists(std::string_view path) {
  struct stat info{};
  return stat(std::string(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DirectoryExists(std::string_view path) {
  struct stat info{};
  return stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ResolvePath(std::string_view path) {
  // The system refuses a name this long before it looks at any part of it, so no file answers to it
  // as written; resolving it would only spend time on a name that cannot be opened.
  if (path.size() >= PATH_MAX) return std::string(path);
  std::string wanted(path);
  struct stat info{};
  if (wanted.empty() || stat(wanted.c_str(), &info) == 0) return wanted;

  // Walk the parts, keeping each that exists as written and matching the others ignoring case. The
  // walk holds the folder reached so far open and looks each part up in it, and grows the result in
  // place, so a path of many parts costs as much as its length. ".." is the system's own: the parent
  // of where a symbolic link led, as when the result is opened. A step that cannot be taken leaves no
  // folder, and a later part then matches nothing.
  const bool relative = wanted.front() != '/';
  std::string resolved = relative ? "." : "";
  Descriptor folder(open(relative ? "." : "/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::string part;
  size_t start = 0;
  while (start <= wanted.size()) {
    size_t end = wanted.find('/', start);
    if (end == std::string::npos) end = wanted.size();
    part.assign(wanted, start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    int next = OpenInFolder(folder.get(), part.c_str());
    if (part != ".." && next < 0) {
      std::string match = FindEntryIgnoringCase(folder.get(), part);
      if (match.empty()) return wanted;
      part = std::move(match);
      next = OpenInFolder(folder.get(), part.c_str());
    }
    folder.Reset(next);
    resolved += '/';
    resolved += part;
  }
  if (relative && resolved.rfind("./", 0) == 0) resolved.erase(0, 2);
  return resolved;
}

std::string ProgramPath(std::string_view relative) {
  return ResolvePath(JoinPath(ProgramFolder(), NormalizeSlashes(relative)));
}

std::string ProgramPath(std::u16string_view relative) { return ProgramPath(Utf16ToUtf8(relative)); }
