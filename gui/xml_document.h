// A small XML element tree read with expat, with the node paths the design error report names
// ("/Controls/ControlType/Design[2]/Graphic[3]"), and a writer for the files the GUI saves.
// Texts stay UTF-8 as in the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // character data directly inside this element, joined
  std::vector<std::unique_ptr<XmlElement>> children;
  XmlElement* parent = nullptr;

  // The attribute's text; "" when it is absent.
  const std::string& Attribute(std::string_view attribute) const;
  bool HasAttribute(std::string_view attribute) const;
  // The first child element of that name, or nullptr.
  const XmlElement* Child(std::string_view child_name) const;
};

struct ParsedXml {
  std::unique_ptr<XmlElement> root;
  // 0 when the text was well-formed; otherwise the parser's line, column and English message.
  int status = 0;
  int64_t error_line = 0;
  int64_t error_column = 0;
  std::string error_message;
};

ParsedXml ParseXml(std::string_view text);

// "/" and the element names from the document element down; an element with earlier siblings of the
// same name carries its 1-based position among them in brackets.
std::string XmlNodePath(const XmlElement& element);

// Escapes &, <, >, quotes and line ends and tabs for attribute values and text.
std::string XmlEscape(std::string_view text);
// The element and its children indented by two blanks a level, after an XML declaration.
std::string WriteXml(const XmlElement& root);
