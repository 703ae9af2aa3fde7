// Constants and variable readers. A slot that is missing (outside the frame, an unset link) reads 0.
#include "script/leaf_handlers.h"

#include "script/runtime.h"

namespace {

// Each reader falls back to 0, 0.0f or an empty text when the slot lookup yields null, so a
// missing variable never stops evaluation.
int64_t IntegerOf(const VariableSlot* slot) { return slot ? slot->value.integer : 0; }
float FloatOf(const VariableSlot* slot) { return slot ? slot->value.real : 0.0f; }
std::u16string TextOf(const VariableSlot* slot) { return slot ? slot->text : std::u16string(); }

}  // namespace

int64_t IntegerConstant(const ScriptNode* node) { return node->value.integer; }
float FloatConstant(const ScriptNode* node) { return node->value.real; }
// The text is held behind a pointer in the node and copied out on every read; the constant itself
// is never changed.
std::u16string StringConstant(const ScriptNode* node) { return *node->value.text; }

// IntegerOperand, FloatOperand and TextOperand recognise the three local readers by address and
// read the slot themselves, so any change to how these read must be made there as well.
int64_t ReadLocalInteger(const ScriptNode* node) { return IntegerOf(LocalSlot(node->value.slot)); }
float ReadLocalFloat(const ScriptNode* node) { return FloatOf(LocalSlot(node->value.slot)); }
std::u16string ReadLocalString(const ScriptNode* node) { return TextOf(LocalSlot(node->value.slot)); }
int64_t ReadGlobalInteger(const ScriptNode* node) { return IntegerOf(GlobalSlot(node->value.slot)); }
float ReadGlobalFloat(const ScriptNode* node) { return FloatOf(GlobalSlot(node->value.slot)); }
std::u16string ReadGlobalString(const ScriptNode* node) { return TextOf(GlobalSlot(node->value.slot)); }
int64_t ReadLinkInteger(const ScriptNode* node) { return IntegerOf(LinkedSlot(node->value.slot)); }
float ReadLinkFloat(const ScriptNode* node) { return FloatOf(LinkedSlot(node->value.slot)); }
std::u16string ReadLinkString(const ScriptNode* node) { return TextOf(LinkedSlot(node->value.slot)); }

// Rows follow the scope numbers and columns the value type; the type's enumerator minus one picks
// the column, so the three types after None must keep the order Integer, Float, String.
ScriptHandler VariableReader(int64_t scope, ValueType type) {
  static const ScriptHandler kReaders[3][3] = {
      {ReadLocalInteger, ReadLocalFloat, ReadLocalString},
      {ReadGlobalInteger, ReadGlobalFloat, ReadGlobalString},
      {ReadLinkInteger, ReadLinkFloat, ReadLinkString},
  };
  // Any other scope, or no type, gives an empty handler: scope 3 or -1 returns {}.
  if (scope < 0 || scope > 2 || type == ValueType::None) return {};
  return kReaders[scope][static_cast<int>(type) - 1];
}
