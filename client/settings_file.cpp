// The settings file format: reading (encoding, lines, groups, entries, typed values) and writing.
#include "client/settings_file.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/utf.h"
#include "script/number_text.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::u16string_view TrimBlanks(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool HasNul(std::u16string_view text) { return text.find(u'\0') != std::u16string_view::npos; }

// A NUL in a group or key name is no text of a settings file: it is what UTF-16 read a byte at a time
// looks like, and what was found in such a file would be saved in its place. In a value it is kept (the
// writer keeps it too). `line` begins at its header or key: blanks, marks and comments are the
// splitter's. False when the file is not one to read on.
bool ParseLine(std::u16string_view line, SettingsFile& file) {
  if (line.empty()) return true;
  if (line.front() == u'[') {
    line.remove_prefix(1);
    const std::u16string_view name = line.substr(0, line.find(u']'));
    if (HasNul(name)) return false;
    file.groups.push_back({std::u16string(name), {}});
    return true;
  }
  size_t equals = line.find(u'=');
  std::u16string_view key = line.substr(0, equals);
  while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
  if (HasNul(key)) return false;
  std::u16string_view value;
  if (equals != std::u16string_view::npos) {
    value = line.substr(equals + 1);
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  }
  if (file.groups.empty()) file.groups.push_back({});
  file.groups.back().entries.push_back({std::u16string(key), std::u16string(value)});
  return true;
}

void MarkUndecodable(SettingsFile& file, std::string reason) {
  file = SettingsFile{};
  file.undecodable = true;
  file.undecodable_reason = std::move(reason);
}

// The file is split into lines on its code units and decoded a line at a time: CR and LF are never
// part of a longer sequence in any of its encodings, and a file of megabytes of comments then never
// exists as a whole in UTF-16. `unit(i)` is the i-th of `count` units, `mark_at(i)` the number of units
// of a byte-order mark that begins at unit i (0 for none), `decode(begin, end)` the text of the units
// from begin to end.
// Files joined together (or a tool that adds its mark to each file it writes into one) leave a mark at
// the start of a line. Before a header or a key it is a mark, never text, as at the start of the file:
// taken for text it would make the header an entry and lose its whole group, or lose the key. Blanks
// and marks in any order before the first character are skipped alike. A mark comes in more spellings
// than the file's own (see MarkBytesAt and MarkUnitsAt); none of them begins a name.
template <typename Unit, typename MarkAt, typename Decode>
void ParseLines(size_t count, Unit unit, MarkAt mark_at, Decode decode, SettingsFile& file) {
  size_t kept = 0;
  size_t line_number = 1;
  size_t start = 0;
  while (start < count) {
    size_t end = start;
    while (end < count && unit(end) != u'\r' && unit(end) != u'\n') ++end;
    size_t first = start;
    while (first < end) {
      if (IsBlank(unit(first))) {
        ++first;
      } else if (const size_t mark = mark_at(first); mark > 0) {
        first += mark;
      } else {
        break;
      }
    }
    if (first < end && unit(first) != u';') {
      if (++kept > kMostSettingsLines) {
        file.too_many_lines = true;
        return;
      }
      if (!ParseLine(decode(first, end), file)) {
        MarkUndecodable(file, "the group or key name on line " + std::to_string(line_number) + " holds a NUL");
        return;
      }
    }
    if (end == count) return;
    // CR LF is one line end; a lone CR or LF is one too.
    size_t next = end + 1;
    if (unit(end) == u'\r' && next < count && unit(next) == u'\n') ++next;
    start = next;
    ++line_number;
  }
}

// The spellings of the mark in 8-bit text, by their bytes at `at` (0 for none): UTF-8's mark; U+FFFE,
// the mark of the other byte order, in UTF-8; UTF-8's mark taken for the code page's letters and saved
// as UTF-8 ("\u00EF\u00BB\u00BF"); and UTF-16's marks of either order, which a tool that wrote them
// before each piece of text it joined leaves in 8-bit text too (no byte of those is ever UTF-8).
size_t MarkBytesAt(std::string_view text, size_t at) {
  static constexpr std::string_view kMarks[] = {
      kUtf8Mark, "\xEF\xBF\xBE", "\xC3\xAF\xC2\xBB\xC2\xBF", "\xFF\xFE", "\xFE\xFF"};
  for (const std::string_view mark : kMarks) {
    if (text.substr(at, mark.size()) == mark) return mark.size();
  }
  return 0;
}

