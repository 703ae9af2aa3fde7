// Reactions of the main menu, the icons of the top strip and the tutorial's buttons.
#include "client/client_messages.h"
#include "client/control_reactions.h"
#include "client/interface_access.h"
#include "client/lobby.h"
#include "client/main_loop.h"
#include "client/offline_game.h"
#include "client/reactions.h"
#include "client/settings_visit.h"
#include "client/shell_platform.h"
#include "game/interface_numbers.h"

void OnTutorialButton(int64_t, const std::u16string&) {
  // The tutorial is offline: a login on its way would otherwise finish behind it.
  AbandonLoginOrRegistration();
  if (CurrentOfflineGame().start_tutorial) CurrentOfflineGame().start_tutorial();
}

void OnOnlineMatchButton(int64_t, const std::u16string&) {
  Hide(kSettingsWindow);
  Show(kOnlineWindow);
}

void OnSettingsButton(int64_t, const std::u16string&) { OpenSettingsWindow(); }

void OnQuitButton(int64_t, const std::u16string&) { Quit(); }

void OnMinimiseIcon(int64_t, const std::u16string&) {
  if (CurrentShellPlatform().minimise_window) CurrentShellPlatform().minimise_window();
}

void OnLeaveMatchIcon(int64_t, const std::u16string&) {
  SendLeaveMatch();
  CloseMatch();
  ShowLobby();
}

void OnTutorialLeave(int64_t, const std::u16string&) {
  if (CurrentOfflineGame().leave_tutorial) CurrentOfflineGame().leave_tutorial();
}

void OnTutorialNext(int64_t, const std::u16string&) {
  if (CurrentOfflineGame().advance_tutorial) CurrentOfflineGame().advance_tutorial();
}
