// The lexer: literals, identifiers, operators, punctuation, blanks, line breaks and comments.
#include "script/lexer.h"

#include "platform/core/utf.h"
#include "script/number_text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsOperatorChar(char16_t c) {
  return std::u16string_view(u"&|!=<>+-*^.;").find(c) != std::u16string_view::npos;
}

}  // namespace

// Scans the source once from left to right, appending tokens made by context.NewNode to
// context.tokens. Blanks, line breaks and comments produce no token, and the first lexical error
// stops the scan with context.error set.
bool LexScript(CompileContext& context) {
  std::u16string_view s = context.source;
  size_t n = s.size();
  size_t i = 0;
  // at reads past the end as a zero character, so a lookahead such as at(i + 1) never indexes out
  // of range.
  auto at = [&](size_t k) -> char16_t { return k < n ? s[k] : u'\0'; };
  auto add = [&](TokenKind kind) {
    SyntaxNode* token = context.NewNode();
    token->kind = kind;
    context.tokens.push_back(token);
    return token;
  };

  // Outside a string literal, a zero character ends the scan just as the end of the view does.
  while (i < n && s[i] != u'\0') {
    char16_t c = s[i];
    if (c == u'$') {
      // The '$' itself is part of the substring passed to TextAsInteger.
      size_t start = i++;
      while (IsHexDigit(at(i))) ++i;
      add(TokenKind::Integer)->value.integer = TextAsInteger(s.substr(start, i - start));
    } else if (IsDigit(c)) {
      size_t start = i;
      while (IsDigit(at(i))) ++i;
      // A dot right after digits makes a Float even with no digits after it: "12." lexes as one
      // Float, and "3.x" as the Float "3." followed by the identifier x.
      if (at(i) == u'.') {
        ++i;
        while (IsDigit(at(i))) ++i;
        add(TokenKind::Float)->value.real = TextAsFloat(s.substr(start, i - start));
      } else {
        add(TokenKind::Integer)->value.integer = TextAsInteger(s.substr(start, i - start));
      }
    } else if (IsLetter(c)) {
      size_t start = i;
      while (IsLetter(at(i)) || IsDigit(at(i))) ++i;
      add(TokenKind::Identifier)->text = std::u16string(s.substr(start, i - start));
    } else if (IsOperatorChar(c)) {
      SyntaxNode* token = add(TokenKind::Operator);
      // For !=, ==, <= and >=, both characters become one token whose value packs the first
      // character above the '=': for "<=" it is (60 << 16) + 61 = 3932221.
      bool pair = (c == u'!' || c == u'=' || c == u'<' || c == u'>') && at(i + 1) == u'=';
      if (pair) {
        token->value.integer = (int64_t{c} << 16) + u'=';
        token->text = std::u16string(s.substr(i, 2));
        i += 2;
      } else {
        token->value.integer = c;
        token->text = std::u16string(1, c);
        ++i;
      }
    } else if (c == u',' || c == u'(' || c == u')') {
      SyntaxNode* token = add(TokenKind::Punctuation);
      token->value.integer = c;
      token->text = std::u16string(1, c);
      ++i;
    } else if (c == u'\'') {
      // Everything up to the closing apostrophe is content, a zero character included: only the
      // end of the text ends a string, so quoted untrusted texts come back whole.
      std::u16string text;
      ++i;
      bool closed = false;
      while (i < n) {
        char16_t d = s[i++];
        if (d == u'\'') {
          closed = true;
          break;
        }
        if (d == u'\\') {
          if (i >= n) break;
          char16_t e = s[i++];
          text.push_back(e == u'n' ? u'\n' : e == u't' ? u'\t' : e);
        } else {
          text.push_back(d);
        }
      }
      if (!closed) {
        context.error = u"Lexikalischer Fehler: Nicht abgeschlossene Zeichenkette";
        return false;
      }
      add(TokenKind::String)->text = std::move(text);
    } else if (c == u'/' && at(i + 1) == u'/') {
      i += 2;
      while (i < n && s[i] != u'\r' && s[i] != u'\n') ++i;
      // Only the first character of the line break is consumed; a following \n is then skipped as
      // an ordinary line break.
      if (i < n) ++i;
    } else if (c == u'/' && at(i + 1) == u'*') {
      size_t end = s.find(u"*/", i + 2);
      i = end == std::u16string_view::npos ? n : end + 2;
    } else if (c == u'/') {
      SyntaxNode* token = add(TokenKind::Operator);
      token->value.integer = c;
      token->text = u"/";
      ++i;
    } else if (c == u' ' || c == u'\t') {
      ++i;
    } else if (c == u'\r' || c == u'\n') {
      ++i;
      // \r\n counts as one line break. A second \n after \n is swallowed too, which makes no
      // difference because line breaks produce no token.
      if (at(i) == u'\n') ++i;
    } else {
      // Name the whole character, both halves of a surrogate pair.
      size_t length = (IsHighSurrogate(c) && IsLowSurrogate(at(i + 1))) ? 2 : 1;
      context.error = u"Lexikalischer Fehler: Ungültiges Zeichen \"" + std::u16string(s.substr(i, length)) + u"\"";
      return false;
    }
  }
  // A text of only blanks and comments is an error, just as an empty one is.
  if (context.tokens.empty()) {
    context.error = u"Lexikalischer Fehler: Kein Code gefunden.";
    return false;
  }
  return true;
}
