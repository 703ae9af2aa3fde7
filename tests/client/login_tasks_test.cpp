// The login and the registration against the scripted server over loopback, through the buttons of the
// built interface: the requests' bytes, the progress window at each stage, the reply, and cancelling
// before the connect, after it, and after the send (which closes the connection the request went out
// on), and a cancelled worker that ends only after the next login's request went out; a failed send, a
// server that never answers, an unusable port. Run under the thread sanitizer as well.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "client/client_session.h"
#include "client/client_steps.h"
#include "client/login_tasks.h"
#include "client/server_connection.h"
#include "game/interface_numbers.h"
#include "game/match.h"
#include "gui/control.h"
#include "gui/control_events.h"
#include "gui/control_variables.h"
#include "platform/core/tcp.h"
#include "platform/core/utf.h"
#include "platform/testing/hang_limit.h"
#include "support/tasks.h"
#include "tests/client/reaction_fixture.h"
#include "tests/client/test_server.h"

namespace {

using Bytes = std::vector<uint8_t>;

// MD5 of "secret" in lower-case hexadecimal.
constexpr const char* kSecretDigest = "5ebe2294ecd0e0f08eab7690d2a6ee69";

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes Text(std::string_view utf8) {
  Bytes bytes(utf8.begin(), utf8.end());
  bytes.push_back(0);
  return bytes;
}
const Bytes kVersion{0x00, 0x01, 0x04, 0x00};

// Holds a worker at one stage until released; the test learns when it got there.
class Gate {
 public:
  void Arrive() {
    std::unique_lock lock(mutex_);
    arrived_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  bool WaitForArrival() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kHangLimit, [this] { return arrived_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool arrived_ = false;
  bool released_ = false;
};

Gate* gate = nullptr;
int64_t gate_stage = 0;
bool gate_once = false;
std::atomic<bool> gate_used{false};
std::atomic<int> connects{0};

class LoginTasks : public BuiltInterface {
 protected:
  TestServer server;
  Gate held;

  void SetUp() override {
    BuiltInterface::SetUp();
    Session().ServerPort = server.port();
    connects = 0;
    CurrentLoginWorkerServices().connect = [](std::string_view host, int64_t port) {
      ++connects;
      return TcpConnect(host, port);
    };
  }
  void TearDown() override {
    held.Release();
    BuiltInterface::TearDown();
    gate = nullptr;
  }

  // Holds the next worker at `stage`; with `once`, the workers after it pass.
  void HoldAt(int64_t stage, bool once = false) {
    gate = &held;
    gate_stage = stage;
    gate_once = once;
    gate_used = false;
    CurrentLoginWorkerServices().reached = [](int64_t, int64_t stage) {
      if (gate == nullptr || stage != gate_stage) return;
      if (gate_once && gate_used.exchange(true)) return;
      gate->Arrive();
    };
  }

  void Login(std::u16string_view name, std::u16string_view password) {
    SetControlVariable(113, u"Text", name);
    SetControlVariable(114, u"Text", password);
    HandleControlEvent(115, u"Click");
  }

  // Runs the frame phase's steps (tasks, task results, server poll) until `done`; false when only a
  // hang would still wait.
  bool Until(const std::function<bool()>& done) {
    return WaitUntil([&] {
      RunTasksAndCollect();
      PollServer();
      return done();
    });
  }
  // Runs the frame phase's steps for a while.
  void Pump(int milliseconds) {
    for (int i = 0; i < milliseconds; ++i) {
      RunTasksAndCollect();
      PollServer();
      SleepMilliseconds(1);
    }
  }
  // Waits for the worker and collects its result.
  void Collect(int64_t task) {
    ASSERT_TRUE(WaitForWorker(task));
    RunTasksAndCollect();
    EXPECT_EQ(FindTask(task), 0) << "collected and freed";
  }
  // A login the server refuses, on a new connection that stays open for the next login; true once the
  // progress window offers its "OK".
  bool RefusedLogin() {
    Login(u"anna", u"wrong");
    if (!server.Accept() || !server.Receive()) return false;
    Collect(kLoginTask);
    server.Send(server_message::LoginRefused("wrong password"));
    return Until([] { return Var(kProgressButton, u"Text") == "OK"; });
  }
};

TEST_F(LoginTasks, TheLoginSendsNameDigestAndVersionAndItsReplyOpensTheLobby) {
  HandleControlEvent(88, u"Click");
  EXPECT_TRUE(Shown(kOnlineWindow));
  Login(u"Jörg", u"secret");
  EXPECT_EQ(Utf16ToUtf8(Session().LoginName), "Jörg");
  EXPECT_TRUE(Disabled(kOnlineWindow));
  EXPECT_TRUE(Shown(kProgressWindow));
  EXPECT_EQ(Value(kProgressWindow), kProgressLogin);
  EXPECT_EQ(Var(kProgressWindow, u"Title"), "Log in");
  EXPECT_EQ(Var(kProgressText, u"Text"), "Connecting to the server...");
  EXPECT_EQ(Var(kProgressButton, u"Text"), "Cancel");

  ASSERT_TRUE(server.Accept());
  const auto request = server.Receive();
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, Concat({{3}, Text("J\xC3\xB6rg"), Text(kSecretDigest), kVersion}));

  // While the worker's task exists nothing is read from the connection.
  Collect(kLoginTask);
  EXPECT_NE(Session().Connection, 0);
  EXPECT_EQ(Var(kProgressText, u"Text"), "Logging in...");
  EXPECT_TRUE(Shown(kProgressWindow));

  server.Send(server_message::LoginAccepted(42, "Jörg", 3, 1, 1234567, 29999));
  ASSERT_TRUE(Until([] { return !Shown(kProgressWindow); }));
  for (int64_t window : {kProfileWindow, kPlayerListWindow, kMatchListWindow,
                         kChatWindow})
    EXPECT_TRUE(Shown(window)) << window;
  EXPECT_FALSE(Shown(kMainMenuWindow));
  EXPECT_FALSE(Shown(kOnlineWindow));
  EXPECT_EQ(OwnProfile().id, 42);
}

TEST_F(LoginTasks, TheGuestSendsTwoEmptyTextsAndKeepsTheLoginName) {
  Session().LoginName = u"anna";
  HandleControlEvent(116, u"Click");
  ASSERT_TRUE(server.Accept());
  const auto request = server.Receive();
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, (Bytes{3, 0, 0, 0x00, 0x01, 0x04, 0x00}));
  EXPECT_EQ(Utf16ToUtf8(Session().LoginName), "anna");
}

TEST_F(LoginTasks, RegistrationThenValidationWithTheCodeTheServerSent) {
  HandleControlEvent(112, u"Change");  // still the login page: nothing to resize
  SetControlVariable(112, u"State", u"1");
  HandleControlEvent(112, u"Change");
  EXPECT_EQ(Var(kOnlineWindow, u"Height"), "370");
  EXPECT_EQ(Var(kOnlinePages, u"Height"), "270");

  SetControlVariable(117, u"Text", u"Ann (2)");
  SetControlVariable(118, u"Text", u"secret");
  SetControlVariable(119, u"Text", u"ann@example.org");
  HandleControlEvent(120, u"Click");
  EXPECT_EQ(Value(kProgressWindow), kProgressRegistration);
  EXPECT_EQ(Var(kProgressWindow, u"Title"), "Register");
  EXPECT_EQ(Var(kProgressText, u"Text"), "Connecting to the server...");

  ASSERT_TRUE(server.Accept());
  const auto request = server.Receive();
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, Concat({{1}, Text("Ann (2)"), Text(kSecretDigest), Text("ann@example.org"), kVersion}));
  Collect(kRegistrationTask);
  EXPECT_EQ(Var(kProgressText, u"Text"), "Registering...");

