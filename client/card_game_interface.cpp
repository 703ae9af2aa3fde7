// The card game's way to the interface and the session, filled from the GUI framework's controls by
// number and from the session record.
#include "client/card_game_interface.h"

#include "client/client_session.h"
#include "client/interface_access.h"
#include "game/game_interface.h"
#include "gui/control.h"

void InstallCardGameInterface() {
  GameInterface table;
  table.show_control = Show;
  table.hide_control = Hide;
  table.control_hidden = IsHidden;
  table.set_control_variable = [](int64_t control, std::u16string_view name, std::u16string_view text) {
    SetControlVariable(control, name, text);
  };
  table.control_variable = [](int64_t control, std::u16string_view name) { return GetControlVariable(control, name); };
  table.set_control_value = [](int64_t control, int64_t value) { SetControlValue(control, value); };
  table.control_value = [](int64_t control) { return GetControlValue(control); };
  table.connection = [] { return Session().Connection; };
  table.tutorial_step = [] { return Session().TutorialStep; };
  table.game_tips = [] { return Session().GameTips; };
  SetGameInterface(table);
}
