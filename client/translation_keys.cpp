#include "client/translation_keys.h"

#include <string_view>

#include "platform/core/utf.h"

namespace {

// One key a line; lines starting with "#" are comments. Made by the build from the key list.
constexpr std::string_view kKeyLines =
#include "translation_keys.inc"
    ;

}  // namespace

const std::vector<std::u16string>& TranslationKeysInUse() {
  static const std::vector<std::u16string> keys = [] {
    std::vector<std::u16string> list;
    std::string_view rest = kKeyLines;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!line.empty() && line.front() != '#') list.push_back(Utf8ToUtf16(line));
    }
    return list;
  }();
  return keys;
}
