// TCP connections: connecting by address and name, polling, receiving, sending to a vanished peer.
#include "platform/core/tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/hang_limit.h"

namespace {

// A listening socket on a free loopback port; -1 when the family is not available here.
struct Listener {
  // Stays -1 when socket, bind or listen fails; the tests read that to skip an IPv6 case or to
  // fail on IPv4.
  int descriptor = -1;
  int64_t port = 0;

  explicit Listener(int family) {
    descriptor = socket(family, SOCK_STREAM, 0);
    if (descriptor < 0) return;
    // The zeroed address leaves the port at 0, so bind lets the kernel choose a free port, read
    // back below.
    sockaddr_storage address{};
    // Set in both branches, then passed in and out to getsockname.
    socklen_t length;
    if (family == AF_INET) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
      v4->sin_family = AF_INET;
      v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof(sockaddr_in);
    } else {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
      v6->sin6_family = AF_INET6;
      v6->sin6_addr = in6addr_loopback;
      length = sizeof(sockaddr_in6);
    }
    // On either failure the descriptor is closed and reset to -1, so the destructor does not close
    // it again.
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(descriptor, 4) != 0) {
      close(descriptor);
      descriptor = -1;
      return;
    }
    // Reads back the port the kernel picked, since the bound port was 0.
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    port = family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                             : ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  ~Listener() {
    if (descriptor >= 0) close(descriptor);
  }
  // Blocks until a client connects, so the tests call it only after TcpConnect gave a nonzero
  // connection.
  int Accept() const { return accept(descriptor, nullptr, nullptr); }
};

// An AF_UNIX stream pair with one end handed to TcpAdopt, so the TCP layer's calls run without a
// network; connection stays 0 if socketpair fails.
struct SocketPair {
  int64_t connection = 0;  // our end, through the TCP layer
  int peer = -1;           // the other end, raw
  SocketPair() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    // This end is closed only through TcpClose in the destructor, never with close directly.
    connection = TcpAdopt(ends[0]);
    peer = ends[1];
  }
  // Tests that close the peer themselves set peer to -1, so it is not closed twice here.
  ~SocketPair() {
    TcpClose(connection);
    if (peer >= 0) close(peer);
  }
};

