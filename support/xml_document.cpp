// The XML document tree, built straight from expat's callbacks into a new tree that replaces the
// document's content only once the whole parse has succeeded.
#include "support/xml_document.h"

#include <expat.h>

#include <algorithm>

#include "platform/core/file_reader.h"
#include "platform/core/paths.h"
#include "platform/core/utf.h"
#include "script/number_text.h"

namespace {

// Deeper documents are refused: the tree is freed recursively, and no data file of ours comes close.
constexpr size_t kMaxDepth = 1000;
// Every element keeps its whole path, so deep documents with many elements cost the square of their
// depth; past this many path characters in all the document is refused (real data uses a few KiB).
constexpr size_t kMaxPathCharacters = size_t{16} << 20;

struct OpenElement {
  XmlNode* node;
  std::u16string path;
  std::unordered_map<std::u16string, int64_t> child_counts;  // for the "[n]" of the next child's path
};

struct Builder {
  XML_Parser parser = nullptr;
  size_t path_characters = 0;
  std::unique_ptr<XmlNode> root;
  std::unordered_map<std::u16string, XmlNode*> paths;
  std::vector<OpenElement> open;
};

void XMLCALL StartElement(void* data, const XML_Char* name_utf8, const XML_Char** attributes) {
  auto* b = static_cast<Builder*>(data);
  if (b->open.size() >= kMaxDepth) {
    XML_StopParser(b->parser, XML_FALSE);
    return;
  }
  std::u16string name = Utf8ToUtf16(name_utf8);
  XmlNode* node;
  std::u16string path;
  if (b->open.empty()) {
    b->root = std::make_unique<XmlNode>();
    node = b->root.get();
    path = u"/" + name;
  } else {
    OpenElement& parent = b->open.back();
    auto child = std::make_unique<XmlNode>();
    node = child.get();
    node->text_offset = static_cast<int64_t>(parent.node->text.size());
    parent.node->children.push_back(std::move(child));
    parent.node->children_by_name[name] = node;
    int64_t n = ++parent.child_counts[name];
    path = parent.path + u"/" + name;
    if (n >= 2) path += u"[" + IntegerAsText(n) + u"]";
  }
  b->path_characters += path.size();
  if (b->path_characters > kMaxPathCharacters) {
    XML_StopParser(b->parser, XML_FALSE);
    return;
  }
  node->kind = 1;
  node->name = std::move(name);
  for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
    XmlAttribute attribute;
    attribute.name = Utf8ToUtf16(a[0]);
    attribute.value = Utf8ToUtf16(a[1]);
    attribute.integer = TextAsInteger(attribute.value);
    attribute.number = TextAsFloat(attribute.value);
    node->attributes.push_back(std::move(attribute));
  }
  b->paths[path] = node;
  b->open.push_back(OpenElement{node, std::move(path), {}});
}

void XMLCALL EndElement(void* data, const XML_Char*) {
  auto* b = static_cast<Builder*>(data);
  if (!b->open.empty()) b->open.pop_back();
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length) {
  auto* b = static_cast<Builder*>(data);
  // expat hands over whole characters, so each piece converts on its own.
  if (!b->open.empty()) b->open.back().node->text += Utf8ToUtf16(std::string_view(text, static_cast<size_t>(length)));
}

// Parses `bytes` (in the encoding `encoding` names, or as the document declares when nullptr) into a
// new tree; false when it is not well-formed.
bool Parse(std::string_view bytes, const XML_Char* encoding, Builder& b) {
  b.parser = XML_ParserCreate(encoding);
  if (!b.parser) return false;
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(b.parser, CharacterData);
  bool ok = true;
  constexpr size_t kPiece = 1 << 20;
  do {
    size_t size = std::min(bytes.size(), kPiece);
    bool last = size == bytes.size();
    if (XML_Parse(b.parser, bytes.data(), static_cast<int>(size), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
      ok = false;
    bytes.remove_prefix(size);
  } while (ok && !bytes.empty());
  XML_ParserFree(b.parser);
  b.parser = nullptr;
  return ok && b.root != nullptr;
}

}  // namespace

int64_t LoadXmlFile(XmlDocument& document, const std::string& path) {
  Builder b;
  std::string bytes;
  if (path.empty() || !ReadRegularFile(ResolvePath(path), kLargestXmlFile, bytes)) return 0;
  if (!Parse(bytes, nullptr, b)) return 0;
  document.root = std::move(b.root);
  document.paths = std::move(b.paths);
  return 1;
}

int64_t LoadXmlDocument(XmlDocument& document, std::u16string_view source, int64_t mode) {
  if (mode == kXmlFromFile) return source.empty() ? 0 : LoadXmlFile(document, ProgramPath(source));
  if (mode != kXmlFromText) return 0;
  Builder b;
  // The text is UTF-16 whatever its declaration says; it reaches expat as UTF-8.
  if (!Parse(Utf16ToUtf8(source), "UTF-8", b)) return 0;
  document.root = std::move(b.root);
  document.paths = std::move(b.paths);
  return 1;
}

const XmlNode& XmlRoot(const XmlDocument& document) {
  static const XmlNode empty;
  return document.root ? *document.root : empty;
}

const XmlNode* XmlNodeAtPath(const XmlDocument& document, std::u16string_view path) {
  auto it = document.paths.find(std::u16string(path));
  return it == document.paths.end() ? nullptr : it->second;
}

const XmlNode* XmlChild(const XmlNode& node, std::u16string_view name) {
  auto it = node.children_by_name.find(std::u16string(name));
  return it == node.children_by_name.end() ? nullptr : it->second;
}

const XmlAttribute& XmlAttributeOf(const XmlNode& node, std::u16string_view name) {
  static const XmlAttribute empty;
  for (const XmlAttribute& attribute : node.attributes)
    if (attribute.name == name) return attribute;
  return empty;
}