// The same spellings in UTF-16, by their units at `at` of `count`: U+FEFF, U+FFFE (the mark read in
// the other byte order), and UTF-8's mark taken for the code page's letters.
template <typename Unit>
size_t MarkUnitsAt(Unit unit, size_t at, size_t count) {
  if (unit(at) == u'\uFEFF' || unit(at) == u'\uFFFE') return 1;
  if (at + 3 <= count && unit(at) == u'\u00EF' && unit(at + 1) == u'\u00BB' && unit(at + 2) == u'\u00BF') return 3;
  return 0;
}

// Whether 8-bit text is UTF-8 apart from the marks at its lines' starts: those are skipped unread in
// either reading, so a mark of UTF-16 among UTF-8 text does not make every letter of the file the
// code page's. CR and LF are never part of a longer UTF-8 sequence, so a line at a time is the whole.
bool IsUtf8ApartFromMarks(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    size_t first = start;
    while (first < end) {
      if (IsBlank(static_cast<unsigned char>(text[first]))) {
        ++first;
      } else if (const size_t mark = MarkBytesAt(text, first); mark > 0) {
        first += mark;
      } else {
        break;
      }
    }
    if (!IsValidUtf8(text.substr(first, end - first))) return false;
    start = end + 1;
  }
  return true;
}

char16_t Utf16Unit(std::string_view bytes, size_t at, bool big_endian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return big_endian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
}

// An even number of bytes, every surrogate in a pair: a file cut short or not UTF-16 at all is not
// guessed at, since what was guessed would be saved in its place. Empty when whole, else why not.
std::string WhyNotWholeUtf16(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 2 != 0) return "its UTF-16 text ends in half a character";
  for (size_t at = 0; at < bytes.size(); at += 2) {
    const char16_t unit = Utf16Unit(bytes, at, big_endian);
    bool paired = !IsLowSurrogate(unit);
    if (IsHighSurrogate(unit)) {
      at += 2;
      paired = at < bytes.size() && IsLowSurrogate(Utf16Unit(bytes, at, big_endian));
    }
    if (!paired) return "its UTF-16 text holds half of a surrogate pair";
  }
  return {};
}

SettingsFile ParseUtf16(std::string_view bytes, bool big_endian) {
  SettingsFile file;
  if (std::string why = WhyNotWholeUtf16(bytes, big_endian); !why.empty()) {
    MarkUndecodable(file, std::move(why));
    return file;
  }
  const auto unit = [&](size_t i) { return Utf16Unit(bytes, 2 * i, big_endian); };
  const size_t count = bytes.size() / 2;
  ParseLines(
      count, unit, [&](size_t i) { return MarkUnitsAt(unit, i, count); },
      [&](size_t begin, size_t end) {
        std::u16string line;
        line.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) line.push_back(Utf16Unit(bytes, 2 * i, big_endian));
        return line;
      },
      file);
  return file;
}

// What a crash can leave when a file's new length reached the disk before its bytes: NUL bytes at its
// end. They are no text of the file. In UTF-16 the last character's own zero byte stays: an odd count
// is rounded up again.
std::string_view WithoutNulPadding(std::string_view bytes, bool utf16) {
  size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == '\0') --end;
  if (utf16 && end % 2 != 0 && end < bytes.size()) ++end;
  return bytes.substr(0, end);
}

// The names of a settings file are ASCII, so its UTF-16 has zero bytes where the byte order puts a
// character's high byte. 8-bit text after a UTF-16 mark (an editor's mark put over UTF-8) has none
// there: taken for UTF-16 it would read as letters of other scripts, and be saved over.
bool HasZeroHighByte(std::string_view bytes, bool big_endian) {
  for (size_t at = big_endian ? 0 : 1; at < bytes.size(); at += 2) {
    if (bytes[at] == '\0') return true;
  }
  return false;
}

enum class Utf16Order { kNone, kLittle, kBig, kUnclear };

