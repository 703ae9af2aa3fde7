// Quotes from files in messages: whole up to the length, cut with a mark beyond it, never through a
// surrogate pair; paths bounded as a whole by their end, each part cut alike.
#include "platform/core/short_quote.h"

#include <gtest/gtest.h>

#include "platform/core/utf.h"

namespace {

// A text or path and how a message quotes it.
struct Row {
  const char* what;
  std::u16string text;
  std::u16string quoted;
};

TEST(ShortQuote, KeepsShortTextsAndCutsLongOnesWithAMark) {
  const std::u16string fits(kShortQuoteLength, u'7');
  const std::u16string card = u"\U0001F0A1";  // one code point, two units
  const Row cases[] = {
      {"empty", u"", u""},
      {"short", u"Button.png", u"Button.png"},
      {"exactly the length", fits, fits},
      {"one beyond", fits + u"8", fits + u"\u2026"},
      {"a million digits", std::u16string(1000000, u'1'), std::u16string(kShortQuoteLength, u'1') + u"\u2026"},
      // The cut would fall between the two halves of the card: it goes before it.
      {"pair across the cut", fits.substr(1) + card + u"x", fits.substr(1) + u"\u2026"},
      {"pair before the cut", fits.substr(2) + card + u"x", fits.substr(2) + card + u"\u2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf16ToUtf8(ShortQuote(c.text)), Utf16ToUtf8(c.quoted));
  }
}

std::u16string Times(std::u16string_view text, size_t count) {
  std::u16string out;
  for (size_t i = 0; i < count; ++i) out += text;
  return out;
}

TEST(ShortPath, KeepsShortPathsAndTheEndOfLongOnesWithEachPartCut) {
  const std::u16string x80(kShortQuoteLength, u'x'), card = u"\U0001F0A1", mark = u"\u2026";
  // Behind the mark, "/1H.png" (7 units) and as many two-unit folders "/a" as fit in the bound.
  const size_t folders = (kShortPathLength - 1 - 7) / 2;
  const std::u16string kept_end = mark + Times(u"/a", folders) + u"/1H.png";
  // A path of exactly the bound: "/home" and then "/f" folders up to the file's own name.
  const std::u16string at_bound = u"/home" + Times(u"/f", (kShortPathLength - 5 - 9) / 2) + u"/Deck.png";
  ASSERT_EQ(at_bound.size(), kShortPathLength);
  const Row cases[] = {
      {"empty", u"", u""},
      {"a file's own name", u"Deck.png", u"Deck.png"},
      {"short and absolute", u"/opt/q/Resources/Cards/Deck.png", u"/opt/q/Resources/Cards/Deck.png"},
      {"short with backslashes", u"Resources\\Cards\\Deck.png", u"Resources\\Cards\\Deck.png"},
      {"exactly the bound", at_bound, at_bound},
      {"one beyond: the first folder goes", at_bound + u"x", mark + at_bound.substr(5) + u"x"},
      {"ten thousand tiny folders", Times(u"a/", 10000) + u"1H.png", kept_end},
      {"half a million tiny folders", Times(u"a/", 500000) + u"1H.png", kept_end},
      {"mixed separators, each kept", u"C:" + Times(u"\\a", 500) + Times(u"/a", 100) + u"/1H.png",
       mark + Times(u"\\a", folders - 100) + Times(u"/a", 100) + u"/1H.png"},
      {"backslashes kept", Times(u"a\\", 500) + u"1H.png", mark + Times(u"\\a", folders) + u"\\1H.png"},
      {"a single huge name", std::u16string(1000000, u'x'), x80 + mark},
      {"a huge name at the end", u"/opt/q/" + std::u16string(1000000, u'x'), u"/opt/q/" + x80 + mark},
      {"huge names throughout: the two last, cut",
       u"/opt/" + Times(std::u16string(300, u'x') + u"/", 1000) + std::u16string(300, u'y'),
       mark + u"/" + x80 + mark + u"/" + std::u16string(kShortQuoteLength, u'y') + mark},
      {"a name with a pair across its cut", u"/opt/" + x80.substr(1) + card + u"/Deck.png",
       u"/opt/" + x80.substr(1) + mark + u"/Deck.png"},
      // Each folder is one card: the path is cut between them, never through one.
      {"folders of one pair each", Times(card + u"/", 1000) + u"1H.png",
       mark + Times(u"/" + card, (kShortPathLength - 1 - 7) / 3) + u"/1H.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string quoted = ShortPath(c.text);
    EXPECT_LE(quoted.size(), kShortPathLength);
    EXPECT_EQ(Utf16ToUtf8(quoted), Utf16ToUtf8(c.quoted));
  }
}

}  // namespace
