// Attribute readers and attribute scripts of the design file.
#include "gui/design_attributes.h"

#include "gui/design_report.h"
#include "platform/core/utf.h"
#include "script/number_text.h"
#include "script/script.h"

bool XmlAttributeGiven(const XmlElement& node, std::string_view attribute) {
  return !node.Attribute(attribute).empty();
}

int64_t XmlAttributeNumber(const XmlElement& node, std::string_view attribute, int64_t fallback) {
  const std::string& text = node.Attribute(attribute);
  if (text.empty()) return fallback;
  return TextAsInteger(Utf8ToUtf16(text));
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
    ShowFatalReport(ScriptErrorMessage(DesignNodePath(node), AsciiToUtf16(attribute), ScriptErrorText()));
    return nullptr;
  }
  return script;
}
