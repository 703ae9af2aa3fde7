// The login and registration workers, starting them, collecting their results and cancelling them.
#include "client/login_tasks.h"

#include <mutex>

#include "client/client_messages.h"
#include "client/client_session.h"
#include "client/interface_access.h"
#include "client/progress_window.h"
#include "game/interface_numbers.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"
#include "support/tasks.h"

namespace {

LoginWorkerServices services;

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
  }
  // A connection this worker opened is nobody's when it could not be used, or when the request was
  // cancelled after it went out (a cancel after the thread has ended closes it instead).
  if (opened != 0 && (result == 0 || IsTaskEndRequested(self) != 0)) TcpClose(opened);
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
  if (CreateTask(task, procedure, kThreadTask, 0, kAfterNoTask) == 0) return false;
  Enable(kOnlineWindow, false);
  ShowProgress(request, Tr(title_key), Tr(u"connect to server") + u"...");
  const ClientSession& session = Session();
  PostTaskString(task, session.ServerAddress);
  PostTaskInteger(task, session.ServerPort);
  return true;
}

void Collect(int64_t task, std::u16string_view in_progress_key) {
  if (FindTask(task) == 0 || IsTaskFinished(task) == 0) return;
  if (TakeResult(task) != 0) {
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
  std::lock_guard guard(TaskListLock());
  if (FindTask(task) == 0) return;
  // A worker that has ended has posted its result: a connection it opened for the cancelled request
  // is closed rather than left open for nobody.
  if (IsTaskFinished(task) != 0) {
    const int64_t sent_on = ReceiveTaskInteger(task, 0, 0);
    if (sent_on != 0 && sent_on != Session().Connection) TcpClose(sent_on);
  }
  FreeTask(task);
}
