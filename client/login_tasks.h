// The login and the registration: each opens the server connection (when there is none yet) and
// sends its request in a worker thread of its own, since connecting can block for seconds. The main
// thread starts the worker, shows the progress window, collects the one result once the thread has
// ended, and can cancel it at any time; the server's reply comes later through the poll.
//
// Call flow: button -> StartLogin / StartRegistration { task 5 or 6 created, progress window shown,
// inputs posted } -> worker { inputs -> connect -> [task-list lock: end requested? -> send -> post
// result] -> close what it opened and could not use } -> CollectLoginResults once per frame
// { result -> connection stored, "... in progress" or "connection failed" -> task freed } -> the
// reply through the poll -> ServerRequestAnswered.
//
// Cancelling is final: the worker checks the end request under the task-list lock right before it
// sends and holds the lock through the send and the posting of its result, so once the cancel (which
// takes the same lock) has returned, nothing of that request reaches the server. A request that did go
// out may already have logged the player in on the server; the cancel closes the connection it went
// out on, so the server ends that session too and the next attempt connects afresh.
//
// Only the main thread touches the session: the worker gets the connection to reuse through its queue
// and hands the connection its request went out on back through its result; whoever takes that result
// (the collection or the cancel) owns a connection the worker opened.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int64_t kLoginTask = 5;
inline constexpr int64_t kRegistrationTask = 6;

// The worker procedures. Queue, in posting order: server address (text), server port (integer), user
// name, password digest, for the registration the mail address (texts), then the connection to reuse
// (integer, 0: open one). Result (integer): the connection the request went out on, 0 when it could
// not be sent.
void LoginTask(int64_t self);
void RegistrationTask(int64_t self);

// Start a worker with the session's server address and port: the online window is disabled and the
// progress window shows the connecting text with "cancel". False when no task could be created (then
// nothing changed).
bool StartLogin(std::u16string_view name, std::u16string_view digest);
bool StartRegistration(std::u16string_view name, std::u16string_view digest, std::u16string_view mail);

// Once per frame, before the server poll: the finished login, then the finished registration.
void CollectLoginResults();

// Ends the worker (when it exists) so that it can neither send nor hand over a connection. When the
// request already went out (the worker posted its result, or the result was collected and the reply
// is still awaited), the connection it went out on is closed, the session's own included.
void CancelServerTask(int64_t task);

// Whether a login or registration is on its way: its worker exists, or its request went out on the
// session's connection and the reply is awaited.
bool LoginOrRegistrationOnItsWay();

// The server answered the login or registration the progress window waits for: a later cancel leaves
// the connection alone.
void ServerRequestAnswered();

// ---- What a worker needs of the platform, replaceable by tests that must hold a worker at a stage.
inline constexpr int64_t kStageBeforeConnect = 1;
inline constexpr int64_t kStageBeforeSend = 2;
struct LoginWorkerServices {
  int64_t (*connect)(std::string_view host, int64_t port) = nullptr;  // the real TCP connect when unset
  void (*reached)(int64_t task, int64_t stage) = nullptr;             // called at each stage when set
};
LoginWorkerServices& CurrentLoginWorkerServices();
