// The configuration file: its folder, reading with defaults and rules, writing, and the atomic save.
#include "client/configuration.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "client/settings_file.h"
#include "client/shell_platform.h"
#include "client/window_sizes.h"
#include "platform/core/utf.h"

namespace {

// A file larger than this is not a settings file of ours; it is read as missing.
constexpr long kLargestConfigurationFile = 1 << 20;

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    if (static_cast<long>(bytes.size()) > kLargestConfigurationFile) {
      std::fclose(file);
      return std::nullopt;
    }
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

bool WriteAll(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool SaneWindowSide(int64_t side) { return side >= kSmallestWindowSide && side <= kLargestWindowSide; }

bool HasPathSeparator(std::u16string_view text) { return text.find_first_of(u"/\\") != std::u16string_view::npos; }

}  // namespace

std::u16string ConfigurationFolderFromEnvironment() {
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
  return Utf8ToUtf16(WithSlash(base) + "Halvenmark/Quorvel/");
}

void ReadConfiguration(ClientSession& session, const std::optional<std::string>& bytes,
                       std::string_view user_language) {
  SettingsFile file;
  if (bytes) file = ParseSettings(*bytes);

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
  std::optional<std::string> bytes;
  if (!session.DataFolder.empty()) bytes = ReadWholeFile(Utf16ToUtf8(session.DataFolder) + "Configuration.ini");
  ReadConfiguration(session, bytes, user_language);
  BuildWindowSizes(session, WindowSizes(), displays);
}

void LoadConfiguration() {
  // Without a graphical session there are no displays to ask (and start-up ends at the display).
  LoadConfigurationFrom(DesktopSessionAvailable() ? Displays() : std::vector<DisplaySize>{}, UserLanguage());
}

bool SaveConfiguration() {
  const ClientSession& session = Session();
  if (session.DataFolder.empty()) return false;
  std::string folder = Utf16ToUtf8(session.DataFolder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;

  std::string target = folder + "Configuration.ini";
  std::string temporary = target + ".XXXXXX";
  int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return false;
  bool written = WriteAll(descriptor, ConfigurationFileBytes(session)) && ::fsync(descriptor) == 0;
  written = (::close(descriptor) == 0) && written;
  if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
