// The fixed numbers of the interface's controls that the server's messages reach, by the names of
// their windows and roles. The whole interface is addressed by these numbers only.
#pragma once

#include <cstdint>

// The sliding windows' animated values (kMissionSlideValue, kJoinRequestSlideValue) come with the
// interface's construction.
#include "client/user_interface.h"

namespace control {

// Lobby: the profile window and its rows (values in Text2), reload coins, logout.
inline constexpr int64_t kProfileWindow = 0;
inline constexpr int64_t kProfileExperience = 1;
inline constexpr int64_t kProfileCoins = 2;
inline constexpr int64_t kProfileWon = 3;
inline constexpr int64_t kProfileLost = 4;
inline constexpr int64_t kReloadCoinsButton = 5;
inline constexpr int64_t kLogoutButton = 6;

// Attack or instant victory.
inline constexpr int64_t kAttackWindow = 7;
inline constexpr int64_t kAttackText = 9;
inline constexpr int64_t kAttackButton = 10;
inline constexpr int64_t kInstantVictoryButton = 11;

// The opening draw: five cards (13..17), their markers (18..22), the instruction (23, holding the five
// pick buttons 25..29) and the result line (24, whose value keeps the first card shown).
inline constexpr int64_t kOpeningDrawWindow = 12;
inline constexpr int64_t kOpeningDrawFirstCard = 13;
inline constexpr int64_t kOpeningDrawFirstMarker = 18;
inline constexpr int64_t kOpeningDrawInstruction = 23;
inline constexpr int64_t kOpeningDrawResult = 24;
inline constexpr int64_t kOpeningDrawFirstPick = 25;

inline constexpr int64_t kSmashWindow = 30;

// Lobby: the chat.
inline constexpr int64_t kChatWindow = 37;
inline constexpr int64_t kChatList = 38;
inline constexpr int64_t kChatInput = 39;
inline constexpr int64_t kChatSendButton = 40;

// Choosing one of two table cards.
inline constexpr int64_t kCardChoiceWindow = 41;
inline constexpr int64_t kCardChoiceFirst = 42;
inline constexpr int64_t kCardChoiceSecond = 43;
inline constexpr int64_t kCardChoiceFirstButton = 44;
inline constexpr int64_t kCardChoiceSecondButton = 45;

inline constexpr int64_t kDecisionWaitWindow = 61;
inline constexpr int64_t kDoubleChanceWindow = 62;

// Lobby: the open matches.
inline constexpr int64_t kMatchListWindow = 69;
inline constexpr int64_t kMatchList = 70;
inline constexpr int64_t kJoinButton = 72;

inline constexpr int64_t kMainMenuWindow = 86;
inline constexpr int64_t kLeaveMatchIcon = 92;

// The mission: four cards (97..100) and their marks (101..104).
inline constexpr int64_t kMissionWindow = 96;
inline constexpr int64_t kMissionFirstCard = 97;
inline constexpr int64_t kMissionFirstMark = 101;

// Drawing the ninth officer.
inline constexpr int64_t kNinthOfficerWindow = 106;
inline constexpr int64_t kNinthOfficerNoButton = 110;

inline constexpr int64_t kOnlineWindow = 111;
inline constexpr int64_t kOnlinePages = 112;

// Lobby: the connected players.
inline constexpr int64_t kPlayerListWindow = 125;
inline constexpr int64_t kPlayerList = 126;

// The progress window: its value says what its button cancels; its text and its button.
inline constexpr int64_t kProgressWindow = 127;
inline constexpr int64_t kProgressText = 128;
inline constexpr int64_t kProgressButton = 129;

// Another player asks to join: the text (value: the player's id), accept and reject.
inline constexpr int64_t kJoinRequestWindow = 135;
inline constexpr int64_t kJoinRequestText = 136;

inline constexpr int64_t kResultWindow = 139;
inline constexpr int64_t kTutorialWindow = 161;
inline constexpr int64_t kValidationWindow = 166;
inline constexpr int64_t kWaitingForOpponentWindow = 169;

}  // namespace control

// What the progress window's button cancels (its value).
inline constexpr int64_t kProgressNothing = 0;
inline constexpr int64_t kProgressRegistration = 1;
inline constexpr int64_t kProgressValidation = 2;
inline constexpr int64_t kProgressLogin = 3;
inline constexpr int64_t kProgressJoinRequest = 11;
