// The table of reactions by control number, and what several reactions share.
#include "client/control_reactions.h"

#include "client/client_session.h"
#include "client/control_numbers.h"
#include "client/login_tasks.h"
#include "client/progress_window.h"
#include "client/reactions.h"

std::array<ControlEventHandler, kControlCount> ControlReactions() {
  std::array<ControlEventHandler, kControlCount> table{};
  auto set = [&table](std::initializer_list<int64_t> controls, ControlEventHandler reaction) {
    for (int64_t control : controls) table[static_cast<size_t>(control)] = reaction;
  };
  // Main menu, icons and tutorial.
  set({87}, OnTutorialButton);
  set({88}, OnOnlineMatchButton);
  set({89, 93}, OnSettingsButton);
  set({91, 95}, OnQuitButton);
  set({94}, OnMinimiseIcon);
  set({92}, OnLeaveMatchIcon);
  set({164}, OnTutorialLeave);
  set({165}, OnTutorialNext);
  // Settings window.
  set({46}, OnSettingsClosed);
  set({47}, OnApply);
  set({50}, OnLanguageChosen);
  set({52}, OnWindowSizeSlider);
  set({56}, OnSoundSwitch);
  set({57}, OnEffectsVolume);
  set({58}, OnVoiceVolume);
  set({59}, OnMusicVolume);
  // Online, validation and progress windows.
  set({112}, OnOnlinePage);
  set({116}, OnGuestButton);
  set({115}, OnLoginButton);
  set({120}, OnTransmitButton);
  set({166}, OnValidationClosed);
  set({168}, OnVerifyButton);
  set({129}, OnProgressButton);
  // Lobby.
  set({6}, OnLogoutButton);
  set({5}, OnReloadCoinsButton);
  set({73}, OnCreateMatchButton);
  set({122}, OnStakeSlider);
  set({121}, OnCreateMatchClosed);
  set({124}, OnCreateButton);
  set({70, 72}, OnMatchListOrJoin);
  set({40}, OnChatSend);
  set({137, 138}, OnJoinAnswer);
  set({170}, OnPlayComputerButton);
  // Match windows.
  set({25, 26, 27, 28, 29}, OnOpeningDrawPick);
  set({44, 45}, OnCardChoicePick);
  set({109, 110}, OnNinthOfficerAnswer);
  set({10}, OnAttackButton);
  set({11}, OnInstantVictoryButton);
  set({35, 36}, OnSmashWindowButton);
  set({67, 68}, OnDoubleChanceButton);
  set({158}, OnResultLeave);
  set({159}, OnResultContinue);
  set({74}, OnHintWindow);
  return table;
}

bool PlaysOnline() { return Session().Connection != 0 && Session().TutorialStep == 0; }

void AbandonLoginOrRegistration() {
  if (ProgressAwaits(kProgressLogin) || ProgressAwaits(kProgressRegistration)) HideProgress();
  CancelServerTask(kLoginTask);
  CancelServerTask(kRegistrationTask);
}
