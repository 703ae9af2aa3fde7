// The configuration file: its folder, reading (bounded, never taking an unreadable file for a missing
// one) with defaults and rules, writing, the atomic save and the temporary files a killed save left.
#include "client/configuration.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "client/settings_file.h"
#include "client/shell_platform.h"
#include "client/window_sizes.h"
#include "platform/core/file_reader.h"

namespace {

constexpr char kFileName[] = "Configuration.ini";
// A save writes "Configuration.ini.saving-" and six letters or digits (mkstemp's pattern) first. The
// mark is one no person would choose, so that the clean-up at start never takes a copy a player made
// by hand, such as "Configuration.ini.backup".
constexpr char kTemporaryMark[] = ".saving-";
constexpr char kTemporarySuffix[] = ".saving-XXXXXX";
// A file no setting could be taken from is kept as "Configuration.ini.unreadable-" and a number before
// a save replaces it. More kept copies than this: something damages the file again and again, and the
// saves stop until someone looks.
constexpr char kKeptMark[] = ".unreadable-";
constexpr int kMostKeptCopies = 1000;

ConfigurationFileCalls file_calls = DefaultConfigurationFileCalls();

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string SystemReason(int error) { return std::strerror(error); }

bool IsTemporaryName(const std::string& name, const std::string& file_name) {
  const std::string prefix = file_name + kTemporaryMark;
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The file a save replaces: the configuration file itself, or, when that is a symbolic link, the file
// the link (or chain of links) leads to, so that the link stays and its target gets the settings. A
// link to a file that is not there yet leads to where the file will be. False (errno ELOOP) for a
// loop of links.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  // The system's own limit for following links when a path is opened.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::error_code error;
    std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) return true;
    if (next.is_relative()) next = std::filesystem::path(target).parent_path() / next;
    target = next.string();
  }
  errno = ELOOP;
  return false;
}

// A save killed between creating its temporary file and the rename leaves that file behind; only
// regular files of exactly that name pattern beside `target` go, nothing else of the folder. Another
// copy of the program may be saving at this moment: its temporary file is locked while it is written,
// and a file that cannot be locked stays.
void RemoveLeftTemporaryFiles(const std::string& target) {
  const std::filesystem::path target_path(target);
  const std::string file_name = target_path.filename().string();
  std::error_code error;
  std::vector<std::filesystem::path> left;
  for (std::filesystem::directory_iterator it(target_path.parent_path(), error), end; !error && it != end;
       it.increment(error)) {
    if (IsTemporaryName(it->path().filename().string(), file_name) &&
        it->symlink_status(error).type() == std::filesystem::file_type::regular)
      left.push_back(it->path());
  }
  for (const std::filesystem::path& path : left) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) continue;
    struct stat locked {}, named {};
    // Checked again under the lock: the name must still be the file that was locked.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &locked) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && SameFile(locked, named))
      ::unlink(path.c_str());
    ::close(descriptor);
  }
}

// Creates the temporary file of a save from `pattern` and locks it until it is closed, so that the
// clean-up of another copy starting meanwhile leaves it alone. That clean-up may take the file in the
// moment between its creation and the lock; then another one is made. -1 with errno on failure.
int MakeLockedTemporary(const std::string& pattern, std::string& temporary) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = pattern;
    const int descriptor = file_calls.make_temporary(temporary.data());
    if (descriptor < 0) return -1;
    // A file system without locks still saves (its clean-up cannot lock either, and keeps the file).
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat held {}, named {};
    if (::fstat(descriptor, &held) == 0 && ::lstat(temporary.c_str(), &named) == 0 && SameFile(held, named))
      return descriptor;
    ::close(descriptor);
  }
  errno = EAGAIN;
  return -1;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = file_calls.write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Where a file (or the folder itself) cannot be made: permissions or a read-only file system say so
