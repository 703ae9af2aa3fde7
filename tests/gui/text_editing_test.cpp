// Editing a text at a cursor: sequences of typed characters and keys against the text and cursor they
// must leave, the clipboard, a cursor that scripts left outside the text, and the length cap; texts
// with characters beyond U+FFFF, which no edit may cut in half.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text_editing.h"
#include "platform/core/utf.h"

namespace {

using namespace std::string_literals;

// Shared by ExpectEdits and Clipboard: each case writes its own clipboard here before its inputs
// run, so that a Ctrl+V routed through EditWithKey reads that case's text through the plain
// function Clipboard.
std::u16string g_clipboard;
std::u16string Clipboard() { return g_clipboard; }

// One input: a typed character (key 0) or a key press.
struct Input {
  // Read only when key is 0. Char always leaves key at 0, so ExpectEdits sends such an input to
  // TypeCharacter and never to EditWithKey.
  char16_t character = 0;
  int key = 0;
  bool control = false;
};
Input Char(char16_t c) { return {c, 0, false}; }
Input Key(int k, bool control = false) { return {0, k, control}; }

// A cursor below 0 or past the text's end stands for one that a script left outside the text. The
// wanted cursor is where the edits must leave it after clamping.
struct Case {
  const char* name;
  std::u16string text;
  int64_t cursor;
  std::u16string clipboard;
  std::vector<Input> inputs;
  std::u16string want_text;
  int64_t want_cursor;
};

// Types and presses the case's inputs in order from its text and cursor, with its clipboard, and
// checks the text and cursor they leave; returns the text.
std::u16string ExpectEdits(const Case& c) {
  // Works on copies so the const case table stays untouched. The text is returned so
  // EditsNeverLeaveHalfACharacter can also check it for half a pair.
  std::u16string text = c.text;
  int64_t cursor = c.cursor;
  g_clipboard = c.clipboard;
  for (const Input& in : c.inputs) {
    if (in.key == 0) TypeCharacter(text, cursor, in.character);
    else EditWithKey(text, cursor, in.key, in.control, Clipboard);
  }
  EXPECT_EQ(text, c.want_text) << c.name;
  EXPECT_EQ(cursor, c.want_cursor) << c.name;
  return text;
}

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
  for (const Case& c : cases) ExpectEdits(c);
}

TEST(TextEditing, ClipboardIsAskedOnlyForCtrlV) {
  // Static, so the lambda needs no capture to count its calls.
  static int asked = 0;
  auto counting = []() -> std::u16string {
    ++asked;
    return u"x";
  };
  std::u16string text;
  int64_t cursor = 0;
  // Every editing key, plain V included, runs without Ctrl on the empty text: none may ask for the
  // clipboard.
  for (int key : {kKeyBackspace, kKeyDelete, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyV})
    EditWithKey(text, cursor, key, false, counting);
  EXPECT_EQ(asked, 0);
  EditWithKey(text, cursor, kKeyV, true, counting);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(text, u"x");
}

TEST(TextEditing, TextStopsGrowingAtTheCap) {
  // The text starts two units under the cap and the cursor is at 0, so the paste goes in before
  // all of the existing text.
  std::u16string text(kMaxEditedTextLength - 2, u'a');
  int64_t cursor = 0;
  // Only two of the five pasted units still fit; they go in at the cursor.
  EXPECT_TRUE(InsertText(text, cursor, u"12345"));
  EXPECT_EQ(text.size(), kMaxEditedTextLength);
  // "12a" shows that the two units that fit went in at the cursor, ahead of the old text.
  // InsertText returns true because part of the paste went in.
  EXPECT_EQ(text.substr(0, 3), u"12a");
  EXPECT_EQ(cursor, 2);
  // At the cap a typed character is refused: TypeCharacter returns false and neither the text nor
  // the cursor changes.
  EXPECT_FALSE(TypeCharacter(text, cursor, u'b'));
  EXPECT_EQ(text.size(), kMaxEditedTextLength);
  EXPECT_EQ(cursor, 2);
}

