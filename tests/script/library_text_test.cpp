// Text, list and colour functions, run from script texts: positions, fields, list texts with nesting,
// Blend, evaluation order and the length cap.
#include "tests/script/library_test_helpers.h"

#include "script/library_common.h"
#include "script/library_text.h"

namespace {

TEST_F(LibraryTest, LengthAndPart) {
  ExpectResults({
      {"Length('')", "0"}, {"Length('abc')", "3"}, {"Length('\u00e4\u20ac')", "2"}, {"Length('\U0001F600')", "2"},
      {"Part('abcdef', 3)", "cdef"}, {"Part('abcdef', 0)", "abcdef"}, {"Part('abcdef', 7)", ""},
      {"Part('abcdef', 6)", "f"}, {"Part('abcdef', -9223372036854775808)", "abcdef"},
      {"Part('abcdef', 9223372036854775807)", ""}, {"Part('', 1)", ""},
      {"Part('abcdef', 2, 3)", "bcd"}, {"Part('abcdef', -5, 2)", "ab"}, {"Part('abcdef', 5, 10)", "ef"},
      {"Part('abcdef', 2, -1)", ""}, {"Part('abcdef', 2, 0)", ""}, {"Part('abcdef', 7, 1)", ""},
      {"Part('abcdef', 1, 9223372036854775807)", "abcdef"}, {"Part('abcdef', 3, -9223372036854775808)", ""},
  });
}

TEST_F(LibraryTest, SpaceRepeatsTheFirstCharacter) {
  ExpectResults({
      {"Space(3, '*')", "***"}, {"Space(0, '*')", ""}, {"Space(3, '')", ""}, {"Space(5, 'ab')", "aaaaa"},
      {"Space(2, ' ')", "  "}, {"Space(-4, 'x')", ""}, {"Space(-9223372036854775808, 'x')", ""},
  });
}

// A hostile count or a doubling loop cannot exhaust memory: built texts stop at the cap (16 Mi code
// units; the fuzz build uses a smaller one).
TEST_F(LibraryTest, BuiltTextsAreCutAtTheLengthCap) {
  const std::string cap = std::to_string(kMaxScriptTextLength);
  ExpectResults({{"s.s = 'ab'", "ab"}, {"i.i = 0", "0"}, {"While(i < 25, (s = s + s; i = i + 1))", "0"}});
  for (const char* source : {"Length(Space(9223372036854775807, 'x'))", "Length(Space(2147483647, 'x'))",
                             "Length(s)", "Length(s + 'x')", "Length('x' + s)", "Length(List(s, s))"}) {
    EXPECT_EQ(RunSource(source), cap) << source;
  }
  EXPECT_EQ(RunSource("Part(s, Length(s) - 1)"), "ab");
}

TEST_F(LibraryTest, StringField) {
  ExpectResults({
      {"StringField('a,b,,c', 3, ',')", ""}, {"StringField('a,b,,c', 4, ',')", "c"},
      {"StringField('a,b,,c', 5, ',')", ""}, {"StringField('a,b,,c', 1, ',')", "a"},
      {"StringField('a::b', 2, '::')", "b"}, {"StringField('abc', 1, '')", "abc"}, {"StringField('abc', 2, '')", ""},
      {"StringField('abc', 0, ',')", ""}, {"StringField('abc', -1, ',')", ""}, {"StringField('', 1, ',')", ""},
      {"StringField('a:::b', 2, '::')", ":b"}, {"StringField('aaaa', 2, 'aa')", ""}, {"StringField('aaaa', 3, 'aa')", ""},
      {"StringField(',x', 2, ',')", "x"}, {"StringField('x,', 2, ',')", ""}, {"StringField('x,', 3, ',')", ""},
      {"StringField('a,b', 9223372036854775807, ',')", ""},
  });
}

TEST_F(LibraryTest, ListCountAndTake) {
  ExpectResults({
      {"List('a', 'b', 'c')", "\x02" "a\x1E" "b\x1E" "c\x03"}, {"List()", "\x02\x03"},
      {"List(1, 2.5, 'x')", "\x02" "1\x1E" "2.5\x1E" "x\x03"},
      {"Count(List('a', 'b', 'c'))", "3"}, {"Count(List())", "0"}, {"Count(List(''))", "0"},
      {"Count(List('', ''))", "2"}, {"Count('abc')", "0"}, {"Count('')", "0"},
      {"Count(List('a', List('b', 'c')))", "2"}, {"Count(List('a') + List('b', 'c'))", "3"},
      {"Count(List(List(), List()))", "2"},
      {"Take(List('a', 'b', 'c'), 2)", "b"}, {"Take(List('a', 'b', 'c'), 1)", "a"}, {"Take(List('a', 'b', 'c'), 3)", "c"},
      {"Take(List('a', 'b'), 3)", ""}, {"Take(List('a', 'b'), 0)", ""}, {"Take(List('a', 'b'), -1)", ""},
      {"Take(List('a', List('b', 'c')), 2)", "\x02" "b\x1E" "c\x03"},
      {"Take(Take(List('a', List('b', 'c')), 2), 2)", "c"}, {"Take(List('', 'x'), 1)", ""},
      {"Take(List('a', 'b') + List('c'), 2)", "b"}, {"Take(List('a', 'b') + List('c'), 3)", "c"},
      {"Take('abc', 1)", ""}, {"Take(List(), 1)", ""}, {"Take(List('a', 'b'), 9223372036854775807)", ""},
  });
}

// The list rules on raw texts that no List call builds: unbalanced marks, marks at the end.
TEST(ListTexts, UnbalancedMarks) {
  struct Case { std::u16string text; int64_t count; int64_t n; std::u16string element; };
  const Case cases[] = {
      {u"\x02", 1, 1, u""},                     // an opening mark as the last character opens an element
      {u"\x02" u"a", 1, 1, u""},                // never closed: no end
      {u"\x03\x02" u"a\x03", 0, 1, u""},        // the stray closing mark leaves the level below 1
      {u"\x02" u"a\x1E", 2, 1, u"a"},
      {u"\x02" u"a\x1E" u"b\x03\x03", 2, 2, u"b"},
      {u"x\x1E" u"y", 0, 1, u""},               // separators outside a list count nothing
      {u"\x02\x02" u"a\x1E" u"b\x03\x03", 1, 1, u"\x02" u"a\x1E" u"b\x03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountListElements(c.text), c.count) << Utf16ToUtf8(c.text);
    EXPECT_EQ(TakeListElement(c.text, c.n), c.element) << Utf16ToUtf8(c.text);
  }
}

TEST_F(LibraryTest, Blend) {
  ExpectResults({
      {"Blend($000000, $FFFFFF, 0.5)", "8421504"},     // $808080: 0.5 x 255 = 127.5 rounds to the even 128
      {"Blend($FF0000, $0000FF, 0.5)", "8323200"},     // $7F0080
      {"Blend($123456, $ABCDEF, 0.0)", "1193046"},     // $123456
      {"Blend($123456, $ABCDEF, 1.0)", "11259375"},    // $ABCDEF
      {"Blend($FF123456, $ABCDEF, 0.0)", "1193046"},   // bits above 23 cleared
      {"Blend($123456, $FFABCDEF, 1.0)", "11259375"},
      {"Blend(0, $FFFFFF, 0.001)", "0"},               // 0.255 rounds to 0: colour1
      {"Blend(0, $FFFFFF, 0.003)", "65793"},           // 0.765 rounds to 1: $010101
      {"Blend(0, 255, 0.25)", "64"},                   // 63.75 rounds to 64
      {"Blend(255, 0, 0.25)", "191"},                  // 255 x 191 / 255
  });
}

// Factors outside 0..1 (including NaN) stay within the two colours.
TEST_F(LibraryTest, BlendFactorOutsideItsRange) {
  ExpectResults({
      {"Blend(0, $FFFFFF, 2.0)", "16777215"}, {"Blend($123456, 0, -1.0)", "1193046"},
      {"Blend($123456, 0, 0.0 / 0.0)", "1193046"}, {"Blend($123456, 0, 1.0 / 0.0)", "0"},
      {"Blend($123456, $ABCDEF, -1.0 / 0.0)", "1193046"},
  });
}

// Each function runs its arguments in its own order (an assignment inside an argument shows it).
TEST_F(LibraryTest, TextFunctionsArgumentOrder) {
  ExpectResults({
      {"s.s = 'abcdef'", "abcdef"}, {"Part(s, Length(s = 'xy'))", "y"},
      {"s = 'abcdef'", "abcdef"}, {"Part(s, Length(s = 'abc'), Length(s = 'wxyz'))", "c"},
      {"s = 'ab'", "ab"}, {"Space(Length(s), s = 'xyz')", "xxx"},
      {"s = 'a,b,c'", "a,b,c"}, {"StringField(s, 2, Part(s = ',', 1))", ""},
      {"s = 'a,b,c'", "a,b,c"}, {"StringField(s, Length(s = 'p,q'), ',')", ""},
      {"s = List('a', 'b')", "\x02" "a\x1E" "b\x03"}, {"Take(s, Count(s = List('x', 'y', 'z')))", ""},
      {"c.i = $FF", "255"}, {"Blend(c, 5, Float(c = 0))", "0"}, {"Blend(c = 1, c, 0.0)", "1"},
      {"x.i = 0", "0"}, {"List(x = 1, x + 1, x = 5)", "\x02" "1\x1E" "2\x1E" "5\x03"}, {"x", "5"},
      {"Length(s = 'four')", "4"}, {"Count(s = List(1, 2))", "2"},
      // A text read before a later argument assigns its variable keeps the value it had when read.
      {"p.s = ','", ","}, {"StringField('a,bxxc', Length(p = 'xx'), p)", "bxxc"}, {"p", "xx"},
      {"s = 'ab'", "ab"}, {"Space(Length(s = 'zzzz'), s)", "aaaa"},
      {"s = 'a'", "a"}, {"List(s, s = 'b', s)", "\x02" "a\x1E" "b\x1E" "b\x03"},
      {"s = 'a'", "a"}, {"(s = 'b') + s", "bb"}, {"s + If(s = 'c', s, '')", "bc"},
  });
}

}  // namespace