// (the player is told that the folder cannot be written), anything else (a full disk, a file where a
// folder should be) is a failure to write.
SaveFailure FailureToMakeAFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? SaveFailure::kFolderNotWritable
                                                             : SaveFailure::kNotWritten;
}

enum class Copy { kMade, kExists, kTooLarge, kNotRead, kNotWritten };

// For a file system without hard links: copies `from` into `to`, a file made anew (never one that is
// there: kExists), with its permissions, its times and its bytes synced. Read through the file
// reader's calls, without blocking and from a regular file only, and no more of it than a settings
// file may hold (kTooLarge, also for a file that grows past it while it is copied: nothing is left
// then). Otherwise errno says why it was not read or not written; a copy cut short goes again.
Copy CopyIntoNewFile(const std::string& from, const std::string& to) {
  const FileReaderCalls& reader = CurrentFileReaderCalls();
  const int source = reader.open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (source < 0) return Copy::kNotRead;
  struct stat status {};
  Copy result = Copy::kNotRead;
  int copy = -1;
  if (reader.fstat(source, &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      errno = EINVAL;
    } else if (static_cast<uint64_t>(status.st_size) > kLargestConfigurationFile) {
      result = Copy::kTooLarge;
    } else {
      copy = file_calls.create(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (copy < 0) result = errno == EEXIST ? Copy::kExists : Copy::kNotWritten;
    }
  }
  if (copy >= 0) {
    (void)::fchmod(copy, status.st_mode & 0777);
    char chunk[65536];
    uint64_t total = 0;
    for (;;) {
      // One byte past the limit is asked for only to learn that the file grew past it.
      const size_t wanted = static_cast<size_t>(std::min<uint64_t>(sizeof chunk, kLargestConfigurationFile + 1 - total));
      const ssize_t got = reader.read(source, chunk, wanted);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      if (got == 0) {
        // The file's own times, after the last write: a later start finds the copy again by them.
        const struct timespec times[2] = {status.st_atim, status.st_mtim};
        (void)::futimens(copy, times);
        result = ::fsync(copy) == 0 ? Copy::kMade : Copy::kNotWritten;
        break;
      }
      total += static_cast<uint64_t>(got);
      if (total > kLargestConfigurationFile) {
        result = Copy::kTooLarge;
        break;
      }
      if (!WriteAll(copy, std::string_view(chunk, static_cast<size_t>(got)))) {
        result = Copy::kNotWritten;
        break;
      }
    }
  }
  const int saved_errno = errno;
  if (copy >= 0) {
    ::close(copy);
    if (result != Copy::kMade) ::unlink(to.c_str());
  }
  ::close(source);
  errno = saved_errno;
  return result;
}

// Whether `name` holds the bytes of `file` (whose status is `status`) already: a hard link to it, or
// a copy of it, which has its size and modification time, so that only such a one is read to compare.
// A copy an earlier save made before it failed is found so, in this run or a later one.
bool IsKeptCopyOf(const std::string& name, const std::string& file, const struct stat& status) {
  struct stat other {};
  if (::lstat(name.c_str(), &other) != 0 || !S_ISREG(other.st_mode)) return false;
  if (SameFile(other, status)) return true;
  if (other.st_size != status.st_size || other.st_mtim.tv_sec != status.st_mtim.tv_sec ||
      other.st_mtim.tv_nsec != status.st_mtim.tv_nsec)
    return false;
  std::string kept_bytes, file_bytes;
  return ReadRegularFile(name, kLargestConfigurationFile, kept_bytes) &&
         ReadRegularFile(file, kLargestConfigurationFile, file_bytes) && kept_bytes == file_bytes;
}

// How a file a save replaces is kept.
struct Keeping {
  std::string kept;        // the name that holds its bytes; empty when the file is gone meanwhile
  bool set_aside = false;  // larger than a settings file where there are no hard links: moved to a
                           // kept name just before the new file takes its place (SetAside)
  SaveFailure failure = SaveFailure::kNone;
  std::string why;
};

// Keeps `replaced`, the file a save is about to replace, byte for byte as "<replaced>.unreadable-<n>":
// a hard link to it, whose bytes the save's rename then leaves under that name, or a copy where the
// file system has no hard links; a kept name that holds its bytes already is taken again. Fails when
// it is no regular file or cannot be kept.
Keeping KeepFile(const std::string& replaced) {
  Keeping keeping;
  struct stat status {};
  if (::stat(replaced.c_str(), &status) != 0) {
    if (errno == ENOENT) return keeping;
    keeping.failure = SaveFailure::kKeptUnreadable;
    keeping.why = "it cannot be looked at: " + SystemReason(errno);
    return keeping;
  }
  if (!S_ISREG(status.st_mode)) {
    keeping.failure = SaveFailure::kKeptUnreadable;
    keeping.why = "it is not a regular file";
    return keeping;
  }
  const std::string folder = std::filesystem::path(replaced).parent_path().string() + "/";
  for (int number = 1; number <= kMostKeptCopies; ++number) {
    const std::string name = replaced + kKeptMark + std::to_string(number);
    struct stat existing {};
    if (::lstat(name.c_str(), &existing) == 0) {
      if (IsKeptCopyOf(name, replaced, status)) {
        keeping.kept = name;
        return keeping;
      }
      continue;
    }
    if (file_calls.link(replaced.c_str(), name.c_str()) == 0) {
      keeping.kept = name;
      return keeping;
    }
    if (errno == ENOENT) return keeping;
    // Made meanwhile by someone else: never replaced.
    if (errno == EEXIST) continue;
    switch (CopyIntoNewFile(replaced, name)) {
      case Copy::kMade:
        keeping.kept = name;
        return keeping;
      case Copy::kExists:
        continue;
      case Copy::kTooLarge:
        keeping.set_aside = true;
        return keeping;
      case Copy::kNotRead:
        if (errno == ENOENT) return keeping;
        keeping.failure = SaveFailure::kKeptUnreadable;
        keeping.why = "no copy of it can be made: " + SystemReason(errno);
        return keeping;
      case Copy::kNotWritten:
        keeping.failure = FailureToMakeAFile(errno);
        keeping.why = "no copy of it can be made in " + folder + ": " + SystemReason(errno);
        return keeping;
    }
  }
  keeping.failure = SaveFailure::kKeptUnreadable;
  keeping.why = "it has " + std::to_string(kMostKeptCopies) + " kept copies already";
  return keeping;
}

// Moves `replaced` to the first "<replaced>.unreadable-<n>" no file has, never over another file: no
// byte of it is read or written. Where the file system cannot rename without replacing, the file
// stays where it is and nothing is saved over it.
bool SetAside(const std::string& replaced, Keeping& keeping) {
  for (int number = 1; number <= kMostKeptCopies; ++number) {
    const std::string name = replaced + kKeptMark + std::to_string(number);
    if (file_calls.rename_without_replacing(replaced.c_str(), name.c_str()) == 0) {
      keeping.kept = name;
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      keeping.failure = SaveFailure::kKeptUnreadable;
      keeping.why = "it is larger than " + std::to_string(kLargestConfigurationFile) +
                    " bytes, and the file system can neither link it nor move it without replacing another file";
    } else {
      keeping.failure = FailureToMakeAFile(errno);
      keeping.why = "it cannot be moved to " + name + ": " + SystemReason(errno);
    }
    return false;
  }
  keeping.failure = SaveFailure::kKeptUnreadable;
  keeping.why = "it has " + std::to_string(kMostKeptCopies) + " kept copies already";
  return false;
}

bool SaneWindowSide(int64_t side) { return side >= kSmallestWindowSide && side <= kLargestWindowSide; }

bool HasPathSeparator(std::u16string_view text) { return text.find_first_of(u"/\\") != std::u16string_view::npos; }

// A file that holds none of these is not the player's settings (a file of NUL bytes, another
// program's file): it is kept before it is replaced.
bool HoldsASetting(const SettingsFile& file) {
  static constexpr std::u16string_view kSettings[][2] = {
      {u"General", u"ServerAddress"}, {u"General", u"ServerPort"},       {u"General", u"LoginName"},
      {u"General", u"GameTips"},      {u"General", u"CoinsFactorState"}, {u"General", u"Language"},
      {u"Sound", u"Enabled"},         {u"Sound", u"EffectVolume"},       {u"Sound", u"VoiceVolume"},
      {u"Sound", u"MusicVolume"},     {u"Window", u"Width"},             {u"Window", u"Height"}};
  for (const auto& [group, key] : kSettings) {
    if (FindSetting(file, group, key)) return true;
  }
  return false;
}

}  // namespace

