// The design error report's window call and its German messages.
#include "gui/design_report.h"

#include <algorithm>

#include "platform/core/short_quote.h"
#include "platform/fatal_report.h"

namespace {

// std::to_string yields only ASCII digits and '-', so widening each char to char16_t is exact: -12
// gives u"-12".
std::u16string Decimal(int64_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string_view KindWord(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::kGraphic: return u"Grafik";
    case ResourceKind::kTypeface: return u"Schrift";
    case ResourceKind::kSound: return u"Sound";
    case ResourceKind::kCardData: return u"Kartendatei";
    case ResourceKind::kLanguage: return u"Sprachdatei";
  }
  // Reached only for a value outside the five enumerators.
  return u"Datei";
}

// An element name of a node path cut like any other quote: the name comes from the file, the position
// after it ("[2]") is the report's own. No element name holds a bracket.
std::u16string QuotedElement(std::u16string_view part) {
  // Without a bracket, find gives npos and min clamps it to the size, so the whole part is quoted
  // and the suffix is empty. "Graphic[3]" quotes "Graphic" and keeps "[3]" as it is.
  const size_t bracket = std::min(part.find(u'['), part.size());
  return ShortQuote(part.substr(0, bracket)) + std::u16string(part.substr(bracket));
}

// A node path bounded as a whole like a file's path, each element name in it cut: an element nested
// a thousand levels deep still leaves the message's own words in view.
std::u16string QuotedPath(std::u16string_view node_path) { return ShortPath(node_path, QuotedElement); }

// The head every report of a graphic's field shares: the field's path, then the picture it cuts from.
std::u16string GraphicFieldHead(std::u16string_view node_path, std::u16string_view field, std::u16string_view file) {
  // The head is the quoted node path with "." and the field appended, a line break, then "Grafik
  // '" with only the file's name after its last separator.
  return u"Pfad: " + QuotedPath(node_path) + u"." + std::u16string(field) + u"\nGrafik '" +
         ReportFileName(file) + u"': ";
}

}  // namespace

void ShowFatalReport(std::u16string_view text) { CurrentFatalReportWindow().ShowAndEnd(kReportTitle, text); }

