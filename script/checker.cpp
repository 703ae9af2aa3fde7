// The semantic check. Flow: CheckScript -> CheckScriptNode (depth first) -> ResolveVariable /
// CheckDefine / MatchOverload -> InsertConversion. Every accepted node has a type and a handler, so
// no evaluation can reach a missing handler.
#include "script/checker.h"

#include "platform/core/short_quote.h"
#include "script/convert.h"
#include "script/function_registry.h"
#include "script/leaf_handlers.h"
#include "script/parser.h"
#include "script/script.h"

namespace {

std::u16string Quoted(std::u16string_view text) { return u"\"" + ShortQuote(text) + u"\""; }

// Only the last message survives, because each failure overwrites context.error. The function
// always returns false so callers can write `return Fail(...)`.
bool Fail(CompileContext& context, std::u16string message) {
  context.error = u"Semantischer Fehler: " + std::move(message);
  return false;
}

// Upper and lower case map to the same type. Any other letter, including '*' and '_', gives None.
ValueType LetterType(char16_t letter) {
  switch (letter) {
    case u'i': case u'I': return ValueType::Integer;
    case u'f': case u'F': return ValueType::Float;
    case u's': case u'S': return ValueType::String;
    default: return ValueType::None;
  }
}

// The plain "Set" counts as an assignment too. It is renamed below to the scoped handler name.
bool IsAssignment(const std::u16string& name) {
  return name == u"Set" || name == u"SetLocal" || name == u"SetGlobal" || name == u"SetLink";
}

bool CheckScriptNode(CompileContext& context, SyntaxNode* node);

// The search goes through script locals, then globals, then the link map, and the first scope with
// a typed entry wins. A local therefore shadows a global of the same name. The index 0, 1 or 2 is
// kept in node->scope.
bool ResolveVariable(CompileContext& context, SyntaxNode* node) {
  Script* script = context.script;
  const VariableMap* maps[3] = {script->variables.get(), &GlobalVariableMap(), script->link_map.get()};
  for (int64_t scope = 0; scope < 3; ++scope) {
    if (maps[scope] == nullptr) continue;
    auto it = maps[scope]->find(node->text);
    // A name stored before any declaration has no type yet and counts as undefined.
    if (it == maps[scope]->end() || it->second.type == ValueType::None) continue;
    node->kind = TokenKind::Identifier;
    node->type = it->second.type;
    // The slot index travels in value.integer, and FlattenNode later copies it into the flat
    // node's value.slot.
    node->value.integer = it->second.slot;
    node->scope = scope;
    node->handler = VariableReader(scope, node->type);
    // Clearing matters when CheckDefine resolves the Define call node in place, because its
    // operands would otherwise stay under a variable node.
    node->arguments.clear();
    return true;
  }
  return Fail(context, u"Die Variable " + Quoted(node->text) + u" ist nicht definiert.");
}

bool CheckDefine(CompileContext& context, SyntaxNode* node) {
  // A lone operand has no type letter to judge.
  if (node->arguments.size() < 2)
    return Fail(context, u"Falsche Parameter-Anzahl für die Funktion " + Quoted(u"Define()") + u".");
  // The type letter (the last operand) is judged before the name, so "1.5.2" names the wrong type.
  const std::u16string& letter = node->arguments.back()->text;
  // Only lowercase letters are accepted here, unlike LetterType, so "I" is refused.
  ValueType type = letter == u"i" ? ValueType::Integer
                   : letter == u"f" ? ValueType::Float
                   : letter == u"s" ? ValueType::String
                                    : ValueType::None;
  if (type == ValueType::None)
    return Fail(context, u"Nur die Typen Integer(i), Float(f) und String(s) sind möglich.");
  // Only "name.letter" declares: a call of Define with another operand count, or a first operand that
  // is no name, is refused instead of declaring a variable named after some other token.
  if (node->arguments.size() != 2)
    return Fail(context, u"Falsche Parameter-Anzahl für die Funktion " + Quoted(u"Define()") + u".");
  SyntaxNode* name = node->arguments[0];
  if (name->kind != TokenKind::Identifier) return Fail(context, u"Nur Variablen kann ein Wert zugewiesen werden.");
  // When DeclareVariable gives null, the reason is taken from ScriptErrorText.
  if (DeclareVariable(context.script, name->text, type) == nullptr) return Fail(context, ScriptErrorText());
  // The Define node takes the variable's name and is resolved in place. Define therefore evaluates
  // as a read of the newly declared variable.
  node->text = name->text;
  return ResolveVariable(context, node);
}

// Bends an expected signature with a final "_" to the actual argument count.
std::u16string FitRepeat(std::u16string expected, size_t actual_length) {
  // Example: "i_" with 3 actual arguments drops the '_' and repeats the 'i' to give "iii". With 0
  // arguments it gives "".
  if (expected.empty() || expected.back() != u'_') return expected;
  // Only the repeated letter may be missing. For "ss_" with 0 arguments, 0+2 < 3 returns it
  // unchanged, and the size test in MatchOverload then rejects it.
  if (actual_length + 2 < expected.size()) return expected;
  expected.pop_back();
  if (expected.empty()) return expected;
  char16_t last = expected.back();
  expected.resize(actual_length, last);
  return expected;
}

// The caller has already confirmed that the name is registered, so `overloads` is not null.
// Overloads are tried in registration order, and the first exact letter match wins.
bool MatchOverload(CompileContext& context, SyntaxNode* node, std::u16string actual) {
  const std::vector<FunctionOverload>* overloads = FindScriptFunction(node->text);
  bool count_fits = false;
  for (const FunctionOverload& overload : *overloads) {
    // Only overloads that can be evaluated take part: a typed result and a handler.
    ValueType result = overload.signature.empty() ? ValueType::None : LetterType(overload.signature[0]);
    // An uppercase result letter, or a missing handler, excludes the overload.
    if (result == ValueType::None || overload.signature[0] < u'a' || !overload.handler.IsSet()) continue;
    std::u16string expected = FitRepeat(overload.signature.substr(1), actual.size());
    if (expected.size() != actual.size()) continue;
    for (size_t k = 0; k < expected.size() && k < node->arguments.size(); ++k) {
      char16_t letter = expected[k];
      // InsertConversion returns the argument unchanged when it already has the type. The actual
      // letter becomes uppercase so the comparison below matches.
      if (letter == u'I' || letter == u'F' || letter == u'S') {
        node->arguments[k] = InsertConversion(context, node->arguments[k], LetterType(letter));
        actual[k] = letter;
      } else if (letter == u'*') {
        actual[k] = u'*';
      }
    }
    // Lowercase letters need the exact type: actual "if" fails against "ii" but, after conversion,
    // matches "iF".
    if (actual == expected) {
      node->handler = overload.handler;
      node->type = result;
      node->argument_count = static_cast<int64_t>(node->arguments.size());
      return true;
    }
    // Any overload reaching here had the right count, so the message names a wrong type rather
    // than a wrong count.
    count_fits = true;
  }
  std::u16string name = Quoted(node->text + u"()");
  if (count_fits) return Fail(context, u"Falscher Parameter-Typ für die Funktion " + name + u".");
  return Fail(context, u"Falsche Parameter-Anzahl für die Funktion " + name + u".");
}

// Only literal kinds reach this function, so the default case is String.
bool CheckLiteral(SyntaxNode* node) {
  switch (node->kind) {
    case TokenKind::Integer: node->handler = IntegerConstant; node->type = ValueType::Integer; break;
    case TokenKind::Float: node->handler = FloatConstant; node->type = ValueType::Float; break;
    default: node->handler = StringConstant; node->type = ValueType::String; break;
  }
  return true;
}

bool CheckScriptNode(CompileContext& context, SyntaxNode* node) {
  switch (node->kind) {
    case TokenKind::Identifier: return ResolveVariable(context, node);
    case TokenKind::Integer:
    case TokenKind::Float:
    case TokenKind::String: return CheckLiteral(node);
    case TokenKind::Operator:
    case TokenKind::Call: break;
    case TokenKind::Punctuation: return false;
  }
  // Operators are renamed to function names and then checked as calls.
  if (node->kind == TokenKind::Operator) node->text = OperatorName(node->text);
  node->kind = TokenKind::Call;
  // Define is handled before the registry lookup, so it needs no registration.
  if (node->text == u"Define") return CheckDefine(context, node);
  if (FindScriptFunction(node->text) == nullptr)
    return Fail(context, u"Die Funktion " + Quoted(node->text + u"()") + u" ist nicht definiert.");
  // A unary minus on a numeric literal folds into a negative literal. Integers are negated in
  // uint64_t, which wraps instead of overflowing: 5 becomes 2^64−5, then -5 as int64_t.
  if (node->text == u"Minus" && node->arguments.size() == 1 &&
      (node->arguments[0]->kind == TokenKind::Integer || node->arguments[0]->kind == TokenKind::Float)) {
    const SyntaxNode* literal = node->arguments[0];
    node->kind = literal->kind;
    if (literal->kind == TokenKind::Integer)
      node->value.integer = static_cast<int64_t>(0 - static_cast<uint64_t>(literal->value.integer));
    else
      node->value.real = -literal->value.real;
    // The node becomes a plain leaf, and CheckLiteral gives it its handler and type.
    node->text.clear();
    node->arguments.clear();
    node->argument_count = 0;
    return CheckLiteral(node);
  }
  std::u16string actual;
  // Children are checked first, depth first. Each argument adds its type letter to `actual`, and a
  // zero letter adds nothing.
  for (SyntaxNode* argument : node->arguments) {
    if (!CheckScriptNode(context, argument)) return false;
    if (char16_t letter = ValueTypeLetter(argument->type)) actual.push_back(letter);
  }
  if (IsAssignment(node->text)) {
    // SetLocal, SetGlobal and SetLink called by name are routed like "=", so their handlers only
    // ever see a variable node of their own scope.
    if (node->arguments.empty() || node->arguments[0]->kind != TokenKind::Identifier)
      return Fail(context, u"Nur Variablen kann ein Wert zugewiesen werden.");
    // The array is indexed by ResolveVariable's scope order. For example, Set(g, 1) with g found
    // among the globals becomes SetGlobal.
    static const char16_t* const kScoped[3] = {u"SetLocal", u"SetGlobal", u"SetLink"};
    node->text = kScoped[node->arguments[0]->scope];
    if (FindScriptFunction(node->text) == nullptr)
      return Fail(context, u"Die Funktion " + Quoted(node->text + u"()") + u" ist nicht definiert.");
  }
  return MatchOverload(context, node, std::move(actual));
}

}  // namespace