// Characters beyond U+FFFF, two units each: a grinning face and a cat.
const std::u16string kFace = u"\U0001F600";
const std::u16string kCat = u"\U0001F431";

// What goes out and is saved is UTF-8, where half a pair turns into U+FFFD.
bool HoldsHalfACharacter(std::u16string_view text) {
  // Any U+FFFD in the converted text counts, so this also flags a replacement character that was
  // already there. None of the cases below holds one.
  return Utf16ToUtf8(text).find("\xEF\xBF\xBD") != std::string::npos;
}

TEST(TextEditing, ArrowsHomeAndEndStopOnlyBetweenWholeCharacters) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<int64_t> stops;  // every cursor Right reaches from 0, in order
  } cases[] = {
      {"a pair at the start", kFace + u"ab", {0, 2, 3, 4}},
      {"a pair in the middle", u"a" + kFace + u"b", {0, 1, 3, 4}},
      {"a pair at the end", u"ab" + kFace, {0, 1, 2, 4}},
      {"adjacent pairs", u"a" + kFace + kCat + u"b", {0, 1, 3, 5, 6}},
      {"pairs only", kFace + kCat + kFace, {0, 2, 4, 6}},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    int64_t cursor = 0;
    std::vector<int64_t> right{cursor};
    while (EditWithKey(text, cursor, kKeyRight, false, nullptr)) right.push_back(cursor);
    EXPECT_EQ(right, c.stops) << c.name;
    std::vector<int64_t> left{cursor};
    while (EditWithKey(text, cursor, kKeyLeft, false, nullptr)) left.insert(left.begin(), cursor);
    EXPECT_EQ(left, c.stops) << c.name;
    EditWithKey(text, cursor, kKeyEnd, false, nullptr);
    EXPECT_EQ(cursor, c.stops.back()) << c.name;
    EditWithKey(text, cursor, kKeyHome, false, nullptr);
    EXPECT_EQ(cursor, 0) << c.name;
    // Walking the arrows and pressing End and Home only ever moves the cursor: the text must come
    // out unchanged.
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST(TextEditing, EditsNeverLeaveHalfACharacter) {
  const std::u16string mid = u"a" + kFace + u"b";
  // In mid, kFace occupies units 1 and 2, so cursor 2 sits between its halves. "backspace inside a
  // pair" first takes the cursor to 1, then removes the 'a' and leaves kFace + "b" with the cursor
  // at 0. "delete inside a pair" removes the whole pair and leaves "ab" with the cursor at 1.
  const Case cases[] = {
      {"backspace after a pair at the start", kFace + u"ab", 2, u"", {Key(kKeyBackspace)}, u"ab", 0},
      {"delete before a pair at the start", kFace + u"ab", 0, u"", {Key(kKeyDelete)}, u"ab", 0},
      {"backspace after a pair in the middle", mid, 3, u"", {Key(kKeyBackspace)}, u"ab", 1},
      {"delete before a pair in the middle", mid, 1, u"", {Key(kKeyDelete)}, u"ab", 1},
      {"backspace after a pair at the end", u"ab" + kFace, 4, u"", {Key(kKeyBackspace)}, u"ab", 2},
      {"delete before a pair at the end", u"ab" + kFace, 2, u"", {Key(kKeyDelete)}, u"ab", 2},
      {"backspace between adjacent pairs", kFace + kCat, 2, u"", {Key(kKeyBackspace)}, kCat, 0},
      {"delete between adjacent pairs", kFace + kCat, 2, u"", {Key(kKeyDelete)}, kFace, 2},
      {"backspace through adjacent pairs", u"a" + kFace + kCat, 5, u"",
       {Key(kKeyBackspace), Key(kKeyBackspace)}, u"a", 1},
      {"left over a pair then delete it", mid, 3, u"", {Key(kKeyLeft), Key(kKeyDelete)}, u"ab", 1},
      {"right over a pair then backspace it", mid, 1, u"", {Key(kKeyRight), Key(kKeyBackspace)}, u"ab", 1},
      {"typing after a pair", mid, 3, u"", {Char(u'x')}, u"a" + kFace + u"xb", 4},
      // A script placed the cursor between the halves: it stands before the pair.
      {"typing inside a pair", mid, 2, u"", {Char(u'x')}, u"ax" + kFace + u"b", 2},
      {"pasting inside a pair", mid, 2, u"xy", {Key(kKeyV, true)}, u"axy" + kFace + u"b", 3},
      {"backspace inside a pair", mid, 2, u"", {Key(kKeyBackspace)}, kFace + u"b", 0},
      {"delete inside a pair", mid, 2, u"", {Key(kKeyDelete)}, u"ab", 1},
      {"left inside a pair", mid, 2, u"", {Key(kKeyLeft)}, mid, 0},
      {"right inside a pair", mid, 2, u"", {Key(kKeyRight)}, mid, 3},
      {"inside the second of adjacent pairs", kFace + kCat, 3, u"", {Key(kKeyDelete)}, kFace, 2},
      {"a pasted emoji goes in whole", u"ab", 1, kCat, {Key(kKeyV, true)}, u"a" + kCat + u"b", 3},
      {"a pasted emoji between pairs", kFace + kFace, 2, kCat, {Key(kKeyV, true)}, kFace + kCat + kFace, 4},
      // Typing keeps to codes 32..255: an emoji typed arrives as its two halves, both ignored.
      {"an emoji typed is ignored", u"ab", 1, u"", {Char(kFace[0]), Char(kFace[1])}, u"ab", 1},
  };
  // Besides the wanted text and cursor, every case's result must hold no lone half of a pair.
  for (const Case& c : cases) EXPECT_FALSE(HoldsHalfACharacter(ExpectEdits(c))) << c.name;
}

TEST(TextEditing, ACursorBetweenTheHalvesIsTakenToBeforeThePair) {
  const std::u16string text = u"a" + kFace + kCat;
  const struct {
    int64_t cursor, want;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {9, 5}, {-1, 0}};
  // The text is a (unit 0), kFace (units 1 and 2) and kCat (units 3 and 4), five units long.
  // Cursor 2 and cursor 4 sit inside a pair and go to 1 and 3. Cursor 9 clamps to 5 and cursor -1
  // to 0.
  for (const auto& c : cases) EXPECT_EQ(ClampTextCursor(text, c.cursor), c.want) << c.cursor;
}

TEST(TextEditing, TheCapNeverCutsAPair) {
  struct Case {
    const char* name;
    size_t room;  // units still free under the cap
    std::u16string paste;
    std::u16string want_inserted;
  } cases[] = {
      {"one unit free for a pair", 1, kFace, u""},
      {"the pair would end past the cap", 2, u"a" + kFace, u"a"},
      {"the pair just fits", 3, u"a" + kFace, u"a" + kFace},
      {"the second of adjacent pairs is cut", 3, kFace + kCat, kFace},
  };
  for (const Case& c : cases) {
    // The text is filled with 'z' up to room units short of the cap, and the cursor goes at its
    // end, so whatever is inserted forms the tail.
    std::u16string text(kMaxEditedTextLength - c.room, u'z');
    int64_t cursor = static_cast<int64_t>(text.size());
    // InsertText returns true exactly when some of the paste went in. With room 2, "a" fits but
    // kFace would need the one unit left plus one more, so only "a" goes in and the result is
    // true. With room 1 and kFace alone, nothing goes in and the result is false.
    EXPECT_EQ(InsertText(text, cursor, c.paste), !c.want_inserted.empty()) << c.name;
    // The units after the old filler are exactly what was inserted.
    EXPECT_EQ(text.substr(kMaxEditedTextLength - c.room), c.want_inserted) << c.name;
    // The cursor always ends after the inserted units, which is the end of the text.
    EXPECT_EQ(cursor, static_cast<int64_t>(text.size())) << c.name;
    EXPECT_FALSE(HoldsHalfACharacter(text)) << c.name;
  }
}

}  // namespace
