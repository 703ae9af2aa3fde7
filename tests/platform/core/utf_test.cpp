// UTF-8 <-> UTF-16 at the edges: round trips and replacement of everything invalid.
#include "platform/core/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripsEveryPlane) {
  const std::u16string samples[] = {
      u"", u"plain", u"Münzen ×", u"\u00a0\u20ac", u"\U0001F0A1 card", std::u16string(1, u'\0') + u"x",
  };
  for (const auto& text : samples) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  }
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F0A1"), "\xF0\x9F\x82\xA1");
  EXPECT_EQ(Utf16ToUtf8(u"Ä"), "\xC3\x84");
}

// Only the 26 ASCII letters pair up: the characters 32 apart from them and the bytes of other letters
// (parts of UTF-8 sequences) stay themselves.
TEST(Utf, NamesAreComparedIgnoringTheCaseOfAsciiLettersOnly) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"English.xml", "ENGLISH.XML", true},
      {"az", "AZ", true},
      {"", "", true},
      {"English.xml", "English.xm", false},
      {"@[", "`{", false},
      {"\xC3\x84", "\xC3\xA4", false},  // Ä and ä
      {"\xC4", "\xE4", false},             // Ä and ä in Latin-1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
}

TEST(Utf, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string input;
    std::u16string expected;
  };
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\x80" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                      // truncated at the end
      {"\xC3" "A", u"\uFFFDA"},                  // bad continuation starts anew
      {"\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong lead bytes are never valid
      {"\xE0\x80\xAF", u"\uFFFD"},               // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD"},               // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},           // above U+10FFFF
      {"\xF0\x9F\x82", u"\uFFFD"},               // four-byte form cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << c.input;
    EXPECT_FALSE(IsValidUtf8("ok " + c.input + " ok")) << c.input;
  }
  for (const char* valid : {"", "plain", "J\xC3\xBCrgen", "\xE2\x82\xAC", "\xF0\x9F\x82\xA1", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(valid)) << valid;
  }
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), u'a'}), "\xEF\xBF\xBD" "a");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83C), char16_t(0xD83C), char16_t(0xDCA1)}),
            "\xEF\xBF\xBD\xF0\x9F\x82\xA1");
}

// Each unit at both ends of the surrogate ranges and just outside them, alone and in pairs.
TEST(Utf, CodePointsAreTakenWholeFromPairsAndUnpairedSurrogatesAreReplaced) {
  const struct {
    std::u16string text;
    char32_t first;
    size_t after;
  } cases[] = {
      {{char16_t(0xD7FF), char16_t(0xDC00)}, 0xD7FF, 1},
      {{char16_t(0xD800), char16_t(0xDC00)}, 0x10000, 2},
      {{char16_t(0xDBFF), char16_t(0xDFFF)}, 0x10FFFF, 2},
      {{char16_t(0xD83C), char16_t(0xDCA1)}, 0x1F0A1, 2},
      {{char16_t(0xD800), char16_t(0xDBFF)}, 0xFFFD, 1},  // two high halves
      {{char16_t(0xDBFF), char16_t(0xE000)}, 0xFFFD, 1},  // a high half before no low one
      {{char16_t(0xD800), char16_t(0xDBFF + 1)}, 0x10000, 2},
      {{char16_t(0xD800)}, 0xFFFD, 1},                    // cut off at the end
      {{char16_t(0xDC00), char16_t(0xDC00)}, 0xFFFD, 1},  // a low half first
      {{char16_t(0xDFFF)}, 0xFFFD, 1},
      {{char16_t(0xE000)}, 0xE000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.text[0]) << " " << (c.text.size() > 1 ? int(c.text[1]) : -1));
    size_t at = 0;
    EXPECT_EQ(NextCodePoint(c.text, at), c.first);
    EXPECT_EQ(at, c.after);
  }
}

}  // namespace
