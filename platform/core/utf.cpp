// UTF-8 <-> UTF-16 conversion with replacement of every invalid sequence.
#include "platform/core/utf.h"

#include <algorithm>

namespace {

// U+FFFD, pushed once for each fault that DecodeOne reports.
constexpr char16_t kReplacement = 0xFFFD;

// A code point above U+FFFF becomes a surrogate pair: for U+1F600, subtracting 0x10000 leaves
// 0xF600, whose high ten bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Writes one to four bytes by the size of `c`; this file calls it only with values from
// NextCodePoint, which never yields a lone surrogate.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// One code point from `utf8` at `i`, which moves past it. False for an invalid or truncated sequence,
// an overlong form or an encoded surrogate; a sequence cut short by a bad continuation byte is taken
// as one fault, and the bad byte starts anew.
bool DecodeOne(std::string_view utf8, size_t& i, char32_t& c) {
  const size_t n = utf8.size();
  const auto lead = static_cast<unsigned char>(utf8[i]);
  if (lead < 0x80) {
    c = lead;
    ++i;
    return true;
  }
  int length;
  char32_t minimum;
  // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
  // above 0xF4 would go past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return false;
  }
  int taken = 1;
  bool valid = true;
  while (taken < length) {
    // A sequence cut off by the end of input is one fault, and `i` moves only past the bytes that
    // were taken.
    if (i + taken >= n) {
      valid = false;
      break;
    }
    const auto next = static_cast<unsigned char>(utf8[i + taken]);
    if ((next & 0xC0) != 0x80) {
      valid = false;
      break;
    }
    c = (c << 6) | (next & 0x3F);
    ++taken;
  }
  // `taken` leaves out a bad continuation byte, so the next call reads it as a new lead: E2 41
  // gives one replacement, then 'A'.
  i += taken;
  // `minimum` rejects overlong forms; for example, E0 80 80 decodes to 0, which is below 0x800.
  return valid && c >= minimum && c <= 0x10FFFF && !IsSurrogate(c);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Every code point takes at least as many UTF-8 bytes as UTF-16 units, so the output never needs
  // more than this.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    if (DecodeOne(utf8, i, c)) {
      AppendCodePoint(out, c);
    } else {
      out.push_back(kReplacement);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    // Plain ASCII is most of any text: skipped without decoding.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c = 0;
    if (!DecodeOne(bytes, i, c)) return false;
  }
  return true;
}

char32_t NextCodePoint(std::u16string_view text, size_t& at) {
  // The caller must keep `at` below text.size(). A high surrogate followed by a low one is
  // combined and both units are consumed; any other surrogate gives the replacement.
  const char32_t c = text[at++];
  if (IsHighSurrogate(c) && at < text.size() && IsLowSurrogate(text[at])) return CodePointOfSurrogates(c, text[at++]);
  return IsSurrogate(c) ? kReplacement : c;
}

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); });
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // ASCII letters only, whatever the locale.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(static_cast<unsigned char>(x)) == LowerAscii(static_cast<unsigned char>(y));
         });
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Only a lower bound, since each unit becomes one to three bytes.
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size();) AppendUtf8(out, NextCodePoint(utf16, i));
  return out;
}

std::u16string AsciiToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // Each byte is widened as unsigned, so bytes above 0x7F become U+0080 to U+00FF rather than
  // being decoded as UTF-8.
  for (char ch : text) out.push_back(static_cast<unsigned char>(ch));
  return out;
}