// UTF-16 without its mark is known by its line ends: each CR and LF is a unit of its own beside a zero
// byte, and no CR or LF byte stands where the byte order puts a unit's high byte. Text of 8-bit units
// ends its lines with CR LF (one byte at each place) or with no zero byte beside them. The byte order
// is unclear when there are such line ends but the bytes fit neither order, as in a file holding
// characters U+0A00 to U+0AFF or U+0D00 to U+0DFF, whose high byte is a line end's. A file without
// any CR or LF byte, UTF-16 of one line, is known by its zero bytes instead: the high bytes of its
// ASCII characters, all where one byte order puts them.
Utf16Order Utf16OrderWithoutMark(std::string_view bytes) {
  bool little = true, big = true;
  bool little_line_end = false, big_line_end = false;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] != '\r' && bytes[at] != '\n') continue;
    if (at % 2 == 0) {
      big = false;
      if (at + 1 < bytes.size() && bytes[at + 1] == '\0') little_line_end = true;
    } else {
      little = false;
      if (bytes[at - 1] == '\0') big_line_end = true;
    }
  }
  if (little && little_line_end) return Utf16Order::kLittle;
  if (big && big_line_end) return Utf16Order::kBig;
  if (little_line_end || big_line_end) return Utf16Order::kUnclear;
  if (!little || !big) return Utf16Order::kNone;
  bool zero_at_even = false, zero_at_odd = false;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\0') (at % 2 == 0 ? zero_at_even : zero_at_odd) = true;
  }
  if (zero_at_odd && !zero_at_even) return Utf16Order::kLittle;
  if (zero_at_even && !zero_at_odd) return Utf16Order::kBig;
  return Utf16Order::kNone;
}

void AppendUtf8(std::string& bytes, std::u16string_view text) { bytes += Utf16ToUtf8(text); }

void WriteLine(SettingsWriter& writer, std::u16string_view key, std::string_view value) {
  AppendUtf8(writer.bytes, key);
  writer.bytes += " = ";
  writer.bytes += value;
  writer.bytes += "\r\n";
}

}  // namespace

std::u16string Windows1252ToUtf16(std::string_view bytes) {
  // 0x80..0x9F; the five bytes the code page leaves undefined keep their own value.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::u16string text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    auto b = static_cast<unsigned char>(byte);
    text.push_back((b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b));
  }
  return text;
}

SettingsFile ParseSettings(std::string_view bytes) {
  // A converter may put the UTF-8 mark before text it left in UTF-16, with or without UTF-16's mark.
  // A tool that puts its mark before text that has one already makes a file with the mark twice (or
  // more): every U+FEFF at the start is a mark, never text, or the first header would not be one and
  // its whole group would be lost at the next save.
  const bool utf8_mark = bytes.substr(0, 3) == kUtf8Mark;
  while (bytes.substr(0, 3) == kUtf8Mark) bytes.remove_prefix(3);
  // UTF-32's little-endian mark begins with UTF-16's, so it is looked for first. Taking such a file
  // as UTF-16 or as the code page would find nothing in it, and the save would replace it.
  SettingsFile file;
  if (bytes.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
      bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
    MarkUndecodable(file, "it is UTF-32, which is not read");
    return file;
  }
  // What an editor's "Unicode" choice writes.
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    const bool big_endian = bytes[0] == '\xFE';
    const std::string mark(bytes.substr(0, 2));
    while (bytes.substr(0, 2) == mark) bytes.remove_prefix(2);
    const std::string_view text = WithoutNulPadding(bytes, true);
    if (!text.empty() && !HasZeroHighByte(text, big_endian)) {
      MarkUndecodable(file, "it begins with UTF-16's byte-order mark, but what follows is not UTF-16");
      return file;
    }
    return ParseUtf16(text, big_endian);
  }
  // A Linux editor writes UTF-8 without a mark. Text in the code page with a letter above 0x7F is
  // almost never valid UTF-8, so such a file still reads as the code page.
  const std::string_view text = WithoutNulPadding(bytes, false);
  const bool utf8 = utf8_mark || IsUtf8ApartFromMarks(text);
  ParseLines(
      text.size(), [&](size_t i) { return char16_t(static_cast<unsigned char>(text[i])); },
      // Also in the code page, where UTF-8's mark would read "\u00EF\u00BB\u00BF", which begins no
      // name: a file in the code page with a UTF-8 file joined after it is read as the code page.
      [&](size_t i) { return MarkBytesAt(text, i); },
      [&](size_t begin, size_t end) {
        const std::string_view line = text.substr(begin, end - begin);
        return utf8 ? Utf8ToUtf16(line) : Windows1252ToUtf16(line);
      },
      file);
  // Read a byte at a time, UTF-16 has a NUL in its first header or entry; only then is it looked for,
  // so 8-bit text with a NUL in a value is never taken for it.
  if (file.undecodable) {
    const std::string_view utf16 = WithoutNulPadding(bytes, true);
    switch (Utf16OrderWithoutMark(utf16)) {
      case Utf16Order::kLittle: return ParseUtf16(utf16, false);
      case Utf16Order::kBig: return ParseUtf16(utf16, true);
      case Utf16Order::kUnclear:
        file.undecodable_reason =
            "it has line ends of UTF-16 without a byte-order mark, but their byte order is unclear";
        break;
      case Utf16Order::kNone: break;
    }
  }
  return file;
}

