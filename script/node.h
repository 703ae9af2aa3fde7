// ScriptNode: one node of a compiled script's flat evaluation buffer, and the handler contract.
//
// Writing a handler (an operator or function of the script library):
//   - A handler receives its own call node and returns the node's value: int64_t for an Integer result,
//     float for a Float, std::u16string for a String (IntegerHandler, FloatHandler, StringHandler).
//   - ArgumentCount(node) tells how many arguments the call has; Argument(node, k) gives argument k.
//     The overload's signature fixes each argument's type at compile time, so the handler evaluates it
//     with the matching IntegerArgument / FloatArgument / StringArgument (or the Evaluate*Node forms on
//     an argument node). For a `*` parameter look at Argument(node, k)->type first; ExecuteNode
//     evaluates any node and drops its value. An upper-case parameter letter has already had its
//     conversion node inserted, so the argument arrives in the upper-case letter's type.
//   - A handler decides itself whether and how often each argument is evaluated (If, While, And...).
//     Evaluation has no error path: return a value of the node's type for every input.
//   - A loop asks ScriptLoopMayContinue() once per pass, so tests and fuzzers can bound it.
//   - Register with RegisterScriptFunction (script/function_registry.h), e.g.
//       int64_t PlusIII(const ScriptNode* node) { return IntegerArgument(node, 0) + IntegerArgument(node, 1); }
//       RegisterScriptFunction(u"Plus", PlusIII, u"iii");
//
// Layout: every node is 32 bytes; a call node is followed directly by its argument addresses, one
// 8-byte pointer each. Nodes sit in pre-order in one buffer allocated once per script, so evaluating a
// node is an indirect call through its own handler, with no allocation besides String values' texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ValueType : int64_t { None = 0, Integer = 1, Float = 2, String = 3 };

// The type as the compiler's messages name it: "(Integer)", "(Float)", "(String)"; "" for none.
constexpr const char16_t* ValueTypeLabel(ValueType type) {
  switch (type) {
    case ValueType::Integer: return u"(Integer)";
    case ValueType::Float: return u"(Float)";
    case ValueType::String: return u"(String)";
    case ValueType::None: break;
  }
  return u"";
}

// The type's letter in signatures: 'i', 'f', 's'; 0 for none.
constexpr char16_t ValueTypeLetter(ValueType type) {
  switch (type) {
    case ValueType::Integer: return u'i';
    case ValueType::Float: return u'f';
    case ValueType::String: return u's';
    case ValueType::None: break;
  }
  return 0;
}

enum class NodeKind : int64_t {
  IntegerConstant = 1,
  FloatConstant = 2,
  StringConstant = 3,
  Variable = 6,
  Call = 8,  // an operator, a function or an inserted conversion
};

struct ScriptNode;

using IntegerHandler = int64_t (*)(const ScriptNode* node);
using FloatHandler = float (*)(const ScriptNode* node);
using StringHandler = std::u16string (*)(const ScriptNode* node);

// The handler of a node; which member is live follows from the node's type (the first letter of the
// chosen overload's signature).
union ScriptHandler {
  IntegerHandler integer;
  FloatHandler real;
  StringHandler text;

  constexpr ScriptHandler() : integer(nullptr) {}
  constexpr ScriptHandler(std::nullptr_t) : integer(nullptr) {}
  constexpr ScriptHandler(IntegerHandler handler) : integer(handler) {}
  constexpr ScriptHandler(FloatHandler handler) : real(handler) {}
  constexpr ScriptHandler(StringHandler handler) : text(handler) {}
  constexpr bool IsSet() const { return integer != nullptr; }
};

struct ScriptNode {
  NodeKind kind;
  ValueType type;
  ScriptHandler evaluate;
  union {
    int64_t integer;             // IntegerConstant: the value
    float real;                  // FloatConstant: the value
    const std::u16string* text;  // StringConstant: the text, owned by the script's buffer
    int64_t slot;                // Variable: the slot index in its scope's frame
    int64_t count;               // Call: the number of arguments
  } value;

  // The argument addresses stored right behind a call node.
  const ScriptNode* const* Arguments() const {
    return reinterpret_cast<const ScriptNode* const*>(this + 1);
  }
};
static_assert(sizeof(ScriptNode) == 32, "the flat buffer's size is counted with this layout");

inline int64_t ArgumentCount(const ScriptNode* node) { return node->value.count; }
inline const ScriptNode* Argument(const ScriptNode* node, int64_t k) { return node->Arguments()[k]; }

inline int64_t EvaluateIntegerNode(const ScriptNode* node) { return node->evaluate.integer(node); }
inline float EvaluateFloatNode(const ScriptNode* node) { return node->evaluate.real(node); }
inline std::u16string EvaluateStringNode(const ScriptNode* node) { return node->evaluate.text(node); }

inline int64_t IntegerArgument(const ScriptNode* node, int64_t k) { return EvaluateIntegerNode(Argument(node, k)); }
inline float FloatArgument(const ScriptNode* node, int64_t k) { return EvaluateFloatNode(Argument(node, k)); }
inline std::u16string StringArgument(const ScriptNode* node, int64_t k) {
  return EvaluateStringNode(Argument(node, k));
}

// Evaluates a node of any type and drops its value; a node without type is not evaluated.
inline void ExecuteNode(const ScriptNode* node) {
  switch (node->type) {
    case ValueType::Integer: EvaluateIntegerNode(node); break;
    case ValueType::Float: EvaluateFloatNode(node); break;
    case ValueType::String: EvaluateStringNode(node); break;
    case ValueType::None: break;
  }
}

// Passes left for loops of the running script; below 0 means unbounded (the normal case). Tests and
// the fuzzer set a budget so that an endless While ends.
inline int64_t g_script_loop_budget = -1;

inline bool ScriptLoopMayContinue() {
  if (g_script_loop_budget < 0) return true;
  if (g_script_loop_budget == 0) return false;
  --g_script_loop_budget;
  return true;
}
