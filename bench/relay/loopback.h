#pragma once
// Connections of the bench: to 127.0.0.1 only.

#include <cstddef>
#include <cstdint>

// A connected socket (TCP_NODELAY, like the editor's), non-blocking when asked; -1 when
// the connection was refused or did not complete within a few seconds. With bufferBytes
// its receive and send buffers stay at that size instead of growing.
int ConnectLoopback(unsigned port, bool nonBlocking, int bufferBytes = 0);

// Writes every byte, waiting at most timeoutMs in all; false when it could not.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int timeoutMs = 5000);

// How often the kernel has run short of memory for TCP so far (it then prunes and drops
// even on loopback, and every relay waits on retransmit timeouts); -1 when unknown.
long TcpMemoryPressures();
