// The stand-in vocabulary of the script tests.
#include "tests/script/script_test_support.h"

#include <cmath>

#include "script/assign.h"
#include "script/convert.h"
#include "script/evaluate.h"
#include "script/function_registry.h"
#include "script/node.h"

namespace {

// The identity conversions ii, ff and ss return their one argument unchanged.
int64_t Same(const ScriptNode* n) { return IntegerArgument(n, 0); }
float SameF(const ScriptNode* n) { return FloatArgument(n, 0); }
std::u16string SameS(const ScriptNode* n) { return StringArgument(n, 0); }
// Integer +, - and * go through uint64_t so results wrap modulo 2^64; for example, INT64_MAX + 1
// gives INT64_MIN.
int64_t PlusIII(const ScriptNode* n) {
  return static_cast<int64_t>(static_cast<uint64_t>(IntegerArgument(n, 0)) + static_cast<uint64_t>(IntegerArgument(n, 1)));
}
// In the mixed overloads the integer operand is converted to float before adding.
float PlusFIF(const ScriptNode* n) { return static_cast<float>(IntegerArgument(n, 0)) + FloatArgument(n, 1); }
float PlusFFI(const ScriptNode* n) { return FloatArgument(n, 0) + static_cast<float>(IntegerArgument(n, 1)); }
float PlusFFF(const ScriptNode* n) { return FloatArgument(n, 0) + FloatArgument(n, 1); }
std::u16string PlusSSS(const ScriptNode* n) { return StringArgument(n, 0) + StringArgument(n, 1); }
int64_t MinusIII(const ScriptNode* n) {
  return static_cast<int64_t>(static_cast<uint64_t>(IntegerArgument(n, 0)) - static_cast<uint64_t>(IntegerArgument(n, 1)));
}
float MinusFFF(const ScriptNode* n) { return FloatArgument(n, 0) - FloatArgument(n, 1); }
// Negation is computed as 0 minus the unsigned value, so negating INT64_MIN wraps back to
// INT64_MIN.
int64_t MinusII(const ScriptNode* n) { return static_cast<int64_t>(0 - static_cast<uint64_t>(IntegerArgument(n, 0))); }
float MinusFF(const ScriptNode* n) { return -FloatArgument(n, 0); }
int64_t TimesIII(const ScriptNode* n) {
  return static_cast<int64_t>(static_cast<uint64_t>(IntegerArgument(n, 0)) * static_cast<uint64_t>(IntegerArgument(n, 1)));
}
float TimesFFF(const ScriptNode* n) { return FloatArgument(n, 0) * FloatArgument(n, 1); }
float DivideFFF(const ScriptNode* n) { return FloatArgument(n, 0) / FloatArgument(n, 1); }
float PowerFFF(const ScriptNode* n) { return std::pow(FloatArgument(n, 0), FloatArgument(n, 1)); }
// Repeated wrapping multiplication. An exponent of 0 or below gives 1, and at most 64 factors are
// used. So 2^70 is computed as 2^64, which wraps to 0.
int64_t PowerIII(const ScriptNode* n) {
  int64_t base = IntegerArgument(n, 0), exponent = IntegerArgument(n, 1), result = 1;
  for (int64_t k = 0; k < exponent && k < 64; ++k) result = static_cast<int64_t>(static_cast<uint64_t>(result) * static_cast<uint64_t>(base));
  return result;
}
// The comparisons and Not give their truth value as the integer 1 or 0.
int64_t LessIII(const ScriptNode* n) { return IntegerArgument(n, 0) < IntegerArgument(n, 1); }
int64_t EqualIII(const ScriptNode* n) { return IntegerArgument(n, 0) == IntegerArgument(n, 1); }
int64_t EqualISS(const ScriptNode* n) { return StringArgument(n, 0) == StringArgument(n, 1); }
int64_t NotII(const ScriptNode* n) { return IntegerArgument(n, 0) == 0; }
// Only the chosen branch is fetched. Each IntegerArgument call evaluates its argument anew, as
// WhileIII's repeated calls rely on, so the other branch is not evaluated.
int64_t IfIIII(const ScriptNode* n) { return IntegerArgument(n, 0) ? IntegerArgument(n, 1) : IntegerArgument(n, 2); }
std::u16string IfSISS(const ScriptNode* n) { return IntegerArgument(n, 0) ? StringArgument(n, 1) : StringArgument(n, 2); }
// Each pass re-evaluates the condition and then the body. The loop stops when the condition is 0
// or ScriptLoopMayContinue refuses; the result is always 0.
int64_t WhileIII(const ScriptNode* n) {
  while (IntegerArgument(n, 0) != 0 && ScriptLoopMayContinue()) IntegerArgument(n, 1);
  return 0;
}
// Takes the largest of all ArgumentCount(n) arguments, starting from -2147483648.
int64_t MaxIII_(const ScriptNode* n) {
  int64_t best = -2147483648LL;
  for (int64_t k = 0; k < ArgumentCount(n); ++k) best = std::max(best, IntegerArgument(n, k));
  return best;
}
// Joins all arguments with "|"; for example, List('a', 'b') gives "a|b".
std::u16string ListSS_(const ScriptNode* n) {
  std::u16string out;
  for (int64_t k = 0; k < ArgumentCount(n); ++k) out += (k ? u"|" : u"") + StringArgument(n, k);
  return out;
}
int64_t TwiceII(const ScriptNode* n) { return 2 * IntegerArgument(n, 0); }

}  // namespace

