#include "platform/core/short_quote.h"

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
