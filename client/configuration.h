// The configuration file "Configuration.ini": read once at start-up into the ClientSession, written
// whole (atomically) when settings are applied, on Quit and when the window is closed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/client_session.h"
#include "platform/window.h"

inline constexpr char16_t kDefaultServerAddress[] = u"play.quorvel.net";
// Width and Height outside this range are ignored when read: a window of that size cannot be opened,
// and the packed size (height << 16 | width) needs the width below 65536.
inline constexpr int64_t kSmallestWindowSide = 160;
inline constexpr int64_t kLargestWindowSide = 16384;
// Ours is a few hundred bytes, and a file padded with megabytes of comments by hand is still read; a
// larger one is no settings file of the player's and is not read: like every file no setting could be
// read from, it is kept beside the new one at the first save. Its count of headers and entries is
// bounded too (kMostSettingsLines).
inline constexpr uint64_t kLargestConfigurationFile = uint64_t{16} << 20;

// What reading the file found. Unreadable: it exists, but could not be opened or read, is a folder or
// not a regular file, or is larger than kLargestConfigurationFile; `reason` says which. (A file with
// too many lines or text that cannot be decoded is found unreadable when it is parsed.)
enum class ConfigurationFileState { kMissing, kRead, kUnreadable };
struct ConfigurationFile {
  ConfigurationFileState state = ConfigurationFileState::kMissing;
  std::string bytes;
  std::string reason;
};
ConfigurationFile ReadConfigurationFile(const std::string& path);

// Why a save did not happen.
enum class SaveFailure {
  kNone,
  kNoFolder,          // no environment variable names a folder for it
  kKeptUnreadable,    // the file could not be read at start-up, is no regular file or could not be
                      // read to keep it under a new name, and is left as it was
  kFolderNotWritable,  // the folder refuses new files (no permission, or a read-only file system)
  kNotWritten,        // the folder, the temporary file, the kept copy, writing or replacing failed
};
struct SaveResult {
  SaveFailure failure = SaveFailure::kNone;
  std::string reason;  // the path and the system's reason, in English for standard error
  explicit operator bool() const { return failure == SaveFailure::kNone; }
};

// The system calls of saving, through a table so that tests can fail them the way a read-only folder,
// a full disk or a file system without hard links does even when the tests run as root, whom file
// modes do not stop. (Reading goes through the file reader, whose calls have a table of their own.)
struct ConfigurationFileCalls {
  // The folder and every missing one above it, as std::filesystem::create_directories makes them
  // (one that is there already is no failure); -1 with errno when one cannot be made.
  int (*make_folders)(const char* path);
  int (*make_temporary)(char* path_template);
  ssize_t (*write)(int descriptor, const void* bytes, size_t size);
  int (*link)(const char* existing, const char* name);
  // open(2) of the kept copy where there are no hard links.
  int (*create)(const char* path, int flags, mode_t mode);
  // rename(2) that fails with EEXIST instead of replacing `name` (EINVAL where the file system has
  // no such rename).
  int (*rename_without_replacing)(const char* existing, const char* name);
  // rename(2), which replaces `name`: the save's last step, the new file taking the old one's place.
  int (*rename)(const char* existing, const char* name);
};
ConfigurationFileCalls& CurrentConfigurationFileCalls();
ConfigurationFileCalls DefaultConfigurationFileCalls();

// "$APPDATA/", else "$XDG_CONFIG_HOME/" (when absolute), else "$HOME/.config/", followed by
// "Halvenmark/Quorvel/"; "" when none of them is set. The variable's bytes are kept as they are.
std::string ConfigurationFolderFromEnvironment();

// Fills the configuration fields of `session` from the file's bytes (nullopt: no file) with every
// default; an empty Language becomes "German" when `user_language` is "de", else "English". When the
// bytes have more lines than a settings file (kMostSettingsLines), cannot be decoded, or are not empty
// yet hold none of the settings, every value is the default and the result says why, in English for
// standard error; else it is empty.
std::string ReadConfiguration(ClientSession& session, const std::optional<std::string>& bytes,
                              std::string_view user_language);
// The whole file as written.
std::string ConfigurationFileBytes(const ClientSession& session);

// Sets DataFolder from the environment, removes the temporary files an interrupted save left there
// (beside the file a symbolic link in the file's place leads to; never one another copy is writing),
// reads the file of that folder (never creating it) with the given locale language, then builds the
// offered window sizes for `displays`. A file no setting could be taken from is said on standard error
// and marked in the session (ConfigurationUnreadable), for the first save to keep it.
void LoadConfigurationFrom(const std::vector<DisplaySize>& displays, std::string_view user_language);
// The same with the attached displays and the user's locale.
void LoadConfiguration();

// Creates the folder when missing and replaces the file through a temporary one and a rename, so a
// crash while saving leaves the old file whole. A symbolic link in the file's place stays: the file it
// leads to is replaced. The new file keeps the old one's permissions. On failure the old file is as it
// was and the result says why; the caller tells the player.
// A file marked ConfigurationUnreadable is first kept, byte for byte, as "<its name>.unreadable-<n>"
// beside it (the first n no file has; standard error names it and says why it was kept, once the
// settings are saved); a file that is not a regular one, or cannot be kept, is left alone and nothing
// is saved. The mark stays until a save succeeds, and a copy an earlier, failed save made (in this
// run or an earlier one) is found again instead of being made twice. Keeping reads and writes no more
// than kLargestConfigurationFile: where there are no hard links, a larger file is moved to the kept
// name instead, never over another file, just before the new one takes its place.
SaveResult SaveConfiguration();
// The standard error line of a failed save: "quorvel: the settings were not saved: " + reason.
void ReportUnsavedConfiguration(const SaveResult& result);
