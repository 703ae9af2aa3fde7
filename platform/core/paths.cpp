// Path normalisation, the program's folder and case-insensitive lookup.
#include "platform/core/paths.h"

#include <dirent.h>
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

// The entry of `folder` whose name matches `name` ignoring case; "" when none does.
std::string FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return {};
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
  std::string wanted(path);
  struct stat info{};
  if (wanted.empty() || stat(wanted.c_str(), &info) == 0) return wanted;

  // Walk the parts, keeping each that exists as written and matching the others ignoring case.
  std::string resolved = wanted.front() == '/' ? "" : ".";
  const bool relative = wanted.front() != '/';
  size_t start = 0;
  while (start <= wanted.size()) {
    size_t end = wanted.find('/', start);
    if (end == std::string::npos) end = wanted.size();
    std::string_view part(wanted.data() + start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    std::string candidate = resolved + "/" + std::string(part);
    if (part != ".." && stat(candidate.c_str(), &info) != 0) {
      std::string match = FindEntryIgnoringCase(resolved, part);
      if (match.empty()) return wanted;
      candidate = resolved + "/" + match;
    }
    resolved = candidate;
  }
  if (relative && resolved.rfind("./", 0) == 0) resolved.erase(0, 2);
  return resolved;
}

std::string ProgramPath(std::string_view relative) {
  return ResolvePath(JoinPath(ProgramFolder(), NormalizeSlashes(relative)));
}

std::string ProgramPath(std::u16string_view relative) { return ProgramPath(Utf16ToUtf8(relative)); }
