// The server poll, the dispatch by type byte, and giving up a lost connection.
#include "client/server_connection.h"

#include <mutex>

#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/message_reader.h"
#include "client/progress_window.h"
#include "client/server_messages.h"
#include "client/settings_visit.h"
#include "game/interface_numbers.h"
#include "gui/control.h"
#include "gui/control_variables.h"
#include "platform/core/tcp.h"
#include "support/network_message.h"
#include "support/tasks.h"

bool Connected() { return Session().Connection != 0; }

void CloseConnection() {
  // The login and registration workers are handed the connection under this lock.
  std::lock_guard guard(TaskListLock());
  const int64_t connection = Session().Connection;
  Session().Connection = 0;
  // Closing drops the frame that was half received, so nothing of it reaches a later connection.
  if (connection != 0) TcpClose(connection);
}

void GiveUpConnection() {
  CloseConnection();
  // Nobody is left to decide: the wait for the other player's decision ends with the connection.
  Hide(kDecisionWaitWindow);
  ShowProgress(kProgressNothing, u"", Tr(u"connection to server lost"));
  SetText(kProgressButton, u"Text", Tr(u"ok"));
}

void PollServer() {
  const int64_t connection = Session().Connection;
  // A language tried in the settings window is undone by building every window again, which would
  // drop whatever a message put on screen meanwhile: the messages wait for the window to be left.
  if (connection == 0 || CountTasks(-1) != 0 || SettingsHoldTheServer()) return;
  switch (TcpPoll(connection)) {
    case kTcpData: {
      const int64_t message = MessageReceive(connection, 0);
      if (message == 0) return;
      DispatchServerMessage(message);
      MessageFree(message);
      return;
    }
    case kTcpLost:
      GiveUpConnection();
      return;
    default:
      return;
  }
}

void DispatchServerMessage(int64_t message) {
  const MessageReader in{message};
  switch (in.Byte()) {
    case kPlayerRemoved: HandlePlayerRemoved(in); break;
    case kPlayerUpdate: HandlePlayerUpdate(in); break;
    case kMatchRemoved: HandleMatchRemoved(in); break;
    case kMatchUpdate: HandleMatchUpdate(in); break;
    case kRegisterReply: HandleRegisterReply(in); break;
    case kValidationReply: HandleValidationReply(in); break;
    case kLoginReply: HandleLoginReply(in); break;
    case kChatLine: HandleChatLine(in); break;
    case kJoinRequested: HandleJoinRequested(in); break;
    case kJoinRequestWithdrawn: HandleJoinRequestWithdrawn(in); break;
    case kJoinDenied: HandleJoinDenied(in); break;
    case kCreateMatchReply: HandleCreateMatchReply(in); break;
    case kMatchOpened: HandleMatchOpened(in); break;
    case kOpeningDrawStart: HandleOpeningDrawStart(in); break;
    case kOpeningCardShown: HandleOpeningCardShown(in); break;
    case kMatchStart: HandleMatchStart(in); break;
    case kMissionShown: HandleMissionShown(in); break;
    case kTurnStart: HandleTurnStart(in); break;
    case kCardPlayed: HandleCardPlayed(in); break;
    case kCardChoice: HandleCardChoice(in); break;
    case kCardChosen: HandleCardChosen(in); break;
    case kNinthOfficerQuestion: HandleNinthOfficerQuestion(in); break;
    case kAttackQuestion: HandleAttackQuestion(in); break;
    case kNinthOfficerDrawn: HandleNinthOfficerDrawn(in); break;
    case kAttackDeclared: HandleAttackDeclared(in); break;
    case kFourCardVictory: HandleFourCardVictory(in); break;
    case kMatchEnd: HandleMatchEnd(in); break;
    default: break;  // 0, 4, 15, 16, 20, 31, above 32 and every byte from 128 up
  }
}
