// Lexer: token dumps of the tricky texts and every lexical message.
#include "script/lexer.h"

#include <gtest/gtest.h>

#include "script/number_text.h"
#include "tests/script/script_test_support.h"

namespace {

// One word per token: i:<int> f:<float> s:'<text>' o:<op> p:<punct> n:<name>.
std::string TokenDump(std::string_view source, std::string* error = nullptr) {
  CompileContext context;
  std::u16string text = U(source);
  context.source = text;
  // The message is copied out before the failure check, so a caller still sees the error of a text
  // that did not lex, and gets an empty dump.
  bool ok = LexScript(context);
  if (error) *error = A(context.error);
  if (!ok) return "";
  std::string out;
  // The default case prints every other token kind, names included, with the n: prefix.
  for (const SyntaxNode* t : context.tokens) {
    if (!out.empty()) out += ' ';
    switch (t->kind) {
      case TokenKind::Integer: out += "i:" + A(IntegerAsText(t->value.integer)); break;
      case TokenKind::Float: out += "f:" + A(FloatAsText(t->value.real)); break;
      case TokenKind::String: out += "s:'" + A(t->text) + "'"; break;
      case TokenKind::Operator: out += "o:" + A(t->text); break;
      case TokenKind::Punctuation: out += "p:" + A(t->text); break;
      default: out += "n:" + A(t->text); break;
    }
  }
  return out;
}

// As the cases expect, the lexer applies these rules. "1." is a Float but ".5" is an operator and
// an Integer. Hex digits stop at the first non-hex character. Integers that overflow wrap: 2^64 +
// 1 gives 1. Only "<=" joins, not "=<" or "+=". An unknown escape drops its backslash. An unclosed
// block comment runs to the end without an error. The Float 123456789012.25 prints as its nearest
// single-precision value.
TEST(Lexer, TokenDumps) {
  struct Case {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"1.", "f:1"},
      {"1.5.2", "f:1.5 o:. i:2"},
      {".5", "o:. i:5"},
      {"$ff $FF", "i:255 i:255"},
      {"$", "i:0"},
      {"$fg", "i:15 n:g"},
      {"$FFFFFFFFFFFFFFFFF", "i:-1"},
      {"18446744073709551617", "i:1"},
      {"a<=b", "n:a o:<= n:b"},
      {"a=<b", "n:a o:= o:< n:b"},
      {"a+=1", "n:a o:+ o:= i:1"},
      {"a!=b==c>=d", "n:a o:!= n:b o:== n:c o:>= n:d"},
      {"x.i=-5;f(a,b)", "n:x o:. n:i o:= o:- i:5 o:; n:f p:( n:a p:, n:b p:)"},
      {"'it\\'s'", "s:'it's'"},
      {"'a\\nb'", "s:'a\nb'"},
      {"'a\\tb'", "s:'a\tb'"},
      {"'x\\q'", "s:'xq'"},
      {"'a\\\\'", "s:'a\\'"},
      {"''", "s:''"},
      {"'two\r\nlines'", "s:'two\r\nlines'"},
      {"_a1 B_2", "n:_a1 n:B_2"},
      {"1 // comment\r\n2", "i:1 i:2"},
      {"1 /* block */ 2", "i:1 i:2"},
      {"1 /* not closed", "i:1"},
      {"6/3", "i:6 o:/ i:3"},
      {"1\r\r\n\n\t 2", "i:1 i:2"},
      {"123456789012.25", "f:123456790528"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The dump and an empty message are both checked, so a case that lexes but still leaves a
    // message fails.
    EXPECT_EQ(TokenDump(c.source, &error), c.tokens) << c.source << " / " << error;
    EXPECT_EQ(error, "") << c.source;
  }
}

// A two-character operator packs its first character shifted left 16 bits plus the second: '<' is
// 60 and '=' is 61, so 60 * 65536 + 61 = 3932221. Single operators and punctuation carry the
// character itself.
TEST(Lexer, OperatorValues) {
  CompileContext context;
  std::u16string text = u"<= + (";
  context.source = text;
  ASSERT_TRUE(LexScript(context));
  EXPECT_EQ(context.tokens[0]->value.integer, (int64_t{'<'} << 16) + '=');
  EXPECT_EQ(context.tokens[1]->value.integer, '+');
  EXPECT_EQ(context.tokens[2]->value.integer, '(');
}

// Each bad text must make LexScript return false with exactly this message. A surrogate pair is
// reported as one character, as the four UTF-8 bytes of the expected text show. Empty, blank and
// comment-only texts all give the no-code message.
TEST(Lexer, Messages) {
  struct Case {
    std::u16string source;
    const char* message;
  } cases[] = {
      {u"'abc", "Lexikalischer Fehler: Nicht abgeschlossene Zeichenkette"},
      {u"'abc\\", "Lexikalischer Fehler: Nicht abgeschlossene Zeichenkette"},
      {u"x # 1", "Lexikalischer Fehler: Ungültiges Zeichen \"#\""},
      {u"7 % 3", "Lexikalischer Fehler: Ungültiges Zeichen \"%\""},
      {u"ä", "Lexikalischer Fehler: Ungültiges Zeichen \"ä\""},
      {u"a\U0001F600", "Lexikalischer Fehler: Ungültiges Zeichen \"\xF0\x9F\x98\x80\""},
      {u"// only a comment", "Lexikalischer Fehler: Kein Code gefunden."},
      {u"", "Lexikalischer Fehler: Kein Code gefunden."},
      {u" \r\n /* x */ ", "Lexikalischer Fehler: Kein Code gefunden."},
  };
  for (const auto& c : cases) {
    CompileContext context;
    context.source = c.source;
    EXPECT_FALSE(LexScript(context)) << A(c.source);
    EXPECT_EQ(A(context.error), c.message) << A(c.source);
  }
}

// The explicit length 5 keeps the zero unit inside the u16string. Outside a string literal the
// zero ends lexing, so the invalid '#' after it is never reached and only the token 1 remains.
TEST(Lexer, ZeroCharacterEndsTheTextButNotAString) {
  std::u16string source(u"1 \0 #", 5);
  CompileContext context;
  context.source = source;
  ASSERT_TRUE(LexScript(context));
  EXPECT_EQ(context.tokens.size(), 1u);

  // Inside a literal the zero unit is kept as part of the text instead of ending it.
  std::u16string literal(u"'a\0b'", 5);
  CompileContext inside;
  inside.source = literal;
  ASSERT_TRUE(LexScript(inside));
  EXPECT_EQ(inside.tokens[0]->text, std::u16string(u"a\0b", 3));
}

}  // namespace
