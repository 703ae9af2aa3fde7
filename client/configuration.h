// The configuration file "Configuration.ini": read once at start-up into the ClientSession, written
// whole (atomically) when settings are applied, on Quit and when the window is closed.
#pragma once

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

// "$APPDATA/", else "$XDG_CONFIG_HOME/" (when absolute), else "$HOME/.config/", followed by
// "Halvenmark/Quorvel/"; "" when none of them is set.
std::u16string ConfigurationFolderFromEnvironment();

// Fills the configuration fields of `session` from the file's bytes (nullopt: no file) with every
// default; an empty Language becomes "German" when `user_language` is "de", else "English".
void ReadConfiguration(ClientSession& session, const std::optional<std::string>& bytes,
                       std::string_view user_language);
// The whole file as written.
std::string ConfigurationFileBytes(const ClientSession& session);

// Sets DataFolder from the environment, reads the file of that folder (never creating it) with the
// given locale language, then builds the offered window sizes for `displays`.
void LoadConfigurationFrom(const std::vector<DisplaySize>& displays, std::string_view user_language);
// The same with the attached displays and the user's locale.
void LoadConfiguration();

// Creates the folder when missing and replaces the file through a temporary one and a rename, so a
// crash while saving leaves the old file whole. False on failure, which nobody is told about.
bool SaveConfiguration();
