// Quotes from files in messages: whole up to the length, cut with a mark beyond it, never through a
// surrogate pair.
#include "platform/core/short_quote.h"

#include <gtest/gtest.h>

#include "platform/core/utf.h"

namespace {

TEST(ShortQuote, KeepsShortTextsAndCutsLongOnesWithAMark) {
  const std::u16string fits(kShortQuoteLength, u'7');
  const std::u16string card = u"\U0001F0A1";  // one code point, two units
  const struct {
    const char* what;
    std::u16string text;
    std::u16string quoted;
  } cases[] = {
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

}  // namespace
