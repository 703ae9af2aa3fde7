// The table of reactions by control number, and what several reactions share.
#include "client/control_reactions.h"

#include "client/client_session.h"
#include "client/login_tasks.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/user_interface.h"
#include "game/interface_numbers.h"
#include "gui/control_events.h"

// Each slot starts value-initialised, so a control number that no call below names gets no
// reaction. The table is built anew on every call.
std::array<ControlEventHandler, kControlCount> ControlReactions() {
  std::array<ControlEventHandler, kControlCount> table{};
  // The lambda writes one reaction into the slot of each listed number. For example,
  // kSettingsButton and kSettingsIcon both get OnSettingsButton, and the five opening-draw picks
  // 25..29 all get OnOpeningDrawPick. A number listed twice keeps the later reaction.
  auto set = [&table](std::initializer_list<int64_t> controls, ControlEventHandler reaction) {
    // The control numbers must lie below kControlCount, since they index the array directly.
    for (int64_t control : controls) table[static_cast<size_t>(control)] = reaction;
  };
  // Main menu, icons and tutorial.
  set({kTutorialButton}, OnTutorialButton);
  set({kOnlineMatchButton}, OnOnlineMatchButton);
  set({kSettingsButton, kSettingsIcon}, OnSettingsButton);
  set({kQuitButton, kQuitIcon}, OnQuitButton);
  set({kMinimizeIcon}, OnMinimiseIcon);
  set({kLeaveMatchIcon}, OnLeaveMatchIcon);
  set({kTutorialLeaveButton}, OnTutorialLeave);
  set({kTutorialNextButton}, OnTutorialNext);
  // Settings window.
  set({kSettingsWindow}, OnSettingsClosed);
  set({kApplyButton}, OnApply);
  set({kLanguageSelect}, OnLanguageChosen);
  set({kWindowSizeSlider}, OnWindowSizeSlider);
  set({kSoundSwitch}, OnSoundSwitch);
  set({kEffectsSlider}, OnEffectsVolume);
  set({kVoiceSlider}, OnVoiceVolume);
  set({kMusicSlider}, OnMusicVolume);
  // Online, validation and progress windows.
  set({kOnlinePages}, OnOnlinePage);
  set({kGuestButton}, OnGuestButton);
  set({kLoginButton}, OnLoginButton);
  set({kTransmitButton}, OnTransmitButton);
  set({kValidationWindow}, OnValidationClosed);
  set({kVerifyButton}, OnVerifyButton);
  set({kProgressButton}, OnProgressButton);
  // Lobby.
  set({kLogoutButton}, OnLogoutButton);
  set({kReloadCoinsButton}, OnReloadCoinsButton);
  set({kCreateMatchButton}, OnCreateMatchButton);
  set({kStakeSlider}, OnStakeSlider);
  set({kCreateMatchWindow}, OnCreateMatchClosed);
  set({kCreateButton}, OnCreateButton);
  set({kMatchList, kJoinButton}, OnMatchListOrJoin);
  set({kChatSendButton}, OnChatSend);
  set({kJoinAcceptButton, kJoinRejectButton}, OnJoinAnswer);
  set({kPlayComputerButton}, OnPlayComputerButton);
  // Match windows.
  set({kOpeningDrawFirstPick, kOpeningDrawFirstPick + 1, kOpeningDrawFirstPick + 2, kOpeningDrawFirstPick + 3,
       kOpeningDrawFirstPick + 4},
      OnOpeningDrawPick);
  set({kCardChoiceFirstButton, kCardChoiceSecondButton}, OnCardChoicePick);
  set({kNinthOfficerYesButton, kNinthOfficerNoButton}, OnNinthOfficerAnswer);
  set({kAttackButton}, OnAttackButton);
  set({kInstantVictoryButton}, OnInstantVictoryButton);
  set({kSmashButton, kSmashHoldButton}, OnSmashWindowButton);
  set({kDoubleChanceShowButton, kDoubleChanceHideButton}, OnDoubleChanceButton);
  set({kLobbyButton}, OnResultLeave);
  set({kNextGameButton}, OnResultContinue);
  set({kHintWindow}, OnHintWindow);
  return table;
}

// A tutorial counts as not online even with an open connection: both a nonzero Connection and
// TutorialStep 0 are needed.
bool PlaysOnline() { return Session().Connection != 0 && Session().TutorialStep == 0; }

void AbandonLoginOrRegistration() {
  // The progress window is hidden only when its value says it cancels a login (3) or a
  // registration (1). One that waits for validation or a join request stays open.
  if (ProgressAwaits(kProgressLogin) || ProgressAwaits(kProgressRegistration)) HideProgress();
  // Both server tasks are cancelled whether or not the progress window was hidden.
  CancelServerTask(kLoginTask);
  CancelServerTask(kRegistrationTask);
}

void RebuildInterfaceNow() {
  BuildUserInterface();
  // The queue is cleared after the build, so nothing queued before it reaches the rebuilt
  // controls.
  ClearEventQueue();
}
