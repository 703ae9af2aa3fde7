// The lobby's reactions: logout, reload coins, creating a match with its stake, joining a match from
// the list, the chat with its offline echo, answering a join request, and playing against the
// computer while waiting for an opponent.
#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/lobby_lists.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/server_connection.h"
#include "game/interface_numbers.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "script/number_text.h"
#include "support/text_helpers.h"

namespace {

// The stake label: the coins per point of the slider's stake and "coins per point".
void UpdateStakeLabel() {
  const int64_t stake = ReadNumber(kStakeSlider, u"State");
  const float coins = stake >= 0 && stake < static_cast<int64_t>(CoinsFactorTable.size())
                          ? CoinsFactorTable[static_cast<size_t>(stake)]
                          : 0.0f;
  SetText(kStakeText, u"Text", FormatThousands(FloatToInteger(coins), u"") + u" " + Tr(u"coins per point"));
}

// Whether the list's row exists and is not disabled.
bool RowEnabled(int64_t list, int64_t row) {
  const int64_t state = row >= 0 ? ItemState(list, row) : 0;
  return state != 0 && (state & 2) == 0;
}

// A line typed while offline, shown in the chat as the server would show it.
void EchoChatLine(std::u16string_view text) {
  AppendRow(kChatList, std::u16string(text) + u"\t", 0);
  while (RowCount(kChatList) > kChatRows) RemoveRow(kChatList, 0);
  SetNumber(kChatList, u"Scroll",
            RowCount(kChatList) - ReadNumber(kChatList, u"Height") / kChatRowHeight);
}

}  // namespace

void OnLogoutButton(int64_t, const std::u16string&) {
  for (int64_t window : {kProfileWindow, kPlayerListWindow, kMatchListWindow,
                         kChatWindow})
    Hide(window);
  HideProgress();
  Enable(kOnlineWindow, true);
  Show(kOnlineWindow);
  Show(kMainMenuWindow);
  // The connection stays open for the next login.
  SendLogoutRequest();
}

void OnReloadCoinsButton(int64_t, const std::u16string&) { SendReloadCoinsRequest(); }

void OnCreateMatchButton(int64_t, const std::u16string&) {
  UpdateStakeLabel();
  Show(kCreateMatchWindow);
}

void OnStakeSlider(int64_t, const std::u16string&) { UpdateStakeLabel(); }

void OnCreateMatchClosed(int64_t, const std::u16string&) { Hide(kCreateMatchWindow); }

void OnCreateButton(int64_t, const std::u16string&) {
  if (!Connected()) return;
  Enable(kMatchListWindow, false);
  Hide(kCreateMatchWindow);
  // Its button cancels no earlier request: there is nothing to cancel of a creation.
  ShowProgress(kProgressNothing, u"", Tr(u"waiting for opening of game") + u"...");
  const int64_t stake = ReadNumber(kStakeSlider, u"State");
  if (stake >= 0 && stake < static_cast<int64_t>(CoinsFactorTable.size())) Session().CoinsFactorState = stake;
  SendCreateMatchRequest(Session().CoinsFactorState);
}

void OnMatchListOrJoin(int64_t control, const std::u16string& event) {
  if (!Connected()) return;
  const int64_t row = SelectedRow(kMatchList);
  const bool joinable = RowEnabled(kMatchList, row) && RowValue(kMatchList, row) != 0;
  if (control == kMatchList) Enable(kJoinButton, joinable);
  const bool asks = control == kJoinButton || (control == kMatchList && event == u"DoubleClick");
  // Only a listed match can be joined: never a placeholder row, a closed match or no row at all.
  if (!asks || !joinable) return;
  Enable(kMatchListWindow, false);
  ShowProgress(kProgressJoinRequest, Tr(u"request to join"), Tr(u"waiting for confirmation") + u"...");
  SendJoinRequest(RowValue(kMatchList, row));
}

void OnChatSend(int64_t, const std::u16string&) {
  // Return is bound to the send button: outside the lobby it must neither send nor take the focus.
  if (IsHidden(kChatWindow) || (ControlState(kChatWindow) & 2) != 0) return;
  const std::u16string text = GetControlVariable(kChatInput, u"Text");
  if (ChatTextWorthSending(text)) {
    if (Connected()) {
      SendChatMessage(text);
    } else {
      EchoChatLine(text);
    }
  }
  SetText(kChatInput, u"Text", u"");
  SetActiveControl(kChatInput);
}

void OnJoinAnswer(int64_t control, const std::u16string&) {
  AnimateValue(kJoinRequestSlideValue, kJoinRequestHiddenY, kJoinRequestSlideSeconds, nullptr, 0);
  SendJoinAnswer(GetControlValue(kJoinRequestText), control == kJoinAcceptButton);
}

void OnPlayComputerButton(int64_t, const std::u16string&) {
  SendPlayComputerRequest();
  Hide(kWaitingForOpponentWindow);
}
