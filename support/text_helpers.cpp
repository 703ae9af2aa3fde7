// Field replacement and thousands grouping.
#include "support/text_helpers.h"

// Keeps the text up to the start of field n, appends `value`, then appends the rest from the
// separator that ends field n. For example, "a;b;c" with n 2, ';' and "X" gives start 2 and end 3,
// so the result is "a;" + "X" + ";c" = "a;X;c".
std::u16string ReplaceField(std::u16string_view text, int64_t n, char16_t separator, std::u16string_view value) {
  if (n < 1) return std::u16string(text);
  // start: just past the (n-1)-th separator.
  size_t start = 0;
  for (int64_t field = 1; field < n; ++field) {
    size_t found = text.find(separator, start);
    if (found == std::u16string_view::npos) return std::u16string(text);
    start = found + 1;
  }
  // The last field has no closing separator, so npos leaves nothing after `value`.
  size_t end = text.find(separator, start);
  std::u16string out(text.substr(0, start));
  out.append(value);
  if (end != std::u16string_view::npos) out.append(text.substr(end));
  return out;
}

std::u16string FormatThousands(int64_t value, std::u16string_view prefix) {
  // The magnitude as unsigned, so the most negative number has one too.
  uint64_t magnitude = value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  // Groups are counted from the right, so 1234567 becomes "1 234 567" with U+00A0 between the
  // groups.
  for (size_t position = digits.size(); position > 3;) {
    position -= 3;
    digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(position), u'\u00A0');
  }
  // A negative number gets "-" in place of `prefix`, never both.
  std::u16string out(value < 0 ? std::u16string_view(u"-") : prefix);
  return out + digits;
}