  server.Send(server_message::RegisterReply(1));
  ASSERT_TRUE(Until([] { return Shown(kValidationWindow); }));
  EXPECT_FALSE(Shown(kProgressWindow));

  SetControlVariable(167, u"Text", u"K7-Q");
  HandleControlEvent(168, u"Click");
  EXPECT_TRUE(Disabled(kValidationWindow));
  EXPECT_EQ(Value(kProgressWindow), kProgressValidation);
  EXPECT_EQ(Var(kProgressText, u"Text"), "Checking the validation code...");
  const auto validation = server.Receive();
  ASSERT_TRUE(validation);
  EXPECT_EQ(*validation, Concat({{2}, Text("K7-Q")}));

  server.Send(server_message::ValidationReply(1));
  ASSERT_TRUE(Until([] { return !Shown(kValidationWindow); }));
  EXPECT_EQ(Var(kProgressText, u"Text"), "Registration successful!");
  EXPECT_FALSE(Disabled(kOnlineWindow));
  EXPECT_EQ(Var(kOnlinePages, u"State"), "0");
}

TEST_F(LoginTasks, ARefusedLoginShowsTheReasonAndTheNextLoginReusesTheConnection) {
  ASSERT_TRUE(RefusedLogin());
  const int64_t connection = Session().Connection;

  HandleControlEvent(129, u"Click");
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_FALSE(Disabled(kOnlineWindow));

  Login(u"anna", u"secret");
  const auto again = server.Receive();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, Concat({{3}, Text("anna"), Text(kSecretDigest), kVersion}));
  Collect(kLoginTask);
  EXPECT_EQ(connects, 1) << "one connect for both logins";
  EXPECT_EQ(Session().Connection, connection);
}

