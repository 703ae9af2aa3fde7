// Fuzzes the XML tree loader with arbitrary text, then walks the tree through every reader; a failed
// load must leave the previous tree untouched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/utf.h"
#include "support/xml_document.h"

namespace {

void Walk(const XmlDocument& doc, const XmlNode& node, int depth) {
  if (depth > 1000) __builtin_trap();
  for (const XmlAttribute& a : node.attributes)
    if (&XmlAttributeOf(node, a.name) != &a) __builtin_trap();  // names are unique in an element
  for (const auto& child : node.children) {
    if (XmlChild(node, child->name) == nullptr) __builtin_trap();
    if (child->text_offset < 0 || child->text_offset > static_cast<int64_t>(node.text.size())) __builtin_trap();
    Walk(doc, *child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses how the rest is taken: UTF-8 text, or raw UTF-16 units (lone surrogates).
  std::u16string text;
  if (data[0] & 1) {
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  }
  XmlDocument doc;
  if (LoadXmlDocument(doc, u"<Previous><Kept/></Previous>", kXmlFromText) != 1) __builtin_trap();
  if (LoadXmlDocument(doc, text, kXmlFromText) == 0) {
    if (XmlRoot(doc).name != u"Previous" || !XmlNodeAtPath(doc, u"/Previous/Kept")) __builtin_trap();
    return 0;
  }
  Walk(doc, XmlRoot(doc), 0);
  for (const auto& [path, node] : doc.paths)
    if (XmlNodeAtPath(doc, path) != node || node == nullptr) __builtin_trap();
  return 0;
}