TEST(Tcp, ConnectsByAddressAndByNameAndCarriesBytesBothWays) {
  struct Case {
    int family;
    std::string host;
  };
  // A numeric IPv4 address, a name, and a numeric IPv6 address.
  for (const Case& c : {Case{AF_INET, "127.0.0.1"}, Case{AF_INET, "localhost"}, Case{AF_INET6, "::1"}}) {
    SCOPED_TRACE(c.host);
    Listener listener(c.family);
    // A missing IPv6 loopback skips its case; a missing IPv4 one fails the test.
    if (listener.descriptor < 0) {
      EXPECT_EQ(c.family, AF_INET6) << "IPv4 loopback must be available";
      continue;
    }
    int64_t connection = TcpConnect(c.host, listener.port);
    // Zero is tolerated only for the name; a zero from a numeric address fails the check below.
    if (connection == 0 && c.host == "localhost") continue;  // the name may resolve to ::1 only
    // A successful connection number must be above 65535; zero means failure.
    ASSERT_GT(connection, 65535);
    int server = listener.Accept();
    ASSERT_GE(server, 0);

    // Before the server writes anything, poll reports nothing and receive returns 0 at once rather
    // than blocking.
    EXPECT_EQ(TcpPoll(connection), kTcpNothing);
    char buffer[8] = {};
    EXPECT_EQ(TcpReceive(connection, buffer, sizeof buffer), 0) << "nothing there: no waiting";
    ASSERT_EQ(write(server, "hello", 5), 5);
    // The loopback delivers at once, but allow the stack a moment.
    EXPECT_TRUE(WaitUntil([&] { return TcpPoll(connection) == kTcpData; }));
    // Receive returns the count of bytes taken, here all 5 of "hello".
    EXPECT_EQ(TcpReceive(connection, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(TcpSend(connection, "back", 4), 4);
    EXPECT_EQ(read(server, buffer, sizeof buffer), 4);
    close(server);
    TcpClose(connection);
  }
}

// Refused port, unresolvable name, empty host, and ports 0 and 65536, outside 1..65535, all give
// 0.
TEST(Tcp, FailedConnectsGiveZero) {
  Listener listener(AF_INET);
  ASSERT_GE(listener.descriptor, 0);
  int64_t closed_port = listener.port;
  // Closing the listener makes connects to its port refused; -1 stops the destructor from closing
  // it again.
  close(listener.descriptor);
  listener.descriptor = -1;
  EXPECT_EQ(TcpConnect("127.0.0.1", closed_port), 0) << "refused";
  EXPECT_EQ(TcpConnect("no-such-host.invalid", 7016), 0);
  EXPECT_EQ(TcpConnect("", 7016), 0);
  EXPECT_EQ(TcpConnect("127.0.0.1", 0), 0);
  EXPECT_EQ(TcpConnect("127.0.0.1", 65536), 0);
}

// Bytes left after the peer closed are reported as data first; only once they are read does poll
// say lost, receive give -1 and TcpIsAlive false.
TEST(Tcp, BytesWaitingAreReportedBeforeThePeersEnd) {
  SocketPair pair;
  ASSERT_NE(pair.connection, 0);
  ASSERT_EQ(write(pair.peer, "ab", 2), 2);
  close(pair.peer);
  pair.peer = -1;
  EXPECT_EQ(TcpPoll(pair.connection), kTcpData);
  char buffer[4];
  EXPECT_EQ(TcpReceive(pair.connection, buffer, sizeof buffer), 2);
  EXPECT_EQ(TcpPoll(pair.connection), kTcpLost);
  EXPECT_EQ(TcpReceive(pair.connection, buffer, sizeof buffer), -1);
  EXPECT_FALSE(TcpIsAlive(pair.connection));
}

TEST(Tcp, SendingToAVanishedPeerFailsWithoutKillingTheProcess) {
  SocketPair pair;
  close(pair.peer);
  pair.peer = -1;
  // Without MSG_NOSIGNAL this would end the test program with SIGPIPE.
  EXPECT_EQ(TcpSend(pair.connection, "x", 1), -1);
  // A second send to the gone peer also returns -1.
  EXPECT_EQ(TcpSend(pair.connection, "x", 1), -1);
  EXPECT_EQ(TcpPoll(pair.connection), kTcpLost);
}

// Shrinking the peer's receive buffer to 4096 bytes fills the pair sooner; count starts at 1 so
// the loop runs, sending 64 KiB blocks until TcpSend returns 0 or less.
TEST(Tcp, AFullSendBufferMeansTryAgainNotFailure) {
  SocketPair pair;
  int small = 4096;
  setsockopt(pair.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  std::string block(1 << 16, 'z');
  int64_t total = 0;
  int64_t count = 1;
  while (count > 0) {
    count = TcpSend(pair.connection, block.data(), static_cast<int64_t>(block.size()));
    if (count > 0) total += count;
  }
  // A full buffer gives 0, not -1, and the connection stays alive.
  EXPECT_EQ(count, 0) << "a full buffer is not an error";
  EXPECT_GT(total, 0);
  EXPECT_TRUE(TcpIsAlive(pair.connection));
}

// The first pair's connection is closed by its destructor at the end of the block before the
// second pair is adopted.
TEST(Tcp, NumbersAreNeverReusedAndAClosedNumberActsLost) {
  int64_t first;
  {
    SocketPair pair;
    first = pair.connection;
  }
  SocketPair second;
  EXPECT_NE(second.connection, first);
  char byte;
  EXPECT_EQ(TcpReceive(first, &byte, 1), -1);
  EXPECT_EQ(TcpSend(first, "x", 1), -1);
  EXPECT_EQ(TcpPoll(first), kTcpLost);
  // A number never handed out here also reads as lost.
  EXPECT_EQ(TcpPoll(12345), kTcpLost);
  // Adopting an invalid descriptor gives 0.
  EXPECT_EQ(TcpAdopt(-1), 0);
  TcpClose(first);  // closing twice does nothing
}

TEST(Tcp, AbortEndsTheConversationOnBothSides) {
  SocketPair pair;
  ASSERT_EQ(write(pair.peer, "pending", 7), 7);
  // Aborting with bytes still unread: afterwards poll says lost, receive gives -1, and the peer's
  // read returns 0, end of file.
  TcpAbort(pair.connection);
  EXPECT_EQ(TcpPoll(pair.connection), kTcpLost);
  char buffer[8];
  EXPECT_EQ(TcpReceive(pair.connection, buffer, sizeof buffer), -1);
  EXPECT_EQ(read(pair.peer, buffer, sizeof buffer), 0) << "the peer sees the end";
}

}  // namespace
