// The entry points that run scripts, and the run result text.
#include "script/evaluate.h"

#include "script/number_text.h"
#include "script/runtime.h"

namespace {

// One shared text, which every RunScript and each non-null EvaluateString overwrites.
std::u16string& ResultText() {
  static std::u16string text;
  return text;
}

VariableFrame* FrameFor(const Script* script, VariableFrame* frame) {
  return frame != nullptr ? frame : script->frame.get();
}

// Numbers are turned into text by the number-text rules, and a None type gives "".
std::u16string ValueAsText(const ScriptNode* node) {
  switch (node->type) {
    case ValueType::Integer: return IntegerAsText(EvaluateIntegerNode(node));
    case ValueType::Float: return FloatAsText(EvaluateFloatNode(node));
    case ValueType::String: return EvaluateStringNode(node);
    case ValueType::None: break;
  }
  return {};
}

void PassParameters(const ScriptNode* root, VariableFrame* frame, int64_t first_slot) {
  // When the root is no call, the root alone is the single parameter, seen as an array of one.
  const ScriptNode* const* parameters = &root;
  int64_t count = 1;
  if (root->kind == NodeKind::Call) {
    parameters = root->Arguments();
    count = ArgumentCount(root);
  }
  for (int64_t i = 0; i < count; ++i) {
    const ScriptNode* parameter = parameters[i];
    VariableSlot* slot = SlotAt(frame, first_slot + i);
    // The first index past the frame's slots stops passing.
    if (slot == nullptr) return;
    if (parameter->type != slot->type) {
      // An untyped slot stops passing silently. A typed one also leaves a message naming the
      // 1-based parameter.
      if (slot->type != ValueType::None)
        SetScriptErrorText(u"Der " + IntegerAsText(i + 1) + u". Parameter wurde mit einem anderen Typen " +
                           ValueTypeLabel(slot->type) + u" definiert!");
      return;
    }
    switch (parameter->type) {
      case ValueType::Integer: {
        int64_t value = EvaluateIntegerNode(parameter);
        // The slot is fetched again after evaluation, as in the assignment handlers. A parameter
        // whose evaluation ran another script therefore does not write through an earlier pointer.
        if (VariableSlot* target = SlotAt(frame, first_slot + i)) target->value.integer = value;
        break;
      }
      case ValueType::Float: {
        float value = EvaluateFloatNode(parameter);
        if (VariableSlot* target = SlotAt(frame, first_slot + i)) {
          // The whole field is zeroed so the bytes past the 32-bit Float stay defined.
          target->value.integer = 0;
          target->value.real = value;
        }
        break;
      }
      case ValueType::String: {
        std::u16string value = EvaluateStringNode(parameter);
        if (VariableSlot* target = SlotAt(frame, first_slot + i)) target->text = std::move(value);
        break;
      }
      case ValueType::None: return;
    }
  }
}

}  // namespace

// This is the frame installed by the innermost active CurrentFrameScope.
VariableFrame* CurrentFrame() { return g_current_frame; }

const std::u16string& RunResultText() { return ResultText(); }

std::u16string RunScript(const Script* script, VariableFrame* frame, bool pass_parameters, int64_t first_slot) {
  if (script == nullptr || script->root == nullptr) return {};
  CurrentFrameScope scope(FrameFor(script, frame));
  // The text is cleared before either path, so parameter passing leaves it empty.
  ResultText().clear();
  if (pass_parameters) {
    PassParameters(script->root, g_current_frame, first_slot);
    return {};
  }
  std::u16string text = ValueAsText(script->root);
  ResultText() = text;
  return text;
}

// This does not touch ResultText. A String root of "12" is converted with TextAsInteger, and a
// Float root with FloatToInteger.
int64_t EvaluateInteger(const Script* script, VariableFrame* frame) {
  if (script == nullptr || script->root == nullptr) return 0;
  CurrentFrameScope scope(FrameFor(script, frame));
  const ScriptNode* root = script->root;
  switch (root->type) {
    case ValueType::Integer: return EvaluateIntegerNode(root);
    case ValueType::Float: return FloatToInteger(EvaluateFloatNode(root));
    case ValueType::String: return TextAsInteger(EvaluateStringNode(root));
    case ValueType::None: break;
  }
  return 0;
}

float EvaluateFloat(const Script* script, VariableFrame* frame) {
  if (script == nullptr || script->root == nullptr) return 0.0f;
  CurrentFrameScope scope(FrameFor(script, frame));
  const ScriptNode* root = script->root;
  switch (root->type) {
    case ValueType::Integer: return static_cast<float>(EvaluateIntegerNode(root));
    case ValueType::Float: return EvaluateFloatNode(root);
    case ValueType::String: return TextAsFloat(EvaluateStringNode(root));
    case ValueType::None: break;
  }
  return 0.0f;
}

std::u16string EvaluateString(const Script* script, VariableFrame* frame) {
  // Unlike the other entry points, a null script here still clears the result text.
  if (script == nullptr || script->root == nullptr) {
    ResultText().clear();
    return {};
  }
  CurrentFrameScope scope(FrameFor(script, frame));
  std::u16string text = ValueAsText(script->root);
  ResultText() = text;
  return text;
}

void ExecuteScript(const Script* script, VariableFrame* frame) {
  if (script == nullptr || script->root == nullptr) return;
  CurrentFrameScope scope(FrameFor(script, frame));
  // The root's value is dropped.
  ExecuteNode(script->root);
}
