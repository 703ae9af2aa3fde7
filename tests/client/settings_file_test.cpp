// The settings file format: line ends, encodings, names, first occurrence, typed values, writing.
#include "client/settings_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/utf.h"
#include "tests/client/client_test_support.h"

namespace {

using namespace std::string_literals;

const std::string kUtf8Mark = "\xEF\xBB\xBF";

struct TextCase {
  std::string name;
  std::string bytes;
  std::u16string group, key;
  const char16_t* expected;  // nullptr: not found
};

TEST(SettingsFile, FindsValuesByTheReadingRules) {
  const TextCase cases[] = {
      {"crlf", "[General]\r\nLoginName = anna\r\n", u"General", u"LoginName", u"anna"},
      {"lone lf", "[General]\nLoginName=anna\n", u"General", u"LoginName", u"anna"},
      {"lone cr", "[General]\rA=1\rLoginName=anna", u"General", u"LoginName", u"anna"},
      {"no final line end", "[General]\r\nLoginName = anna", u"General", u"LoginName", u"anna"},
      {"names ignore case", "  [general]\r\nserverport=7100\r\n", u"General", u"ServerPort", u"7100"},
      {"indented entry", "[General]\r\n\t  LoginName \t=\t anna\r\n", u"General", u"LoginName", u"anna"},
      {"first occurrence wins", "[General]\r\nLoginName=a\r\nloginname=b\r\n", u"General", u"LoginName", u"a"},
      {"repeated group is one group", "[General]\r\n[Sound]\r\n[GENERAL]\r\nLoginName=c\r\n", u"General",
       u"LoginName", u"c"},
      {"other group not used", "[Sound]\r\nLoginName=x\r\n", u"General", u"LoginName", nullptr},
      {"entry before any group", "LoginName=x\r\n[General]\r\n", u"General", u"LoginName", nullptr},
      {"comment ignored", "[General]\r\n; LoginName = x\r\n", u"General", u"LoginName", nullptr},
      {"indented comment ignored", "[General]\r\n  ;LoginName=x\r\nLoginName=y", u"General", u"LoginName", u"y"},
      {"header without bracket", "[General\r\nLoginName=z\r\n", u"General", u"LoginName", u"z"},
      {"text after the bracket", "[General] trailing\r\nLoginName=z\r\n", u"General", u"LoginName", u"z"},
      {"value keeps inner equals and blanks", "[General]\r\nLoginName = a = b  \r\n", u"General",
       u"LoginName", u"a = b"},
      {"key without equals", "[General]\r\nLoginName\r\n", u"General", u"LoginName", u""},
      {"blank lines ignored", "\r\n\r\n[General]\r\n\r\n   \r\nLoginName=q\r\n", u"General", u"LoginName", u"q"},
      {"utf-8 with mark", "\xEF\xBB\xBF[General]\r\nLoginName=J\xC3\xBCrgen\r\n", u"General", u"LoginName",
       u"J\u00FCrgen"},
      {"8-bit code page without mark", "[General]\r\nLoginName=J\xFCrgen \x80\r\n", u"General", u"LoginName",
       u"J\u00FCrgen \u20AC"},
      {"valid utf-8 without mark", "[General]\r\nLoginName=\xC3\xBC\r\n", u"General", u"LoginName", u"\u00FC"},
      {"one byte that is not utf-8 makes all the code page", "[General]\r\nLoginName=\xC3\xBC\r\n;\xFC\r\n",
       u"General", u"LoginName", u"\u00C3\u00BC"},
      {"invalid utf-8 after the mark is replaced", "\xEF\xBB\xBF[General]\r\nLoginName=a\xFC\r\n", u"General",
       u"LoginName", u"a\uFFFD"},
      {"mark alone", "\xEF\xBB\xBF", u"General", u"LoginName", nullptr},
      {"utf-16 little-endian with mark", Utf16FileBytes(u"[General]\r\nLoginName = J\u00FCrgen \u20AC\r\n", false),
       u"General", u"LoginName", u"J\u00FCrgen \u20AC"},
      {"utf-16 big-endian with mark", Utf16FileBytes(u"[General]\nLoginName=J\u00FCrgen\n", true), u"General",
       u"LoginName", u"J\u00FCrgen"},
      // U+010A has 0A, a line end's byte, in it; U+1F0A1 is a surrogate pair.
      {"utf-16 units, not bytes, end lines", Utf16FileBytes(u"[General]\rLoginName=\u010A\U0001F0A1\r", false),
       u"General", u"LoginName", u"\u010A\U0001F0A1"},
      {"utf-16 comment and blanks", Utf16FileBytes(u"[General]\r\n ; LoginName=x\r\n\tLoginName = y", true),
       u"General", u"LoginName", u"y"},
      // Without the mark, UTF-16 is known by the zero byte beside its line ends.
      {"utf-16 little-endian without mark", Utf16Bytes(u"[General]\r\nLoginName = J\u00FCrgen\r\n", false),
       u"General", u"LoginName", u"J\u00FCrgen"},
      {"utf-16 big-endian without mark", Utf16Bytes(u"[General]\nLoginName=J\u00FCrgen\n", true), u"General",
       u"LoginName", u"J\u00FCrgen"},
      {"utf-8 mark before utf-16 little-endian", kUtf8Mark + Utf16Bytes(u"[General]\r\nLoginName = anna\r\n", false),
       u"General", u"LoginName", u"anna"},
      {"utf-8 mark before utf-16 big-endian", kUtf8Mark + Utf16Bytes(u"[General]\rLoginName = anna", true),
       u"General", u"LoginName", u"anna"},
      {"utf-8 mark before utf-16 with its mark", kUtf8Mark + Utf16FileBytes(u"[General]\nLoginName = anna\n", false),
       u"General", u"LoginName", u"anna"},
      // U+010D has 0D and U+4E0A has 0A, a line end's byte, where the byte order puts a low byte.
      {"utf-16 little-endian without mark, line end bytes in letters",
       Utf16Bytes(u"[General]\r\nLoginName = Ku\u010Dera \u4E0A\r\n", false), u"General", u"LoginName",
       u"Ku\u010Dera \u4E0A"},
      {"utf-16 big-endian without mark, line end bytes in letters",
       Utf16Bytes(u"[General]\r\nLoginName = Ku\u010Dera \u4E0A\r\n", true), u"General", u"LoginName",
       u"Ku\u010Dera \u4E0A"},
      // A tool that adds its mark to a file that has one already: each U+FEFF at the start is a mark,
      // and the first line is the group's header all the same, in every encoding.
      {"utf-8, one mark", kUtf8Mark + "[General]\r\nLoginName = Zoe Qa\r\n", u"General", u"LoginName", u"Zoe Qa"},
      {"utf-8, two marks", kUtf8Mark + kUtf8Mark + "[General]\r\nLoginName = Zoe Qa\r\n", u"General", u"LoginName",
       u"Zoe Qa"},
      {"utf-8, three marks", kUtf8Mark + kUtf8Mark + kUtf8Mark + "[General]\nLoginName = Zoe Qa\n", u"General",
       u"LoginName", u"Zoe Qa"},
      {"utf-16 little-endian, one mark", Utf16FileBytes(u"[General]\r\nLoginName = Zoe Qa\r\n", false), u"General",
       u"LoginName", u"Zoe Qa"},
      {"utf-16 little-endian, two marks", Utf16FileBytes(u"\uFEFF[General]\r\nLoginName = Zoe Qa\r\n", false),
       u"General", u"LoginName", u"Zoe Qa"},
      {"utf-16 little-endian, three marks",
       Utf16FileBytes(u"\uFEFF\uFEFF[General]\r\nLoginName = Zoe Qa\r\n", false), u"General", u"LoginName",
       u"Zoe Qa"},
      {"utf-16 big-endian, one mark", Utf16FileBytes(u"[General]\nLoginName = Zoe Qa\n", true), u"General",
       u"LoginName", u"Zoe Qa"},
      {"utf-16 big-endian, two marks", Utf16FileBytes(u"\uFEFF[General]\nLoginName = Zoe Qa\n", true), u"General",
       u"LoginName", u"Zoe Qa"},
      {"utf-16 big-endian, three marks", Utf16FileBytes(u"\uFEFF\uFEFF[General]\nLoginName = Zoe Qa\n", true),
       u"General", u"LoginName", u"Zoe Qa"},
      {"utf-8 mark twice before utf-16 with its mark twice",
       kUtf8Mark + kUtf8Mark + Utf16FileBytes(u"\uFEFF[General]\r\nLoginName = Zoe Qa\r\n", false), u"General",
       u"LoginName", u"Zoe Qa"},
      // Only the start of the text holds marks: elsewhere U+FEFF is the player's text.
      {"utf-8 U+FEFF in a value", kUtf8Mark + "[General]\r\nLoginName = \xEF\xBB\xBFZoe\r\n", u"General",
       u"LoginName", u"\uFEFFZoe"},
      {"utf-16 U+FEFF in a value", Utf16FileBytes(u"[General]\r\nLoginName = \uFEFFZoe\r\n", true), u"General",
       u"LoginName", u"\uFEFFZoe"},
      // A file in the code page with a UTF-8 file joined after it: the mark's bytes at a line start are
      // its mark there too, and the letters above 0x7F stay the code page's.
      {"code page, utf-8 mark before a later group",
       "[General]\r\nLoginName=J\xFCrgen\r\n" + kUtf8Mark + "[Window]\r\nWidth = 1280\r\n", u"Window", u"Width",
       u"1280"},
      {"code page, letters after a utf-8 mark at a line start",
       "[General]\r\n" + kUtf8Mark + "LoginName=J\xFCrgen\r\n", u"General", u"LoginName", u"J\u00FCrgen"},
      // A tool that puts its own mark before a file's mark of the other byte order: read in the first
      // one's order the second is U+FFFE, and a mark all the same.
      {"utf-16 little-endian, both orders' marks",
       "\xFF\xFE\xFE\xFF" + Utf16Bytes(u"[General]\r\nLoginName = Zo\u00EB Qa\r\n", false), u"General", u"LoginName",
       u"Zo\u00EB Qa"},
      {"utf-16 big-endian, both orders' marks",
       "\xFE\xFF\xFF\xFE" + Utf16Bytes(u"[General]\nLoginName = Zo\u00EB Qa\n", true), u"General", u"LoginName",
       u"Zo\u00EB Qa"},
      // UTF-8's mark taken for the code page's letters and saved as UTF-8 ("\u00EF\u00BB\u00BF").
      {"utf-8, the mark as the code page's letters", "\xC3\xAF\xC2\xBB\xC2\xBF[General]\r\nLoginName = Zo\xC3\xAB Qa\r\n",
       u"General", u"LoginName", u"Zo\u00EB Qa"},
      {"utf-8 mark, then the mark as the code page's letters",
       kUtf8Mark + "\xC3\xAF\xC2\xBB\xC2\xBF[General]\r\nLoginName = Zo\xC3\xAB Qa\r\n", u"General", u"LoginName",
       u"Zo\u00EB Qa"},
      // UTF-16's mark between pieces of 8-bit text is a mark: the group after it is read, and it does
      // not make the letters of UTF-8 text the code page's.
      {"utf-8, utf-16 mark before a later group: the letters before it",
       "[General]\r\nLoginName = Zo\xC3\xAB Qa\r\n\xFF\xFE[Window]\r\nWidth = 1280\r\n", u"General", u"LoginName",
       u"Zo\u00EB Qa"},
      {"utf-8, utf-16 mark before a later group: the group",
       "[General]\r\nLoginName = Zo\xC3\xAB Qa\r\n\xFF\xFE[Window]\r\nWidth = 1280\r\n", u"Window", u"Width", u"1280"},
      {"utf-8, utf-16 big-endian mark before a later group: the letters before it",
       "[General]\nLoginName = Zo\xC3\xAB Qa\n\xFE\xFF[Window]\nWidth = 1280\n", u"General", u"LoginName",
       u"Zo\u00EB Qa"},
      {"utf-8 mark, utf-16 mark before a later group",
       kUtf8Mark + "[General]\r\nLoginName = Zo\xC3\xAB Qa\r\n\xFF\xFE[Window]\r\nWidth = 1280\r\n", u"Window", u"Width",
       u"1280"},
      {"code page, utf-16 mark before a later group: the letters before it",
       "[General]\r\nLoginName = J\xFCrgen\r\n\xFF\xFE[Window]\r\nWidth = 1280\r\n", u"General", u"LoginName",
       u"J\u00FCrgen"},
      {"code page, utf-16 mark before a later group: the group",
       "[General]\r\nLoginName = J\xFCrgen\r\n\xFE\xFF[Window]\r\nWidth = 1280\r\n", u"Window", u"Width", u"1280"},
      {"empty file", "", u"General", u"LoginName", nullptr},
      // What a crash can leave when the file's length reached the disk before its bytes: NUL bytes at
      // its end, which end its text, in any encoding and by any count.
      {"nul padding after the last line", "[General]\r\nLoginName = anna\r\n" + std::string(4096, '\0'), u"General",
       u"LoginName", u"anna"},
      {"nul padding in the last value", "[General]\r\nLoginName = anna" + std::string(7, '\0'), u"General",
       u"LoginName", u"anna"},
      {"utf-8 mark, nul padding", kUtf8Mark + "[General]\nLoginName = J\xC3\xBCrgen\n" + std::string(5, '\0'),
       u"General", u"LoginName", u"J\u00FCrgen"},
      {"utf-16 little-endian with mark, odd nul padding",
       Utf16FileBytes(u"[General]\r\nLoginName = anna", false) + std::string(3, '\0'), u"General", u"LoginName",
       u"anna"},
      // U+0100 ends in a zero byte in big-endian: that one is the character's, not padding.
      {"utf-16 big-endian with mark, value ending in a zero byte, nul padding",
       Utf16FileBytes(u"[General]\r\nLoginName = anna\u0100", true) + std::string(3, '\0'), u"General",
       u"LoginName", u"anna\u0100"},
      {"utf-16 little-endian without mark, nul padding",
       Utf16Bytes(u"[General]\r\nLoginName = anna\r\n", false) + std::string(5, '\0'), u"General", u"LoginName",
       u"anna"},
      {"utf-16 big-endian without mark, nul padding",
       Utf16Bytes(u"[General]\nLoginName = anna", true) + std::string(2, '\0'), u"General", u"LoginName", u"anna"},
  };
  // Files joined together, each with its mark, and tools that add theirs to each line they write: a
  // mark at the start of a line, among blanks or not, is a mark as at the start of the file. Each row
  // is read in UTF-8 (with its mark and without), and UTF-16 of either byte order (with its mark and
  // without).
  const struct {
    const char* name;
    std::u16string text;
    std::u16string group, key;
    const char16_t* expected;
  } line_marks[] = {
      {"mark after a blank line, before the group", u"\uFEFF\r\n\uFEFF[General]\r\nLoginName = Zoe Qa\r\n",
       u"General", u"LoginName", u"Zoe Qa"},
      {"mark before a later group", u"[General]\r\nLoginName = Zoe Qa\r\n\uFEFF[Window]\r\nWidth = 1280\r\n",
       u"Window", u"Width", u"1280"},
      {"mark before a key", u"[General]\r\nServerPort = 7777\r\n\uFEFFLoginName = Zoe Qa\r\n", u"General",
       u"LoginName", u"Zoe Qa"},
      {"marks repeated at a line start", u"[General]\n\uFEFF\uFEFF\uFEFFLoginName = Zoe Qa\n", u"General",
       u"LoginName", u"Zoe Qa"},
      {"blanks and marks before a group", u"[Sound]\r\nA=1\r\n \t\uFEFF \uFEFF\t[General]\r\nLoginName = Zoe Qa",
       u"General", u"LoginName", u"Zoe Qa"},
      {"marks and blanks before a key", u"[General]\r\n\uFEFF\t \uFEFF  LoginName = Zoe Qa\r\n", u"General",
       u"LoginName", u"Zoe Qa"},
      // The mark's other spellings: U+FFFE (the other byte order's mark) and UTF-8's mark taken for the
      // code page's letters, alone and among blanks and the file's own.
      {"other order's mark before a later group",
       u"[General]\r\nLoginName = Zoe Qa\r\n\uFFFE[Window]\r\nWidth = 1280\r\n", u"Window", u"Width", u"1280"},
      {"other order's mark before a key", u"[General]\r\nServerPort = 7777\r\n\uFFFELoginName = Zoe Qa\r\n",
       u"General", u"LoginName", u"Zoe Qa"},
      {"mark as the code page's letters before the first group",
       u"\u00EF\u00BB\u00BF[General]\r\nLoginName = Zoe Qa\r\n", u"General", u"LoginName", u"Zoe Qa"},
      {"mark as the code page's letters before a later group",
       u"[General]\nLoginName = Zoe Qa\n\u00EF\u00BB\u00BF[Window]\nWidth = 1280\n", u"Window", u"Width", u"1280"},
      {"every spelling among blanks before a group",
       u"[Sound]\r\nA=1\r\n\uFFFE \u00EF\u00BB\u00BF\t\uFEFF\uFFFE[General]\r\nLoginName = Zoe Qa", u"General",
       u"LoginName", u"Zoe Qa"},
      // Only the whole spelling is a mark: the code page's letters of a part of it begin a name.
      {"part of the mark as the code page's letters begins a key",
       u"[General]\r\n\u00EF\u00BBLoginName = x\r\nLoginName = Zoe Qa\r\n", u"General", u"LoginName", u"Zoe Qa"},
      // Elsewhere U+FEFF is text: inside a value, and in a name after its first character.
      {"U+FEFF inside a value", u"\uFEFF[General]\r\n\uFEFFLoginName = Zoe\uFEFF Qa\uFEFF\r\n", u"General",
       u"LoginName", u"Zoe\uFEFF Qa\uFEFF"},
      {"U+FEFF after blanks at the start of a value", u"[General]\r\nLoginName = \t\uFEFF Zoe\r\n", u"General",
       u"LoginName", u"\uFEFF Zoe"},
      {"U+FEFF as a whole value", u"[General]\r\nLoginName =\uFEFF\uFEFF\r\n", u"General", u"LoginName",
       u"\uFEFF\uFEFF"},
      {"U+FEFF inside a key is text of the key", u"[General]\r\nL\uFEFFoginName = x\r\nLoginName = Zoe Qa\r\n",
       u"General", u"LoginName", u"Zoe Qa"},
      {"U+FEFF at the end of a key is text of the key", u"[General]\r\nLoginName\uFEFF = x\r\n", u"General",
       u"LoginName", nullptr},
      {"the other spellings inside a value are text",
       u"[General]\r\nLoginName = \uFFFEZoe\u00EF\u00BB\u00BF Qa\uFFFE\r\n", u"General", u"LoginName",
       u"\uFFFEZoe\u00EF\u00BB\u00BF Qa\uFFFE"},
      {"the code page's letters of the mark as a whole value", u"[General]\r\nLoginName = \u00EF\u00BB\u00BF\r\n",
       u"General", u"LoginName", u"\u00EF\u00BB\u00BF"},
  };
  std::vector<TextCase> all(std::begin(cases), std::end(cases));
  for (const auto& row : line_marks) {
    const std::string utf8 = Utf16ToUtf8(row.text);
    const std::pair<const char*, std::string> forms[] = {
        {"utf-8 with mark", kUtf8Mark + utf8},
        {"utf-8 without mark", utf8},
        {"utf-16 little-endian with mark", Utf16FileBytes(row.text, false)},
        {"utf-16 big-endian with mark", Utf16FileBytes(row.text, true)},
        {"utf-16 little-endian without mark", Utf16Bytes(row.text, false)},
        {"utf-16 big-endian without mark", Utf16Bytes(row.text, true)},
    };
    for (const auto& [form, bytes] : forms) {
      all.push_back({std::string(row.name) + ", " + form, bytes, row.group, row.key, row.expected});
    }
  }
  for (const TextCase& c : all) {
    SCOPED_TRACE(c.name);
    SettingsFile file = ParseSettings(c.bytes);
    EXPECT_FALSE(file.undecodable) << file.undecodable_reason;
    const std::u16string* found = FindSetting(file, c.group, c.key);
    if (!c.expected) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    // Every row is tried: a row that finds nothing does not hide the rows after it.
    EXPECT_NE(found, nullptr);
    if (found) {
      EXPECT_EQ(SettingText(file, c.group, c.key, u"default"), c.expected);
    }
  }
}

// What cannot be decoded is not guessed at: nothing of it is read, the file is marked so that it is
// kept before it is written over, and the reason says what was found.
TEST(SettingsFile, TextThatCannotBeDecodedGivesNothing) {
  const std::string utf16 = Utf16FileBytes(u"[General]\r\nLoginName = anna\r\n", false);
  const std::string unmarked = Utf16Bytes(u"[General]\r\nLoginName = anna\r\n", false);
  const std::string utf8_text = "[General]\r\nLoginName = anna\r\nServerPort = 7100\r\n";
  const char kHalfACharacter[] = "its UTF-16 text ends in half a character";
  const char kHalfAPair[] = "its UTF-16 text holds half of a surrogate pair";
  const char kUnclear[] = "it has line ends of UTF-16 without a byte-order mark, but their byte order is unclear";
  const char kMarkOverOther[] = "it begins with UTF-16's byte-order mark, but what follows is not UTF-16";
  const struct {
    const char* name;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"utf-32 little-endian", std::string("\xFF\xFE\0\0[\0\0\0", 8), "it is UTF-32, which is not read"},
      {"utf-32 big-endian", std::string("\0\0\xFE\xFF\0\0\0[", 8), "it is UTF-32, which is not read"},
      {"utf-16 cut in a unit", utf16 + "a", kHalfACharacter},
      {"utf-16 ending in half a pair", utf16 + std::string("\x3C\xD8", 2), kHalfAPair},
      {"utf-16 half a pair before a line end", utf16 + std::string("\x3C\xD8\r\0", 4), kHalfAPair},
      {"utf-16 second half alone", utf16 + std::string("\xA1\xDC", 2), kHalfAPair},
      {"utf-32 after the utf-8 mark", kUtf8Mark + std::string("\xFF\xFE\0\0[\0\0\0", 8), "it is UTF-32, which is not read"},
      // A UTF-16 mark put over 8-bit text: read as UTF-16 it would be letters of other scripts, in
      // either byte order, with an even count of bytes or not.
      {"utf-16 little-endian mark over utf-8", "\xFF\xFE" + utf8_text, kMarkOverOther},
      {"utf-16 big-endian mark over utf-8", "\xFE\xFF" + utf8_text, kMarkOverOther},
      {"utf-16 mark over utf-8 of an odd length", "\xFF\xFE" + utf8_text + "x", kMarkOverOther},
      {"utf-16 mark over utf-8 after the utf-8 mark", kUtf8Mark + "\xFF\xFE" + utf8_text, kMarkOverOther},
      // A mark of the one byte order before text of the other, also after a mark of that other order:
      // which order the text is in is not guessed at.
      {"utf-16 big-endian mark over little-endian text", "\xFE\xFF" + unmarked, kMarkOverOther},
      {"both orders' marks over text of the second's order",
       "\xFF\xFE\xFE\xFF" + Utf16Bytes(u"[General]\r\nLoginName = anna\r\n", true), kMarkOverOther},
      // Without a mark: what cannot be told apart from UTF-16, or is UTF-16 that is not whole.
      {"utf-16 without mark cut in a unit", unmarked + "a", kHalfACharacter},
      {"utf-16 without mark ending in half a pair", Utf16Bytes(u"[General]\nLoginName = anna\n\xD83C", true), kHalfAPair},
      {"utf-8 mark before utf-16 cut in a unit", kUtf8Mark + unmarked.substr(0, unmarked.size() - 1), kHalfACharacter},
      // U+0D2E has 0D, a line end's byte, where the byte order puts the high byte: line ends with a
      // zero beside them as little-endian has them and a CR byte where little-endian puts no line
      // end's; and the same in big-endian.
      {"utf-16 little-endian without mark, byte order unclear",
       Utf16Bytes(u"[General]\r\nLoginName = \u0D2E\r\n", false), kUnclear},
      {"utf-16 big-endian without mark, byte order unclear", Utf16Bytes(u"[General]\r\nLoginName = \u0D2E\r\n", true),
       kUnclear},
      {"utf-32 without mark", Utf16Bytes(u"[\0G\0]\0\r\0\n\0K\0=\0a\0\r\0\n\0"s, false),
       "the group or key name on line 1 holds a NUL"},
      {"nul in a group name", "[Gen\0eral]\r\nLoginName = anna\r\n"s, "the group or key name on line 1 holds a NUL"},
      {"nul in a key", "[General]\r\nLogin\0Name = anna\r\n"s, "the group or key name on line 2 holds a NUL"},
      {"nul before a header", "\0[General]\r\nLoginName = anna\r\n"s, "the group or key name on line 1 holds a NUL"},
      {"utf-16 with mark, nul in a key", Utf16FileBytes(u"[General]\r\nLogin\0Name = anna\r\n"s, false),
       "the group or key name on line 2 holds a NUL"},
      // 8-bit text with a NUL in a name whose line ends stand where one byte order of UTF-16 puts
      // them: without a zero beside them they are no UTF-16 line ends, and a zero on the side where
      // that order puts no line end's high byte is none either. Taken for UTF-16, the text would read
      // as letters of other scripts.
      {"line ends placed as in utf-16 little-endian, no zero beside them", "[Gen\0eral]\nServerPort = 7100\n"s,
       "the group or key name on line 1 holds a NUL"},
      {"line ends placed as in utf-16 big-endian, no zero beside them", "[Gen\0ral]\nServerPort = 7100\n"s,
       "the group or key name on line 1 holds a NUL"},
      {"line ends placed as in utf-16 little-endian, a zero before one", "[Generals]\nXY\0\nZ=1"s,
       "the group or key name on line 2 holds a NUL"},
      {"line ends placed as in utf-16 big-endian, a zero after one", "[General]\n\0XY=1\n"s,
       "the group or key name on line 2 holds a NUL"},
  };
  for (const auto& c : cases) {
    const SettingsFile file = ParseSettings(c.bytes);
    EXPECT_TRUE(file.undecodable) << c.name;
    EXPECT_TRUE(file.groups.empty()) << c.name;
    EXPECT_EQ(file.undecodable_reason, c.reason) << c.name;
  }
  EXPECT_FALSE(ParseSettings(utf16).undecodable);
  EXPECT_FALSE(ParseSettings(utf16 + std::string("\x3C\xD8\xA1\xDC", 4)).undecodable);
  EXPECT_FALSE(ParseSettings(unmarked).undecodable);
}

