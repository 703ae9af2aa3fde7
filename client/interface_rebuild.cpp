// Building the interface again from inside a reaction. (Kept apart from the reaction table: the
// interface's header and the control numbers both name the sliding windows' values.)
#include "client/control_reactions.h"
#include "client/user_interface.h"
#include "gui/control_events.h"

void RebuildInterfaceNow() {
  BuildUserInterface();
  ClearEventQueue();
}
