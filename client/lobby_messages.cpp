// The server's session and lobby messages: the replies to registration, validation, login and match
// creation, the player and match lists, the chat, join requests and the opening of a match.
//
// Sections: replies; players; matches; chat; join requests; opening a match.
// Every record of a list update starts from cleared fields, a record naming id 0 is skipped (it would
// take over the placeholder row), and names lose their tabs so a row's columns hold.
#include <string>

#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/lobby.h"
#include "client/lobby_lists.h"
#include "client/login_tasks.h"
#include "client/message_reader.h"
#include "client/progress_window.h"
#include "client/server_messages.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "game/saturating.h"
#include "game/music.h"
#include "gui/animated_value.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "script/number_text.h"
#include "support/localisation.h"
#include "support/text_helpers.h"

namespace {

constexpr std::u16string_view kComputerName = u"Quorvel";

// Player flags of a player-update record; each flagged field follows in this order.
constexpr int64_t kFlagName = 0x01;
constexpr int64_t kFlagWon = 0x08;
constexpr int64_t kFlagLost = 0x10;
constexpr int64_t kFlagExperience = 0x20;
constexpr int64_t kFlagCoins = 0x40;

// Seat kinds of a match-update record.
constexpr int64_t kSeatComputer = 1;
constexpr int64_t kSeatPlayer = 2;

// A negative reply: its reason (a translation key) in the progress window, whose button says "ok".
void ShowReason(std::u16string_view reason) {
  SetText(kProgressText, u"Text", reason);
  SetText(kProgressButton, u"Text", Tr(u"ok"));
}

std::u16string Level(int64_t experience) { return IntegerAsText(PlayerLevel(experience)); }

}  // namespace

// ---- Replies ----------------------------------------------------------------------------------------

void HandleRegisterReply(const MessageReader& in) {
  // A cancelled registration waits for nothing: its late reply changes nothing.
  if (!ProgressAwaits(kProgressRegistration)) return;
  const int64_t status = in.Byte();
  if (status == 0 || status == 1) ServerRequestAnswered();
  if (status == 1) {
    Hide(kProgressWindow);
    Show(kValidationWindow);
  } else if (status == 0) {
    ShowReason(Tr(in.Text()));
  }
}

void HandleValidationReply(const MessageReader& in) {
  if (!ProgressAwaits(kProgressValidation)) return;
  const int64_t status = in.Byte();
  if (status == 1) {
    SetText(kProgressText, u"Text", Tr(u"registration successful") + u"!");
    Hide(kValidationWindow);
    Enable(kOnlineWindow, true);
    SetText(kOnlinePages, u"State", u"0");
  } else if (status == 0) {
    // The validation's reason is shown as sent, untranslated.
    SetText(kProgressText, u"Text", in.Text());
  }
}

void HandleLoginReply(const MessageReader& in) {
  // A cancelled login never logs the user in.
  if (!ProgressAwaits(kProgressLogin)) return;
  const int64_t status = in.Byte();
  if (status == 0 || status == 1) ServerRequestAnswered();
  if (status == 0) {
    ShowReason(Tr(in.Text()));
    return;
  }
  if (status != 1) return;
  Hide(kProgressWindow);
  Hide(kOnlineWindow);
  PlayerProfile& own = OwnProfile();
  own.id = in.Long();
  own.name = in.Text();
  own.won = in.Long();
  own.lost = in.Long();
  own.experience = in.Quad();
  own.coins = in.Quad();
  // Emptied lists hold no selection, so the join button has nothing to join.
  ClearRows(kPlayerList);
  AppendPlaceholderRow(kPlayerList, u"loading", u"...");
  ClearRows(kMatchList);
  AppendPlaceholderRow(kMatchList, u"loading", u"...");
  Enable(kJoinButton, false);
  ShowLobby();
}

void HandleCreateMatchReply(const MessageReader& in) {
  if (in.Byte() == 0) ShowReason(Tr(in.Text()));
}

// ---- Players ----------------------------------------------------------------------------------------