// A file of one line has no line end to tell UTF-16 by: the zero bytes of its ASCII characters, where
// the byte order puts a character's high byte, tell it, also with NUL padding after it.
TEST(SettingsFile, OneLineOfUtf16WithoutAMarkIsRead) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string group;
    size_t entries;
  } cases[] = {
      {"little-endian header", Utf16Bytes(u"[General]", false), u"General", 0},
      {"big-endian header", Utf16Bytes(u"[General]", true), u"General", 0},
      {"little-endian header, nul padding", Utf16Bytes(u"[Sound]", false) + std::string(3, '\0'), u"Sound", 0},
      {"big-endian header, nul padding", Utf16Bytes(u"[Sound]", true) + std::string(4, '\0'), u"Sound", 0},
      {"little-endian entry", Utf16Bytes(u"LoginName = J\u00FCrgen", false), u"", 1},
      {"big-endian entry after the utf-8 mark", kUtf8Mark + Utf16Bytes(u"LoginName = J\u00FCrgen", true), u"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile file = ParseSettings(c.bytes);
    EXPECT_FALSE(file.undecodable) << file.undecodable_reason;
    ASSERT_EQ(file.groups.size(), 1u);
    EXPECT_EQ(file.groups[0].name, c.group);
    ASSERT_EQ(file.groups[0].entries.size(), c.entries);
    if (c.entries > 0) {
      EXPECT_EQ(file.groups[0].entries[0].value, u"J\u00FCrgen");
    }
  }
}

