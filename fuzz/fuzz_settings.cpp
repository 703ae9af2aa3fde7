// Fuzzes the configuration reader with arbitrary file bytes (UTF-8, UTF-16, the code page, text that
// cannot be decoded): reading never fails, what it reads is in range, and every entry and every
// setting read comes back unchanged when what was read is written and read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "client/client_session.h"
#include "client/configuration.h"
#include "client/settings_file.h"

namespace {

// A float as the file keeps it: six decimals (NaN is never equal to itself, so any NaN is the same).
bool SameFloat(float read, float read_again) {
  const SettingsFile kept = ParseSettings("[S]\r\nK = " + FloatWithSixDecimals(read) + "\r\n");
  const float expected = SettingFloat(kept, u"S", u"K", 0);
  if (std::isnan(expected)) return std::isnan(read_again);
  return std::memcmp(&expected, &read_again, sizeof expected) == 0;
}

bool SameSettings(const ClientSession& a, const ClientSession& b) {
  return a.LoginName == b.LoginName && a.ServerAddress == b.ServerAddress && a.ServerPort == b.ServerPort &&
         a.GameTips == b.GameTips && a.Language == b.Language && a.CoinsFactorState == b.CoinsFactorState &&
         a.SoundEnabled == b.SoundEnabled && a.StoredSoundEnabled == b.StoredSoundEnabled &&
         SameFloat(a.EffectVolume, b.EffectVolume) && SameFloat(a.VoiceVolume, b.VoiceVolume) &&
         SameFloat(a.MusicVolume, b.MusicVolume) && a.Width == b.Width && a.Height == b.Height;
}

// Every key of every group with the value FindSetting gives it: the first entry of the key in the
// first of the groups of that name that has it (names with ASCII letters in lower case). Built in one
// pass, so that a file of tens of thousands of entries is checked in as many steps, not their square.
std::map<std::pair<std::u16string, std::u16string>, std::u16string> FirstValues(const SettingsFile& file) {
  const auto lower = [](std::u16string name) {
    for (char16_t& c : name) {
      if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    }
    return name;
  };
  std::map<std::pair<std::u16string, std::u16string>, std::u16string> values;
  for (const SettingsGroup& group : file.groups) {
    const std::u16string name = lower(group.name);
    for (const SettingsEntry& entry : group.entries) values.try_emplace({name, lower(entry.key)}, entry.value);
  }
  return values;
}

// Every group and entry as read, through the writer: each key of each group must find the same value.
// Entries before the first header are written before any header too: a header of their own would be
// one line more than the file had, and a file at the reader's limit of lines would lose its last one.
void CheckTheFileRoundTrips(const SettingsFile& file) {
  SettingsWriter writer;
  BeginSettings(writer);
  for (size_t i = 0; i < file.groups.size(); ++i) {
    const SettingsGroup& group = file.groups[i];
    if (i > 0 || !group.name.empty()) WriteSettingsGroup(writer, group.name);
    for (const SettingsEntry& entry : group.entries) WriteSettingText(writer, entry.key, entry.value);
  }
  const auto before = FirstValues(file);
  const auto after = FirstValues(ParseSettings(writer.bytes));
  for (const auto& [name, value] : before) {
    const auto found = after.find(name);
    if (found == after.end() || found->second != value) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SettingsFile file = ParseSettings(bytes);
  // What is not decoded is said, and nothing of it is kept.
  if (file.undecodable && (file.undecodable_reason.empty() || !file.groups.empty())) __builtin_trap();
  // Every value through the typed reads, each entry looked up in a file of its own: looked up in the
  // whole file, tens of thousands of keys would take the square of that.
  for (const SettingsGroup& group : file.groups) {
    for (const SettingsEntry& entry : group.entries) {
      SettingsFile alone;
      alone.groups = {{group.name, {entry}}};
      SettingInteger(alone, group.name, entry.key, 0);
      SettingFloat(alone, group.name, entry.key, 0);
    }
  }
  CheckTheFileRoundTrips(file);

  ClientSession first;
  ReadConfiguration(first, bytes, "en");
  if (first.CoinsFactorState < 0 || first.CoinsFactorState > 10) __builtin_trap();
  if (first.Width < kSmallestWindowSide || first.Width > kLargestWindowSide) __builtin_trap();
  if (first.Height < kSmallestWindowSide || first.Height > kLargestWindowSide) __builtin_trap();
  if (first.Language.empty() || first.Language.find_first_of(u"/\\") != std::u16string::npos) __builtin_trap();
  const std::string written = ConfigurationFileBytes(first);

  // Every setting comes back as it was read, and writing it again gives the same file.
  ClientSession second;
  ReadConfiguration(second, written, "de");
  if (!SameSettings(first, second)) __builtin_trap();
  if (ConfigurationFileBytes(second) != written) __builtin_trap();
  return 0;
}
