// Variables by name, the slot accessors, and the quoting of texts for script literals.
#include "script/variables.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/core/short_quote.h"
#include "script/evaluate.h"
#include "tests/script/script_test_support.h"

namespace {

// Script 1 is compiled with 0x100000, so Width, Alpha and Text already hold -7, 0.5 and 'hi' in
// slots 0, 1 and 2 when each test starts.
class Variables : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestVocabulary();
    control = CompileScript(1, u"Width.i = -7, Alpha.f = 0.5, Text.s = 'hi'", 0x100000);
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override { ResetScriptLanguage(); }
  Script* control = nullptr;
};

TEST_F(Variables, ReadByName) {
  EXPECT_EQ(A(VariableText(control, u"Width")), "-7");
  EXPECT_EQ(A(VariableText(control, u"Alpha")), "0.5");
  EXPECT_EQ(A(VariableText(control, u"Text")), "hi");
  // An unknown name reads as empty text rather than failing.
  EXPECT_EQ(A(VariableText(control, u"Absent")), "");
  EXPECT_EQ(A(StringVariableText(control, u"Text")), "hi");
  SetScriptErrorText(u"");
  // Reading an integer as a string gives "" and sets the type message.
  EXPECT_EQ(A(StringVariableText(control, u"Width")), "");
  EXPECT_EQ(A(ScriptErrorText()), "Die Variable \"Width\" wurde mit einem anderen Typen (Integer) definiert.");
  EXPECT_EQ(VariableSlotIndex(control, u"Alpha"), 1);
  // An absent name also gives 0, the index Width has.
  EXPECT_EQ(VariableSlotIndex(control, u"Absent"), 0);
  EXPECT_EQ(VariableCount(control), 3u);
}

TEST_F(Variables, FindVariableSlot) {
  SetScriptErrorText(u"");
  // A type mismatch gives nullptr with a message; an unknown name gives nullptr and leaves the
  // text empty.
  EXPECT_EQ(FindVariableSlot(control, u"Width", ValueType::Float), nullptr);
  EXPECT_EQ(A(ScriptErrorText()), "Die Variable \"Width\" wurde mit einem anderen Typen (Integer) definiert.");
  SetScriptErrorText(u"");
  EXPECT_EQ(FindVariableSlot(control, u"Nothing", ValueType::Float), nullptr);
  EXPECT_EQ(A(ScriptErrorText()), "");
  ValueType type = ValueType::None;
  // With None the slot is found whatever its type, and that type is reported.
  EXPECT_EQ(FindVariableSlot(control, u"Text", ValueType::None, nullptr, &type), &control->frame->slots[2]);
  EXPECT_EQ(type, ValueType::String);
  // Another frame of the same script; a frame too small for the slot gives none.
  VariableFrame* copy = NewVariableFrame(1);
  EXPECT_EQ(FindVariableSlot(control, u"Alpha", ValueType::Float, copy), &copy->slots[1]);
  // A default frame has no slots, so even index 0 gives nullptr.
  VariableFrame tiny;
  EXPECT_EQ(FindVariableSlot(control, u"Alpha", ValueType::Float, &tiny), nullptr);
  EXPECT_EQ(FrameSlot(&tiny, 0), nullptr);
  EXPECT_EQ(FrameSlot(copy, -1), nullptr);
  EXPECT_EQ(FrameSlot(copy, 2), &copy->slots[2]);
  FreeVariableFrame(copy);
}