SyntaxNode* InsertConversion(CompileContext& context, SyntaxNode* node, ValueType type) {
  // When either type is None, the node is returned unconverted.
  if (node->type == type || node->type == ValueType::None || type == ValueType::None) return node;
  static const ScriptHandler kConversions[3][3] = {
      // from Integer, Float, String; to Integer, Float, String
      {{}, FloatFromInteger, StringFromInteger},
      {IntegerFromFloat, {}, StringFromFloat},
      {IntegerFromString, FloatFromString, {}},
  };
  static const char16_t* const kNames[3] = {u"Integer", u"Float", u"String"};
  SyntaxNode* conversion = context.NewNode();
  conversion->kind = TokenKind::Call;
  conversion->text = kNames[static_cast<int>(type) - 1];
  conversion->type = type;
  // Subtracting 1 maps Integer, Float and String to rows and columns 0–2. The empty diagonal is
  // never read, because equal types returned above.
  conversion->handler = kConversions[static_cast<int>(node->type) - 1][static_cast<int>(type) - 1];
  conversion->arguments.push_back(node);
  conversion->argument_count = 1;
  // The conversion node sits one level above the node it wraps.
  conversion->depth = node->depth + 1;
  return conversion;
}

bool CheckScript(CompileContext& context) {
  // A null root fails without setting a message.
  if (context.root == nullptr) return false;
  return CheckScriptNode(context, context.root);
}