// A NUL in a value is the player's text (the writer keeps it): the file is read, in any encoding.
TEST(SettingsFile, NulInAValueIsKept) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string login_name;
  } cases[] = {
      {"utf-8 with mark", kUtf8Mark + "\r\n[General]\r\nLoginName = a\0b\r\nServerPort = 7100\r\n"s, u"a\0b"s},
      {"code page", "[General]\nLoginName = a\0b\xFC\nServerPort = 7100\n"s, u"a\0b\u00FC"s},
      // Every line end at an odd place with a zero before one of them, as in big-endian UTF-16: 8-bit
      // text all the same, since its names hold no NUL.
      {"line ends placed as in utf-16", "[General]\nLoginName = ab\0\nServerPort = 7100\n"s, u"ab\0"s},
      {"utf-16 with mark", Utf16FileBytes(u"[General]\r\nLoginName = a\0b\r\nServerPort = 7100\r\n"s, true),
       u"a\0b"s},
      {"utf-16 without mark", Utf16Bytes(u"[General]\r\nLoginName = a\0b\r\nServerPort = 7100\r\n"s, false),
       u"a\0b"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsFile file = ParseSettings(c.bytes);
    EXPECT_FALSE(file.undecodable);
    EXPECT_EQ(SettingText(file, u"General", u"LoginName", u""), c.login_name);
    EXPECT_EQ(SettingInteger(file, u"General", u"ServerPort", 0), 7100);
  }
}