ConfigurationFileCalls DefaultConfigurationFileCalls() {
  return {[](const char* path) {
            std::error_code error;
            std::filesystem::create_directories(path, error);
            if (!error) return 0;
            errno = error.value();
            return -1;
          },
          ::mkstemp,
          ::write,
          ::link,
          [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
          [](const char* existing, const char* name) {
            return ::renameat2(AT_FDCWD, existing, AT_FDCWD, name, RENAME_NOREPLACE);
          },
          ::rename};
}

ConfigurationFileCalls& CurrentConfigurationFileCalls() { return file_calls; }

ConfigurationFile ReadConfigurationFile(const std::string& path) {
  ConfigurationFile result;
  FileRead read = ReadRegularFile(path, kLargestConfigurationFile, result.bytes);
  // A folder of the path that is missing (or a file) means there is no file either.
  if (read.state == FileReadState::kMissing) return {};
  result.state = read ? ConfigurationFileState::kRead : ConfigurationFileState::kUnreadable;
  result.reason = std::move(read.reason);
  return result;
}

std::string ConfigurationFolderFromEnvironment() {
  std::string base = EnvironmentValue("APPDATA");
  if (base.empty()) {
    std::string xdg = EnvironmentValue("XDG_CONFIG_HOME");
    // The desktop's rule: a relative value is ignored.
    if (!xdg.empty() && xdg.front() == '/') base = xdg;
  }
  if (base.empty()) {
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) base = WithSlash(home) + ".config";
  }
  if (base.empty()) return {};
  return WithSlash(base) + "Halvenmark/Quorvel/";
}

