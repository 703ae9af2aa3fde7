// The design error report: each message exactly as shown, node paths, and the report window call.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/design_report.h"
#include "gui/xml_document.h"
#include "platform/core/short_quote.h"
#include "platform/core/utf.h"
#include "platform/testing/recording_report.h"

namespace {

// Each builder's text is compared exactly. A file name is cut to its last part after either
// separator, while ResourceFileNotLoadedMessage shows the whole file path as its path. Numbers are
// quoted as given, for example 30 + 20 against 48 and 20 + 22 against 22. NumberBeyondFieldMessage
// takes the number as text, so a value past 64 bits is shown whole.
TEST(DesignReport, MessagesAreExact) {
  struct Case {
    std::u16string built;
    std::u16string expected;
  };
  const Case cases[] = {
      {DesignFileNotLoadedMessage(u"Resources\\Interface\\Controls.xml"),
       u"Designdatei 'Controls.xml' konnte nicht geladen werden!"},
      {DesignXmlSyntaxMessage(u"Resources/Interface/Controls.xml", 12, 7, u"mismatched tag"),
       u"Designdatei 'Controls.xml' enthält einen XML-Syntax-Fehler:\n  Position 12, 7 : mismatched tag\n"},
      {ResourceNotLoadedMessage(ResourceKind::kGraphic, u"/Controls/Resources/Graphic[3]", u"Pictures\\Frame.png"),
       u"Pfad: /Controls/Resources/Graphic[3].File\nGrafik 'Frame.png' konnte nicht geladen werden!"},
      {ResourceNotLoadedMessage(ResourceKind::kTypeface, u"/Controls/Resources/Typeface", u"Salsa28.tf"),
       u"Pfad: /Controls/Resources/Typeface.File\nSchrift 'Salsa28.tf' konnte nicht geladen werden!"},
      {ResourceNotLoadedMessage(ResourceKind::kSound, u"/Controls/Resources[2]/Sound[4]", u"Sounds/Click.ogg"),
       u"Pfad: /Controls/Resources[2]/Sound[4].File\nSound 'Click.ogg' konnte nicht geladen werden!"},
      {ResourceFileNotLoadedMessage(ResourceKind::kGraphic, u"/opt/q/Resources/Cards/Deck.png"),
       u"Pfad: /opt/q/Resources/Cards/Deck.png\nGrafik 'Deck.png' konnte nicht geladen werden!"},
      {ResourceFileNotLoadedMessage(ResourceKind::kTypeface, u"/opt/q/Resources/Interface/Salsa28.tf"),
       u"Pfad: /opt/q/Resources/Interface/Salsa28.tf\nSchrift 'Salsa28.tf' konnte nicht geladen werden!"},
      {ResourceFileNotLoadedMessage(ResourceKind::kCardData, u"/opt/q/Resources/Cards/Cards.xml"),
       u"Pfad: /opt/q/Resources/Cards/Cards.xml\nKartendatei 'Cards.xml' konnte nicht geladen werden!"},
      {ResourceFileNotLoadedMessage(ResourceKind::kLanguage, u"/opt/q/Resources/Languages/English.xml"),
       u"Pfad: /opt/q/Resources/Languages/English.xml\nSprachdatei 'English.xml' konnte nicht geladen werden!"},
      {NegativeBorderMessage(u"/Controls/Resources/Graphic[3]", u"Left", u"Skin\\Frame.png", -4),
       u"Pfad: /Controls/Resources/Graphic[3].Left\nGrafik 'Frame.png': Rand Left = -4 ist negativ!"},
      {BordersBeyondRegionMessage(u"/Controls/Resources[2]/Graphic", u"Top", u"Bottom", u"Height", u"Skin/Body.png",
                                  30, 20, 48),
       u"Pfad: /Controls/Resources[2]/Graphic.Bottom\nGrafik 'Body.png': Ränder Top + Bottom = 30 + 20 sind größer "
       u"als Height = 48!"},
      {NumberBeyondFieldMessage(u"/Controls/Resources/Graphic[4]", u"Top", u"Skin\\Frame.png", u"18446744073709551628"),
       u"Pfad: /Controls/Resources/Graphic[4].Top\nGrafik 'Frame.png': Zahl Top = 18446744073709551628 passt nicht in "
       u"64 Bit!"},
      {NegativeRegionMessage(u"/Controls/Resources/Graphic", u"Y", u"Skin/Close.png", -22),
       u"Pfad: /Controls/Resources/Graphic.Y\nGrafik 'Close.png': Bereich Y = -22 ist negativ!"},
      {EmptyRegionMessage(u"/Controls/Resources/Graphic[2]", u"Width", u"Close.png", 0),
       u"Pfad: /Controls/Resources/Graphic[2].Width\nGrafik 'Close.png': Bereich Width = 0 ist kleiner als 1!"},
      {RegionBeyondPictureMessage(u"/Controls/Resources/Graphic[3]", PictureSide::kWidth, u"Skin/Close.png", 20, 22, 22),
       u"Pfad: /Controls/Resources/Graphic[3].Width\nGrafik 'Close.png': Bereich X + Width = 20 + 22 ist größer als "
       u"Bildbreite = 22!"},
      {RegionBeyondPictureMessage(u"/Controls/Resources/Graphic[3]", PictureSide::kHeight, u"Skin/Close.png", 44, 30,
                                  66),
       u"Pfad: /Controls/Resources/Graphic[3].Height\nGrafik 'Close.png': Bereich Y + Height = 44 + 30 ist größer als "
       u"Bildhöhe = 66!"},
      {ScriptErrorMessage(u"/Controls/ControlType/Design[2]/Graphic[3]", u"X", u"Unbekannte Variable 'q'"),
       u"!Scriptfehler!\nPfad: /Controls/ControlType/Design[2]/Graphic[3].X\nFehler: Unbekannte Variable 'q'"},
      {DuplicateDesignNameMessage(u"Normal"), u"Design-Name 'Normal' wurde bereits definiert!"},
      {UnknownEventTypeMessage(u"MouseHover", u"/Controls/ControlType[5]/Event[2]"),
       u"Unbekannter Ereignistyp: 'MouseHover' in /Controls/ControlType[5]/Event[2]"},
  };
  // Both sides are compared as UTF-8 so that a failure prints readable text.
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.built), Utf16ToUtf8(c.expected));
}

