// Tasks, messages and a real loopback connection together, in the shape of a login: a worker connects
// and sends its request while the main thread waits for its result, then the main thread polls the
// connection and takes the server's reply.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/tcp.h"
#include "platform/testing/hang_limit.h"
#include "support/network_message.h"
#include "support/tasks.h"

namespace {

std::atomic<int64_t> connection_field{0};

// Posted: port, name, digest. Result: 1 when the request went out.
void LoginWorker(int64_t self) {
  int64_t port = ReceiveTaskInteger(self, kWaitForMessage, 0);
  std::u16string name = ReceiveTaskString(self, kWaitForMessage, u"");
  std::u16string digest = ReceiveTaskString(self, kWaitForMessage, u"");
  int64_t connection = TcpConnect("127.0.0.1", port);
  if (IsTaskEndRequested(self) || connection == 0) {
    PostTaskInteger(self, 0);
    return;
  }
  connection_field = connection;
  int64_t m = MessageNew(-1, -1);
  MessageWriteByte(m, 3);
  MessageWriteString(m, name, kTextUtf8);
  MessageWriteString(m, digest, kTextUtf8);
  MessageWriteLong(m, 262400);
  MessageSend(m, connection, 1);
  PostTaskInteger(self, 1);
}

TEST(Connection, AWorkerSendsTheRequestAndTheMainThreadReceivesTheReply) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

  int64_t task = CreateTask(5, LoginWorker, kThreadTask, 0, kAfterNoTask);
  PostTaskInteger(5, ntohs(address.sin_port));
  PostTaskString(5, u"Jörg");
  PostTaskString(5, u"0123456789abcdef0123456789abcdef");
  int server = accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  WaitUntil([] { return IsTaskFinished(5) != 0; });
  ASSERT_EQ(IsTaskFinished(5), 1);
  EXPECT_EQ(ReceiveTaskInteger(5, kWaitForMessage, -1), 1);
  FreeTask(5);
  EXPECT_EQ(FindTask(task), 0);

  // The server sees one frame: length, eight zero bytes, type 3, the texts, the version.
  std::vector<uint8_t> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 'J', 0xC3, 0xB6, 'r', 'g', 0};
  for (char c : std::string("0123456789abcdef0123456789abcdef")) expected.push_back(static_cast<uint8_t>(c));
  expected.insert(expected.end(), {0, 0x00, 0x01, 0x04, 0x00});
  expected[0] = static_cast<uint8_t>(expected.size());
  std::vector<uint8_t> got(expected.size());
  size_t have = 0;
  while (have < got.size()) {
    ssize_t count = read(server, got.data() + have, got.size() - have);
    ASSERT_GT(count, 0);
    have += static_cast<size_t>(count);
  }
  EXPECT_EQ(got, expected);

  // The reply: type 3, sub-code 1, then a field list read to the end of the message.
  const uint8_t reply[] = {0x16, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 3, 1, 7, 0, 0, 0, 'A', 'n', 'n', 0};
  ASSERT_EQ(write(server, reply, sizeof reply), static_cast<ssize_t>(sizeof reply));
  int64_t connection = connection_field;
  WaitUntil([connection] { return TcpPoll(connection) == kTcpData; });
  int64_t m = MessageReceive(connection, 0);
  ASSERT_NE(m, 0);
  EXPECT_EQ(MessageReadByte(m), 3);
  EXPECT_EQ(MessageReadByte(m), 1);
  EXPECT_EQ(MessageReadLong(m), 7);
  EXPECT_EQ(MessageReadString(m, kTextUtf8), u"Ann");
  EXPECT_EQ(MessageSeek(m, kSeekQuery, 0), MessagePayloadSize(m));
  MessageFree(m);

  // The server goes away: the poll reports the loss.
  close(server);
  WaitUntil([connection] { return TcpPoll(connection) == kTcpLost; });
  EXPECT_EQ(TcpPoll(connection), kTcpLost);
  EXPECT_EQ(MessageReceive(connection, 0), 0);
  TcpClose(connection);
  close(listener);
}

}  // namespace