// Both the registry and the script state are cleared first, so the registrations below are the
// only functions. In each signature the first letter matches the handler's return type (i for
// int64_t, f for float, s for u16string) and the rest its arguments; for example, PlusFIF is
// "fif".
void RegisterTestVocabulary() {
  ClearScriptFunctions();
  ResetScriptLanguage();
  g_script_loop_budget = -1;
  // Set is registered with no handler and an empty signature.
  RegisterScriptFunction(u"Set", nullptr, u"");
  // Each row of handlers pairs column by column with `signatures`, so every scoped setter gets the
  // same five overloads in the same order.
  const char16_t* scoped[3] = {u"SetGlobal", u"SetLocal", u"SetLink"};
  ScriptHandler setters[3][5] = {
      {SetGlobalIII, SetGlobalIIF, SetGlobalFFI, SetGlobalFFF, SetGlobalSSS},
      {SetLocalIII, SetLocalIIF, SetLocalFFI, SetLocalFFF, SetLocalSSS},
      {SetLinkIII, SetLinkIIF, SetLinkFFI, SetLinkFFF, SetLinkSSS},
  };
  const char16_t* signatures[5] = {u"iii", u"iif", u"ffi", u"fff", u"sss"};
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 5; ++k) RegisterScriptFunction(scoped[s], setters[s][k], signatures[k]);
  RegisterScriptFunction(u"Compound", CompoundStatements, u"i**_");
  RegisterScriptFunction(u"Integer", Same, u"ii");
  RegisterScriptFunction(u"Integer", IntegerFromFloat, u"if");
  RegisterScriptFunction(u"Integer", IntegerFromString, u"is");
  RegisterScriptFunction(u"Float", FloatFromInteger, u"fi");
  RegisterScriptFunction(u"Float", SameF, u"ff");
  RegisterScriptFunction(u"Float", FloatFromString, u"fs");
  RegisterScriptFunction(u"String", StringFromInteger, u"si");
  RegisterScriptFunction(u"String", StringFromFloat, u"sf");
  RegisterScriptFunction(u"String", SameS, u"ss");
  RegisterScriptFunction(u"Plus", PlusIII, u"iii");
  RegisterScriptFunction(u"Plus", PlusFIF, u"fif");
  RegisterScriptFunction(u"Plus", PlusFFI, u"ffi");
  RegisterScriptFunction(u"Plus", PlusFFF, u"fff");
  RegisterScriptFunction(u"Minus", MinusIII, u"iii");
  RegisterScriptFunction(u"Minus", MinusFFF, u"fff");
  RegisterScriptFunction(u"Times", TimesIII, u"iii");
  RegisterScriptFunction(u"Times", TimesFFF, u"fff");
  RegisterScriptFunction(u"Divide", DivideFFF, u"fff");
  // Minus also gets one-argument overloads for negation, registered after its two-argument ones.
  RegisterScriptFunction(u"Minus", MinusII, u"ii");
  RegisterScriptFunction(u"Minus", MinusFF, u"ff");
  RegisterScriptFunction(u"Power", PowerIII, u"iii");
  RegisterScriptFunction(u"Power", PowerFFF, u"fff");
  RegisterScriptFunction(u"Equal", EqualIII, u"iii");
  RegisterScriptFunction(u"Less", LessIII, u"iii");
  RegisterScriptFunction(u"Not", NotII, u"ii");
  RegisterScriptFunction(u"If", IfIIII, u"iiii");
  RegisterScriptFunction(u"If", IfSISS, u"siss");
  RegisterScriptFunction(u"Max", MaxIII_, u"iii_");
  RegisterScriptFunction(u"Plus", PlusSSS, u"sss");
  RegisterScriptFunction(u"Equal", EqualISS, u"iss");
  RegisterScriptFunction(u"List", ListSS_, u"sS_");
  RegisterScriptFunction(u"While", WhileIII, u"iii");
  RegisterScriptFunction(u"Twice", TwiceII, u"iI");
}

// Compiles with parent -1, runs once with no frame, and frees the script afterwards so that
// repeated calls leave no scripts behind.
std::string RunText(std::string_view source, int64_t flags) {
  Script* script = CompileScript(-1, U(source), flags, -1);
  if (script == nullptr) return "error: " + A(ScriptErrorText());
  std::string text = A(RunScript(script, nullptr, false, 0));
  FreeScript(script->id);
  return text;
}

// Gives "" when the text compiles, freeing the script it made.
std::string CompileError(std::string_view source, int64_t flags) {
  Script* script = CompileScript(-1, U(source), flags, -1);
  if (script == nullptr) return A(ScriptErrorText());
  FreeScript(script->id);
  return "";
}
