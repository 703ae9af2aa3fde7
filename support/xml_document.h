// The XML document tree: an XML file or text parsed once (by expat) into plain records with a path
// map and attributes converted at load into text, integer and float forms. Language files and the card
// and mission data are read through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct XmlAttribute {
  std::u16string name;
  int64_t integer = 0;  // the value by the integer rule of number texts ("$" hex, "%" binary)
  float number = 0.0f;  // the value by the float rule ("." as the point; "+Infinity", "NaN" ...)
  std::u16string value;
};

struct XmlNode {
  std::u16string name;
  std::u16string text;      // the element's own character data, children's left out
  int64_t kind = 0;         // 1 for an element; 0 only in the empty root of an empty document
  int64_t text_offset = 0;  // where the element starts within its parent's text, in UTF-16 units
  std::vector<XmlAttribute> attributes;              // document order
  std::vector<std::unique_ptr<XmlNode>> children;    // elements only, document order
  std::unordered_map<std::u16string, XmlNode*> children_by_name;  // the last child of each name
};

struct XmlDocument {
  // The document element; an empty node while nothing was loaded.
  std::unique_ptr<XmlNode> root = std::make_unique<XmlNode>();
  // "/R/C" for the first child C of the document element R, "/R/C[2]" for the second, and so on.
  std::unordered_map<std::u16string, XmlNode*> paths;
};

inline constexpr int64_t kXmlFromFile = 0;  // source: a path, relative ones under the program's folder
inline constexpr int64_t kXmlFromText = 1;  // source: the XML text itself
// The card data, missions and languages are kilobytes; a file larger than this is not read.
inline constexpr uint64_t kLargestXmlFile = uint64_t{64} << 20;

// Parses the source and replaces the document's content with it: 1 on success. A file that cannot be
// read (also one that is not a regular file or is larger than kLargestXmlFile), a document that is not
// well-formed (or nests deeper than 1000 elements) or another mode gives 0 and leaves the document as
// it was.
int64_t LoadXmlDocument(XmlDocument& document, std::u16string_view source, int64_t mode);
// The same for a file whose path is the system's bytes (a folder the system gave joined to a name),
// which text could not hold: it is found ignoring case but never decoded or given other slashes.
int64_t LoadXmlFile(XmlDocument& document, const std::string& path);

// The document element (an empty node when nothing was loaded).
const XmlNode& XmlRoot(const XmlDocument& document);
// The node at a path of the path map, nullptr when there is none.
const XmlNode* XmlNodeAtPath(const XmlDocument& document, std::u16string_view path);
// The last child of that name, nullptr when there is none.
const XmlNode* XmlChild(const XmlNode& node, std::u16string_view name);
// The attribute of that name; when absent, the empty attribute (empty name, 0, 0.0, empty value).
const XmlAttribute& XmlAttributeOf(const XmlNode& node, std::u16string_view name);
