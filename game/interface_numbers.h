// The interface's numbers, named once: every control by the number it is created with, the animated
// values that slide three windows in and out, and what the progress window's value means. The whole
// interface is addressed by these numbers only, by the client (which builds the windows and reacts to
// their events) and by the card game (which shows, hides and fills the match windows), so the list
// lives here, where both may include it. A family of controls is named by its first member; the
// comment gives the range.
#pragma once

#include <cstdint>

// ---- Controls, window by window ------------------------------------------------------------------

// Numbers 0 to 170 name controls; a table indexed by control number has this many entries.
inline constexpr int64_t kControlCount = 171;

// Lobby: the profile window and its rows (values in Text2), reload coins, logout.
inline constexpr int64_t kProfileWindow = 0;
inline constexpr int64_t kProfileExperience = 1;
inline constexpr int64_t kProfileCoins = 2;
inline constexpr int64_t kProfileWon = 3;
inline constexpr int64_t kProfileLost = 4;
inline constexpr int64_t kReloadCoinsButton = 5;
inline constexpr int64_t kLogoutButton = 6;

// Attack or instant victory (the button's value: when the question runs out).
inline constexpr int64_t kAttackWindow = 7;
inline constexpr int64_t kAttackImage = 8;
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

// Smash: three cards (31..33), the question, play and hold (whose value: when the choice runs out).
inline constexpr int64_t kSmashWindow = 30;
inline constexpr int64_t kSmashFirstImage = 31;
inline constexpr int64_t kSmashText = 34;
inline constexpr int64_t kSmashButton = 35;
inline constexpr int64_t kSmashHoldButton = 36;

// Lobby: the chat; its list keeps this many rows of this height.
inline constexpr int64_t kChatWindow = 37;
inline constexpr int64_t kChatList = 38;
inline constexpr int64_t kChatInput = 39;
inline constexpr int64_t kChatSendButton = 40;
inline constexpr int64_t kChatRows = 20;
inline constexpr int64_t kChatRowHeight = 20;

// Choosing one of two table cards: the cards (values: their card ids) and their pick buttons (the
// second one's value: when the question runs out).
inline constexpr int64_t kCardChoiceWindow = 41;
inline constexpr int64_t kCardChoiceFirst = 42;
inline constexpr int64_t kCardChoiceSecond = 43;
inline constexpr int64_t kCardChoiceFirstButton = 44;
inline constexpr int64_t kCardChoiceSecondButton = 45;

// The settings window: game group (tips switch, language group and list), video group (window size),
// audio group (sound switch and the volume group with its three sliders).
inline constexpr int64_t kSettingsWindow = 46;
inline constexpr int64_t kApplyButton = 47;
inline constexpr int64_t kGameTipsSwitch = 48;
inline constexpr int64_t kLanguageGroup = 49;
inline constexpr int64_t kLanguageSelect = 50;
inline constexpr int64_t kVideoGroup = 51;
inline constexpr int64_t kWindowSizeSlider = 52;
inline constexpr int64_t kWindowSizeText = 53;
inline constexpr int64_t kAudioGroup = 54;
inline constexpr int64_t kVolumeGroup = 55;
inline constexpr int64_t kSoundSwitch = 56;
inline constexpr int64_t kEffectsSlider = 57;
inline constexpr int64_t kVoiceSlider = 58;
inline constexpr int64_t kMusicSlider = 59;

inline constexpr int64_t kDecisionWaitWindow = 61;

// Double chance, built like smash: three cards (63..65), the question, show and hide.
inline constexpr int64_t kDoubleChanceWindow = 62;
inline constexpr int64_t kDoubleChanceFirstImage = 63;
inline constexpr int64_t kDoubleChanceText = 66;
inline constexpr int64_t kDoubleChanceShowButton = 67;
inline constexpr int64_t kDoubleChanceHideButton = 68;

// Lobby: the open matches.
inline constexpr int64_t kMatchListWindow = 69;
inline constexpr int64_t kMatchList = 70;
inline constexpr int64_t kJoinButton = 72;
inline constexpr int64_t kCreateMatchButton = 73;

// The combination hint: its text and nine pictures (76..84).
inline constexpr int64_t kHintWindow = 74;
inline constexpr int64_t kHintText = 75;
inline constexpr int64_t kHintFirstPicture = 76;

// The main menu (its practice button has no number).
inline constexpr int64_t kMainMenuWindow = 86;
inline constexpr int64_t kTutorialButton = 87;
inline constexpr int64_t kOnlineMatchButton = 88;
inline constexpr int64_t kSettingsButton = 89;
inline constexpr int64_t kQuitButton = 91;

// The icons of the top strip.
inline constexpr int64_t kLeaveMatchIcon = 92;
inline constexpr int64_t kSettingsIcon = 93;
inline constexpr int64_t kMinimizeIcon = 94;
inline constexpr int64_t kQuitIcon = 95;

// The mission: its places, four cards (97..100) and their marks (101..104).
inline constexpr int64_t kMissionWindow = 96;
inline constexpr int64_t kMissionFirstCard = 97;
inline constexpr int64_t kMissionFirstMark = 101;
inline constexpr int64_t kMissionPlaces = 4;

