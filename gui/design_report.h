// The design error report: every error in the design file, one of its expressions or a resource it names
// ends the program through one report window with a German message naming where the error is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kReportTitle = u"GraphicalUserInterface - Report";

// Shows `text` in the report window; closing it ends the program without saving. Returns only when a
// test has installed a recording report window, so callers still return their failure value after it.
void ShowFatalReport(std::u16string_view text);

// The part of a file text or path after its last "/" or "\", cut as every text a report quotes from a
// file is (ShortQuote). Every message below cuts the values it quotes from the file alike, element names
// in node paths included, and keeps of a long path, node path or file's, only its end (ShortPath); its
// own words stay whole.
std::u16string ReportFileName(std::u16string_view path);

std::u16string DesignFileNotLoadedMessage(std::u16string_view design_path);
std::u16string DesignXmlSyntaxMessage(std::u16string_view design_path, int64_t line, int64_t column,
                                      std::u16string_view parser_message);

enum class ResourceKind { kGraphic, kTypeface, kSound, kCardData, kLanguage };
// `node_path` as XmlNodePath gives it; `file` the element's File text.
std::u16string ResourceNotLoadedMessage(ResourceKind kind, std::u16string_view node_path,
                                        std::u16string_view file);
// A file the program cannot run without (named by the program, not by the design): its full path (the
// end of a long one) where the node path would stand, so a damaged installation shows where to look.
std::u16string ResourceFileNotLoadedMessage(ResourceKind kind, std::u16string_view path);
// A named graphic's nine-slice borders that its region cannot hold, named by the attribute at fault:
// a border below 0, or the two borders of one axis (Top and Bottom, Left and Right) together larger
// than the region's side (Height, Width). `file` is the element's File text.
std::u16string NegativeBorderMessage(std::u16string_view node_path, std::u16string_view border,
                                     std::u16string_view file, int64_t value);
std::u16string BordersBeyondRegionMessage(std::u16string_view node_path, std::u16string_view near_border,
                                          std::u16string_view far_border, std::u16string_view side,
                                          std::u16string_view file, int64_t near_value, int64_t far_value,
                                          int64_t side_value);
// A named graphic's number that its 64-bit field cannot hold (`text` as written), and a region that
// does not lie within the picture: an origin (X, Y) below 0, a size (Width, Height) below 1, or the
// origin and size of one axis together beyond the picture's width or height.
std::u16string NumberBeyondFieldMessage(std::u16string_view node_path, std::u16string_view field,
                                        std::u16string_view file, std::u16string_view text);
std::u16string NegativeRegionMessage(std::u16string_view node_path, std::u16string_view origin,
                                     std::u16string_view file, int64_t value);
std::u16string EmptyRegionMessage(std::u16string_view node_path, std::u16string_view side,
                                  std::u16string_view file, int64_t value);
enum class PictureSide { kWidth, kHeight };
std::u16string RegionBeyondPictureMessage(std::u16string_view node_path, PictureSide side, std::u16string_view file,
                                          int64_t origin_value, int64_t side_value, int64_t picture_value);
std::u16string ScriptErrorMessage(std::u16string_view node_path, std::u16string_view attribute,
                                  std::u16string_view error_text);
std::u16string DuplicateDesignNameMessage(std::u16string_view name);
std::u16string UnknownEventTypeMessage(std::u16string_view type_text, std::u16string_view node_path);