TEST(SettingsFile, ReadsIntegersAsSignedDecimals) {
  const struct {
    const char* value;
    int64_t expected;
  } cases[] = {
      {"7016", 7016},
      {"-3", -3},
      {"+12", 12},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"$10", 0},  // no hexadecimal here, unlike script texts
      {"0x10", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", 0},  // does not fit: no number
      {"99999999999999999999999", 0},
      {"20000000000000000000", 0},     // wraps past 2^64 to a value in range when unchecked
      {"18446744073709553216", 0},     // would wrap to 1600
      {"-9223372036854775809", 0},
      {"1.9", 1},
  };
  for (const auto& c : cases) {
    SettingsFile file = ParseSettings(std::string("[G]\r\nK = ") + c.value + "\r\n");
    EXPECT_EQ(SettingInteger(file, u"G", u"K", 5), c.expected) << c.value;
  }
  EXPECT_EQ(SettingInteger(ParseSettings("[G]\r\n"), u"G", u"K", 5), 5);
}

TEST(SettingsFile, ReadsFloatsWithAPointWhateverTheLocale) {
  const struct {
    const char* value;
    float expected;
  } cases[] = {
      {"0.25", 0.25f}, {"0,5", 0.0f},         {"1e-1", 0.1f}, {"-0.5", -0.5f}, {".5", 0.5f},
      {"abc", 0.0f},   {"+Infinity", INFINITY}, {"-INFINITY", -INFINITY},
  };
  for (const auto& c : cases) {
    SettingsFile file = ParseSettings(std::string("[G]\r\nK = ") + c.value + "\r\n");
    EXPECT_EQ(SettingFloat(file, u"G", u"K", 7), c.expected) << c.value;
  }
  for (const char* nan_text : {"nan", "NaN", "NAN"}) {
    SettingsFile file = ParseSettings(std::string("[G]\r\nK = ") + nan_text + "\r\n");
    EXPECT_TRUE(std::isnan(SettingFloat(file, u"G", u"K", 7))) << nan_text;
  }
}

