// The operations of interface construction bound to the GUI framework and the card game, and the check
// of a parameter text against its control type's declaration.
#include <memory>

#include "client/user_interface.h"
#include "game/cards.h"
#include "game/match.h"
#include "game/music.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_lifecycle.h"
#include "gui/control_variables.h"
#include "gui/control_type.h"
#include "gui/design_file.h"
#include "gui/graphic.h"
#include "script/evaluate.h"
#include "script/number_text.h"

namespace {

// The number of parameters a type declares: its Parameters come first, then the implicit "Disable"
// and "Time" (top-level types) or "Time" and "Item" after the owner's linked slots (item designs).
int64_t DeclaredParameterCount(const ControlType& type) {
  return type.is_item_design ? type.time_slot - type.first_own_slot : type.time_slot - 1;
}

// How many parameters a compiled text passes: the root's arguments when it is a call, else one.
int64_t PassedParameterCount(const Script& script) {
  if (!script.root) return 0;
  return script.root->kind == NodeKind::Call ? ArgumentCount(script.root) : 1;
}

void FreeScriptOnce(Script* script) {
  if (script) FreeScript(script->id);
}

int64_t Create(int64_t number, std::u16string_view type, std::u16string_view parameters) {
  Control* control = CreateControl(number, type, parameters);
  return control ? control->number : -1;
}

void CreateCosineValue(int64_t number, float start) { CreateAnimatedValue(number, EaseCosine, start); }
float ValueNow(int64_t number) { return AnimatedValueNow(number); }

void ChooseMusic() { UpdateMusic(-1.0f, kMusicNormal); }

void Board(int64_t& width, int64_t& height, int64_t& top) {
  const Match& match = CurrentMatch();
  width = match.board_width;
  height = match.board_height;
  top = match.board_top;
}

int64_t PictureSprite(int64_t slot) { return static_cast<int64_t>(GraphicSprite(slot, 0)); }

int64_t CardSprite(std::u16string_view name) {
  const CardDefinition* definition = FindCardDefinition(name);
  if (!definition || definition->Image == kNoCardPicture) return -1;
  Picture sprite = GraphicSprite(definition->Image, 0);
  return sprite == 0 ? -1 : static_cast<int64_t>(sprite);
}

bool TypeExists(std::u16string_view type) { return FindControlType(type) != nullptr; }

std::u16string ParameterError(std::u16string_view type, std::u16string_view parameters) {
  return ParameterTextError(type, parameters);
}

}  // namespace

std::u16string ParameterTextError(std::u16string_view type_name, std::u16string_view parameters) {
  const ControlType* type = FindControlType(type_name);
  if (!type || !type->parameters) return u"Der Typ '" + std::u16string(type_name) + u"' ist nicht definiert.";
  Script* text = CompileScript(-1, parameters, kCompileParentMap | kCompileParentFrame | kCompileReserved,
                               type->parameters->id);
  if (!text) return ScriptErrorText();
  std::u16string error;
  const int64_t passed = PassedParameterCount(*text);
  const int64_t declared = DeclaredParameterCount(*type);
  if (passed > declared) {
    error = u"Es wurden " + IntegerAsText(passed) + u" Parameter übergeben, der Typ nimmt höchstens " +
            IntegerAsText(declared) + u".";
  } else {
    // Passed into a copy of the type's frame, exactly as a new control receives them.
    std::unique_ptr<VariableFrame, void (*)(VariableFrame*)> frame(NewVariableFrame(type->parameters->id),
                                                                    FreeVariableFrame);
    SetScriptErrorText(u"");
    RunScript(text, frame.get(), true, 0);
    error = ScriptErrorText();
    SetScriptErrorText(u"");
  }
  FreeScriptOnce(text);
  return error;
}

InterfaceOps RealInterfaceOps() {
  InterfaceOps ops;
  ops.type_exists = TypeExists;
  ops.parameter_error = ParameterError;
  ops.create_control = Create;
  ops.push_context = PushContext;
  ops.pop_context = [] { PopContext(); };
  ops.add_item = AddItem;
  ops.set_item_disabled = SetItemDisabled;
  ops.set_item_value = SetItemValue;
  ops.set_hidden = SetControlHidden;
  ops.set_disabled = SetControlDisabled;
  ops.set_value = SetControlValue;
  ops.get_variable = GetControlVariable;
  ops.set_variable = SetControlVariable;
  ops.set_tooltip = SetControlToolTip;
  ops.bind_key = BindKey;
  ops.create_animated_value = CreateCosineValue;
  ops.animated_value_now = ValueNow;
  ops.update_music = ChooseMusic;
  ops.board = Board;
  ops.picture_sprite = PictureSprite;
  ops.card_sprite = CardSprite;
  return ops;
}
