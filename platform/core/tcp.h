// TCP client connections: connect by name or address, non-blocking receive, polling, send, close.
//
// A connection is a number above 65535 that is never given out twice, so a closed connection's number
// can never reach a newer one; the socket descriptor stays inside this module. Every operation is safe
// from any thread and validates the number; an unknown number behaves like a lost connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Opens a connection to `host` (a name, an IPv4 or an IPv6 address) and `port`, blocking until it is
// established or has failed. Gives the connection's number, or 0 when no address could be reached.
int64_t TcpConnect(std::string_view host, int64_t port);

// Takes over an already connected stream socket (tests use one end of a socketpair). Gives its number,
// or 0 when `descriptor` is negative.
int64_t TcpAdopt(int descriptor);

// Receives up to `size` bytes without waiting: the count received, 0 when nothing is there yet, -1 when
// the connection is lost (ended by the peer, failed, aborted, or unknown).
int64_t TcpReceive(int64_t connection, void* buffer, int64_t size);

// Sends up to `size` bytes without waiting and without a SIGPIPE: the count sent, 0 when the send
// buffer is full or the call was interrupted (try again), -1 when the connection is lost.
int64_t TcpSend(int64_t connection, const void* data, int64_t size);

inline constexpr int64_t kTcpNothing = 0;
inline constexpr int64_t kTcpData = 1;
inline constexpr int64_t kTcpLost = -1;
// Looks without waiting: kTcpData when bytes wait to be received, kTcpLost when the connection is lost
// (bytes still waiting are reported first), kTcpNothing otherwise.
int64_t TcpPoll(int64_t connection);

// True while the number names a connection that was not closed and was not seen lost.
bool TcpIsAlive(int64_t connection);

// Ends the conversation without releasing the number: the peer sees the end, and every later receive,
// send and poll reports the connection lost. For a peer that broke the protocol.
void TcpAbort(int64_t connection);

// Releases the connection; its number is never valid again.
void TcpClose(int64_t connection);

// How many connections are not released yet (for tests that look for leaks).
size_t TcpConnectionCount();
