// Parser: trees of the grouping and sequence rules, every syntax message, the nesting limit.
#include "script/parser.h"

#include <gtest/gtest.h>

#include "script/lexer.h"
#include "tests/script/script_test_support.h"

namespace {

// Lexes and then parses source in a fresh CompileContext. Parsing is skipped if lexing fails. It
// returns the tree text, or "" on failure. When error is given, it always receives context.error,
// which is empty after success.
std::string ParseTree(std::string_view source, std::string* error = nullptr) {
  CompileContext context;
  std::u16string text = U(source);
  context.source = text;
  bool ok = LexScript(context) && ParseScript(context);
  if (error) *error = A(context.error);
  return ok ? A(SyntaxTreeText(context.root)) : "";
}

// The grouping rules these cases fix: ";" and "," both build one flat Compound, nested groups are
// spliced in, and a parenthesised group inside a call or operator spreads into its arguments ("1 +
// (2, 3)" gives Plus(1, 2, 3)). Assignment groups from the left ("a = b = c"), and "x.i" becomes
// Define(x, i).
TEST(Parser, Trees) {
  struct Case {
    const char* source;
    const char* tree;
  } cases[] = {
      {"1 + 2 * 3", "Plus(1, Times(2, 3))"},
      {"(1 + 2) * 3", "Times(Plus(1, 2), 3)"},
      {"-2 ^ 2", "Power(Minus(2), 2)"},
      {"a - -b", "Minus(a, Minus(b))"},
      {"a - b - c", "Minus(Minus(a, b), c)"},
      {"!a & b", "And(Not(a), b)"},
      {"a ! b", "Not(a, b)"},
      {"f()", "f()"},
      {"f(g(1), 2 + 3)", "f(g(1), Plus(2, 3))"},
      {"f((1, 2))", "f(1, 2)"},
      {"x.i = 5, y.s = 'a'", "Compound(Set(Define(x, i), 5), Set(Define(y, s), 'a'))"},
      {"a; b; c", "Compound(a, b, c)"},
      {"a, b, c", "Compound(a, b, c)"},
      {"a; (b; c)", "Compound(a, b, c)"},
      {"f(x); g(y), h(z)", "Compound(f(x), g(y), h(z))"},
      {"x = (a; b)", "Set(x, Compound(a, b))"},
      {"If(c, a; b, d)", "If(c, Compound(a, b), d)"},
      {"a = b = c", "Set(Set(a, b), c)"},
      {"a < b == c", "Equal(Less(a, b), c)"},
      {"2.5 * -x", "Times(2.5, Minus(x))"},
      {"f(-1)", "f(Minus(1))"},
      {"a + f(b) * 2", "Plus(a, Times(f(b), 2))"},
      {"1 + (2, 3)", "Plus(1, 2, 3)"},
      {"1 (2)", "2"},
      {"((((7))))", "7"},
  };
  // The parser's message is printed alongside any mismatch.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ParseTree(c.source, &error), c.tree) << c.source << " / " << error;
  }
}

// error starts as "unset", so each case also proves that ParseTree overwrote it. "()" fails with
// an empty message.
TEST(Parser, Messages) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"a b", "Syntaktischer Fehler: Es wird ein Operator erwartet."},
      {"f(1) 2", "Syntaktischer Fehler: Es wird ein Operator erwartet."},
      {"* 2", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '*' erwartet."},
      {"1 + == 2", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '==' erwartet."},
      {"(1", "Syntaktischer Fehler: Eine oder mehrere runde Klammern wurde nicht geschlossen."},
      {"f(1", "Syntaktischer Fehler: Eine oder mehrere runde Klammern wurde nicht geschlossen."},
      {"1)", "Syntaktischer Fehler: Zu viele geschlossene Klammern."},
      {"1;", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \";\""},
      {"1;;2", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \";\""},
      {"1,", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \";\""},
      {"1 +", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"+\""},
      {"-", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"-\""},
      {"--1", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"-\""},
      {"f(1,)", "Syntaktischer Fehler: Fehlender Parameter zur Funktion: \"f\""},
      {"f(,)", "Syntaktischer Fehler: Fehlender Parameter zur Funktion: \"f\""},
      {"()", ""},
  };
  for (const auto& c : cases) {
    std::string error = "unset";
    EXPECT_EQ(ParseTree(c.source, &error), "") << c.source;
    EXPECT_EQ(error, c.message) << c.source;
  }
}

// The dump shows each call node with a number in angle brackets. Leaves show none. Plus inside the
// parentheses carries 206 and the unary Minus 116, both above Times at 107.
TEST(Parser, PrecedenceCarriesParenthesesAndUnaryBonus) {
  CompileContext context;
  std::u16string text = u"f(-a * (b + c))";
  context.source = text;
  ASSERT_TRUE(LexScript(context) && ParseScript(context));
  EXPECT_EQ(A(SyntaxTreeDump(context.root)),
            "<50> f\n"
            " '- <107> Times\n"
            "     |- <116> Minus\n"
            "     |   '- a\n"
            "     '- <206> Plus\n"
            "         |- b\n"
            "         '- c\n");
}

// 300 nested "-(" exceed the nesting limit, and so does a chain of 300 additions, because each "+"
// nests the chain one level deeper. A chain of 254 additions passes.
TEST(Parser, NestingIsLimited) {
  std::string deep;
  for (int k = 0; k < 300; ++k) deep += "-(";
  deep += "1" + std::string(300, ')');
  std::string error;
  EXPECT_EQ(ParseTree(deep, &error), "");
  EXPECT_EQ(error, "Syntaktischer Fehler: Der Ausdruck ist zu tief verschachtelt.");

  std::string chain = "1";
  for (int k = 0; k < 300; ++k) chain += "+1";
  EXPECT_EQ(ParseTree(chain, &error), "");
  EXPECT_EQ(error, "Syntaktischer Fehler: Der Ausdruck ist zu tief verschachtelt.");

  std::string calls;
  // 100000 unclosed calls must end in a failure message rather than deep recursion. Only the
  // message's presence is checked, not its text.
  for (int k = 0; k < 100000; ++k) calls += "f(";
  EXPECT_EQ(ParseTree(calls, &error), "");
  EXPECT_FALSE(error.empty());

  // Long sequences and deep parentheses alone stay flat and are fine.
  std::string sequence = "1";
  // 5000 sequence elements flatten into one Compound, and 5000 parentheses around a single value
  // collapse to it, so neither adds nesting depth.
  for (int k = 0; k < 5000; ++k) sequence += ";1";
  EXPECT_NE(ParseTree(sequence, &error), "") << error;
  std::string parens = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_EQ(ParseTree(parens, &error), "1") << error;

  std::string limit = "1";
  for (int k = 0; k < 254; ++k) limit += "+1";
  EXPECT_NE(ParseTree(limit, &error), "") << error;
}

}  // namespace
