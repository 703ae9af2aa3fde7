// The login and registration workers, starting them, collecting their results and cancelling them.
#include "client/login_tasks.h"

#include <mutex>

#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/progress_window.h"
#include "client/server_connection.h"
#include "game/interface_numbers.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"
#include "support/tasks.h"

namespace {

LoginWorkerServices services;

// The connection a collected request went out on while its reply is awaited, 0 when none is. Main
// thread only.
int64_t awaited_on = 0;

// By worker (login, registration): the handle of the worker that has posted its result, so that a
// cancel takes the result and never one of the inputs still queued. Task handles are never reused.
// Guarded by the task-list lock.
int64_t posted_by[2] = {0, 0};
size_t Slot(bool registration) { return registration ? 1 : 0; }

struct Request {
  std::u16string address;
  int64_t port = 0;
  std::u16string name;
  std::u16string digest;
  std::u16string mail;
  int64_t connection = 0;
};

Request TakeRequest(int64_t self, bool registration) {
  Request r;
  r.address = ReceiveTaskString(self, kWaitForMessage, u"");
  r.port = ReceiveTaskInteger(self, kWaitForMessage, 0);
  r.name = ReceiveTaskString(self, kWaitForMessage, u"");
  r.digest = ReceiveTaskString(self, kWaitForMessage, u"");
  if (registration) r.mail = ReceiveTaskString(self, kWaitForMessage, u"");
  r.connection = ReceiveTaskInteger(self, kWaitForMessage, 0);
  return r;
}

void Reached(int64_t self, int64_t stage) {
  if (services.reached) services.reached(self, stage);
}

void RunWorker(int64_t self, bool registration) {
  const Request r = TakeRequest(self, registration);
  Reached(self, kStageBeforeConnect);

  int64_t connection = r.connection;
  int64_t opened = 0;
  if (connection == 0 && IsTaskEndRequested(self) == 0) {
    // A port outside 1..65535 reaches no server: the connect fails like an unreachable one.
    if (r.port >= 1 && r.port <= 65535) {
      const std::string host = Utf16ToUtf8(r.address);
      opened = services.connect ? services.connect(host, r.port) : TcpConnect(host, r.port);
    }
    connection = opened;
  }
  Reached(self, kStageBeforeSend);

  int64_t result = 0;
  {
    // The cancel takes this lock too: either it comes first and nothing is sent, or the request and
    // its result are complete before the cancel can look.
    std::lock_guard guard(TaskListLock());
    if (connection != 0 && IsTaskEndRequested(self) == 0) {
      const int64_t message = registration ? BuildRegisterRequest(r.name, r.digest, r.mail)
                                           : BuildLoginRequest(r.name, r.digest);
      if (SendMessageOn(connection, message)) result = connection;
    }
    PostTaskInteger(self, result);
    // Only a request that went out marks the slot: a cancelled worker whose connect returns late must
    // not take the mark from a newer worker of the same kind, whose result the cancel has to take.
    if (result != 0) posted_by[Slot(registration)] = self;
  }
  // A connection this worker opened is nobody's when it could not be used; once its request went out,
  // it belongs to whoever takes the result.
  if (opened != 0 && result == 0) TcpClose(opened);
}

// The worker's result: the connection its request went out on (0 none). A connection it opened
// becomes the session's; should the session have gained another meanwhile, the new one is dropped.
int64_t TakeResult(int64_t task) {
  const int64_t sent_on = ReceiveTaskInteger(task, kWaitForMessage, 0);
  if (sent_on == 0) return 0;
  ClientSession& session = Session();
  if (session.Connection == 0) session.Connection = sent_on;
  if (session.Connection != sent_on) {
    TcpClose(sent_on);
    return 0;
  }
  return sent_on;
}

bool Start(int64_t task, TaskProcedure procedure, int64_t request, std::u16string_view title_key) {
  {
    std::lock_guard guard(TaskListLock());
    posted_by[Slot(task == kRegistrationTask)] = 0;
  }
  if (CreateTask(task, procedure, kThreadTask, 0, kAfterNoTask) == 0) return false;
  awaited_on = 0;
  Enable(kOnlineWindow, false);
  ShowProgress(request, Tr(title_key), Tr(u"connect to server") + u"...");
  const ClientSession& session = Session();
  PostTaskString(task, session.ServerAddress);
  PostTaskInteger(task, session.ServerPort);
  return true;
}

void Collect(int64_t task, std::u16string_view in_progress_key) {
  if (FindTask(task) == 0 || IsTaskFinished(task) == 0) return;
  awaited_on = TakeResult(task);
  if (awaited_on != 0) {
    SetText(kProgressText, u"Text", Tr(in_progress_key) + u"...");
  } else {
    SetText(kProgressText, u"Text", Tr(u"connection failed"));
    SetText(kProgressButton, u"Text", Tr(u"ok"));
  }
  FreeTask(task);
}

}  // namespace

LoginWorkerServices& CurrentLoginWorkerServices() { return services; }

void LoginTask(int64_t self) { RunWorker(self, false); }
void RegistrationTask(int64_t self) { RunWorker(self, true); }

bool StartLogin(std::u16string_view name, std::u16string_view digest) {
  if (!Start(kLoginTask, LoginTask, kProgressLogin, u"login")) return false;
  PostTaskString(kLoginTask, name);
  PostTaskString(kLoginTask, digest);
  PostTaskInteger(kLoginTask, Session().Connection);
  return true;
}

bool StartRegistration(std::u16string_view name, std::u16string_view digest, std::u16string_view mail) {
  if (!Start(kRegistrationTask, RegistrationTask, kProgressRegistration, u"register")) return false;
  PostTaskString(kRegistrationTask, name);
  PostTaskString(kRegistrationTask, digest);
  PostTaskString(kRegistrationTask, mail);
  PostTaskInteger(kRegistrationTask, Session().Connection);
  return true;
}

void CollectLoginResults() {
  Collect(kLoginTask, u"login in progress");
  Collect(kRegistrationTask, u"registration in progress");
}

void CancelServerTask(int64_t task) {
  int64_t sent_on = 0;
  {
    std::lock_guard guard(TaskListLock());
    if (const int64_t worker = FindTask(task); worker != 0) {
      // The worker posts its result under this lock: either it has (its request went out on that
      // connection, or nothing went out), or it will find the end requested and send nothing.
      if (posted_by[Slot(task == kRegistrationTask)] == worker) sent_on = ReceiveTaskInteger(task, 0, 0);
      FreeTask(task);
    } else if (awaited_on != 0 && awaited_on == Session().Connection) {
      sent_on = awaited_on;
    }
  }
  if (sent_on == 0) return;
  awaited_on = 0;
  // The server may already hold the player as logged in; a closed connection ends that session.
  if (sent_on == Session().Connection) {
    CloseConnection();
  } else {
    TcpClose(sent_on);
  }
}

bool LoginOrRegistrationOnItsWay() {
  // A reply can come only over the connection the request went out on, while it is the session's.
  return FindTask(kLoginTask) != 0 || FindTask(kRegistrationTask) != 0 ||
         (awaited_on != 0 && awaited_on == Session().Connection);
}

void ServerRequestAnswered() { awaited_on = 0; }
