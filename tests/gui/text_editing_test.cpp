// Editing a text at a cursor: sequences of typed characters and keys against the text and cursor they
// must leave, the clipboard, a cursor that scripts left outside the text, and the length cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text_editing.h"

namespace {

using namespace std::string_literals;

std::u16string g_clipboard;
std::u16string Clipboard() { return g_clipboard; }

// One input: a typed character (key 0) or a key press.
struct Input {
  char16_t character = 0;
  int key = 0;
  bool control = false;
};
Input Char(char16_t c) { return {c, 0, false}; }
Input Key(int k, bool control = false) { return {0, k, control}; }

struct Case {
  const char* name;
  std::u16string text;
  int64_t cursor;
  std::u16string clipboard;
  std::vector<Input> inputs;
  std::u16string want_text;
  int64_t want_cursor;
};

TEST(TextEditing, SequencesLeaveTextAndCursor) {
  const Case cases[] = {
      {"typing appends at the end", u"", 0, u"", {Char(u'a'), Char(u'b')}, u"ab", 2},
      {"typing inserts at the cursor", u"ac", 1, u"", {Char(u'b')}, u"abc", 2},
      {"e acute (233) is typed", u"", 0, u"", {Char(u'\u00E9')}, u"\u00E9", 1},
      {"255 is the last typed code", u"", 0, u"", {Char(u'\u00FF')}, u"\u00FF", 1},
      {"above 255 is ignored", u"x", 1, u"", {Char(u'\u0100'), Char(u'\u20AC')}, u"x", 1},
      {"control codes are ignored", u"x", 1, u"", {Char(8), Char(13), Char(22), Char(31)}, u"x", 1},
      {"blank (32) is typed", u"a", 1, u"", {Char(u' ')}, u"a ", 2},
      {"backspace removes before the cursor", u"abc", 2, u"", {Key(kKeyBackspace)}, u"ac", 1},
      {"backspace at the start changes nothing", u"abc", 0, u"", {Key(kKeyBackspace)}, u"abc", 0},
      {"delete removes after the cursor", u"abc", 1, u"", {Key(kKeyDelete)}, u"ac", 1},
      {"delete at the end changes nothing", u"abc", 3, u"", {Key(kKeyDelete)}, u"abc", 3},
      {"left and right move", u"abc", 1, u"", {Key(kKeyRight), Key(kKeyRight), Key(kKeyLeft)}, u"abc", 2},
      {"left at 0 stays", u"abc", 0, u"", {Key(kKeyLeft)}, u"abc", 0},
      {"right at the end stays", u"abc", 3, u"", {Key(kKeyRight)}, u"abc", 3},
      {"home then type", u"bc", 2, u"", {Key(kKeyHome), Char(u'a')}, u"abc", 1},
      {"end then type", u"ab", 0, u"", {Key(kKeyEnd), Char(u'c')}, u"abc", 3},
      {"ctrl+v inserts the clipboard at the cursor", u"ad", 1, u"bc", {Key(kKeyV, true)}, u"abcd", 3},
      {"v without ctrl does nothing as a key", u"ad", 1, u"bc", {Key(kKeyV)}, u"ad", 1},
      {"ctrl+v with an empty clipboard", u"ad", 1, u"", {Key(kKeyV, true)}, u"ad", 1},
      {"a pasted euro sign stays", u"", 0, u"\u20AC", {Key(kKeyV, true)}, u"\u20AC", 1},
      {"pasted control codes are dropped", u"[]", 1, u"a\tb\nc\r\u0001d\u007F\u0000e\u001F"s, {Key(kKeyV, true)},
       u"[abcde]", 6},
      {"a paste of control codes only", u"ab", 1, u"\r\n\t", {Key(kKeyV, true)}, u"ab", 1},
      {"blank and 128 survive a paste", u"", 0, u" \u0080 ", {Key(kKeyV, true)}, u" \u0080 ", 3},
      {"other keys do nothing", u"ab", 1, u"", {Key(13), Key(38), Key(40), Key(27)}, u"ab", 1},
      {"a cursor past the end types at the end", u"ab", 9, u"", {Char(u'c')}, u"abc", 3},
      {"a negative cursor types at the start", u"bc", -4, u"", {Char(u'a')}, u"abc", 1},
      {"backspace with a cursor past the end", u"abc", 50, u"", {Key(kKeyBackspace)}, u"ab", 2},
      {"delete with a negative cursor", u"abc", -1, u"", {Key(kKeyDelete)}, u"bc", 0},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    int64_t cursor = c.cursor;
    g_clipboard = c.clipboard;
    for (const Input& in : c.inputs) {
      if (in.key == 0) TypeCharacter(text, cursor, in.character);
      else EditWithKey(text, cursor, in.key, in.control, Clipboard);
    }
    EXPECT_EQ(text, c.want_text) << c.name;
    EXPECT_EQ(cursor, c.want_cursor) << c.name;
  }
}

TEST(TextEditing, ClipboardIsAskedOnlyForCtrlV) {
  static int asked = 0;
  auto counting = []() -> std::u16string {
    ++asked;
    return u"x";
  };
  std::u16string text;
  int64_t cursor = 0;
  for (int key : {kKeyBackspace, kKeyDelete, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyV})
    EditWithKey(text, cursor, key, false, counting);
  EXPECT_EQ(asked, 0);
  EditWithKey(text, cursor, kKeyV, true, counting);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(text, u"x");
}

TEST(TextEditing, TextStopsGrowingAtTheCap) {
  std::u16string text(kMaxEditedTextLength - 2, u'a');
  int64_t cursor = 0;
  // Only two of the five pasted units still fit; they go in at the cursor.
  EXPECT_TRUE(InsertText(text, cursor, u"12345"));
  EXPECT_EQ(text.size(), kMaxEditedTextLength);
  EXPECT_EQ(text.substr(0, 3), u"12a");
  EXPECT_EQ(cursor, 2);
  EXPECT_FALSE(TypeCharacter(text, cursor, u'b'));
  EXPECT_EQ(text.size(), kMaxEditedTextLength);
  EXPECT_EQ(cursor, 2);
}

}  // namespace
