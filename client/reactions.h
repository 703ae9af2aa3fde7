// The reactions of the control event handling, one procedure per control or family of controls, for
// the table of control_reactions.cpp. Each takes the firing control's number and the event's name.
#pragma once

#include <cstdint>
#include <string>

using Reaction = void(int64_t control, const std::u16string& event);

// menu_reactions.cpp
Reaction OnTutorialButton, OnOnlineMatchButton, OnSettingsButton, OnQuitButton, OnMinimiseIcon, OnLeaveMatchIcon,
    OnTutorialLeave, OnTutorialNext;
// settings_reactions.cpp
Reaction OnSettingsClosed, OnApply, OnLanguageChosen, OnWindowSizeSlider, OnSoundSwitch, OnEffectsVolume,
    OnVoiceVolume, OnMusicVolume;
// online_reactions.cpp
Reaction OnOnlinePage, OnGuestButton, OnLoginButton, OnTransmitButton, OnValidationClosed, OnVerifyButton,
    OnProgressButton;
// lobby_reactions.cpp
Reaction OnLogoutButton, OnReloadCoinsButton, OnCreateMatchButton, OnStakeSlider, OnCreateMatchClosed,
    OnCreateButton, OnMatchListOrJoin, OnChatSend, OnJoinAnswer, OnPlayComputerButton;
// match_reactions.cpp
Reaction OnOpeningDrawPick, OnCardChoicePick, OnNinthOfficerAnswer, OnAttackButton, OnInstantVictoryButton,
    OnSmashWindowButton, OnDoubleChanceButton, OnResultLeave, OnResultContinue, OnHintWindow;

// Shared: whether the session is connected and not in the tutorial (moves go to the server).
bool PlaysOnline();
// Ends a login or registration in flight and hides the progress window that waits for it.
void AbandonLoginOrRegistration();