std::string ReadConfiguration(ClientSession& session, const std::optional<std::string>& bytes,
                              std::string_view user_language) {
  SettingsFile file;
  if (bytes) file = ParseSettings(*bytes);
  std::string not_taken;
  if (file.too_many_lines)
    not_taken = "it has more than " + std::to_string(kMostSettingsLines) + " headers and entries";
  else if (file.undecodable)
    not_taken = file.undecodable_reason;
  else if (bytes && !bytes->empty() && !HoldsASetting(file))
    not_taken = "no setting could be read from it";
  if (!not_taken.empty()) file = SettingsFile{};

  session.ServerAddress = SettingText(file, u"General", u"ServerAddress", kDefaultServerAddress);
  session.ServerPort = SettingInteger(file, u"General", u"ServerPort", 7016);
  session.LoginName = SettingText(file, u"General", u"LoginName", u"");
  session.GameTips = SettingInteger(file, u"General", u"GameTips", 1);
  session.CoinsFactorState = SettingInteger(file, u"General", u"CoinsFactorState", 1);
  if (session.CoinsFactorState < 0 || session.CoinsFactorState > 10) session.CoinsFactorState = 1;
  session.Language = SettingText(file, u"General", u"Language", u"");
  // The language names a file in the language folder; a path would reach outside it.
  if (HasPathSeparator(session.Language)) session.Language.clear();
  if (session.Language.empty()) session.Language = user_language == "de" ? u"German" : u"English";

  session.SoundEnabled = SettingInteger(file, u"Sound", u"Enabled", 1);
  session.StoredSoundEnabled = session.SoundEnabled;
  session.EffectVolume = SettingFloat(file, u"Sound", u"EffectVolume", 0.25f);
  session.VoiceVolume = SettingFloat(file, u"Sound", u"VoiceVolume", 0.5f);
  session.MusicVolume = SettingFloat(file, u"Sound", u"MusicVolume", 0.25f);

  int64_t width = SettingInteger(file, u"Window", u"Width", 1600);
  int64_t height = SettingInteger(file, u"Window", u"Height", 900);
  session.Width = SaneWindowSide(width) ? width : 1600;
  session.Height = SaneWindowSide(height) ? height : 900;
  return not_taken;
}

