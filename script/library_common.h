// Small rules shared by the library's handlers: operand reading, truth of a value, the text length cap,
// 32-bit positions and wrapping Integer arithmetic.
#pragma once

#include <cstdint>
#include <string>

#include "script/leaf_handlers.h"
#include "script/node.h"
#include "script/runtime.h"

// Texts built by the library are cut at this many code units, so that a hostile count or a doubling
// loop cannot exhaust memory.
#ifdef QV_FUZZ_BUILD
// The fuzzer reaches the cap in nearly every loop; a small one keeps its runs fast.
inline constexpr size_t kMaxScriptTextLength = size_t(64) * 1024;
#else
inline constexpr size_t kMaxScriptTextLength = size_t(16) * 1024 * 1024;
#endif

// Argument k of a call. Constants and local variables, which most operands of design expressions
// are, are read in place, saving an indirect call each; the reading must stay the same as the
// readers' in script/leaf_handlers.cpp (a missing slot reads 0).
inline int64_t IntegerOperand(const ScriptNode* node, int64_t k) {
  const ScriptNode* argument = Argument(node, k);
  if (argument->kind == NodeKind::IntegerConstant) return argument->value.integer;
  if (argument->evaluate.integer == ReadLocalInteger) {
    const VariableSlot* slot = LocalSlot(argument->value.slot);
    return slot != nullptr ? slot->value.integer : 0;
  }
  return EvaluateIntegerNode(argument);
}
inline float FloatOperand(const ScriptNode* node, int64_t k) {
  const ScriptNode* argument = Argument(node, k);
  if (argument->kind == NodeKind::FloatConstant) return argument->value.real;
  if (argument->evaluate.real == ReadLocalFloat) {
    const VariableSlot* slot = LocalSlot(argument->value.slot);
    return slot != nullptr ? slot->value.real : 0.0f;
  }
  return EvaluateFloatNode(argument);
}

// Texts of arguments without a copy where that is safe. A constant's text never changes while the
// script exists, so StableText reads it in place and evaluates anything else into `storage`.
// TextOperand also reads a local variable's text in place; that reference lasts only until anything
// else runs (a later argument could assign the variable, a growing frame moves its slots), so it is
// for the argument a handler evaluates last, or one whose text is used up at once.
inline const std::u16string& StableText(const ScriptNode* node, int64_t k, std::u16string& storage) {
  const ScriptNode* argument = Argument(node, k);
  if (argument->kind == NodeKind::StringConstant) return *argument->value.text;
  storage = EvaluateStringNode(argument);
  return storage;
}
inline const std::u16string& TextOperand(const ScriptNode* node, int64_t k, std::u16string& storage) {
  const ScriptNode* argument = Argument(node, k);
  if (argument->kind == NodeKind::StringConstant) return *argument->value.text;
  if (argument->evaluate.text == ReadLocalString) {
    if (const VariableSlot* slot = LocalSlot(argument->value.slot)) return slot->text;
    storage.clear();
    return storage;
  }
  storage = EvaluateStringNode(argument);
  return storage;
}

// Truth: an Integer when not 0, a Float when not 0.0 (-0.0 and NaN are false), a String when not empty.
inline bool IntegerTruth(int64_t value) { return value != 0; }
inline bool FloatTruth(float value) { return value > 0.0f || value < 0.0f; }
inline bool StringTruth(const std::u16string& value) { return !value.empty(); }

// Evaluates argument k of a call, typed by the overload's letter, and gives its truth.
template <ValueType T>
inline bool ArgumentTruth(const ScriptNode* node, int64_t k) {
  if constexpr (T == ValueType::Integer) return IntegerTruth(IntegerOperand(node, k));
  else if constexpr (T == ValueType::Float) return FloatTruth(FloatOperand(node, k));
  else {
    std::u16string storage;
    return StringTruth(TextOperand(node, k, storage));
  }
}

// Positions and counts of the text functions are taken as 32-bit values; larger ones saturate.
inline int64_t SaturateTo32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return value;
}

// Two's-complement wrap-around without undefined behaviour.
inline int64_t WrapAdd(int64_t a, int64_t b) { return static_cast<int64_t>(uint64_t(a) + uint64_t(b)); }
inline int64_t WrapSubtract(int64_t a, int64_t b) { return static_cast<int64_t>(uint64_t(a) - uint64_t(b)); }
inline int64_t WrapMultiply(int64_t a, int64_t b) { return static_cast<int64_t>(uint64_t(a) * uint64_t(b)); }