TEST_F(LoginTasks, CancelBeforeTheConnectConnectsNothingAndSendsNothing) {
  HoldAt(kStageBeforeConnect);
  const int64_t worker = (Login(u"anna", u"secret"), FindTask(kLoginTask));
  ASSERT_TRUE(held.WaitForArrival());
  HandleControlEvent(129, u"Click");
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_FALSE(Disabled(kOnlineWindow));
  EXPECT_EQ(Value(kProgressWindow), kProgressNothing);
  EXPECT_EQ(FindTask(kLoginTask), 0);

  held.Release();
  ASSERT_TRUE(Until([worker] { return IsTaskEndRequested(worker) == 0; })) << "the cancelled worker is freed";
  EXPECT_EQ(connects, 0);
  EXPECT_FALSE(server.Accept(100));
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_FALSE(Shown(kProgressWindow)) << "a cancelled task is never collected";
}

TEST_F(LoginTasks, CancelAfterTheConnectSendsNothingAndKeepsNoConnection) {
  HoldAt(kStageBeforeSend);
  const int64_t worker = (Login(u"anna", u"secret"), FindTask(kLoginTask));
  ASSERT_TRUE(held.WaitForArrival());
  ASSERT_TRUE(server.Accept());
  HandleControlEvent(129, u"Click");
  held.Release();
  ASSERT_TRUE(Until([worker] { return IsTaskEndRequested(worker) == 0; }));
  EXPECT_TRUE(server.ClientClosed()) << "the worker closed its connection";
  EXPECT_FALSE(server.Receive(0)) << "without a request";
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_FALSE(Shown(kProgressWindow));
}

TEST_F(LoginTasks, ACancelledWorkerEndingLateLeavesTheNextLoginsConnectionToItsCancel) {
  // The first login is cancelled while its connect still blocks; the player logs in again at once.
  HoldAt(kStageBeforeSend, /*once=*/true);
  const int64_t first = (Login(u"anna", u"secret"), FindTask(kLoginTask));
  ASSERT_TRUE(held.WaitForArrival());
  ASSERT_TRUE(server.Accept()) << "the first worker's connection";
  HandleControlEvent(129, u"Click");
  EXPECT_FALSE(Disabled(kOnlineWindow));

  const int64_t second = (Login(u"anna", u"secret"), FindTask(kLoginTask));
  ASSERT_NE(second, 0);
  ASSERT_NE(second, first);
  ASSERT_TRUE(server.Accept()) << "the second worker's connection";
  ASSERT_TRUE(server.Receive()) << "the second request went out";
  ASSERT_TRUE(WaitForWorker(kLoginTask));

  // Only now does the first connect return: that worker sends nothing and ends. Only the task list
  // runs, so the second result stays uncollected.
  held.Release();
  ASSERT_TRUE(WaitUntil([first] {
    RunDueTasks();
    return IsTaskEndRequested(first) == 0;
  }));
  ASSERT_EQ(FindTask(kLoginTask), second);

  // The server may have logged the player in on the second request: its cancel must close it.
  HandleControlEvent(129, u"Click");
  RunTasksAndCollect();
  EXPECT_EQ(FindTask(kLoginTask), 0);
  EXPECT_TRUE(server.ClientClosed());
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_EQ(connects, 2);
}

