// The XML document tree: paths, children by name, typed attributes, and failed loads that keep the
// tree that was there.
#include "support/xml_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/paths.h"
#include "platform/core/utf.h"

namespace {

// Gives a readable placeholder for a null node, so a lookup that finds nothing fails the
// comparison instead of dereferencing null.
std::u16string AttributeValue(const XmlNode* node, std::u16string_view name) {
  return node ? XmlAttributeOf(*node, name).value : u"<no node>";
}

TEST(XmlDocument, SameNamedChildrenKeepDocumentOrderAndNumberedPaths) {
  XmlDocument doc;
  // Loading from text returns 1 on success. The comment between the two C elements must not become
  // a child.
  ASSERT_EQ(LoadXmlDocument(doc, uR"(<R><C N="1H"/><!-- between --><C N="2H"/><D><C N="3"/></D></R>)", kXmlFromText), 1);
  const XmlNode& root = XmlRoot(doc);
  EXPECT_EQ(root.name, u"R");
  EXPECT_EQ(root.kind, 1);
  ASSERT_EQ(root.children.size(), 3u) << "the comment is not copied";
  EXPECT_EQ(AttributeValue(root.children[0].get(), u"N"), u"1H");
  EXPECT_EQ(AttributeValue(root.children[1].get(), u"N"), u"2H");
  // XmlChild returns the last child with that name, while a path without an index picks the first.
  EXPECT_EQ(AttributeValue(XmlChild(root, u"C"), u"N"), u"2H") << "by name: the last of that name";
  EXPECT_EQ(XmlChild(root, u"X"), nullptr);

  struct Case {
    std::u16string path;
    std::u16string n;
  };
  // In a path, the first child of a name takes no index and the second is written [2].
  const Case cases[] = {{u"/R/C", u"1H"}, {u"/R/C[2]", u"2H"}, {u"/R/D/C", u"3"}};
  for (const Case& c : cases) EXPECT_EQ(AttributeValue(XmlNodeAtPath(doc, c.path), u"N"), c.n);
  EXPECT_EQ(XmlNodeAtPath(doc, u"/R"), &root);
  EXPECT_EQ(XmlNodeAtPath(doc, u"/R/C[1]"), nullptr) << "the first of a name has no index";
  EXPECT_EQ(XmlNodeAtPath(doc, u"/R/C[3]"), nullptr);
  // There is one path per element: /R, /R/C, /R/C[2], /R/D and /R/D/C.
  EXPECT_EQ(doc.paths.size(), 5u);
}

TEST(XmlDocument, AttributesAreReadAsTextIntegerAndFloatAtLoad) {
  struct Case {
    std::u16string value;
    int64_t integer;
    float number;
  };
  // Each value is read three ways at load: as text, as an integer and as a float. A leading $
  // reads hex and % reads binary, both with a float of 0. The integer stops at the first character
  // it cannot use, so 1.5 gives 1, and 1e3 gives 1 while its float is 1000.
  const Case cases[] = {
      {u"$10", 16, 0.0f},     {u"2", 2, 2.0f},        {u"1.5", 1, 1.5f},   {u"%101", 5, 0.0f},
      {u"  12", 12, 12.0f},   {u"-$1F", -31, 0.0f},   {u"abc", 0, 0.0f},   {u"", 0, 0.0f},
      {u"-7.25", -7, -7.25f}, {u"1e3", 1, 1000.0f},   {u"+5", 5, 5.0f},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    std::u16string text = u"<A V=\"" + c.value + u"\"/>";
    ASSERT_EQ(LoadXmlDocument(doc, text, kXmlFromText), 1);
    const XmlAttribute& a = XmlAttributeOf(XmlRoot(doc), u"V");
    EXPECT_EQ(a.name, u"V");
    EXPECT_EQ(a.value, c.value);
    EXPECT_EQ(a.integer, c.integer) << std::string(c.value.begin(), c.value.end());
    EXPECT_EQ(a.number, c.number) << std::string(c.value.begin(), c.value.end());
  }
  XmlDocument doc;
  // The float reading accepts infinity and NaN spelled out.
  ASSERT_EQ(LoadXmlDocument(doc, u"<A P=\"+infinity\" Q=\"NaN\"/>", kXmlFromText), 1);
  EXPECT_TRUE(std::isinf(XmlAttributeOf(XmlRoot(doc), u"P").number));
  EXPECT_TRUE(std::isnan(XmlAttributeOf(XmlRoot(doc), u"Q").number));
}

TEST(XmlDocument, AnAbsentAttributeIsTheEmptyOne) {
  XmlDocument doc;
  ASSERT_EQ(LoadXmlDocument(doc, u"<A b=\"1\" a=\"2\"/>", kXmlFromText), 1);
  // Lookup is case-sensitive. A missing name yields an attribute whose name, text, integer and
  // float are all empty or zero.
  const XmlAttribute& absent = XmlAttributeOf(XmlRoot(doc), u"B");
  EXPECT_TRUE(absent.name.empty()) << "names are case-sensitive";
  EXPECT_EQ(absent.integer, 0);
  EXPECT_EQ(absent.number, 0.0f);
  EXPECT_TRUE(absent.value.empty());
  ASSERT_EQ(XmlRoot(doc).attributes.size(), 2u);
  EXPECT_EQ(XmlRoot(doc).attributes[0].name, u"b") << "document order";
}

TEST(XmlDocument, TextIsTheElementsOwnCharacterData) {
  XmlDocument doc;
  // The root's text joins only its own character data. The entity is decoded, the CDATA section is
  // taken literally, and the child x adds nothing.
  ASSERT_EQ(LoadXmlDocument(doc, u"<T>a &amp; b<x/>c<![CDATA[<d>]]>§€</T>", kXmlFromText), 1);
  const XmlNode& root = XmlRoot(doc);
  EXPECT_EQ(root.text, u"a & bc<d>§€");
  ASSERT_EQ(root.children.size(), 1u);
  // text_offset places the child within its parent's text: "a & b" is five characters, so x sits
  // at 5.
  EXPECT_EQ(root.children[0]->text_offset, 5);
}

TEST(XmlDocument, FailedLoadsKeepTheTreeThatWasThere) {
  XmlDocument doc;
  ASSERT_EQ(LoadXmlDocument(doc, u"<Old><Kept/></Old>", kXmlFromText), 1);
  // In turn: a mismatched end tag, empty input, an unclosed element, no element, two roots, a
  // repeated attribute and an undefined entity.
  const std::u16string broken[] = {
      u"<A><B></A>", u"", u"<A>", u"text only", u"<A/><B/>", u"<A x=\"1\" x=\"2\"/>", u"<A>&undefined;</A>",
  };
  for (const std::u16string& text : broken) {
    EXPECT_EQ(LoadXmlDocument(doc, text, kXmlFromText), 0) << std::string(text.begin(), text.end());
    EXPECT_EQ(XmlRoot(doc).name, u"Old");
    EXPECT_NE(XmlNodeAtPath(doc, u"/Old/Kept"), nullptr);
  }
  // A mode other than text or file, and a file that cannot be opened, both fail without touching
  // the tree.
  EXPECT_EQ(LoadXmlDocument(doc, u"<A/>", 2), 0) << "no such mode";
  EXPECT_EQ(LoadXmlDocument(doc, u"/no/such/file.xml", kXmlFromFile), 0);
  EXPECT_EQ(XmlRoot(doc).name, u"Old");
  // A successful load replaces everything, paths included.
  ASSERT_EQ(LoadXmlDocument(doc, u"<New/>", kXmlFromText), 1);
  EXPECT_EQ(XmlNodeAtPath(doc, u"/Old/Kept"), nullptr);
  EXPECT_EQ(XmlRoot(doc).name, u"New");
}

TEST(XmlDocument, AnEmptyDocumentHasNothingToRead) {
  XmlDocument doc;
  // A document that was never loaded still has a root to query, with kind 0 and no children.
  EXPECT_EQ(XmlRoot(doc).kind, 0);
  EXPECT_TRUE(XmlRoot(doc).children.empty());
  EXPECT_EQ(XmlChild(XmlRoot(doc), u"Translate"), nullptr);
}

TEST(XmlDocument, NestingIsLimited) {
  auto nested = [](int depth) {
    std::u16string text;
    for (int i = 0; i < depth; ++i) text += u"<a>";
    for (int i = 0; i < depth; ++i) text += u"</a>";
    return text;
  };
  XmlDocument doc;
  // A thousand levels load, the next level is refused, and so is a far deeper document.
  EXPECT_EQ(LoadXmlDocument(doc, nested(1000), kXmlFromText), 1);
  EXPECT_EQ(LoadXmlDocument(doc, nested(1001), kXmlFromText), 0);
  EXPECT_EQ(LoadXmlDocument(doc, nested(200000), kXmlFromText), 0);
}

// Paths are kept whole for every element: a small deep document with many elements at the bottom
// would otherwise need hundreds of megabytes.
TEST(XmlDocument, DocumentsWhosePathsWouldTakeTooMuchMemoryAreRefused) {
  // 900 levels stay under the nesting limit, so only the size of the paths can refuse this
  // document. Each path near the bottom is about 900 × 101 characters (slash plus name), so the
  // 400 <b/> paths alone hold about 36 million characters.
  const std::u16string name(100, u'n');
  std::u16string text;
  for (int i = 0; i < 900; ++i) text += u"<" + name + u">";
  for (int i = 0; i < 400; ++i) text += u"<b/>";
  for (int i = 0; i < 900; ++i) text += u"</" + name + u">";
  XmlDocument doc;
  EXPECT_EQ(LoadXmlDocument(doc, u"<kept/>", kXmlFromText), 1);
  EXPECT_EQ(LoadXmlDocument(doc, text, kXmlFromText), 0);
  EXPECT_EQ(XmlRoot(doc).name, u"kept");
}

TEST(XmlDocument, EntityExpansionBombsAreRefused) {
  // Each of the ten levels b to k names the previous one ten times, so &k; would expand to 10^10
  // copies of a's text.
  std::u16string bomb = u"<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  std::u16string previous = u"a";
  for (char16_t level = u'b'; level <= u'k'; ++level) {
    bomb += u"<!ENTITY " + std::u16string(1, level) + u" \"";
    for (int i = 0; i < 10; ++i) bomb += u"&" + previous + u";";
    bomb += u"\">";
    previous = std::u16string(1, level);
  }
  bomb += u"]><r>&k;</r>";
  XmlDocument doc;
  EXPECT_EQ(LoadXmlDocument(doc, bomb, kXmlFromText), 0);
}

class XmlFiles : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  void SetUp() override {
    // mkdtemp replaces the X's with a unique name and creates the folder, so each test writes into
    // its own folder, which TearDown removes.
    std::string pattern = ::testing::TempDir() + "xml_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Writes the bytes unchanged in binary mode and returns the path widened byte by byte, as
  // LoadXmlDocument expects.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    std::string path = (folder / name).string();
    return std::u16string(path.begin(), path.end());
  }
};

