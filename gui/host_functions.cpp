// The interface-bound script functions. Each evaluates its arguments (the handler contract of the
// script language) and gives one value; only the editing functions change state.
#include "gui/host_functions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/control.h"
#include "gui/design_resources.h"
#include "gui/input_pass.h"
#include "gui/input_state.h"
#include "gui/text.h"
#include "gui/text_editing.h"
#include "gui/typeface.h"
#include "platform/surface.h"
#include "script/library_table.h"
#include "script/node.h"

namespace {

// The typeface number the design declared under `id`; one that names no typeface when it declared none.
int64_t TypefaceOfId(int64_t id) {
  const TypefaceResource* resource = TypefaceById(id);
  return resource != nullptr ? resource->typeface : kNoTypeface;
}

float TextWidthIS(const ScriptNode* node) {
  const int64_t id = IntegerArgument(node, 0);
  const std::u16string text = StringArgument(node, 1);
  return MeasureTextWidth(TypefaceOfId(id), text, kOwnValue);
}

float TextWidthISF(const ScriptNode* node) {
  const int64_t id = IntegerArgument(node, 0);
  const std::u16string text = StringArgument(node, 1);
  const float size = FloatArgument(node, 2);
  return MeasureTextWidth(TypefaceOfId(id), text, size);
}

float TextHeightIS(const ScriptNode* node) {
  const int64_t id = IntegerArgument(node, 0);
  const std::u16string text = StringArgument(node, 1);
  return MeasureTextHeight(TypefaceOfId(id), text, kOwnValue);
}

float TextHeightISF(const ScriptNode* node) {
  const int64_t id = IntegerArgument(node, 0);
  const std::u16string text = StringArgument(node, 1);
  const float size = FloatArgument(node, 2);
  return MeasureTextHeight(TypefaceOfId(id), text, size);
}

// A place a script gives between the halves of a pair of the edited text goes to before the pair, so
// that the caret drawn from GetCursor and the next edit both stand on a whole character. A place
// outside the text is kept: the next edit takes it into the text.
void PlaceTextCursor(int64_t cursor) {
  const VariableSlot* edited = EditedTextSlot();
  if (edited != nullptr && SplitsCharacter(edited->text, cursor)) --cursor;
  CurrentInput().TextCursor = cursor;
}

int64_t GetCursorI(const ScriptNode*) { return CurrentInput().TextCursor; }

int64_t SetCursorII(const ScriptNode* node) {
  PlaceTextCursor(IntegerArgument(node, 0));
  return 0;
}

// The first i characters nearest to x in width; the smallest i on a tie. Only whole characters count:
// a place inside a pair of the measured text is never taken, and the edited text (which a password
// field measures as stars) has the last word.
int64_t SetCursorIISI(const ScriptNode* node) {
  const int64_t id = IntegerArgument(node, 0);
  const std::u16string text = StringArgument(node, 1);
  const int64_t x = IntegerArgument(node, 2);
  const int64_t typeface = TypefaceOfId(id);
  const size_t last = std::min(text.size(), kMaxCursorSearchLength);
  int64_t best = 0;
  double best_distance = INFINITY;
  for (size_t i = 0; i <= last; ++i) {
    if (SplitsCharacter(text, static_cast<int64_t>(i))) continue;
    const float width = MeasureTextWidth(typeface, std::u16string_view(text).substr(0, i), kOwnValue);
    const double distance = std::fabs(static_cast<double>(width) - static_cast<double>(x));
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<int64_t>(i);
    }
  }
  PlaceTextCursor(best);
  return 0;
}

int64_t IsEditI(const ScriptNode*) {
  const InputState& input = CurrentInput();
  return input.CurrentControl != nullptr && input.CurrentControl == input.EditedControl ? 1 : 0;
}

// Editing starts only on a String variable of the current control; any other name leaves it as it was.
int64_t StartEditIS(const ScriptNode* node) {
  const std::u16string name = StringArgument(node, 0);
  InputState& input = CurrentInput();
  Control* control = input.CurrentControl;
  if (control == nullptr) return 0;
  const int64_t slot = StringVariableSlot(*control, name);
  if (slot < 0) return 0;
  input.EditedControl = control;
  input.EditedSlot = slot;
  // The current control is the one being walked or made active: seen until a walk misses it.
  input.EditedReached = true;
  const VariableSlot* text = EditedTextSlot();
  input.TextCursor = text != nullptr ? static_cast<int64_t>(text->text.size()) : 0;
  return 0;
}

int64_t StopEditI(const ScriptNode*) {
  InputState& input = CurrentInput();
  if (input.CurrentControl != nullptr && input.CurrentControl == input.EditedControl) input.EditedControl = nullptr;
  return 0;
}

int64_t MouseXI(const ScriptNode*) { return CurrentInput().RelativeMouseX; }
int64_t MouseYI(const ScriptNode*) { return CurrentInput().RelativeMouseY; }
int64_t MouseWheelI(const ScriptNode*) { return CurrentInput().WheelSteps; }
int64_t OutputWidthI(const ScriptNode*) { return CurrentSurface().Width(); }
int64_t OutputHeightI(const ScriptNode*) { return CurrentSurface().Height(); }
int64_t ParentXI(const ScriptNode*) { return CurrentInput().DrawOriginX; }
int64_t ParentYI(const ScriptNode*) { return CurrentInput().DrawOriginY; }

int64_t CountItemsI(const ScriptNode*) {
  const Control* control = CurrentInput().CurrentControl;
  return control != nullptr && control->items ? static_cast<int64_t>(control->items->controls.size()) : 0;
}

}  // namespace

void FillGuiHostFunctions(HostFunctions& host) {
  host.text_width = TextWidthIS;
  host.text_width_scaled = TextWidthISF;
  host.text_height = TextHeightIS;
  host.text_height_scaled = TextHeightISF;
  host.get_cursor = GetCursorI;
  host.set_cursor = SetCursorII;
  host.set_cursor_in_text = SetCursorIISI;
  host.is_edit = IsEditI;
  host.start_edit = StartEditIS;
  host.stop_edit = StopEditI;
  host.mouse_x = MouseXI;
  host.mouse_y = MouseYI;
  host.output_width = OutputWidthI;
  host.output_height = OutputHeightI;
  host.mouse_wheel = MouseWheelI;
  host.count_items = CountItemsI;
  host.parent_x = ParentXI;
  host.parent_y = ParentYI;
}
