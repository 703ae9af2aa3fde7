// The lobby and closing a match.
#include "client/lobby.h"

#include <cmath>

#include "client/interface_access.h"
#include "client/match_engine.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/music.h"
#include "script/number_text.h"
#include "support/text_helpers.h"

void RefreshProfileWindow() {
  const PlayerProfile& own = OwnProfile();
  const int64_t level = PlayerLevel(own.experience);
  SetText(kProfileWindow, u"Title", own.name + u"   (" + Tr(u"level") + u" " + IntegerAsText(level) + u")");
  SetText(kProfileExperience, u"Text2", FormatThousands(own.experience, u""));
  SetText(kProfileCoins, u"Text2", FormatThousands(own.coins, u""));
  SetText(kProfileWon, u"Text2", FormatThousands(own.won, u""));
  SetText(kProfileLost, u"Text2", FormatThousands(own.lost, u""));
  // At level 3 the reload button stays enabled while coins are below 30000.
  Enable(kReloadCoinsButton, own.coins < level * 10000);
}

void ShowLobby() {
  Hide(kMainMenuWindow);
  RefreshProfileWindow();
  // The match list is enabled before it is shown.
  Enable(kMatchListWindow, true);
  Show(kProfileWindow);
  Show(kPlayerListWindow);
  Show(kMatchListWindow);
  Show(kChatWindow);
  UpdateMusic(-1.0f, kMusicNormal);
}

void CloseMatch() {
  // reset_match is optional and is called only when it is set.
  if (CurrentMatchEngine().reset_match) CurrentMatchEngine().reset_match();
  // Id 0 is the value OnlineMatchOpen reads as no match.
  CurrentMatch().id = 0;
  Enable(kLeaveMatchIcon, false);
  Hide(kWaitingForOpponentWindow);
}

float RoundToMultiple(float a, float b) {
  // A zero `b` would divide by zero, so `a` is returned unchanged.
  if (b == 0.0f) return a;
  // With a 7 and b 2: 3.5 rounds to 4, giving 8.
  const long double quotient = static_cast<long double>(a) / static_cast<long double>(b);
  return static_cast<float>(std::round(quotient) * static_cast<long double>(b));
}
