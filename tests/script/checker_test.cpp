// Semantic check: checked trees with types and conversions, scopes, declarations, every message.
#include "script/checker.h"

#include <gtest/gtest.h>

#include "script/function_registry.h"
#include "script/lexer.h"
#include "script/parser.h"
#include "tests/script/script_test_support.h"

namespace {

// Registers the test vocabulary before each test and resets the script language afterwards, so
// functions and global variables registered by one test do not reach the next.
class Checker : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestVocabulary(); }
  void TearDown() override { ResetScriptLanguage(); }

  // The checked tree with types, checked in a fresh script of its own.
  std::string Checked(std::string_view source, std::string* error = nullptr, int64_t flags = 0) {
    // A throwaway script compiled from "0" gives the checker a Script to declare variables in; it
    // is freed by id before returning, whether or not the check succeeded.
    Script* script = CompileScript(-1, u"0", flags, -1);
    CompileContext context;
    std::u16string text = U(source);
    context.source = text;
    context.script = script;
    // The stages short-circuit: a lex or parse failure skips the check, and the error reported is
    // whatever the failing stage left in context.error.
    bool ok = LexScript(context) && ParseScript(context) && CheckScript(context);
    if (error) *error = A(context.error);
    // A failed check returns the empty string, which is what the Messages cases compare against.
    std::string tree = ok ? A(SyntaxTreeText(context.root, true)) : "";
    FreeScript(script->id);
    return tree;
  }
};

TEST_F(Checker, Trees) {
  struct Case {
    const char* source;
    const char* tree;
  } cases[] = {
      {"-5", "-5:i"},
      {"-$8000", "-32768:i"},
      {"-2.5", "-2.5:f"},
      {"-9223372036854775808", "-9223372036854775808:i"},
      {"-2 ^ 2", "Power:i(-2:i, 2:i)"},
      {"x.i = 3, x + 1", "Compound:i(SetLocal:i(x:i, 3:i), Plus:i(x:i, 1:i))"},
      {"x.f = 1, x + 2", "Compound:i(SetLocal:f(x:f, 1:i), Plus:f(x:f, 2:i))"},
      {"x.i = 2.5", "SetLocal:i(x:i, 2.5:f)"},
      {"Max(1, 2, 3)", "Max:i(1:i, 2:i, 3:i)"},
      {"Max(7)", "Max:i(7:i)"},
      {"List()", "List:s()"},
      {"List(1, 2.5)", "List:s(String:s(1:i), String:s(2.5:f))"},
      {"Twice('21')", "Twice:i(Integer:i('21':s))"},
      {"1 + 2.5", "Plus:f(1:i, 2.5:f)"},
      {"'a' + 'b'", "Plus:s('a':s, 'b':s)"},
      {"If(1, 'a', 'b')", "If:s(1:i, 'a':s, 'b':s)"},
      {"Set(x.s, 'v')", "SetLocal:s(x:s, 'v':s)"},
      {"SetGlobal(x.i, 4)", "SetLocal:i(x:i, 4:i)"},
      {"x.i; x.i; x", "Compound:i(x:i, x:i, x:i)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Checked(c.source, &error), c.tree) << c.source << " / " << error;
    // Resetting between cases matters: the first x-case declares x as Integer and the next
    // declares it as Float, which would otherwise fail as a redeclaration with another type.
    ResetScriptLanguage();
  }
}

// Every source here must fail the check, leaving an empty tree and exactly the given message.
// Names are case-sensitive (X.i does not declare x), a use before the declaration in the same text
// fails (x = 1, x.i), and redeclaring a name with another type names the type it was first given.
TEST_F(Checker, Messages) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"x + 1", "Semantischer Fehler: Die Variable \"x\" ist nicht definiert."},
      {"X.i, x", "Semantischer Fehler: Die Variable \"x\" ist nicht definiert."},
      {"x = 1, x.i", "Semantischer Fehler: Die Variable \"x\" ist nicht definiert."},
      {"x.q", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"x.1", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"3 = 4", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"x.i = y.i = 7", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"Set()", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"SetLocal(3, 4)", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"SetLink(1 + 1, 4)", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"Foo(1)", "Semantischer Fehler: Die Funktion \"Foo()\" ist nicht definiert."},
      {"7 ! 3", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Not()\"."},
      {"Plus(1, 2, 3)", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Plus()\"."},
      {"Max()", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Max()\"."},
      {"'a' + 1", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Plus()\"."},
      {"If(1, 2, 3.5)", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"If()\"."},
      {"s.s = 5", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"SetLocal()\"."},
      {"x.i, x.f", "Semantischer Fehler: Die Variable \"x\" wurde bereits mit einem anderen Typen (Integer) definiert."},
      {"x.s, x.i", "Semantischer Fehler: Die Variable \"x\" wurde bereits mit einem anderen Typen (String) definiert."},
      {"Define(x)", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Define()\"."},
      {"Define(x, i, i)", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Define()\"."},
      {"(1).i", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"x.i.i", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      // The type letter is judged before the name.
      {"1.5.2", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"(1).q", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"Define(x, i, q)", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Checked(c.source, &error), "") << c.source;
    EXPECT_EQ(error, c.message) << c.source;
    ResetScriptLanguage();
  }
}

