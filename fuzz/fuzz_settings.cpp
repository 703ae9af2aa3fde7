// Fuzzes the configuration reader with arbitrary file bytes: reading never fails, what it reads is in
// range, and writing what was read and reading that back gives the same file again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "client/client_session.h"
#include "client/configuration.h"
#include "client/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SettingsFile file = ParseSettings(bytes);
  for (const SettingsGroup& group : file.groups) {
    for (const SettingsEntry& entry : group.entries) {
      if (FindSetting(file, group.name, entry.key) == nullptr) __builtin_trap();
      SettingInteger(file, group.name, entry.key, 0);
      SettingFloat(file, group.name, entry.key, 0);
    }
  }

  ClientSession first;
  ReadConfiguration(first, bytes, "en");
  if (first.CoinsFactorState < 0 || first.CoinsFactorState > 10) __builtin_trap();
  if (first.Width < kSmallestWindowSide || first.Width > kLargestWindowSide) __builtin_trap();
  if (first.Height < kSmallestWindowSide || first.Height > kLargestWindowSide) __builtin_trap();
  if (first.Language.empty() || first.Language.find_first_of(u"/\\") != std::u16string::npos) __builtin_trap();
  const std::string written = ConfigurationFileBytes(first);

  ClientSession second;
  ReadConfiguration(second, written, "de");
  if (ConfigurationFileBytes(second) != written) __builtin_trap();
  return 0;
}