std::string ConfigurationFileBytes(const ClientSession& session) {
  SettingsWriter writer;
  BeginSettings(writer);
  WriteSettingsGroup(writer, u"General");
  WriteSettingText(writer, u"LoginName", session.LoginName);
  WriteSettingText(writer, u"ServerAddress", session.ServerAddress);
  WriteSettingInteger(writer, u"ServerPort", session.ServerPort);
  WriteSettingInteger(writer, u"GameTips", session.GameTips);
  WriteSettingText(writer, u"Language", session.Language);
  WriteSettingInteger(writer, u"CoinsFactorState", session.CoinsFactorState);
  WriteSettingsGroup(writer, u"Sound");
  // Without a sound device the run switched sound off for itself; the user's choice is kept.
  WriteSettingInteger(writer, u"Enabled", session.SoundAvailable ? session.SoundEnabled : session.StoredSoundEnabled);
  WriteSettingFloat(writer, u"EffectVolume", session.EffectVolume);
  WriteSettingFloat(writer, u"VoiceVolume", session.VoiceVolume);
  WriteSettingFloat(writer, u"MusicVolume", session.MusicVolume);
  WriteSettingsGroup(writer, u"Window");
  WriteSettingInteger(writer, u"Width", session.Width);
  WriteSettingInteger(writer, u"Height", session.Height);
  return writer.bytes;
}

void LoadConfigurationFrom(const std::vector<DisplaySize>& displays, std::string_view user_language) {
  ClientSession& session = Session();
  session.DataFolder = ConfigurationFolderFromEnvironment();
  session.ConfigurationUnreadable = false;
  if (session.DataFolder.empty()) {
    ReadConfiguration(session, std::nullopt, user_language);
  } else {
    const std::string path = session.DataFolder + kFileName;
    std::string target;
    if (FollowLinks(path, target)) RemoveLeftTemporaryFiles(target);
    ConfigurationFile file = ReadConfigurationFile(path);
    std::optional<std::string> bytes;
    if (file.state == ConfigurationFileState::kRead) bytes = std::move(file.bytes);
    std::string not_taken = ReadConfiguration(session, bytes, user_language);
    if (!not_taken.empty()) {
      file.state = ConfigurationFileState::kUnreadable;
      file.reason = std::move(not_taken);
    }
    if (file.state == ConfigurationFileState::kUnreadable) {
      session.ConfigurationUnreadable = true;
      session.ConfigurationUnreadableReason = file.reason;
      struct stat status {};
      const bool keepable = ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
      std::fprintf(stderr, "quorvel: cannot read the settings file %s (%s): this run uses the default settings%s.\n",
                   path.c_str(), file.reason.c_str(),
                   keepable ? ", and the first save keeps the file beside it under another name"
                            : " and leaves the file as it is");
    }
  }
  BuildWindowSizes(session, WindowSizes(), displays);
}

void LoadConfiguration() {
  // Without a graphical session there are no displays to ask (and start-up ends at the display).
  LoadConfigurationFrom(DesktopSessionAvailable() ? Displays() : std::vector<DisplaySize>{}, UserLanguage());
}

