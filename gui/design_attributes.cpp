// Attribute readers and attribute scripts of the design file.
#include "gui/design_attributes.h"

#include "gui/design_report.h"
#include "platform/core/utf.h"
#include "script/number_text.h"
#include "script/script.h"

// An attribute that is present with an empty text counts as not given, the same as in every reader
// here.
bool XmlAttributeGiven(const XmlElement& node, std::string_view attribute) {
  return !node.Attribute(attribute).empty();
}

// Only an empty text gives the fallback; a non-empty text without any digits still goes through
// TextAsInteger.
int64_t XmlAttributeNumber(const XmlElement& node, std::string_view attribute, int64_t fallback) {
  const std::string& text = node.Attribute(attribute);
  if (text.empty()) return fallback;
  return TextAsInteger(Utf8ToUtf16(text));
}

bool XmlAttributeNumberFits(const XmlElement& node, std::string_view attribute) {
  // The reading of TextAsInteger (blanks, sign, "$" or "%", digits up to the first other character),
  // with the magnitude held to the range instead of wrapped. Every character it reads is ASCII.
  const std::string& text = node.Attribute(attribute);
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign is read before the base prefix, so "-$10" is a negative hexadecimal number, while
  // "$-10" stops at the '-' with magnitude 0 and fits.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t base = 10;
  if (i < text.size() && text[i] == '$') base = 16, ++i;
  else if (i < text.size() && text[i] == '%') base = 2, ++i;
  // A negative number may reach 2^63 because -2^63 is the smallest int64_t; a positive one stops
  // at 2^63-1.
  const uint64_t largest = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // A character that is not a digit leaves digit at base, so the test below ends the reading
    // there. In base 10 a letter such as 'a' gives 10 and also stops.
    uint64_t digit = base;
    if (c >= '0' && c <= '9') digit = static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint64_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint64_t>(c - 'A' + 10);
    if (digit >= base) break;
    // The test comes before the multiplication, so magnitude never wraps. With base 10 and largest
    // 2^63-1, magnitude 922337203685477580 with digit 8 fails, because (largest-8)/10 is
    // 922337203685477579; digit 7 passes and gives exactly 2^63-1.
    if (magnitude > (largest - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  // Reached at the end of the text or at the first non-digit, and at once for a missing or empty
  // attribute.
  return true;
}

float XmlAttributeFloat(const XmlElement& node, std::string_view attribute, float fallback) {
  const std::string& text = node.Attribute(attribute);
  if (text.empty()) return fallback;
  return TextAsFloat(Utf8ToUtf16(text));
}

std::u16string XmlAttributeText(const XmlElement& node, std::string_view attribute, std::u16string_view fallback) {
  const std::string& text = node.Attribute(attribute);
  if (text.empty()) return std::u16string(fallback);
  return Utf8ToUtf16(text);
}

std::u16string DesignNodePath(const XmlElement& node) { return Utf8ToUtf16(XmlNodePath(node)); }

Script* CompileDesignAttribute(const XmlElement& node, std::string_view attribute, std::u16string_view fallback,
                               int64_t flags, const Script* parent) {
  std::u16string text = XmlAttributeText(node, attribute, fallback);
  Script* script = CompileScript(-1, text, flags, parent ? parent->id : -1);
  if (script == nullptr) {
    // ShowFatalReport normally ends the program. It returns only under a test's recording window,
    // and then the caller gets nullptr.
    ShowFatalReport(ScriptErrorMessage(DesignNodePath(node), AsciiToUtf16(attribute), ScriptErrorText()));
    return nullptr;
  }
  return script;
}