TEST_F(Variables, SetVariableText) {
  // Integer texts accept $ for hex ($1F = 31) and % for binary (%101 = 5). Text that is not a
  // number gives 0, and leading spaces and trailing junk are skipped ("  -12x" gives -12). Float
  // texts behave alike, and string texts are stored as they are.
  struct Case {
    const char16_t* name;
    const char16_t* text;
    const char* stored;
  } cases[] = {
      {u"Width", u"$1F", "31"},    {u"Width", u"%101", "5"},  {u"Width", u"abc", "0"},
      {u"Width", u"  -12x", "-12"}, {u"Alpha", u"1.25", "1.25"}, {u"Alpha", u"x", "0"},
      {u"Text", u"12", "12"},      {u"Text", u"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(SetVariableText(control, c.name, c.text));
    EXPECT_EQ(A(VariableText(control, c.name)), c.stored) << A(c.name) << " " << A(c.text);
  }
  // A script's map declares nothing for an unknown name.
  EXPECT_FALSE(SetVariableText(control, u"Unknown", u"1"));
  EXPECT_EQ(VariableCount(control), 3u);
  // Into another frame of the script.
  VariableFrame* copy = NewVariableFrame(1);
  EXPECT_TRUE(SetVariableText(control, u"Width", u"99", copy));
  EXPECT_EQ(A(VariableText(control, u"Width", copy)), "99");
  // The script's own frame still holds -12, the last value the loop stored.
  EXPECT_EQ(A(VariableText(control, u"Width")), "-12");
  FreeVariableFrame(copy);
}

TEST_F(Variables, GlobalNamesSetBeforeTheirDeclaration) {
  // The application may set a global before the design declares it; the declaration takes it over.
  EXPECT_TRUE(SetVariableText(nullptr, u"Volume", u"0.75"));
  // Before its declaration, the global Volume set by the application is not visible to the
  // compiler.
  EXPECT_EQ(CompileError("Volume + 1"), "Semantischer Fehler: Die Variable \"Volume\" ist nicht definiert.");
  ASSERT_NE(CompileScript(-1, u"Volume.f", 0x500011), nullptr) << A(ScriptErrorText());
  // The declaration keeps 0.75 rather than resetting the value.
  EXPECT_EQ(A(VariableText(nullptr, u"Volume")), "0.75");
  EXPECT_EQ(RunText("Volume * 2.0"), "1.5");
}

TEST_F(Variables, SetFloatVariable) {
  EXPECT_TRUE(SetFloatVariable(nullptr, u"Pi", 3.14159274f));
  // 3.14159274f is printed with ten significant digits, giving "3.141592741".
  EXPECT_EQ(A(VariableText(nullptr, u"Pi")), "3.141592741");
  EXPECT_EQ(RunText("Pi"), "3.141592741");
  EXPECT_TRUE(SetFloatVariable(control, u"Alpha", 0.25f));
  EXPECT_EQ(A(VariableText(control, u"Alpha")), "0.25");
  // This is the declaring call, so its message says "bereits", unlike the lookup message of
  // FindVariableSlot.
  EXPECT_FALSE(SetFloatVariable(control, u"Width", 1.0f));
  EXPECT_EQ(A(ScriptErrorText()), "Die Variable \"Width\" wurde bereits mit einem anderen Typen (Integer) definiert.");
}

// A name of any length from a file is quoted cut in either message about its other type.
TEST_F(Variables, ANameOfAnotherTypeIsQuotedCut) {
  // The name is 300000 characters long. Both messages quote only kShortQuoteLength of them,
  // followed by an ellipsis.
  const std::u16string name(300000, u'N');
  Script* scope = CompileScript(2, name + u".i = 1", 0x100000);
  ASSERT_NE(scope, nullptr) << A(ScriptErrorText());
  const std::string cut = std::string(kShortQuoteLength, 'N') + "\u2026";
  const struct {
    const char* what;
    bool (*ask)(Script* scope, std::u16string_view name);
    std::string message;
  } cases[] = {
      {"declared again", [](Script* s, std::u16string_view n) { return SetFloatVariable(s, n, 1.0f); },
       "Die Variable \"" + cut + "\" wurde bereits mit einem anderen Typen (Integer) definiert."},
      {"looked up",
       [](Script* s, std::u16string_view n) { return FindVariableSlot(s, n, ValueType::Float) != nullptr; },
       "Die Variable \"" + cut + "\" wurde mit einem anderen Typen (Integer) definiert."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetScriptErrorText(u"");
    EXPECT_FALSE(c.ask(scope, name));
    EXPECT_EQ(A(ScriptErrorText()), c.message);
  }
}

TEST_F(Variables, EscapeScriptStringKeepsBackslashes) {
  // Only the quote gets a backslash; existing backslashes are kept. So "\n" stays an escape, which
  // the literal then reads as a newline.
  EXPECT_EQ(A(EscapeScriptString(u"it's")), "it\\'s");
  EXPECT_EQ(A(EscapeScriptString(u"a\\nb")), "a\\nb");
  EXPECT_EQ(RunText("'" + A(EscapeScriptString(u"line\\nbreak 'quoted'")) + "'"), "line\nbreak 'quoted'");
  EXPECT_EQ(A(EscapeScriptString(u"")), "");
}

TEST_F(Variables, QuotingRoundTripsAnyText) {
  // Quoting doubles each backslash and escapes the quote: a\'b becomes a\\\'b.
  EXPECT_EQ(A(QuoteScriptLiteral(u"a\\'b")), "a\\\\\\'b");
  // The fixed seed makes the 2000 random texts the same on every run.
  std::mt19937 random(12345);
  // The alphabet mixes quotes, backslashes, escape letters, control characters, NUL, lone
  // surrogates and U+FFFF with ordinary characters.
  const char16_t alphabet[] = {u'\'', u'\\', u'n', u't', u'\n', u'\r', u'\t', u'\0', 0x1,  u'a', u' ', u'/',
                               u'*',  0xE4,  0x20AC, 0xD83D, 0xDE00, 0xDC00, 0xFFFF, u'$', u'%', u'"'};
  for (int round = 0; round < 2000; ++round) {
    std::u16string text;
    size_t length = random() % 24;
    for (size_t k = 0; k < length; ++k) text += alphabet[random() % std::size(alphabet)];
    std::u16string source = u"'" + QuoteScriptLiteral(text) + u"'";
    Script* script = CompileScript(-1, source, 0, -1);
    ASSERT_NE(script, nullptr) << A(ScriptErrorText());
    EXPECT_EQ(RunScript(script, nullptr, false, 0), text);
    FreeScript(script->id);
  }
  // Inside a larger text as a parameter, a hostile name cannot end the literal and add code.
  std::u16string hostile = u"x', Boom(1), '\\";
  Script* script = CompileScript(-1, u"List('" + QuoteScriptLiteral(hostile) + u"', 'b')", 0, -1);
  ASSERT_NE(script, nullptr) << A(ScriptErrorText());
  // The quoted text comes back whole as List's first argument, joined with "b".
  EXPECT_EQ(RunScript(script, nullptr, false, 0), hostile + u"|b");
}

}  // namespace