namespace {

struct PlayerRecord {
  int64_t flags = 0;
  int64_t id = 0;
  std::u16string name;
  int64_t won = 0, lost = 0, experience = 0, coins = 0;
};

PlayerRecord ReadPlayerRecord(const MessageReader& in) {
  PlayerRecord r;
  r.flags = in.Byte();
  r.id = in.Long();
  if (r.flags & kFlagName) r.name = WithoutTabs(in.Text());
  if (r.flags & kFlagWon) r.won = in.Long();
  if (r.flags & kFlagLost) r.lost = in.Long();
  if (r.flags & kFlagExperience) r.experience = in.Long();
  if (r.flags & kFlagCoins) r.coins = in.Quad();
  return r;
}

void CopyFlagged(const PlayerRecord& r, PlayerProfile& profile) {
  if (r.flags & kFlagName) profile.name = r.name;
  if (r.flags & kFlagWon) profile.won = r.won;
  if (r.flags & kFlagLost) profile.lost = r.lost;
  if (r.flags & kFlagExperience) profile.experience = r.experience;
  if (r.flags & kFlagCoins) profile.coins = r.coins;
}

void UpdatePlayerRow(const PlayerRecord& r) {
  const int64_t row = FindRowByValue(kPlayerList, r.id);
  if (row >= 0) {
    std::u16string text = RowText(kPlayerList, row);
    if (r.flags & kFlagName) text = ReplaceField(text, 1, u'\t', r.name);
    if (r.flags & kFlagExperience) text = ReplaceField(text, 3, u'\t', Level(r.experience));
    if (r.flags & kFlagCoins) text = ReplaceField(text, 2, u'\t', FormatThousands(r.coins, u""));
    SetRowText(kPlayerList, row, text);
    return;
  }
  if (RowCount(kPlayerList) > 0 && RowValue(kPlayerList, 0) == 0) RemoveRow(kPlayerList, 0);
  AppendRow(kPlayerList, r.name + u"\t" + FormatThousands(r.coins, u"") + u"\t" + Level(r.experience), r.id);
}

}  // namespace

void HandlePlayerUpdate(const MessageReader& in) {
  while (!in.AtEnd()) {
    const PlayerRecord r = ReadPlayerRecord(in);
    if (r.id == 0) continue;
    if (r.id == OwnProfile().id) {
      CopyFlagged(r, OwnProfile());
      RefreshProfileWindow();
    } else if (r.id == OpponentProfile().id) {
      CopyFlagged(r, OpponentProfile());
    }
    UpdatePlayerRow(r);
  }
}

void HandlePlayerRemoved(const MessageReader& in) {
  const int64_t id = in.Long();
  if (id == 0) return;
  const int64_t row = FindRowByValue(kPlayerList, id);
  if (row < 0) return;
  RemoveRow(kPlayerList, row);
  if (RowCount(kPlayerList) == 0) AppendPlaceholderRow(kPlayerList, u"no players available", u"");
}

// ---- Matches ----------------------------------------------------------------------------------------

namespace {

struct Seat {
  int64_t kind = 0;
  int64_t id = 0;
  std::u16string name;
  int64_t experience = 0;
  int64_t coins = 0;
};

Seat ReadSeat(const MessageReader& in) {
  Seat seat;
  seat.kind = in.Byte();
  if (seat.kind == kSeatPlayer) {
    seat.id = in.Long();
    seat.name = WithoutTabs(in.Text());
    seat.experience = in.Long();
    seat.coins = in.Quad();
  } else if (seat.kind == kSeatComputer) {
    seat.name = WithoutTabs(in.Text());
    seat.coins = in.Quad();
    if (seat.name.empty()) seat.name = kComputerName;
  }
  // Any other kind is an empty seat and carries nothing.
  return seat;
}

std::u16string SeatColumn(const Seat& seat) {
  std::u16string text = seat.name;
  if (seat.id != 0) text += u" (Lvl " + Level(seat.experience) + u")";
  return text;
}

std::u16string CoinsColumn(int64_t coins) { return coins == 0 ? std::u16string() : FormatThousands(coins, u""); }

// This client sits at `own`: its profile and the opponent's follow the seats.
void TakeOwnMatch(const Seat& own, const Seat& other) {
  Match& match = CurrentMatch();
  match.players[0].kind = kPlayerHuman;
  PlayerProfile& me = OwnProfile();
  me.name = own.name;
  me.experience = own.experience;
  me.coins = own.coins;
  PlayerProfile& opponent = OpponentProfile();
  // Another opponent keeps nothing of the one before.
  if (opponent.id != other.id) opponent = PlayerProfile{};
  opponent.id = other.id;
  opponent.name = other.name;
  opponent.experience = other.experience;
  opponent.coins = other.coins;
  if (other.id != 0) {
    match.players[1].kind = kPlayerHuman;
  } else if (!other.name.empty()) {
    match.players[1].kind = kPlayerComputer;
  } else {
    match.players[1].kind = kPlayerNotSet;
    if (match.state == MatchState::None || match.state == MatchState::Result) {
      Show(kWaitingForOpponentWindow);
      Hide(kDecisionWaitWindow);
    }
  }
}

}  // namespace