std::u16string ReportFileName(std::u16string_view path) {
  size_t cut = path.find_last_of(u"/\\");
  return ShortQuote(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

std::u16string DesignFileNotLoadedMessage(std::u16string_view design_path) {
  return u"Designdatei '" + ReportFileName(design_path) + u"' konnte nicht geladen werden!";
}

std::u16string DesignXmlSyntaxMessage(std::u16string_view design_path, int64_t line, int64_t column,
                                      std::u16string_view parser_message) {
  // Line and column from the parser are printed in decimal; the parser's own message is appended
  // without cutting.
  return u"Designdatei '" + ReportFileName(design_path) + u"' enthält einen XML-Syntax-Fehler:\n" +
         u"  Position " + Decimal(line) + u", " + Decimal(column) + u" : " + std::u16string(parser_message) +
         u"\n";
}

std::u16string ResourceNotLoadedMessage(ResourceKind kind, std::u16string_view node_path,
                                        std::u16string_view file) {
  // ".File" names the attribute that held the file, and the kind word picks the noun for the
  // resource.
  return u"Pfad: " + QuotedPath(node_path) + u".File\n" + std::u16string(KindWord(kind)) + u" '" +
         ReportFileName(file) + u"' konnte nicht geladen werden!";
}

std::u16string ResourceFileNotLoadedMessage(ResourceKind kind, std::u16string_view path) {
  // ShortPath is called here without QuotedElement, because this is a file path, not a node path,
  // so its parts are not quoted one by one.
  return u"Pfad: " + ShortPath(path) + u"\n" + std::u16string(KindWord(kind)) + u" '" + ReportFileName(path) +
         u"' konnte nicht geladen werden!";
}

std::u16string NegativeBorderMessage(std::u16string_view node_path, std::u16string_view border,
                                     std::u16string_view file, int64_t value) {
  // The head names the border itself; Left = -3 ends the message with "Rand Left = -3 ist
  // negativ!".
  return GraphicFieldHead(node_path, border, file) + u"Rand " + std::u16string(border) + u" = " + Decimal(value) + u" ist negativ!";
}

std::u16string BordersBeyondRegionMessage(std::u16string_view node_path, std::u16string_view near_border,
                                          std::u16string_view far_border, std::u16string_view side,
                                          std::u16string_view file, int64_t near_value, int64_t far_value,
                                          int64_t side_value) {
  // The head names the far border. Top 5 and Bottom 8 on Height 10 report at ".Bottom" with
  // "Ränder Top + Bottom = 5 + 8 sind größer als Height = 10!".
  return GraphicFieldHead(node_path, far_border, file) + u"Ränder " + std::u16string(near_border) + u" + " + std::u16string(far_border) +
         u" = " + Decimal(near_value) + u" + " + Decimal(far_value) + u" sind größer als " + std::u16string(side) +
         u" = " + Decimal(side_value) + u"!";
}

std::u16string NumberBeyondFieldMessage(std::u16string_view node_path, std::u16string_view field,
                                        std::u16string_view file, std::u16string_view text) {
  // The number is quoted as written, because a wrapped value would not show what the file holds.
  return GraphicFieldHead(node_path, field, file) + u"Zahl " + std::u16string(field) + u" = " + ShortQuote(text) +
         u" passt nicht in 64 Bit!";
}

std::u16string NegativeRegionMessage(std::u16string_view node_path, std::u16string_view origin,
                                     std::u16string_view file, int64_t value) {
  // `origin` is X or Y, and `value` is the origin's value that lies below 0.
  return GraphicFieldHead(node_path, origin, file) + u"Bereich " + std::u16string(origin) + u" = " + Decimal(value) + u" ist negativ!";
}

std::u16string EmptyRegionMessage(std::u16string_view node_path, std::u16string_view side,
                                  std::u16string_view file, int64_t value) {
  // `side` is Width or Height, and the message states its value is below 1, which covers 0 and
  // negative values alike.
  return GraphicFieldHead(node_path, side, file) + u"Bereich " + std::u16string(side) + u" = " + Decimal(value) +
         u" ist kleiner als 1!";
}

std::u16string RegionBeyondPictureMessage(std::u16string_view node_path, PictureSide side, std::u16string_view file,
                                          int64_t origin_value, int64_t side_value, int64_t picture_value) {
  // kWidth pairs X with Width and the picture's width; kHeight pairs Y with Height and its height.
  // The head names the size attribute: X 30 and Width 50 on a picture width of 64 give "Bereich X
  // + Width = 30 + 50 ist größer als Bildbreite = 64!".
  const bool width = side == PictureSide::kWidth;
  const std::u16string origin = width ? u"X" : u"Y", size = width ? u"Width" : u"Height";
  return GraphicFieldHead(node_path, size, file) + u"Bereich " + origin + u" + " + size + u" = " + Decimal(origin_value) + u" + " + Decimal(side_value) +
         u" ist größer als " + (width ? u"Bildbreite" : u"Bildhöhe") + u" = " + Decimal(picture_value) + u"!";
}

std::u16string ScriptErrorMessage(std::u16string_view node_path, std::u16string_view attribute,
                                  std::u16string_view error_text) {
  // The compiler's error text follows the attribute's node path and is not cut.
  return u"!Scriptfehler!\nPfad: " + QuotedPath(node_path) + u"." + std::u16string(attribute) +
         u"\nFehler: " + std::u16string(error_text);
}

std::u16string DuplicateDesignNameMessage(std::u16string_view name) {
  // Carries only the duplicated name, with no node path.
  return u"Design-Name '" + ShortQuote(name) + u"' wurde bereits definiert!";
}

std::u16string UnknownEventTypeMessage(std::u16string_view type_text, std::u16string_view node_path) {
  // The unknown type text comes first, quoted and cut, then the element's path.
  return u"Unbekannter Ereignistyp: '" + ShortQuote(type_text) + u"' in " + QuotedPath(node_path);
}