const std::u16string* FindSetting(const SettingsFile& file, std::u16string_view group, std::u16string_view key) {
  // A group named twice is one group; its first entry of the key counts.
  for (const SettingsGroup& candidate : file.groups) {
    if (!EqualIgnoringAsciiCase(candidate.name, group)) continue;
    for (const SettingsEntry& entry : candidate.entries) {
      if (EqualIgnoringAsciiCase(entry.key, key)) return &entry.value;
    }
  }
  return nullptr;
}

std::u16string SettingText(const SettingsFile& file, std::u16string_view group, std::u16string_view key,
                           std::u16string_view fallback) {
  const std::u16string* value = FindSetting(file, group, key);
  return std::u16string(value ? TrimBlanks(*value) : fallback);
}

int64_t DecimalTextAsInteger(std::u16string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // Magnitudes up to 2^63 so that the most negative value is readable.
  constexpr uint64_t kLimit = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  size_t digits = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    const auto digit = static_cast<uint64_t>(c - u'0');
    // Checked before multiplying: past 2^64 the product would wrap back into range.
    if (magnitude > (kLimit - digit) / 10) return 0;
    magnitude = magnitude * 10 + digit;
    ++digits;
  }
  if (digits == 0) return 0;
  if (negative) return static_cast<int64_t>(0 - magnitude);
  if (magnitude == kLimit) return 0;
  return static_cast<int64_t>(magnitude);
}

int64_t SettingInteger(const SettingsFile& file, std::u16string_view group, std::u16string_view key,
                       int64_t fallback) {
  const std::u16string* value = FindSetting(file, group, key);
  return value ? DecimalTextAsInteger(*value) : fallback;
}

float SettingFloat(const SettingsFile& file, std::u16string_view group, std::u16string_view key, float fallback) {
  const std::u16string* value = FindSetting(file, group, key);
  return value ? TextAsFloat(TrimBlanks(*value)) : fallback;
}

std::string FloatWithSixDecimals(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  // The largest Float has 39 integral digits. <charconv> ignores the user's locale.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                              std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

void BeginSettings(SettingsWriter& writer) { writer.bytes = "\xEF\xBB\xBF\r\n"; }

void WriteSettingsGroup(SettingsWriter& writer, std::u16string_view name) {
  writer.bytes += '[';
  AppendUtf8(writer.bytes, name);
  writer.bytes += "]\r\n";
}

void WriteSettingText(SettingsWriter& writer, std::u16string_view key, std::u16string_view value) {
  std::u16string single_line;
  for (char16_t c : value) {
    if (c != u'\r' && c != u'\n') single_line.push_back(c);
  }
  WriteLine(writer, key, Utf16ToUtf8(single_line));
}

void WriteSettingInteger(SettingsWriter& writer, std::u16string_view key, int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteLine(writer, key, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void WriteSettingFloat(SettingsWriter& writer, std::u16string_view key, float value) {
  WriteLine(writer, key, FloatWithSixDecimals(value));
}
