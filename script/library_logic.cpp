// The logic operators and the control functions, one template per behaviour, one instance per overload.
#include "script/library_logic.h"

#include "script/library_common.h"

namespace {

// One-letter aliases that mirror the letters of the overload suffixes.
constexpr ValueType I = ValueType::Integer;
constexpr ValueType F = ValueType::Float;
constexpr ValueType S = ValueType::String;

template <ValueType A, ValueType B>
int64_t AndOf(const ScriptNode* node) {
  // A false left operand returns 0 without evaluating the right one, so the right operand's side
  // effects do not happen.
  if (!ArgumentTruth<A>(node, 0)) return 0;
  return ArgumentTruth<B>(node, 1) ? 1 : 0;
}

template <ValueType A, ValueType B>
int64_t OrOf(const ScriptNode* node) {
  // A true left operand returns 1 without evaluating the right one.
  if (ArgumentTruth<A>(node, 0)) return 1;
  return ArgumentTruth<B>(node, 1) ? 1 : 0;
}

template <ValueType A, ValueType B>
int64_t XOrOf(const ScriptNode* node) {
  // XOr needs both truths, so both operands are always evaluated, the left one first.
  bool a = ArgumentTruth<A>(node, 0);
  bool b = ArgumentTruth<B>(node, 1);
  return a != b ? 1 : 0;
}

template <ValueType R>
auto BranchValue(const ScriptNode* branch) {
  // Constant branches are read in place to save a handler call, as IntegerOperand does for
  // operands. A String branch is always evaluated into a new text.
  if constexpr (R == ValueType::Integer) {
    return branch->kind == NodeKind::IntegerConstant ? branch->value.integer : EvaluateIntegerNode(branch);
  } else if constexpr (R == ValueType::Float) {
    return branch->kind == NodeKind::FloatConstant ? branch->value.real : EvaluateFloatNode(branch);
  }
  else return EvaluateStringNode(branch);
}

template <ValueType C, ValueType R>
auto IfOf(const ScriptNode* node) {
  // Only the chosen branch is evaluated: argument 1 when the condition is true, argument 2
  // otherwise. If(0, a, b) never runs a.
  return BranchValue<R>(Argument(node, ArgumentTruth<C>(node, 0) ? 1 : 2));
}

template <ValueType C, ValueType B>
int64_t WhileOf(const ScriptNode* node) {
  // The condition is evaluated again before each pass, and ScriptLoopMayContinue is consulted only
  // when the condition is true. The body's value is discarded and the loop's own value is always
  // 0.
  const ScriptNode* body = Argument(node, 1);
  while (ArgumentTruth<C>(node, 0) && ScriptLoopMayContinue()) BranchValue<B>(body);
  return 0;
}

}  // namespace

int64_t AndIII(const ScriptNode* node) { return AndOf<I, I>(node); }
int64_t AndIIF(const ScriptNode* node) { return AndOf<I, F>(node); }
int64_t AndIFI(const ScriptNode* node) { return AndOf<F, I>(node); }
int64_t AndIFF(const ScriptNode* node) { return AndOf<F, F>(node); }
int64_t AndIIS(const ScriptNode* node) { return AndOf<I, S>(node); }
int64_t AndIFS(const ScriptNode* node) { return AndOf<F, S>(node); }
int64_t AndISI(const ScriptNode* node) { return AndOf<S, I>(node); }
int64_t AndISF(const ScriptNode* node) { return AndOf<S, F>(node); }
int64_t AndISS(const ScriptNode* node) { return AndOf<S, S>(node); }

int64_t OrIII(const ScriptNode* node) { return OrOf<I, I>(node); }
int64_t OrIIF(const ScriptNode* node) { return OrOf<I, F>(node); }
int64_t OrIFI(const ScriptNode* node) { return OrOf<F, I>(node); }
int64_t OrIFF(const ScriptNode* node) { return OrOf<F, F>(node); }
int64_t OrIIS(const ScriptNode* node) { return OrOf<I, S>(node); }
int64_t OrIFS(const ScriptNode* node) { return OrOf<F, S>(node); }
int64_t OrISI(const ScriptNode* node) { return OrOf<S, I>(node); }
int64_t OrISF(const ScriptNode* node) { return OrOf<S, F>(node); }
int64_t OrISS(const ScriptNode* node) { return OrOf<S, S>(node); }

int64_t XOrIII(const ScriptNode* node) { return XOrOf<I, I>(node); }
int64_t XOrIIF(const ScriptNode* node) { return XOrOf<I, F>(node); }
int64_t XOrIFI(const ScriptNode* node) { return XOrOf<F, I>(node); }
int64_t XOrIFF(const ScriptNode* node) { return XOrOf<F, F>(node); }
int64_t XOrIIS(const ScriptNode* node) { return XOrOf<I, S>(node); }
int64_t XOrIFS(const ScriptNode* node) { return XOrOf<F, S>(node); }
int64_t XOrISI(const ScriptNode* node) { return XOrOf<S, I>(node); }
int64_t XOrISF(const ScriptNode* node) { return XOrOf<S, F>(node); }
int64_t XOrISS(const ScriptNode* node) { return XOrOf<S, S>(node); }

// If names put the result letter first, then the condition and the branches, while IfOf takes the
// condition type first and the result type second.
int64_t IfIIII(const ScriptNode* node) { return IfOf<I, I>(node); }
float IfFIFF(const ScriptNode* node) { return IfOf<I, F>(node); }
std::u16string IfSISS(const ScriptNode* node) { return IfOf<I, S>(node); }
int64_t IfIFII(const ScriptNode* node) { return IfOf<F, I>(node); }
float IfFFFF(const ScriptNode* node) { return IfOf<F, F>(node); }
std::u16string IfSFSS(const ScriptNode* node) { return IfOf<F, S>(node); }
int64_t IfISII(const ScriptNode* node) { return IfOf<S, I>(node); }
float IfFSFF(const ScriptNode* node) { return IfOf<S, F>(node); }
std::u16string IfSSSS(const ScriptNode* node) { return IfOf<S, S>(node); }

// While names read I, then the condition letter, then the body letter, which are WhileOf's two
// template arguments in the same order.
int64_t WhileIII(const ScriptNode* node) { return WhileOf<I, I>(node); }
int64_t WhileIIF(const ScriptNode* node) { return WhileOf<I, F>(node); }
int64_t WhileIIS(const ScriptNode* node) { return WhileOf<I, S>(node); }
int64_t WhileIFI(const ScriptNode* node) { return WhileOf<F, I>(node); }
int64_t WhileIFF(const ScriptNode* node) { return WhileOf<F, F>(node); }
int64_t WhileIFS(const ScriptNode* node) { return WhileOf<F, S>(node); }
int64_t WhileISI(const ScriptNode* node) { return WhileOf<S, I>(node); }
int64_t WhileISF(const ScriptNode* node) { return WhileOf<S, F>(node); }
// NotII gives 1 for a zero operand and 0 for any other.
int64_t WhileISS(const ScriptNode* node) { return WhileOf<S, S>(node); }int64_t NotII(const ScriptNode* node) { return IntegerTruth(IntegerOperand(node, 0)) ? 0 : 1; }
// FloatTruth counts -0.0 and NaN as false, so Not gives 1 for both as well as for 0.0.
int64_t NotIF(const ScriptNode* node) { return FloatTruth(FloatOperand(node, 0)) ? 0 : 1; }
// Intended: Not of a text gives the text's own truth, not its opposite (Not("") is 0, Not("x") is 1).
int64_t NotIS(const ScriptNode* node) { return ArgumentTruth<S>(node, 0) ? 1 : 0; }