TEST_F(Checker, ScopesLocalBeforeGlobalBeforeLink) {
  ASSERT_NE(DeclareVariable(nullptr, u"g", ValueType::Float), nullptr);
  ASSERT_NE(DeclareVariable(nullptr, u"both", ValueType::String), nullptr);
  // Script 1 declares p and l, which the child reaches through its link; the child's own both.i
  // shadows the global both of type String.
  Script* parent = CompileScript(1, u"p.i, l.s", 0, -1);
  ASSERT_NE(parent, nullptr);
  Script* child = CompileScript(2, u"both.i = 1", kCompileLinkParent, 1);
  ASSERT_NE(child, nullptr) << A(ScriptErrorText());
  CompileContext context;
  std::u16string text = u"both; g; l; p";
  context.source = text;
  context.script = child;
  ASSERT_TRUE(LexScript(context) && ParseScript(context) && CheckScript(context)) << A(context.error);
  // The root holds one argument per ;-separated part of the text, in order, so args[0] to args[3]
  // are both, g, l and p.
  const auto& args = context.root->arguments;
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0]->scope, 0);  // the local variable wins over the global one
  EXPECT_EQ(args[0]->type, ValueType::Integer);
  EXPECT_EQ(args[1]->scope, 1);
  EXPECT_EQ(args[2]->scope, 2);
  // For a link variable value.integer is its slot in the parent: l is the second variable the
  // parent declares, so 1.
  EXPECT_EQ(args[2]->value.integer, 1);
  EXPECT_EQ(args[3]->scope, 2);
  EXPECT_EQ(args[0]->value.integer, 2);  // after the two slots of the link scope
}

TEST_F(Checker, MatchingFollowsRegistrationOrder) {
  // An earlier overload with a converting letter wins over a later exact one.
  RegisterScriptFunction(u"Pick", +[](const ScriptNode*) -> int64_t { return 1; }, u"iF");
  RegisterScriptFunction(u"Pick", +[](const ScriptNode*) -> int64_t { return 2; }, u"ii");
  // Pick(5) yields 1 because overloads are tried in registration order and the first one accepts
  // the integer through its converting F letter.
  EXPECT_EQ(RunText("Pick(5)"), "1");
  // The conversion inserted for a failed overload stays: the later "ii" sees an F and fails too.
  RegisterScriptFunction(u"Keep", +[](const ScriptNode*) -> int64_t { return 1; }, u"iFs");
  RegisterScriptFunction(u"Keep", +[](const ScriptNode*) -> int64_t { return 2; }, u"iii");
  EXPECT_EQ(RunText("Keep(5, 6)"), "error: Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Keep()\".");
  // "*" takes any type; "**_" needs at least one argument.
  EXPECT_EQ(RunText("1; 'a'; 2.5"), "0");
  // An overload without a typed result can never be matched, so no node is left without handler.
  RegisterScriptFunction(u"Untyped", nullptr, u"x");
  // Because the name is registered, the call fails with the argument-count message rather than as
  // an unknown function.
  EXPECT_EQ(RunText("Untyped()"), "error: Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Untyped()\".");
}

}  // namespace
