#include "platform/core/short_quote.h"

#include <vector>

#include "platform/core/utf.h"

std::u16string ShortQuote(std::u16string_view text) {
  if (text.size() <= kShortQuoteLength) return std::u16string(text);
  size_t keep = kShortQuoteLength;
  // Half a pair would stand for nothing and show as a replacement character.
  if (IsHighSurrogate(text[keep - 1])) --keep;
  std::u16string cut(text.substr(0, keep));
  cut += kShortQuoteMark;
  return cut;
}

std::u16string ShortPath(std::u16string_view path, PathPartQuote quote_part) {
  struct Part {
    std::u16string text;
    char16_t separator;  // the one before the part; none before the first
  };
  // From the end, and only as far as the bound reaches: a path of a million folders costs no more
  // than the parts that can be shown, besides finding them.
  std::vector<Part> parts;
  size_t length = 0;  // of the parts taken, each with the separator before it
  std::u16string_view rest = path;
  for (;;) {
    const size_t separator = rest.find_last_of(u"/\\");
    const bool first = separator == std::u16string_view::npos;
    parts.push_back({quote_part(first ? rest : rest.substr(separator + 1)), first ? u'\0' : rest[separator]});
    length += parts.back().text.size() + (first ? 0 : 1);
    if (first || length > kShortPathLength) break;
    rest = rest.substr(0, separator);
  }
  const bool whole = parts.back().separator == u'\0' && length <= kShortPathLength;
  if (!whole) {
    length += kShortQuoteMark.size();
    while (parts.size() > 1 && length > kShortPathLength) {
      length -= parts.back().text.size() + (parts.back().separator == u'\0' ? 0 : 1);
      parts.pop_back();
    }
  }
  std::u16string out;
  // A path of one part leaves nothing out, however long that part is quoted: no mark then.
  if (parts.back().separator != u'\0' && !whole) out += kShortQuoteMark;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (part->separator != u'\0') out += part->separator;
    out += part->text;
  }
  return out;
}