TEST_F(LoginTasks, CancelAfterTheSendClosesTheConnectionAndTheNextLoginConnectsAfresh) {
  Login(u"anna", u"secret");
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  Collect(kLoginTask);
  HandleControlEvent(129, u"Click");
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_FALSE(Disabled(kOnlineWindow));
  // The server may have logged the player in already: only a closed connection ends that session.
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_TRUE(server.ClientClosed());

  Login(u"anna", u"secret");
  ASSERT_TRUE(server.Accept()) << "a new connection";
  const auto again = server.Receive();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, Concat({{3}, Text("anna"), Text(kSecretDigest), kVersion}));
  Collect(kLoginTask);
  server.Send(server_message::LoginAccepted(42, "anna", 0, 0, 0, 0));
  ASSERT_TRUE(Until([] { return Shown(kProfileWindow); }));
  EXPECT_EQ(OwnProfile().id, 42);
  EXPECT_EQ(connects, 2);
}

TEST_F(LoginTasks, CancelAfterTheSendClosesAReusedConnectionToo) {
  // A refused login leaves the connection open for the next one; its "ok" cancels nothing.
  ASSERT_TRUE(RefusedLogin());
  HandleControlEvent(129, u"Click");
  ASSERT_NE(Session().Connection, 0);
  EXPECT_FALSE(server.ClientClosed(100));

  // The second request goes out on that connection; cancelling it, before or after its result is
  // collected, closes it.
  for (const bool collected : {true, false}) {
    SCOPED_TRACE(collected);
    Login(u"anna", u"secret");
    ASSERT_TRUE(server.Receive());
    if (collected) {
      Collect(kLoginTask);
    } else {
      ASSERT_TRUE(WaitForWorker(kLoginTask));
    }
    HandleControlEvent(129, u"Click");
    EXPECT_EQ(FindTask(kLoginTask), 0);
    EXPECT_EQ(Session().Connection, 0);
    EXPECT_TRUE(server.ClientClosed());
    // Starts the next round on a fresh connection, refused again to keep it.
    ASSERT_TRUE(RefusedLogin());
    HandleControlEvent(129, u"Click");
  }
  EXPECT_EQ(connects, 3);
}

TEST_F(LoginTasks, CancelBetweenTheSendAndTheCollectionClosesTheNewConnection) {
  Login(u"anna", u"secret");
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  ASSERT_TRUE(WaitForWorker(kLoginTask));
  HandleControlEvent(129, u"Click");
  RunTasksAndCollect();
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_TRUE(server.ClientClosed()) << "the request's reply has nowhere to go";
}

TEST_F(LoginTasks, CancelAfterTheRegistrationWentOutClosesTheConnection) {
  SetControlVariable(117, u"Text", u"Ann");
  SetControlVariable(118, u"Text", u"secret");
  SetControlVariable(119, u"Text", u"ann@example.org");
  HandleControlEvent(120, u"Click");
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  Collect(kRegistrationTask);
  EXPECT_EQ(Var(kProgressText, u"Text"), "Registering...");
  HandleControlEvent(129, u"Click");
  EXPECT_EQ(Session().Connection, 0);
  EXPECT_TRUE(server.ClientClosed());
}

TEST_F(LoginTasks, ACancelAtAnyMomentLeavesNoConnectionThatCarriedARequest) {
  // The cancel races the worker through the connect and the send: whatever it meets, a connection the
  // server saw is closed in the end, and nothing stays in the session.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int64_t worker = (Login(u"anna", u"secret"), FindTask(kLoginTask));
    ASSERT_NE(worker, 0);
    SleepMilliseconds(round % 4);
    HandleControlEvent(129, u"Click");
    ASSERT_TRUE(Until([worker] { return IsTaskEndRequested(worker) == 0; }));
    EXPECT_EQ(Session().Connection, 0);
    if (server.Accept(50)) {
      EXPECT_TRUE(server.ClientClosed());
    }
  }
}

TEST_F(LoginTasks, AFailedSendShowsConnectionFailed) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  close(ends[1]);
  Session().Connection = TcpAdopt(ends[0]);
  TcpAbort(Session().Connection);
  Login(u"anna", u"secret");
  Collect(kLoginTask);
  EXPECT_EQ(Var(kProgressText, u"Text"), "Could not connect to the server.");
  EXPECT_EQ(Var(kProgressButton, u"Text"), "OK");
  EXPECT_EQ(connects, 0) << "the session's connection was used";
}