// A card data file names its pictures: a picture's name of any length is cut wherever the report
// quotes it, in the whole path as in the file's name, and the program's own folders stay whole.
TEST(DesignReport, APathNamedByAFileIsCutInEachPart) {
  // x300 is a name far longer than a quote keeps, and x80 is what survives of it before the mark.
  const std::u16string cards = u"/opt/q/Resources/Cards/", x300(300, u'x'), x80(80, u'x');
  // The long file name is cut the same way in the path and in the quote, and the program's folders
  // before it stay whole.
  EXPECT_EQ(Utf16ToUtf8(ResourceFileNotLoadedMessage(ResourceKind::kGraphic, cards + x300 + u".png")),
            Utf16ToUtf8(u"Pfad: " + cards + x80 + u"\u2026\nGrafik '" + x80 + u"\u2026' konnte nicht geladen werden!"));
  // When the long part is a folder, only that part is cut; the file name Ace.png after it is
  // quoted whole.
  EXPECT_EQ(Utf16ToUtf8(ResourceFileNotLoadedMessage(ResourceKind::kGraphic, cards + x300 + u"/Ace.png")),
            Utf16ToUtf8(u"Pfad: " + cards + x80 + u"\u2026/Ace.png\nGrafik 'Ace.png' konnte nicht geladen werden!"));
}

// A path of any length, a file's or an element's, shows only its end, so that the words of the
// message after it stay within what the report window lays out.
TEST(DesignReport, ALongPathShowsItsEndBeforeTheMessagesOwnWords) {
  // folders repeats "a/" ten thousand times, so the path of the first case is far longer than
  // kShortPathLength.
  std::u16string folders, deep = u"/Controls";
  for (int i = 0; i < 10000; ++i) folders += u"a/";
  // An element a thousand levels deep, each name longer than a quote keeps: 85,000 units.
  for (int i = 0; i < 997; ++i) deep += u"/" + std::u16string(84, u'N');
  deep += u"/" + std::u16string(84, u'N') + u"[2]/Graphic[3]";
  // A name of 84 units is cut to 80 plus the mark, and an index such as [2] stays after its cut
  // name.
  const std::u16string n80 = std::u16string(80, u'N') + u"\u2026";
  // The long element path is first cut name by name and then keeps only its end. After a leading
  // mark come the last two cut names, then [2] and /Graphic[3].
  const std::u16string deep_end = u"\u2026/" + n80 + u"/" + n80 + u"[2]/Graphic[3]";
  std::u16string kept_folders;
  // The shown file path is a leading mark, the kept "/a" pairs, and "/1H.png". "/1H.png" takes 7
  // units and the mark 1, so (kShortPathLength - 8) / 2 pairs fill the rest.
  for (size_t i = 0; i < (kShortPathLength - 8) / 2; ++i) kept_folders += u"/a";
  struct Case {
    const char* what;
    std::u16string built;
    std::u16string expected;
  };
  const Case cases[] = {
      {"unusable file",
       ResourceFileNotLoadedMessage(ResourceKind::kGraphic, u"/opt/q/Resources/Cards/" + folders + u"1H.png"),
       u"Pfad: \u2026" + kept_folders + u"/1H.png\nGrafik '1H.png' konnte nicht geladen werden!"},
      {"script error", ScriptErrorMessage(deep, u"X", u"Unbekannte Variable 'q'"),
       u"!Scriptfehler!\nPfad: " + deep_end + u".X\nFehler: Unbekannte Variable 'q'"},
      {"resource", ResourceNotLoadedMessage(ResourceKind::kGraphic, deep, u"Skin/Frame.png"),
       u"Pfad: " + deep_end + u".File\nGrafik 'Frame.png' konnte nicht geladen werden!"},
      {"graphic field", NegativeBorderMessage(deep, u"Left", u"Skin/Frame.png", -4),
       u"Pfad: " + deep_end + u".Left\nGrafik 'Frame.png': Rand Left = -4 ist negativ!"},
      {"event type", UnknownEventTypeMessage(u"MouseHover", deep),
       u"Unbekannter Ereignistyp: 'MouseHover' in " + deep_end},
  };
  // The same long path ends each kind of message, and the words after it stay whole.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf16ToUtf8(c.built), Utf16ToUtf8(c.expected));
  }
}

