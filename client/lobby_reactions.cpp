// The lobby's reactions: logout, reload coins, creating a match with its stake, joining a match from
// the list, the chat with its offline echo, answering a join request, and playing against the
// computer while waiting for an opponent.
#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/control_numbers.h"
#include "client/interface_access.h"
#include "client/lobby_lists.h"
#include "client/progress_window.h"
#include "client/reactions.h"
#include "client/server_connection.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "script/number_text.h"
#include "support/text_helpers.h"

namespace {

constexpr int64_t kCreateMatchWindow = 121;
constexpr int64_t kStakeSlider = 122;
constexpr int64_t kStakeText = 123;
constexpr int64_t kAcceptButton = 137;
constexpr int64_t kChatRows = 20;
constexpr int64_t kChatRowHeight = 20;
constexpr float kJoinRequestHiddenY = -100.0f;
constexpr float kJoinRequestSlideSeconds = 0.4f;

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
  AppendRow(control::kChatList, std::u16string(text) + u"\t", 0);
  while (RowCount(control::kChatList) > kChatRows) RemoveRow(control::kChatList, 0);
  SetNumber(control::kChatList, u"Scroll",
            RowCount(control::kChatList) - ReadNumber(control::kChatList, u"Height") / kChatRowHeight);
}

}  // namespace

void OnLogoutButton(int64_t, const std::u16string&) {
  for (int64_t window : {control::kProfileWindow, control::kPlayerListWindow, control::kMatchListWindow,
                         control::kChatWindow})
    Hide(window);
  HideProgress();
  Enable(control::kOnlineWindow, true);
  Show(control::kOnlineWindow);
  Show(control::kMainMenuWindow);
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
  Enable(control::kMatchListWindow, false);
  Hide(kCreateMatchWindow);
  // Its button cancels no earlier request: there is nothing to cancel of a creation.
  ShowProgress(kProgressNothing, u"", Tr(u"waiting for opening of game") + u"...");
  const int64_t stake = ReadNumber(kStakeSlider, u"State");
  if (stake >= 0 && stake < static_cast<int64_t>(CoinsFactorTable.size())) Session().CoinsFactorState = stake;
  SendCreateMatchRequest(Session().CoinsFactorState);
}

void OnMatchListOrJoin(int64_t control, const std::u16string& event) {
  if (!Connected()) return;
  const int64_t row = SelectedRow(control::kMatchList);
  const bool joinable = RowEnabled(control::kMatchList, row) && RowValue(control::kMatchList, row) != 0;
  if (control == control::kMatchList) Enable(control::kJoinButton, joinable);
  const bool asks = control == control::kJoinButton || (control == control::kMatchList && event == u"DoubleClick");
  // Only a listed match can be joined: never a placeholder row, a closed match or no row at all.
  if (!asks || !joinable) return;
  Enable(control::kMatchListWindow, false);
  ShowProgress(kProgressJoinRequest, Tr(u"request to join"), Tr(u"waiting for confirmation") + u"...");
  SendJoinRequest(RowValue(control::kMatchList, row));
}

void OnChatSend(int64_t, const std::u16string&) {
  // Return is bound to the send button: outside the lobby it must neither send nor take the focus.
  if (IsHidden(control::kChatWindow) || (ControlState(control::kChatWindow) & 2) != 0) return;
  const std::u16string text = GetControlVariable(control::kChatInput, u"Text");
  if (ChatTextWorthSending(text)) {
    if (Connected()) {
      SendChatMessage(text);
    } else {
      EchoChatLine(text);
    }
  }
  SetText(control::kChatInput, u"Text", u"");
  SetActiveControl(control::kChatInput);
}

void OnJoinAnswer(int64_t control, const std::u16string&) {
  AnimateValue(kJoinRequestSlideValue, kJoinRequestHiddenY, kJoinRequestSlideSeconds, nullptr, 0);
  SendJoinAnswer(GetControlValue(control::kJoinRequestText), control == kAcceptButton);
}

void OnPlayComputerButton(int64_t, const std::u16string&) {
  SendPlayComputerRequest();
  Hide(control::kWaitingForOpponentWindow);
}