SaveResult SaveConfiguration() {
  ClientSession& session = Session();
  if (session.DataFolder.empty())
    return {SaveFailure::kNoFolder, "no folder for them (APPDATA, XDG_CONFIG_HOME and HOME are unset)"};
  const std::string& folder = session.DataFolder;
  const std::string target = folder + kFileName;

  if (file_calls.make_folders(folder.c_str()) != 0) {
    const int made_errno = errno;
    return {FailureToMakeAFile(made_errno), folder + ": " + SystemReason(made_errno)};
  }

  std::string replaced;
  if (!FollowLinks(target, replaced)) return {SaveFailure::kNotWritten, target + ": " + SystemReason(errno)};
  // A file no setting could be taken from may still be the player's (damaged, or in a form not read):
  // it is kept for them to mend or look into, and the settings of this run are saved all the same, so
  // that a damaged file never stops the saves. Only a save that succeeds ends this: after one that
  // failed, the next finds the copy this one made.
  Keeping keeping;
  const auto left_as_it_is = [&] {
    return SaveResult{keeping.failure, target + " could not be read at start-up and is left as it is: " + keeping.why};
  };
  if (session.ConfigurationUnreadable) {
    keeping = KeepFile(replaced);
    if (keeping.failure != SaveFailure::kNone) return left_as_it_is();
  }
  std::string temporary;
  const int descriptor = MakeLockedTemporary(replaced + kTemporarySuffix, temporary);
  if (descriptor < 0) {
    const int made_errno = errno;
    const std::string where =
        replaced == target ? folder : std::filesystem::path(replaced).parent_path().string() + "/";
    return {FailureToMakeAFile(made_errno), where + ": " + SystemReason(made_errno)};
  }
  // The new file keeps the old one's permissions (the temporary file is made for its owner only). A
  // file system that keeps no modes refuses this; the file then stays private, which is no loss. Its
  // owner can always read it: one the owner could not read is what was kept above, and its mode
  // would make the new settings unreadable too.
  struct stat old_file {};
  if (::stat(replaced.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode))
    (void)::fchmod(descriptor, (old_file.st_mode & 0777) | S_IRUSR);
  bool written = WriteAll(descriptor, ConfigurationFileBytes(session)) && ::fsync(descriptor) == 0;
  int saved_errno = errno;
  // A file too large to copy leaves its place only once the new one is ready to take it: a save that
  // fails before leaves it where it was.
  if (written && keeping.set_aside && !SetAside(replaced, keeping)) {
    ::unlink(temporary.c_str());
    ::close(descriptor);
    return left_as_it_is();
  }
  // The rename comes before the close, so the file is locked until it has its name.
  if (written && file_calls.rename(temporary.c_str(), replaced.c_str()) != 0) {
    written = false;
    saved_errno = errno;
    // What was set aside goes back to its place, unless another file took that meanwhile.
    if (keeping.set_aside &&
        file_calls.rename_without_replacing(keeping.kept.c_str(), replaced.c_str()) == 0)
      keeping.kept.clear();
  }
  if (!written) ::unlink(temporary.c_str());
  // After the rename the file is in place, its bytes synced; what close says then changes nothing.
  ::close(descriptor);
  if (!written) {
    std::string reason = target + ": " + SystemReason(saved_errno);
    if (keeping.set_aside && !keeping.kept.empty()) reason += ", and the file that was there is kept as " + keeping.kept;
    return {SaveFailure::kNotWritten, reason};
  }
  session.ConfigurationUnreadable = false;
  // Said only once the settings are in the file's place: a failed save says so instead.
  if (!keeping.kept.empty())
    std::fprintf(stderr,
                 "quorvel: the settings file %s could not be read at start-up (%s): it is kept as %s, and the "
                 "settings are saved in its place.\n",
                 target.c_str(), session.ConfigurationUnreadableReason.c_str(), keeping.kept.c_str());
  return {};
}

void ReportUnsavedConfiguration(const SaveResult& result) {
  if (result) return;
  std::fprintf(stderr, "quorvel: the settings were not saved: %s.\n", result.reason.c_str());
}