TEST_F(LoginTasks, AServerThatNeverAnswersLeavesTheWindowWaitingUntilCancelled) {
  Login(u"anna", u"secret");
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  Collect(kLoginTask);
  Pump(300);
  EXPECT_EQ(Var(kProgressText, u"Text"), "Logging in...");
  EXPECT_TRUE(Shown(kProgressWindow));
  EXPECT_EQ(Var(kProgressButton, u"Text"), "Cancel");
  HandleControlEvent(129, u"Click");
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_FALSE(Disabled(kOnlineWindow));
}

TEST_F(LoginTasks, APortOutsideItsRangeFailsWithoutAConnect) {
  for (int64_t port : {int64_t{0}, int64_t{-5}, int64_t{65536}, int64_t{1} << 40}) {
    SCOPED_TRACE(port);
    Session().ServerPort = port;
    Login(u"anna", u"secret");
    Collect(kLoginTask);
    EXPECT_EQ(Var(kProgressText, u"Text"), "Could not connect to the server.");
    EXPECT_EQ(Var(kProgressButton, u"Text"), "OK");
    HandleControlEvent(129, u"Click");
  }
  EXPECT_EQ(connects, 0);
  EXPECT_EQ(CountTasks(-1), 0);
}

TEST_F(LoginTasks, StartingTheTutorialEndsALoginOnItsWay) {
  HoldAt(kStageBeforeSend);
  const int64_t worker = (Login(u"anna", u"secret"), FindTask(kLoginTask));
  ASSERT_TRUE(held.WaitForArrival());
  ASSERT_TRUE(server.Accept());
  HandleControlEvent(87, u"Click");
  EXPECT_FALSE(Shown(kProgressWindow));
  EXPECT_EQ(FindTask(kLoginTask), 0);
  held.Release();
  ASSERT_TRUE(Until([worker] { return IsTaskEndRequested(worker) == 0; }));
  EXPECT_FALSE(server.Receive(1000));
  EXPECT_EQ(Session().Connection, 0);
}

// A notice that waits for nothing shows only its own title, never the login's that used the window
// before it: the player logs in, then each notice comes up in the lobby.
struct Notice {
  std::string name;
  std::function<void(TestServer&)> raise;
  std::string text;
};

class NoticesAfterALogin : public LoginTasks, public ::testing::WithParamInterface<Notice> {};

void PrintTo(const Notice& notice, std::ostream* out) { *out << notice.name; }

TEST_P(NoticesAfterALogin, ShowNoTitleLeftFromTheLogin) {
  Login(u"anna", u"secret");
  ASSERT_EQ(Var(kProgressWindow, u"Title"), "Log in");
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Receive());
  Collect(kLoginTask);
  server.Send(server_message::LoginAccepted(42, "anna", 3, 1, 600, 5000));
  ASSERT_TRUE(Until([] { return Shown(kMatchListWindow); }));

  const Notice& notice = GetParam();
  notice.raise(server);
  ASSERT_TRUE(Until([&notice] { return Var(kProgressText, u"Text") == notice.text; }));
  EXPECT_TRUE(Shown(kProgressWindow));
  EXPECT_EQ(Value(kProgressWindow), kProgressNothing);
  EXPECT_EQ(Var(kProgressWindow, u"Title"), "");
}

void CreateAMatch() {
  SetControlHidden(121, 0);
  HandleControlEvent(124, u"Click");
}

const Notice kNotices[] = {
    {"MatchBeingOpened", [](TestServer&) { CreateAMatch(); }, "Opening your match..."},
    {"MatchCreationRefused",
     [](TestServer& server) {
       CreateAMatch();
       ASSERT_TRUE(server.Receive()) << "the creation request";
       server.Send(server_message::CreateMatchReply(0, "not enough coins"));
     },
     "not enough coins"},
    {"ConnectionLost", [](TestServer& server) { server.Close(); }, "The connection to the server was lost."},
};

INSTANTIATE_TEST_SUITE_P(Lobby, NoticesAfterALogin, ::testing::ValuesIn(kNotices),
                         [](const ::testing::TestParamInfo<Notice>& info) { return info.param.name; });

}  // namespace
