// Conveniences for reaching controls by number.
#include "client/interface_access.h"

#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "gui/graphic.h"
#include "script/number_text.h"
#include "support/localisation.h"

// All three placeholder parameters are passed empty.
std::u16string Tr(std::u16string_view key) { return TranslateText(key, u"", u"", u""); }

void SetText(int64_t control, std::u16string_view variable, std::u16string_view text) {
  SetControlVariable(control, variable, text);
}

void SetNumber(int64_t control, std::u16string_view variable, int64_t value) {
  // Numbers are stored as text; ReadNumber turns them back with TextAsInteger.
  SetControlVariable(control, variable, IntegerAsText(value));
}

int64_t ReadNumber(int64_t control, std::u16string_view variable) {
  return TextAsInteger(GetControlVariable(control, variable));
}

void Show(int64_t control) { SetControlHidden(control, 0); }
void Hide(int64_t control) { SetControlHidden(control, 1); }
// `false` sets the disabled flag to 1, `true` clears it.
void Enable(int64_t control, bool enabled) { SetControlDisabled(control, enabled ? 0 : 1); }

bool IsHidden(int64_t control) {
  const int64_t state = ControlState(control);
  return state == 0 || (state & 8) != 0;
}

// Only frame 0 of the graphic is asked for.
int64_t SpriteOf(int64_t graphic) { return GraphicSprite(graphic, 0); }