void HandleMatchUpdate(const MessageReader& in) {
  while (!in.AtEnd()) {
    const int64_t start = in.Position();
    const int64_t id = in.Long();
    const float coins_per_point = in.Float();
    const int64_t closed = in.Byte();
    const Seat first = ReadSeat(in);
    const Seat second = ReadSeat(in);
    if (in.Position() == start) break;  // a tail too short for any field
    if (id == 0) continue;

    const std::u16string text = SeatColumn(first) + u"\t" + SeatColumn(second) + u"\t" +
                                FormatThousands(SaturatingRound(coins_per_point), u"") + u"\t" +
                                CoinsColumn(first.coins) + u"\t" + CoinsColumn(second.coins);
    const int64_t own_id = OwnProfile().id;
    if (own_id != 0 && first.id == own_id) {
      TakeOwnMatch(first, second);
    } else if (own_id != 0 && second.id == own_id) {
      TakeOwnMatch(second, first);
    }

    int64_t row = FindRowByValue(kMatchList, id);
    if (row >= 0) {
      SetRowText(kMatchList, row, text);
    } else {
      if (RowCount(kMatchList) > 0 && RowValue(kMatchList, 0) == 0) RemoveRow(kMatchList, 0);
      row = AppendRow(kMatchList, text, id);
    }
    if (row >= 0) SetItemDisabled(kMatchList, row, closed != 0 ? 1 : 0);
  }
  if (RowCount(kMatchList) > 0 && RowValue(kMatchList, 0) == 0)
    SetRowText(kMatchList, 0, u"\t\t" + Tr(u"no matches available"));
  const int64_t selected = SelectedRow(kMatchList);
  Enable(kJoinButton, selected >= 0 && (ItemState(kMatchList, selected) & 1) != 0);
}

void HandleMatchRemoved(const MessageReader& in) {
  const int64_t id = in.Long();
  if (id == 0) return;
  const int64_t row = FindRowByValue(kMatchList, id);
  if (row < 0) return;
  if (RemoveRow(kMatchList, row)) Enable(kJoinButton, false);
  if (RowCount(kMatchList) == 0) AppendPlaceholderRow(kMatchList, u"no matches available", u"");
}

// ---- Chat -------------------------------------------------------------------------------------------

void HandleChatLine(const MessageReader& in) {
  AppendRow(kChatList, in.Text() + u"\t", 0);
  while (RowCount(kChatList) > kChatRows) RemoveRow(kChatList, 0);
  SetNumber(kChatList, u"Scroll", RowCount(kChatList) - ReadNumber(kChatList, u"Height") / kChatRowHeight);
}

// ---- Join requests ----------------------------------------------------------------------------------

void HandleJoinRequested(const MessageReader& in) {
  const int64_t id = in.Long();
  const std::u16string name = WithoutTabs(in.Text());
  const int64_t experience = in.Quad();
  const int64_t coins = in.Quad();
  SetControlValue(kJoinRequestText, id);
  SetText(kJoinRequestText, u"Text",
          TranslateText(u"would like to join", name, Level(experience), FormatThousands(coins, u"")));
  AnimateValue(kJoinRequestSlideValue, kJoinRequestHiddenY, 0, nullptr, 0);
  AnimateValue(kJoinRequestSlideValue, static_cast<float>(CurrentMatch().board_height) / 4.0f,
               kJoinRequestSlideSeconds, nullptr, 0);
  Show(kJoinRequestWindow);
}

void HandleJoinRequestWithdrawn(const MessageReader&) {
  AnimateValue(kJoinRequestSlideValue, kJoinRequestHiddenY, kJoinRequestSlideSeconds, nullptr, 0);
}

void HandleJoinDenied(const MessageReader&) {
  // Only a join request that still waits is denied: an unasked denial must not take the window from a
  // login or registration waiting there, whose reply it would then no longer take.
  if (!ProgressAwaits(kProgressJoinRequest)) return;
  SetText(kProgressText, u"Text", Tr(u"joining was denied"));
  SetText(kProgressButton, u"Text", Tr(u"ok"));
  SetControlValue(kProgressWindow, kProgressNothing);
}

// ---- Opening a match --------------------------------------------------------------------------------

void HandleMatchOpened(const MessageReader& in) {
  const int64_t id = in.Long();
  const float coins_per_point = in.Float();
  const float tax_rate = in.Float();
  const int64_t own_seat = in.Byte();
  // A seat other than 0 or 1 would index past the players; ids 0 and -1 mean no match and the tutorial;
  // and the offline tutorial is never taken over.
  if (own_seat != 0 && own_seat != 1) return;
  if (id == 0 || id == kTutorialMatchId) return;
  if (Session().TutorialStep != 0 || CurrentMatch().id == kTutorialMatchId) return;
  // The server opens matches for a player who is logged in: one that comes while a login, a
  // registration or its validation still waits answers nothing asked, and taking it would hide the
  // waiting window and drop the reply it waits for.
  for (int64_t request : {kProgressLogin, kProgressRegistration, kProgressValidation})
    if (ProgressAwaits(request)) return;

  CloseMatch();
  Match& match = CurrentMatch();
  match.id = id;
  match.coins_per_point = coins_per_point;
  match.tax_rate = tax_rate;
  match.players[0].kind = kPlayerNotSet;
  match.players[1].kind = kPlayerNotSet;
  match.own_seat = own_seat;
  for (int64_t window : {kProgressWindow, kProfileWindow, kPlayerListWindow, kMatchListWindow, kChatWindow})
    Hide(window);
  Show(kWaitingForOpponentWindow);
  Enable(kLeaveMatchIcon, true);
  UpdateMusic(-1.0f, kMusicNormal);
}

bool OnlineMatchOpen() {
  const int64_t id = CurrentMatch().id;
  return id != 0 && id != kTutorialMatchId && Session().TutorialStep == 0;
}
