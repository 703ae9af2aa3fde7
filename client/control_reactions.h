// The client's reactions to its interface, chosen by the number of the control that fired an event:
// the main menu and the icons, the tutorial's buttons, the settings window with its previews, the
// online window with the login and the registration, the lobby, and the match windows; and the one
// raw window event the game owns, the release of a lifted hand card.
//
// Files: menu_reactions.cpp (menu, icons, tutorial), settings_reactions.cpp (settings window),
// online_reactions.cpp (online, validation and progress windows), lobby_reactions.cpp (lobby),
// match_reactions.cpp (match windows, the hand-card release). Each reaction runs to its end before
// the next queued event is handled; a reaction that builds the interface again ends the handling of
// the pass's queue (RebuildInterfaceNow).
#pragma once

#include <array>

#include "client/client_steps.h"

// The reaction of every control number that has one (the table HandleControlEvent dispatches through).
std::array<ControlEventHandler, kControlCount> ControlReactions();

// The left button was released: a lifted hand card is played, or the choice between three equal
// cards opens.
void HandCardRelease();

// Builds every window again from inside a reaction. The events still queued in this pass came from
// controls that are gone, so the rest of the queue is dropped.
void RebuildInterfaceNow();