// Numbering counts only siblings of the same name. Text does not advance the Graphic count, so the
// fourth child of Design[2] is Graphic[3]. The first of a repeated name stays unnumbered, as with
// Design and ControlType.
TEST(DesignReport, NodePathsNumberRepeatedNamesFromTheSecond) {
  ParsedXml document = ParseXml(
      "<Controls><Resources/><ControlType><Design/><Design><Graphic/><Text/><Graphic/><Graphic/></Design>"
      "</ControlType><ControlType/></Controls>");
  // Status 0 means the parse succeeded and root is set.
  ASSERT_EQ(document.status, 0);
  const XmlElement& root = *document.root;
  EXPECT_EQ(XmlNodePath(root), "/Controls");
  EXPECT_EQ(XmlNodePath(*root.children[0]), "/Controls/Resources");
  const XmlElement& design2 = *root.children[1]->children[1];
  EXPECT_EQ(XmlNodePath(design2), "/Controls/ControlType/Design[2]");
  EXPECT_EQ(XmlNodePath(*design2.children[0]), "/Controls/ControlType/Design[2]/Graphic");
  EXPECT_EQ(XmlNodePath(*design2.children[1]), "/Controls/ControlType/Design[2]/Text");
  EXPECT_EQ(XmlNodePath(*design2.children[3]), "/Controls/ControlType/Design[2]/Graphic[3]");
  EXPECT_EQ(XmlNodePath(*root.children[2]), "/Controls/ControlType[2]");
}

// A thousand levels are accepted, which matches the deepest design in the file test. 200,000
// levels fail with a message and a null root instead of crashing.
TEST(DesignReport, NestingIsRefusedPastAThousandLevelsWithoutExhaustingTheStack) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  EXPECT_EQ(ParseXml(nested(1000)).status, 0);
  ParsedXml deep = ParseXml(nested(200000));
  EXPECT_NE(deep.status, 0);
  EXPECT_EQ(deep.root, nullptr);
  EXPECT_EQ(deep.error_message, "elements nested too deeply");
}

// The parser's error line, column and text are passed into the message unchanged, which gives the
// same text as the malformed case of the file test.
TEST(DesignReport, UnclosedTagGivesTheParserPositionAndText) {
  ParsedXml document = ParseXml("<Controls>\n  <ControlType>\n</Controls>\n");
  ASSERT_NE(document.status, 0);
  std::u16string message = DesignXmlSyntaxMessage(u"Interface/Controls.xml", document.error_line,
                                                  document.error_column, Utf8ToUtf16(document.error_message));
  EXPECT_EQ(Utf16ToUtf8(message),
            "Designdatei 'Controls.xml' enthält einen XML-Syntax-Fehler:\n  Position 3, 2 : mismatched tag\n");
}

// The installed window receives the fixed title and the message unchanged.
TEST(DesignReport, ShowFatalReportUsesTheReportWindowWithItsTitle) {
  RecordingReportWindow window;
  ScopedReportWindow installed(window);
  ShowFatalReport(DuplicateDesignNameMessage(u"A"));
  ASSERT_EQ(window.reports.size(), 1u);
  EXPECT_EQ(window.reports[0].title, u"GraphicalUserInterface - Report");
  EXPECT_EQ(window.reports[0].text, u"Design-Name 'A' wurde bereits definiert!");
}

// SetCurrentFatalReportWindow(nullptr) runs inside the child process of EXPECT_EXIT, so the parent
// keeps its window. With no window, ShowFatalReport must write the title, a newline and the
// message to standard error and exit with code 1. If it ever returned, _Exit(0) would end the
// child with code 0 and fail the test.
TEST(DesignReportDeathTest, WithoutAWindowTheReportGoesToStandardErrorAndEndsTheProgram) {
  EXPECT_EXIT(
      {
        SetCurrentFatalReportWindow(nullptr);
        ShowFatalReport(DesignFileNotLoadedMessage(u"Interface/Controls.xml"));
        std::_Exit(0);  // not reached
      },
      ::testing::ExitedWithCode(1), "GraphicalUserInterface - Report\nDesigndatei 'Controls.xml' konnte nicht");
}

}  // namespace