// Drawing the ninth officer (no's value: when the question runs out).
inline constexpr int64_t kNinthOfficerWindow = 106;
inline constexpr int64_t kNinthOfficerImage = 107;
inline constexpr int64_t kNinthOfficerText = 108;
inline constexpr int64_t kNinthOfficerYesButton = 109;
inline constexpr int64_t kNinthOfficerNoButton = 110;

// The online window: the guest button and the page panel with the login page and the registration page.
inline constexpr int64_t kOnlineWindow = 111;
inline constexpr int64_t kOnlinePages = 112;
inline constexpr int64_t kLoginName = 113;
inline constexpr int64_t kLoginPassword = 114;
inline constexpr int64_t kLoginButton = 115;
inline constexpr int64_t kGuestButton = 116;
inline constexpr int64_t kRegisterName = 117;
inline constexpr int64_t kRegisterPassword = 118;
inline constexpr int64_t kRegisterMail = 119;
inline constexpr int64_t kTransmitButton = 120;

// Lobby: creating a match with its stake.
inline constexpr int64_t kCreateMatchWindow = 121;
inline constexpr int64_t kStakeSlider = 122;
inline constexpr int64_t kStakeText = 123;
inline constexpr int64_t kCreateButton = 124;

// Lobby: the connected players.
inline constexpr int64_t kPlayerListWindow = 125;
inline constexpr int64_t kPlayerList = 126;

// The progress window: its value says what its button cancels (below); its text and its button.
inline constexpr int64_t kProgressWindow = 127;
inline constexpr int64_t kProgressText = 128;
inline constexpr int64_t kProgressButton = 129;

// Another player asks to join: the text (value: the player's id), accept and reject.
inline constexpr int64_t kJoinRequestWindow = 135;
inline constexpr int64_t kJoinRequestText = 136;
inline constexpr int64_t kJoinAcceptButton = 137;
inline constexpr int64_t kJoinRejectButton = 138;

// The result window: the point rows (140..146), the multiplier rows (148..154), the sums, the coins
// row, leaving to the lobby, the next game and the footnote of the coin settlement.
inline constexpr int64_t kResultWindow = 139;
inline constexpr int64_t kResultHeroesRow = 140;
inline constexpr int64_t kResultOfficersRow = 141;
inline constexpr int64_t kResultKingsRow = 142;
inline constexpr int64_t kResultSoldiersRow = 143;
inline constexpr int64_t kResultFourCardVictoryRow = 144;
inline constexpr int64_t kResultDeathKissRow = 145;
inline constexpr int64_t kResultAttacksRow = 146;
inline constexpr int64_t kPointsRow = 147;
inline constexpr int64_t kResultNoHeroesRow = 148;
inline constexpr int64_t kResultFewSoldiersRow = 149;
inline constexpr int64_t kResultCounterattackRow = 150;
inline constexpr int64_t kResultMissionRow = 151;
inline constexpr int64_t kResultOfficerPowerRow = 152;
inline constexpr int64_t kResultDoubleChanceRow = 153;
inline constexpr int64_t kAttackMultiplierRow = 154;
inline constexpr int64_t kMultiplierRow = 155;
inline constexpr int64_t kFinalScoreRow = 156;
inline constexpr int64_t kResultCoinsRow = 157;
inline constexpr int64_t kLobbyButton = 158;
inline constexpr int64_t kNextGameButton = 159;
inline constexpr int64_t kResultFootnote = 160;

// The tutorial window (value: the tutorial step).
inline constexpr int64_t kTutorialWindow = 161;
inline constexpr int64_t kTutorialHeadline = 162;
inline constexpr int64_t kTutorialText = 163;
inline constexpr int64_t kTutorialLeaveButton = 164;
inline constexpr int64_t kTutorialNextButton = 165;

// Account validation after a registration.
inline constexpr int64_t kValidationWindow = 166;
inline constexpr int64_t kValidationCode = 167;
inline constexpr int64_t kVerifyButton = 168;

// Own match opened, nobody joined yet.
inline constexpr int64_t kWaitingForOpponentWindow = 169;
inline constexpr int64_t kPlayComputerButton = 170;

// ---- What the progress window's button cancels (its value) -------------------------------------

inline constexpr int64_t kProgressNothing = 0;
inline constexpr int64_t kProgressRegistration = 1;
inline constexpr int64_t kProgressValidation = 2;
inline constexpr int64_t kProgressLogin = 3;
inline constexpr int64_t kProgressJoinRequest = 11;

// ---- Animated values ------------------------------------------------------------------------------

// x of the mission window, x of the hint window, y of the join-request window; where the hint and
// join-request windows hide, and how long the three slides take.
inline constexpr int64_t kMissionSlideValue = 7;
inline constexpr int64_t kHintSlideValue = 8;
inline constexpr int64_t kJoinRequestSlideValue = 9;
inline constexpr float kHintHiddenX = -200.0f;
inline constexpr float kJoinRequestHiddenY = -100.0f;
inline constexpr float kMissionSlideSeconds = 0.5f;
inline constexpr float kHintSlideSeconds = 0.5f;
inline constexpr float kJoinRequestSlideSeconds = 0.4f;
