// The settings file format: "[group]" headers and "key = value" lines, read with case-insensitive
// names where the first entry of a key counts, and written whole as UTF-8 with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SettingsEntry {
  std::u16string key;
  std::u16string value;  // from after "=" and its following blanks and tabs to the end of the line
};

struct SettingsGroup {
  std::u16string name;
  std::vector<SettingsEntry> entries;
};

// Groups in file order; entries before the first header sit in a group with an empty name.
struct SettingsFile {
  std::vector<SettingsGroup> groups;
  // More headers and entries than kMostSettingsLines: the rest was not kept, and the file is not one
  // to take settings from.
  bool too_many_lines = false;
  // Text in an encoding that is not read (UTF-32), UTF-16 that is not whole (an odd byte, a lone
  // surrogate), a UTF-16 mark before text that is not UTF-16, a NUL in a group or key name, or UTF-16
  // without a mark whose byte order is unclear: nothing was kept, and the file is not one to take
  // settings from either. `undecodable_reason` says which, in English for standard error.
  bool undecodable = false;
  std::string undecodable_reason;
};

// Ours has fifteen. A file of short lines costs a hundred bytes and more a line once read, so the
// count is bounded apart from the file's size.
inline constexpr size_t kMostSettingsLines = 65536;

// Bytes beginning with EF BB BF are UTF-8, with FF FE or FE FF UTF-16 of that byte order (FF FE 00 00
// and 00 00 FE FF are UTF-32's marks: undecodable), and bytes without a mark that are valid UTF-8 are
// UTF-8 too; any other bytes are the 8-bit code page (Windows-1252). UTF-16 without a mark, or after
// the UTF-8 mark, is known by the zero byte beside each of its line ends (a file of one line by the
// zero bytes of its characters), and read as with its mark. A mark repeated at the start is a mark each
// time, never text, and so is a mark at the start of a line, before its header or key, among blanks or
// not, in any of its spellings: U+FEFF, U+FFFE (the other byte order's), UTF-8's mark taken for the
// code page's letters "\u00EF\u00BB\u00BF", and in 8-bit text UTF-16's marks' bytes; such marks do not
// count where 8-bit text is told UTF-8 from the code page. In a value, and in a name after its first
// character, they are text. NUL bytes at the end of the file are no text: they end it.
SettingsFile ParseSettings(std::string_view bytes);

// The first entry of `key` in `group` (ASCII case ignored in both), or nullptr.
const std::u16string* FindSetting(const SettingsFile& file, std::u16string_view group, std::u16string_view key);

// Typed reads; a missing group or key gives `fallback`.
// Texts lose leading and trailing blanks and tabs.
std::u16string SettingText(const SettingsFile& file, std::u16string_view group, std::u16string_view key,
                           std::u16string_view fallback);
// A signed decimal number at the start of the value; 0 when none can be read or it leaves 64 bits.
int64_t SettingInteger(const SettingsFile& file, std::u16string_view group, std::u16string_view key,
                       int64_t fallback);
// A decimal number with "." whatever the locale; "+Infinity", "-Infinity", "NaN" in any case.
float SettingFloat(const SettingsFile& file, std::u16string_view group, std::u16string_view key, float fallback);

// The writer: the byte-order mark and an empty first line, then headers and entries.
struct SettingsWriter {
  std::string bytes;
};
void BeginSettings(SettingsWriter& writer);
void WriteSettingsGroup(SettingsWriter& writer, std::u16string_view name);
// CR and LF are dropped from the value: one of them would start a line of its own when read back and
// could make the rest of the value an entry or group of its own. Every other character is kept.
void WriteSettingText(SettingsWriter& writer, std::u16string_view key, std::u16string_view value);
void WriteSettingInteger(SettingsWriter& writer, std::u16string_view key, int64_t value);
// Six decimals; "+Infinity", "-Infinity", "NaN".
void WriteSettingFloat(SettingsWriter& writer, std::u16string_view key, float value);

// Reading helpers shared with the rest of the client.
int64_t DecimalTextAsInteger(std::u16string_view text);
std::string FloatWithSixDecimals(float value);
// The 8-bit code page of the user's settings files.
std::u16string Windows1252ToUtf16(std::string_view bytes);