TEST_F(XmlFiles, AFileIsReadInTheEncodingItDeclares) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  // Each case holds the same one-character text in a different byte encoding, and the loaded text
  // must match it.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><A>\xE4</A>", u"ä"},
      {"\xEF\xBB\xBF<A>\xC3\xA4</A>", u"ä"},
      {std::string("\xFF\xFE<\0A\0>\0\xE4\0<\0/\0A\0>\0", 18), u"ä"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    ASSERT_EQ(LoadXmlDocument(doc, Write("a.xml", c.bytes), kXmlFromFile), 1);
    EXPECT_EQ(XmlRoot(doc).text, c.text);
  }
}

TEST_F(XmlFiles, RelativePathsHangOffTheProgramFolderWhateverTheirCase) {
  std::filesystem::create_directories(folder / "Resources" / "Cards");
  Write("Resources/Cards/Cards.xml", "<Cards><Card Name=\"x\"/></Cards>");
  // The requested path differs from the file's in case and uses backslashes, yet it must resolve
  // against this program folder.
  SetProgramFolder(folder.string());
  XmlDocument doc;
  EXPECT_EQ(LoadXmlDocument(doc, u"resources\\cards\\cards.xml", kXmlFromFile), 1);
  // The load above is checked with EXPECT, so this reset runs even when the load fails, and later
  // tests start from an empty program folder.
  SetProgramFolder("");
  EXPECT_EQ(AttributeValue(XmlNodeAtPath(doc, u"/Cards/Card"), u"Name"), u"x");
}

TEST_F(XmlFiles, AMalformedFileKeepsTheOldTree) {
  XmlDocument doc;
  ASSERT_EQ(LoadXmlDocument(doc, Write("good.xml", "<Cards><Card Name=\"x\"/></Cards>"), kXmlFromFile), 1);
  // A file that reads but does not parse leaves the tree from good.xml in place.
  EXPECT_EQ(LoadXmlDocument(doc, Write("bad.xml", "<Cards><Card></Cards>"), kXmlFromFile), 0);
  EXPECT_EQ(AttributeValue(XmlNodeAtPath(doc, u"/Cards/Card"), u"Name"), u"x");
}

}  // namespace

namespace {

TEST(XmlDocument, AFolderIsNoDocument) {
  XmlDocument doc;
  ASSERT_EQ(LoadXmlDocument(doc, u"<R/>", kXmlFromText), 1);
  std::string folder = ::testing::TempDir() + "xml_folder_XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // Pointing a file load at a folder returns 0 and leaves <R/> in place.
  EXPECT_EQ(LoadXmlDocument(doc, Utf8ToUtf16(folder), kXmlFromFile), 0);
  EXPECT_EQ(XmlRoot(doc).name, u"R");
  std::filesystem::remove_all(folder);
}

}  // namespace