TEST(SettingsFile, WritesFloatsWithSixDecimals) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {0.25f, "0.250000"}, {0.5f, "0.500000"}, {0.1f, "0.100000"}, {1.0f, "1.000000"},
      {-0.0f, "-0.000000"}, {1e-7f, "0.000000"}, {INFINITY, "+Infinity"}, {-INFINITY, "-Infinity"},
      {NAN, "NaN"}, {3.4028235e38f, "340282346638528859811704183484516925440.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatWithSixDecimals(c.value), c.expected) << c.expected;
}

TEST(SettingsFile, WriterDropsLineBreaksFromTexts) {
  SettingsWriter writer;
  BeginSettings(writer);
  WriteSettingsGroup(writer, u"General");
  WriteSettingText(writer, u"LoginName", u"an\r\nna\n[Window]\rWidth = 1");
  WriteSettingInteger(writer, u"ServerPort", -7);
  EXPECT_EQ(writer.bytes,
            "\xEF\xBB\xBF\r\n[General]\r\nLoginName = anna[Window]Width = 1\r\nServerPort = -7\r\n");
  SettingsFile back = ParseSettings(writer.bytes);
  EXPECT_EQ(FindSetting(back, u"Window", u"Width"), nullptr);
}

// Headers and entries are counted, comments and blank lines are not: a file of millions of short
// lines is refused instead of taking hundreds of megabytes once read.
TEST(SettingsFile, KeepsABoundedNumberOfLines) {
  std::string bytes = "[General]\r\n; a comment\r\n\r\n   \r\n";
  for (size_t i = 1; i < kMostSettingsLines; ++i) bytes += "K=1\n";
  SettingsFile file = ParseSettings(bytes);
  EXPECT_FALSE(file.too_many_lines);
  EXPECT_EQ(file.groups.size(), 1u);
  EXPECT_EQ(file.groups[0].entries.size(), kMostSettingsLines - 1);
  file = ParseSettings(bytes + "[Window]\n");
  EXPECT_TRUE(file.too_many_lines);
  EXPECT_EQ(file.groups.size(), 1u);
}

TEST(SettingsFile, CodePageMapsTheWholeUpperHalf) {
  std::string all;
  for (int b = 0x80; b <= 0xFF; ++b) all.push_back(static_cast<char>(b));
  std::u16string text = Windows1252ToUtf16(all);
  ASSERT_EQ(text.size(), 128u);
  EXPECT_EQ(text[0x80 - 0x80], u'\u20AC');
  EXPECT_EQ(text[0x81 - 0x80], u'\u0081');  // undefined in the code page: kept
  EXPECT_EQ(text[0x9F - 0x80], u'\u0178');
  EXPECT_EQ(text[0xA0 - 0x80], u'\u00A0');
  EXPECT_EQ(text[0xFF - 0x80], u'\u00FF');
}

}  // namespace
