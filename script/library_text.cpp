// Text, list and colour functions. Each evaluates its arguments exactly once, in its stated order.
#include "script/library_text.h"

#include <algorithm>

#include "script/library_common.h"
#include "script/number_text.h"

// Texts that a handler evaluates last are read in place (TextOperand), so that measuring or cutting
// a long variable copies only the part that is kept.

int64_t LengthIS(const ScriptNode* node) {
  std::u16string storage;
  // The text is only measured, so it is read in place; the size counts UTF-16 code units, so a
  // character outside the basic plane counts 2.
  return static_cast<int64_t>(TextOperand(node, 0, storage).size());
}

std::u16string PartSSI(const ScriptNode* node) {
  // The start, argument 1, runs before the text so that the text is evaluated last and can be read
  // in place.
  int64_t start = SaturateTo32(IntegerOperand(node, 1));
  std::u16string storage;
  const std::u16string& text = TextOperand(node, 0, storage);
  // Starts below 1 count as 1, and a start past the end gives an empty text: for "abc", start 0
  // gives "abc", 3 gives "c" and 4 gives "".
  if (start < 1) start = 1;
  if (static_cast<uint64_t>(start) > text.size()) return std::u16string();
  return text.substr(static_cast<size_t>(start - 1));
}

std::u16string PartSSII(const ScriptNode* node) {
  int64_t count = SaturateTo32(IntegerOperand(node, 2));
  int64_t start = SaturateTo32(IntegerOperand(node, 1));
  std::u16string storage;
  const std::u16string& text = TextOperand(node, 0, storage);
  if (start < 1) start = 1;
  // A negative count becomes 0 and gives an empty text; substr stops at the text's end, so
  // Part("abcdef", 2, 3) is "bcd" and Part("abc", 2, 10) is "bc".
  if (count < 0) count = 0;
  if (static_cast<uint64_t>(start) > text.size()) return std::u16string();
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

std::u16string SpaceSIS(const ScriptNode* node) {
  std::u16string storage;
  const std::u16string& text = TextOperand(node, 1, storage);
  // Only the first character is kept, taken before the count runs.
  bool empty = text.empty();
  char16_t first = empty ? u'\0' : text[0];
  // The count is evaluated even when the text is empty, and the length is capped at
  // kMaxScriptTextLength: Space(3, "xy") gives "xxx".
  int64_t count = SaturateTo32(IntegerOperand(node, 0));
  if (count < 1 || empty) return std::u16string();
  size_t length = std::min(static_cast<size_t>(count), kMaxScriptTextLength);
  return std::u16string(length, first);
}

std::u16string StringField(std::u16string_view text, int64_t n, std::u16string_view separator) {
  if (n < 1) return std::u16string();
  // With no separator the whole text is the only field.
  if (separator.empty()) return n == 1 ? std::u16string(text) : std::u16string();
  size_t start = 0;
  // Each pass skips one separator, so field n starts after the (n - 1)-th: for "a,b,c" with ",", n
  // = 2 finds the comma at 1 and starts at 2, and the comma at 3 ends the field as "b". Too few
  // separators give an empty text, and adjacent separators an empty field.
  for (int64_t field = 1; field < n; ++field) {
    size_t found = text.find(separator, start);
    if (found == std::u16string_view::npos) return std::u16string();
    start = found + separator.size();
  }
  size_t end = text.find(separator, start);
  if (end == std::u16string_view::npos) end = text.size();
  return std::u16string(text.substr(start, end - start));
}

std::u16string StringFieldSSIS(const ScriptNode* node) {
  std::u16string separator_storage, text_storage;
  // The separator is evaluated first, before the number and the text, so it is not the last one
  // evaluated and goes through StableText rather than TextOperand.
  const std::u16string& separator = StableText(node, 2, separator_storage);
  int64_t n = SaturateTo32(IntegerOperand(node, 1));
  const std::u16string& text = TextOperand(node, 0, text_storage);
  return StringField(text, n, separator);
}

std::u16string ListSS(const ScriptNode* node) {
  std::u16string list(1, kListOpen);
  for (int64_t k = 0, n = ArgumentCount(node); k < n; ++k) {
    if (k > 0) list.push_back(kListSeparator);
    std::u16string storage;
    const std::u16string& element = TextOperand(node, k, storage);  // used up before the next one runs
    // Appending stops at kMaxScriptTextLength; List("a", "b") gives code 2, a, code 30, b, code 3.
    if (list.size() < kMaxScriptTextLength) list.append(element, 0, kMaxScriptTextLength - list.size());
  }
  list.push_back(kListClose);
  // Separators and the close mark can still be pushed past the limit, so the resize bounds the
  // whole result to kMaxScriptTextLength, cutting from the end.
  if (list.size() > kMaxScriptTextLength) list.resize(kMaxScriptTextLength);
  return list;
}

int64_t CountListElements(std::u16string_view list) {
  int64_t level = 0;
  int64_t count = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    char16_t c = list[i];
    if (c == kListOpen) {
      ++level;
      // Only the outermost open mark starts the count, and not when a close mark follows at once,
      // so codes 2, 3 count 0; each level-1 separator adds one, so codes 2, a, 30, b, 3 count 2.
      // Nested lists' marks lie deeper and add nothing, and a text without marks counts 0.
      if (level == 1 && (i + 1 >= list.size() || list[i + 1] != kListClose)) ++count;
    } else if (c == kListClose) {
      --level;
    } else if (c == kListSeparator && level == 1) {
      ++count;
    }
  }
  return count;
}

