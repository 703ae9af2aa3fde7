// Assignment and sequence handlers. The value is evaluated first, then the slot is looked up (so a
// value that ran another script cannot leave a stale slot), stored and read back.
#include "script/assign.h"

#include "script/number_text.h"
#include "script/runtime.h"

namespace {

using SlotFinder = VariableSlot* (*)(int64_t index);

// Argument 0's slot index goes to Find only after the caller has evaluated argument 1 into
// `value`. A null slot drops the store and gives 0. The result is read back from the slot, so a
// nested assignment yields the value actually stored.
template <SlotFinder Find>
int64_t StoreInteger(const ScriptNode* node, int64_t value) {
  VariableSlot* slot = Find(Argument(node, 0)->value.slot);
  if (slot == nullptr) return 0;
  slot->value.integer = value;
  return slot->value.integer;
}

// This works like StoreInteger, but a null slot gives 0.0f. The 64-bit field is zeroed before the
// Float is written over its first 32 bits.
template <SlotFinder Find>
float StoreFloat(const ScriptNode* node, float value) {
  VariableSlot* slot = Find(Argument(node, 0)->value.slot);
  if (slot == nullptr) return 0.0f;
  slot->value.integer = 0;  // a Float uses the first 32 bits; keep the rest defined
  slot->value.real = value;
  return slot->value.real;
}

// `value` is taken by value and moved into the slot. The handler returns a copy of the slot's
// text, or an empty string when the slot is missing.
template <SlotFinder Find>
std::u16string StoreText(const ScriptNode* node, std::u16string value) {
  VariableSlot* slot = Find(Argument(node, 0)->value.slot);
  if (slot == nullptr) return {};
  slot->text = std::move(value);
  return slot->text;
}

// Find is a template parameter, so each scope (local, global, link) gets its own instantiation and
// no scope test runs at evaluation time.
template <SlotFinder Find>
int64_t SetIII(const ScriptNode* node) { return StoreInteger<Find>(node, IntegerArgument(node, 1)); }
template <SlotFinder Find>
int64_t SetIIF(const ScriptNode* node) { return StoreInteger<Find>(node, FloatToInteger(FloatArgument(node, 1))); }
template <SlotFinder Find>
float SetFFI(const ScriptNode* node) { return StoreFloat<Find>(node, static_cast<float>(IntegerArgument(node, 1))); }
template <SlotFinder Find>
float SetFFF(const ScriptNode* node) { return StoreFloat<Find>(node, FloatArgument(node, 1)); }
template <SlotFinder Find>
std::u16string SetSSS(const ScriptNode* node) { return StoreText<Find>(node, StringArgument(node, 1)); }

}  // namespace

// These wrappers fix the scope. The checker rewrites Set, and direct calls by name, to the handler
// of the variable's own scope.
int64_t SetLocalIII(const ScriptNode* node) { return SetIII<LocalSlot>(node); }
int64_t SetLocalIIF(const ScriptNode* node) { return SetIIF<LocalSlot>(node); }
float SetLocalFFI(const ScriptNode* node) { return SetFFI<LocalSlot>(node); }
float SetLocalFFF(const ScriptNode* node) { return SetFFF<LocalSlot>(node); }
std::u16string SetLocalSSS(const ScriptNode* node) { return SetSSS<LocalSlot>(node); }

int64_t SetGlobalIII(const ScriptNode* node) { return SetIII<GlobalSlot>(node); }
int64_t SetGlobalIIF(const ScriptNode* node) { return SetIIF<GlobalSlot>(node); }
float SetGlobalFFI(const ScriptNode* node) { return SetFFI<GlobalSlot>(node); }
float SetGlobalFFF(const ScriptNode* node) { return SetFFF<GlobalSlot>(node); }
std::u16string SetGlobalSSS(const ScriptNode* node) { return SetSSS<GlobalSlot>(node); }

int64_t SetLinkIII(const ScriptNode* node) { return SetIII<LinkedSlot>(node); }
int64_t SetLinkIIF(const ScriptNode* node) { return SetIIF<LinkedSlot>(node); }
float SetLinkFFI(const ScriptNode* node) { return SetFFI<LinkedSlot>(node); }
float SetLinkFFF(const ScriptNode* node) { return SetFFF<LinkedSlot>(node); }
std::u16string SetLinkSSS(const ScriptNode* node) { return SetSSS<LinkedSlot>(node); }

// Each argument runs in order through ExecuteNode, so a later statement sees the stores of earlier
// ones. An empty sequence does nothing, and the result is always 0.
int64_t CompoundStatements(const ScriptNode* node) {
  int64_t count = ArgumentCount(node);
  for (int64_t k = 0; k < count; ++k) ExecuteNode(Argument(node, k));
  return 0;
}
