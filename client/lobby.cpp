// The lobby and closing a match.
#include "client/lobby.h"

#include <cmath>

#include "client/control_numbers.h"
#include "client/interface_access.h"
#include "client/match_engine.h"
#include "game/match.h"
#include "game/music.h"
#include "script/number_text.h"
#include "support/text_helpers.h"

void RefreshProfileWindow() {
  const PlayerProfile& own = OwnProfile();
  const int64_t level = PlayerLevel(own.experience);
  SetText(control::kProfileWindow, u"Title", own.name + u"   (" + Tr(u"level") + u" " + IntegerAsText(level) + u")");
  SetText(control::kProfileExperience, u"Text2", FormatThousands(own.experience, u""));
  SetText(control::kProfileCoins, u"Text2", FormatThousands(own.coins, u""));
  SetText(control::kProfileWon, u"Text2", FormatThousands(own.won, u""));
  SetText(control::kProfileLost, u"Text2", FormatThousands(own.lost, u""));
  Enable(control::kReloadCoinsButton, own.coins < level * 10000);
}

void ShowLobby() {
  Hide(control::kMainMenuWindow);
  RefreshProfileWindow();
  Enable(control::kMatchListWindow, true);
  Show(control::kProfileWindow);
  Show(control::kPlayerListWindow);
  Show(control::kMatchListWindow);
  Show(control::kChatWindow);
  UpdateMusic(-1.0f, kMusicNormal);
}

void CloseMatch() {
  if (CurrentMatchEngine().reset_match) CurrentMatchEngine().reset_match();
  CurrentMatch().id = 0;
  Enable(control::kLeaveMatchIcon, false);
  Hide(control::kWaitingForOpponentWindow);
}

float RoundToMultiple(float a, float b) {
  if (b == 0.0f) return a;
  const long double quotient = static_cast<long double>(a) / static_cast<long double>(b);
  return static_cast<float>(std::round(quotient) * static_cast<long double>(b));
}