std::u16string TakeListElement(std::u16string_view list, int64_t n) {
  int64_t level = 0;
  int64_t count = 0;
  size_t start = 0;
  size_t end = 0;
  bool found_start = false;
  bool found_end = false;
  // Counts as CountListElements does: element n starts after the mark that makes count equal n and
  // ends at the next level-1 separator or the outer close. For codes 2, a, 30, b, 3 and n = 2 the
  // separator sets start 3 and the close sets end 4, giving "b"; for n = 1 the open sets start 1
  // and the separator ends it at 2, giving "a".
  for (size_t i = 0; i < list.size(); ++i) {
    char16_t c = list[i];
    if (c == kListOpen) {
      ++level;
      if (level == 1 && (i + 1 >= list.size() || list[i + 1] != kListClose)) {
        ++count;
        if (count == n) {
          start = i + 1;
          found_start = true;
        }
      }
    } else if (c == kListClose) {
      --level;
      if (level == 0 && count == n) {
        end = i;
        found_end = true;
      }
    } else if (c == kListSeparator && level == 1) {
      ++count;
      if (count == n) {
        start = i + 1;
        found_start = true;
      } else if (count == n + 1) {
        end = i;
        found_end = true;
      }
    }
  }
  // An n below 1 or past the last element never sets start, so the result is empty.
  if (!found_start || !found_end || end < start) return std::u16string();
  return std::u16string(list.substr(start, end - start));
}

int64_t CountIS(const ScriptNode* node) {
  std::u16string storage;
  return CountListElements(TextOperand(node, 0, storage));
}

std::u16string TakeSSI(const ScriptNode* node) {
  std::u16string storage;
  // The list is evaluated before the number, so it is not the last one and is held through
  // StableText.
  const std::u16string& list = StableText(node, 0, storage);
  int64_t n = SaturateTo32(IntegerOperand(node, 1));
  return TakeListElement(list, n);
}

int64_t BlendColours(int64_t colour1, int64_t colour2, float factor) {
  // Factors outside 0..1 stay within the two colours; NaN counts as 0.
  double scaled = static_cast<double>(factor) * 255.0;
  int64_t a = 0;
  // NaN and factors at or below 0 fail both tests and leave a at 0; factor 0.5 scales to 127.5,
  // which FloatToInteger turns into 128.
  if (scaled >= 255.0) a = 255;
  else if (scaled > 0.0) a = FloatToInteger(scaled);
  // With a at 0 every channel would come out as colour1's, so colour1's low 24 bits are returned
  // directly.
  if (a == 0) return colour1 & 0xFFFFFF;
  int64_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int64_t c1 = (colour1 >> shift) & 0xFF;
    int64_t c2 = (colour2 >> shift) & 0xFF;
    // Each 8-bit channel is mixed with integer division, which truncates: c1 = 0, c2 = 255, a =
    // 128 gives 32640 / 255 = 128. Bits above the low 24 of either colour are dropped.
    result |= ((c2 * a + c1 * (255 - a)) / 255) << shift;
  }
  return result;
}

int64_t BlendIIIF(const ScriptNode* node) {
  float factor = FloatOperand(node, 2);
  int64_t colour1 = IntegerOperand(node, 0);
  int64_t colour2 = IntegerOperand(node, 1);
  return BlendColours(colour1, colour2, factor);
}
