// Fields of a tab-separated row, grouped coin amounts, PickIf.
#include "support/text_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Fields are numbered from 1 and split on the separator. A number below 1 or past the last field
// returns the text unchanged, so 4 on three fields changes nothing. An empty field still counts,
// and an empty text holds one empty field: field 1 exists there but field 2 does not.
TEST(TextHelpers, ReplaceFieldReplacesOnlyAnExistingField) {
  struct Case {
    std::u16string text;
    int64_t n;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"a\tb\tc", 2, u"a\tX\tc"},
      {u"a\tb\tc", 1, u"X\tb\tc"},
      {u"a\tb\tc", 3, u"a\tb\tX"},
      {u"a\tb\tc", 4, u"a\tb\tc"},
      {u"a\tb\tc", 0, u"a\tb\tc"},
      {u"a\tb\tc", -3, u"a\tb\tc"},
      {u"a\t\tc", 2, u"a\tX\tc"},
      {u"a\tb\t", 3, u"a\tb\tX"},
      {u"", 1, u"X"},
      {u"", 2, u""},
      {u"abc", 1, u"X"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceField(c.text, c.n, u'\t', u"X"), c.expected) << c.n;
  EXPECT_EQ(ReplaceField(u"a\tb", 2, u'\t', u""), u"a\t");
  // The replacement goes in as given. A separator inside it is not escaped, so the result gains a
  // field.
  EXPECT_EQ(ReplaceField(u"a\tb", 1, u'\t', u"x\ty"), u"x\ty\tb");
}

// Digits are grouped in threes from the right with a no-break space (U+00A0) between groups, and
// the minus sign stays outside the groups. The int64 minimum, whose magnitude does not fit in
// int64, must still come out digit for digit, ending in 808.
TEST(TextHelpers, FormatThousandsGroupsFromTheRight) {
  constexpr char16_t kGap = 0x00A0;
  struct Case {
    int64_t value;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, u"0"},
      {7, u"7"},
      {999, u"999"},
      {1000, std::u16string(u"1") + kGap + u"000"},
      {-999, u"-999"},
      {-1234567, std::u16string(u"-1") + kGap + u"234" + kGap + u"567"},
      {123456, std::u16string(u"123") + kGap + u"456"},
      {std::numeric_limits<int64_t>::max(),
       std::u16string(u"9") + kGap + u"223" + kGap + u"372" + kGap + u"036" + kGap + u"854" + kGap + u"775" + kGap +
           u"807"},
      {std::numeric_limits<int64_t>::min(),
       std::u16string(u"-9") + kGap + u"223" + kGap + u"372" + kGap + u"036" + kGap + u"854" + kGap + u"775" +
           kGap + u"808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value, u""), c.expected) << c.value;
  EXPECT_EQ(FormatThousands(5, u"+"), u"+5");
  EXPECT_EQ(FormatThousands(-5, u"+"), u"-5") << "a negative number takes no prefix";
}

// A nonzero first argument, negative included, picks the second value; zero picks the third.
TEST(TextHelpers, PickIfChoosesByTruth) {
  EXPECT_EQ(PickIf(0, 1, 2), 2);
  EXPECT_EQ(PickIf(-5, 1, 2), 1);
  EXPECT_EQ(PickIf(1, 1, 2), 1);
}

}  // namespace
