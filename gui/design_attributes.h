// Reading the design file's attributes: numbers, floats and texts with their defaults, and attribute
// scripts compiled against a control type, each failure reported with the element's path.
//
// An attribute that is present but empty counts as missing everywhere here and takes its default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/xml_document.h"

struct Script;

// Integer by the script language's text rule (blanks, sign, "$" hexadecimal, "%" base 2, decimal,
// stopping at the first other character): "$FF" 255, "%101" 5, "12abc" 12.
int64_t XmlAttributeNumber(const XmlElement& node, std::string_view attribute, int64_t fallback);
// Whether the number XmlAttributeNumber reads from the attribute lies in the signed 64-bit range, where
// it is taken as written: beyond it the reading wraps ("18446744073709551628" gives 12). A missing
// attribute fits (its default is used).
bool XmlAttributeNumberFits(const XmlElement& node, std::string_view attribute);
// Float with "." as the point, "+Infinity", "-Infinity", "NaN".
float XmlAttributeFloat(const XmlElement& node, std::string_view attribute, float fallback);
std::u16string XmlAttributeText(const XmlElement& node, std::string_view attribute, std::u16string_view fallback);
// Whether the attribute is present with a non-empty text.
bool XmlAttributeGiven(const XmlElement& node, std::string_view attribute);

// The element's path as the report names it ("/Controls/ControlType/Design[2]/Graphic[3]").
std::u16string DesignNodePath(const XmlElement& node);

// Compiles the attribute's text (or `fallback` when it is missing or empty) as a new script with
// `flags` against `parent` (or none). A text that does not compile is reported ("!Scriptfehler!" with
// the node's path and the attribute) and gives nullptr. The caller owns the script.
Script* CompileDesignAttribute(const XmlElement& node, std::string_view attribute, std::u16string_view fallback,
                               int64_t flags, const Script* parent);
