/*
 * Registers text probes of client state under readable labels, after adding the game probes. Each
 * probe is a function returning std::string that renders one piece of state. These cover the
 * session's fields, the window sizes, the interface scale, the window drag, the settings visit,
 * the waiting notice and the display surface. The remaining probes are tables, each rendered by
 * TableText.
 */
#include "tests/state/client_probes.h"

#include <cstdio>
#include <string>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/configuration.h"
#include "client/display.h"
#include "client/login_tasks.h"
#include "client/main_loop.h"
#include "client/match_engine.h"
#include "client/offline_game.h"
#include "client/progress_window.h"
#include "client/resources.h"
#include "client/settings_visit.h"
#include "client/shell_platform.h"
#include "client/ui_scale.h"
#include "client/user_interface.h"
#include "platform/core/utf.h"
#include "tests/state/game_probes.h"
#include "tests/state/state_check.h"

namespace {

// The numeric fields are formatted into a 400-byte buffer with snprintf, which cuts off any text
// longer than that. Each value is cast to match its %lld, %zu, %g or %d. Each language is listed
// as file/display name, with "!" marking one that is unreadable.
std::string TheSession() {
  const ClientSession& s = Session();
  char numbers[400];
  std::snprintf(numbers, sizeof numbers,
                "port %lld, connection %lld, tips %lld, %zu languages, coins %lld, sound %lld/%lld/%lld, "
                "volumes %g %g %g, sizes %lld, %lld x %lld, tutorial %lld, unreadable %d",
                static_cast<long long>(s.ServerPort), static_cast<long long>(s.Connection),
                static_cast<long long>(s.GameTips), s.Languages.size(), static_cast<long long>(s.CoinsFactorState),
                static_cast<long long>(s.SoundAvailable), static_cast<long long>(s.SoundEnabled),
                static_cast<long long>(s.StoredSoundEnabled), static_cast<double>(s.EffectVolume),
                static_cast<double>(s.VoiceVolume), static_cast<double>(s.MusicVolume),
                static_cast<long long>(s.WindowSizeCount), static_cast<long long>(s.Width),
                static_cast<long long>(s.Height), static_cast<long long>(s.TutorialStep),
                s.ConfigurationUnreadable ? 1 : 0);
  std::string languages;
  for (const LanguageEntry& entry : s.Languages)
    languages += " " + Utf16ToUtf8(entry.file) + "/" + Utf16ToUtf8(entry.display_name) + (entry.readable ? "" : "!");
  return "login '" + Utf16ToUtf8(s.LoginName) + "', server '" + Utf16ToUtf8(s.ServerAddress) + "', folder '" +
         s.DataFolder + "', language '" + Utf16ToUtf8(s.Language) + "', " + numbers +
         ", unreadable because '" + s.ConfigurationUnreadableReason + "', languages" + languages;
}

// Sizes are separated by spaces and end with one, for example "800 1024 ".
std::string TheWindowSizes() {
  std::string text;
  for (int64_t size : WindowSizes()) text += std::to_string(size) + " ";
  return text;
}

// Scale and font scale print with %g, while gap and card size are cast to long long for %lld, all
// within a 120-byte buffer.
std::string TheScale() {
  const UiScale& scale = CurrentUiScale();
  char text[120];
  std::snprintf(text, sizeof text, "%g, font %g, gap %lld, card %lld x %lld", static_cast<double>(scale.scale),
                static_cast<double>(scale.font_scale), static_cast<long long>(scale.gap),
                static_cast<long long>(scale.card_width), static_cast<long long>(scale.card_height));
  return text;
}

// The grab point is printed whether or not a drag is active.
std::string TheDrag() {
  const WindowDrag& drag = CurrentWindowDrag();
  return std::string(drag.Active ? "active" : "none") + " at " + std::to_string(drag.GrabX) + ", " +
         std::to_string(drag.GrabY);
}

}  // namespace

void AddClientStateProbes() {
  AddGameStateProbes();
  AddStateProbe("the session", TheSession);
  AddStateProbe("the window sizes", TheWindowSizes);
  AddStateProbe("the interface scale", TheScale);
  AddStateProbe("the window drag", TheDrag);
  // The state prints as "open" or "none", with a suffix added for each further flag that is set.
  AddStateProbe("the settings window's visit", [] {
    return std::string(SettingsVisitOpen() ? "open" : "none") + (SettingsHoldTheServer() ? ", language on trial" : "") +
           (SettingsLanguageStillToUndo() ? ", a language still to undo" : "");
  });
  AddStateProbe("the notice waiting for the progress window", [] { return Utf16ToUtf8(WaitingNotice()); });
  AddStateProbe("the display surface", [] { return std::string(DisplaySurfaceOpen() ? "open" : "closed"); });
  AddStateProbe("the client's steps", [] { return TableText(ClientSteps()); });
  // This table is given an explicit size: kControlCount entries of ControlEventHandler.
  AddStateProbe("the control event handlers",
                [] { return TableText(ControlEventHandlers(), sizeof(ControlEventHandler) * kControlCount); });
  AddStateProbe("the interface operations", [] { return TableText(CurrentInterfaceOps()); });
  AddStateProbe("the shell platform", [] { return TableText(CurrentShellPlatform()); });
  AddStateProbe("the match engine", [] { return TableText(CurrentMatchEngine()); });
  AddStateProbe("the offline game", [] { return TableText(CurrentOfflineGame()); });
  AddStateProbe("the configuration file's calls", [] { return TableText(CurrentConfigurationFileCalls()); });
  AddStateProbe("the login worker's services", [] { return TableText(CurrentLoginWorkerServices()); });
  AddStateProbe("the loading timer", [] { return TableText(CurrentLoadingTimer()); });
}
