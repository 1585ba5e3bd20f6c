#pragma once
// The thread of one accepted connection: it alone reads and writes the connection, in an
// event loop of its own that takes the socket's notifications and the relay messages one
// at a time, so writes to one connection never overlap. The listening socket starts it
// ahead of its connection, hands it the connection with Serve, and deletes it once it has
// finished.

#include <QThread>
#include <cstdint>
#include <semaphore>

#include "server/serving_socket.h"

class CListeningSocket;

// The messages a serving thread takes, in the order they were posted to it.
constexpr int WM_USER = 0x400;
constexpr int WM_RELAY_FLUSH = WM_USER + 100;  // flush the store archive
constexpr int WM_RELAY_BYTES = WM_USER + 101;  // write a block of whole records, then flush
constexpr int WM_RELAY_INT = WM_USER + 102;    // write one 32-bit value (as it travels)
constexpr int WM_RELAY_SHORT = WM_USER + 103;  // write one 16-bit value
constexpr int WM_RELAY_RECT = WM_USER + 104;   // write four 32-bit values
// Ends the thread's loop after everything posted before it.
constexpr int WM_QUIT = 0x0012;

class CServingSocketThread : public QThread {
 public:
  CServingSocketThread();
  ~CServingSocketThread() override;

  // Set by Serve, for the thread.
  std::intptr_t m_hAccepted = -1;
  CServingSocket m_socket;
  // Set by the listening socket before the thread starts.
  CListeningSocket* m_pListeningSocket = nullptr;

  // Hands the started thread its connection, once; -1 when there will be none, which
  // ends the thread as a connection that cannot be taken over does.
  void Serve(std::intptr_t descriptor);

  // On the thread: ends its loop.
  void PostQuitToSelf();

  // The handlers, on the thread. A message's block is released with the message.
  void OnRelayFlush();
  void OnRelayBytes(const std::uint8_t* block, std::size_t length);

 protected:
  void run() override;

 private:
  // Greets the newcomer and attaches the connection; false ends the thread at once.
  bool InitInstance();
  void ExitInstance();

  class CMailbox;
  CMailbox* m_pMailbox = nullptr;
  // Released by Serve: m_hAccepted is set.
  std::binary_semaphore m_served{0};
};
