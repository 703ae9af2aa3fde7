// TCP client connections over POSIX sockets, numbered through the registry.
#include "platform/core/tcp.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/registry.h"

namespace {

struct TcpConnection {
  int descriptor = -1;
  bool lost = false;
};

// The syscalls on a descriptor run under this lock too, so a close on one thread can never let another
// thread's send reach a descriptor number the system has already handed to someone else. Every call
// made under it returns at once (no blocking I/O).
std::mutex& ConnectionLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

Registry<TcpConnection>& Connections() {
  static auto* connections = new Registry<TcpConnection>;
  return *connections;
}

int64_t MarkLost(TcpConnection& c) {
  c.lost = true;
  return -1;
}

bool IsRetry(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// A connect that a signal interrupted goes on in the background; wait for its outcome.
bool FinishInterruptedConnect(int descriptor) {
  pollfd entry{descriptor, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&entry, 1, -1);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

int ConnectTo(const addrinfo& address) {
  int descriptor = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (descriptor < 0) return -1;
  if (connect(descriptor, address.ai_addr, address.ai_addrlen) == 0) return descriptor;
  if (errno == EINTR && FinishInterruptedConnect(descriptor)) return descriptor;
  close(descriptor);
  return -1;
}

int64_t Register(int descriptor) {
  auto connection = std::make_unique<TcpConnection>();
  connection->descriptor = descriptor;
  std::lock_guard guard(ConnectionLock());
  return Connections().Add(kNewNumber, std::move(connection));
}

}  // namespace

int64_t TcpConnect(std::string_view host, int64_t port) {
  if (host.empty() || port < 1 || port > 65535) return 0;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // No AI_ADDRCONFIG: on a machine with only loopback it would refuse even 127.0.0.1.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* addresses = nullptr;
  std::string name(host);
  std::string service = std::to_string(port);
  if (getaddrinfo(name.c_str(), service.c_str(), &hints, &addresses) != 0 || !addresses) return 0;
  int descriptor = -1;
  for (addrinfo* address = addresses; address && descriptor < 0; address = address->ai_next)
    descriptor = ConnectTo(*address);
  freeaddrinfo(addresses);
  return descriptor < 0 ? 0 : Register(descriptor);
}

int64_t TcpAdopt(int descriptor) { return descriptor < 0 ? 0 : Register(descriptor); }

int64_t TcpReceive(int64_t connection, void* buffer, int64_t size) {
  std::lock_guard guard(ConnectionLock());
  TcpConnection* c = Connections().Find(connection);
  if (!c || c->lost) return -1;
  if (size <= 0 || !buffer) return 0;
  ssize_t count = recv(c->descriptor, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
  if (count > 0) return count;
  if (count < 0 && IsRetry(errno)) return 0;
  return MarkLost(*c);  // 0 is the peer's orderly end
}

int64_t TcpSend(int64_t connection, const void* data, int64_t size) {
  std::lock_guard guard(ConnectionLock());
  TcpConnection* c = Connections().Find(connection);
  if (!c || c->lost) return -1;
  if (size <= 0 || !data) return 0;
  ssize_t count = send(c->descriptor, data, static_cast<size_t>(size), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (count >= 0) return count;
  if (IsRetry(errno)) return 0;
  return MarkLost(*c);
}

int64_t TcpPoll(int64_t connection) {
  std::lock_guard guard(ConnectionLock());
  TcpConnection* c = Connections().Find(connection);
  if (!c || c->lost) return kTcpLost;
  pollfd entry{c->descriptor, POLLIN, 0};
  int ready = poll(&entry, 1, 0);
  if (ready < 0) return errno == EINTR ? kTcpNothing : MarkLost(*c);
  if (ready == 0) return kTcpNothing;
  if (entry.revents & POLLNVAL) return MarkLost(*c);
  if (entry.revents & POLLIN) {
    // Readable also means "ended by the peer"; a peek tells the two apart without taking anything.
    char byte;
    ssize_t count = recv(c->descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (count > 0) return kTcpData;
    if (count < 0 && IsRetry(errno)) return kTcpNothing;
    return MarkLost(*c);
  }
  if (entry.revents & (POLLHUP | POLLERR)) return MarkLost(*c);
  return kTcpNothing;
}

bool TcpIsAlive(int64_t connection) {
  std::lock_guard guard(ConnectionLock());
  TcpConnection* c = Connections().Find(connection);
  return c && !c->lost;
}

void TcpAbort(int64_t connection) {
  std::lock_guard guard(ConnectionLock());
  TcpConnection* c = Connections().Find(connection);
  if (!c) return;
  c->lost = true;
  shutdown(c->descriptor, SHUT_RDWR);
}

void TcpClose(int64_t connection) {
  std::unique_ptr<TcpConnection> c;
  {
    std::lock_guard guard(ConnectionLock());
    c = Connections().Take(connection);
  }
  if (c) close(c->descriptor);
}

size_t TcpConnectionCount() {
  std::lock_guard guard(ConnectionLock());
  return Connections().Count();
}
