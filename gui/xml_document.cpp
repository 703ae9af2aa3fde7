// Reading XML into an element tree with expat, node paths, and writing a tree back.
#include "gui/xml_document.h"

#include <expat.h>

#include <algorithm>
#include <climits>

namespace {

// Deeper documents are refused: building and freeing the tree recurses once per level, and no design
// or typeface file comes near this.
constexpr int kMaxDepth = 1000;

// Shared by the expat callbacks through user data: current is the innermost open element, root
// owns the whole tree, and depth counts the open elements for the nesting limit.
struct ParseState {
  XML_Parser parser = nullptr;
  std::unique_ptr<XmlElement> root;
  XmlElement* current = nullptr;
  int depth = 0;
  bool too_deep = false;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* state = static_cast<ParseState*>(data);
  // The check comes before the element is built, so the tree never holds more than kMaxDepth
  // levels. Stopping makes XML_Parse fail, and ParseXml reports it.
  if (++state->depth > kMaxDepth) {
    state->too_deep = true;
    XML_StopParser(state->parser, XML_FALSE);
    return;
  }
  auto element = std::make_unique<XmlElement>();
  element->name = name;
  // expat passes the attributes as name, value pairs in one array that ends with a null.
  for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
    element->attributes.emplace_back(attributes[i], attributes[i + 1]);
  XmlElement* raw = element.get();
  // With no open element this is the document element and becomes the root. Otherwise it is
  // appended to the open element's children in document order.
  if (state->current) {
    raw->parent = state->current;
    state->current->children.push_back(std::move(element));
  } else {
    state->root = std::move(element);
  }
  state->current = raw;
}

void OnEnd(void* data, const XML_Char*) {
  auto* state = static_cast<ParseState*>(data);
  --state->depth;
  // Closing returns to the parent; once the root closes, current is null.
  if (state->current) state->current = state->current->parent;
}

void OnText(void* data, const XML_Char* text, int length) {
  auto* state = static_cast<ParseState*>(data);
  // Character data can arrive in several calls, so the pieces are appended. Whitespace between
  // child elements also lands in the parent's text, and text outside any element is dropped.
  if (state->current && length > 0) state->current->text.append(text, static_cast<size_t>(length));
}

void WriteElement(const XmlElement& element, int depth, std::string& out) {
  // Two blanks of indent per level.
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += '<' + element.name;
  for (const auto& [name, value] : element.attributes) out += ' ' + name + "=\"" + XmlEscape(value) + '"';
  // There are three forms: self-closing when there are neither children nor text, inline text when
  // there are no children, and nested children otherwise, where the element's own text is not
  // written.
  if (element.children.empty() && element.text.empty()) {
    out += "/>\n";
    return;
  }
  out += '>';
  if (element.children.empty()) {
    out += XmlEscape(element.text) + "</" + element.name + ">\n";
    return;
  }
  out += '\n';
  for (const auto& child : element.children) WriteElement(*child, depth + 1, out);
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += "</" + element.name + ">\n";
}

}  // namespace

const std::string& XmlElement::Attribute(std::string_view attribute) const {
  // Static, so the returned reference outlives the call; with repeated names the first match wins.
  static const std::string empty;
  for (const auto& [name, value] : attributes)
    if (name == attribute) return value;
  return empty;
}

bool XmlElement::HasAttribute(std::string_view attribute) const {
  for (const auto& entry : attributes)
    if (entry.first == attribute) return true;
  return false;
}

const XmlElement* XmlElement::Child(std::string_view child_name) const {
  for (const auto& child : children)
    if (child->name == child_name) return child.get();
  return nullptr;
}

ParsedXml ParseXml(std::string_view text) {
  ParsedXml document;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (!parser) {
    document.status = 1;
    document.error_message = "out of memory";
    return document;
  }
  ParseState state;
  state.parser = parser;
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  // Fed in pieces: expat takes an int length.
  bool ok = true;
  size_t offset = 0;
  // The do-while hands even empty text to the parser once with the final flag set, so expat can
  // report it as an error.
  do {
    // Pieces of at most INT_MAX / 2 bytes fit expat's int length, and only the last piece is
    // marked final.
    size_t piece = std::min<size_t>(text.size() - offset, INT_MAX / 2);
    bool last = offset + piece == text.size();
    if (XML_Parse(parser, text.data() + offset, static_cast<int>(piece), last) == XML_STATUS_ERROR) {
      ok = false;
      break;
    }
    offset += piece;
  } while (offset < text.size());
  if (!ok) {
    document.status = static_cast<int>(XML_GetErrorCode(parser));
    document.error_line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser));
    document.error_column = static_cast<int64_t>(XML_GetCurrentColumnNumber(parser));
    const XML_LChar* message = XML_ErrorString(XML_GetErrorCode(parser));
    // When our own depth stop caused the failure, that reason replaces expat's message.
    document.error_message = state.too_deep ? "elements nested too deeply" : message ? message : "";
  } else {
    // The tree is handed over only on success; on error the partial tree is freed along with
    // state.
    document.root = std::move(state.root);
  }
  XML_ParserFree(parser);
  return document;
}

std::string XmlNodePath(const XmlElement& element) {
  std::string path;
  // Walks from the element up to the root, putting each name in front of the path built so far.
  for (const XmlElement* e = &element; e; e = e->parent) {
    std::string part = e->name;
    if (e->parent) {
      int position = 0;
      // Counts same-name siblings up to and including this element. The third Graphic gives
      // "Graphic[3]", while the first gets no brackets.
      for (const auto& sibling : e->parent->children) {
        if (sibling->name == e->name) ++position;
        if (sibling.get() == e) break;
      }
      if (position > 1) part += '[' + std::to_string(position) + ']';
    }
    path = '/' + part + path;
  }
  return path;
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Apostrophes stay as they are; WriteElement always puts attribute values in double quotes.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Written as references so a reader's line-end and blank normalisation cannot change them.
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string WriteXml(const XmlElement& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  WriteElement(root, 0, out);
  return out;
}
