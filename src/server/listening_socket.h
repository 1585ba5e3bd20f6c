#pragma once
// A server: it accepts connections on a port and gives each its own serving thread,
// which greets the newcomer and relays between the participants through the relay hub.
// One thread is always started ahead of the next connection, so that joining does not
// wait for a thread to start.
// Created, used and destroyed on one thread (the UI thread, or the main thread of a
// server with no window), whose event loop delivers the accepted connections.
//
// The hub (the relay list and the server's own copy of the picture) is a member, and
// the destructor waits until every serving thread has finished before it goes: so no
// relay can use a server that is gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "server/relay_hub.h"

class CCellGrid;
class CServingSocketThread;
class QObject;

class CListeningSocket {
 public:
  // The server's copy of the picture starts as a copy of picture.
  explicit CListeningSocket(const CCellGrid& picture);
  CListeningSocket(const CListeningSocket&) = delete;
  CListeningSocket& operator=(const CListeningSocket&) = delete;
  // Stops as Stop does.
  ~CListeningSocket();

  // Accepts nothing more; every serving thread leaves the list, sends REC_TERMINATE to
  // its participant and ends; waits (each thread's close is bounded) until all have
  // ended. The hub's copy then holds every change that was relayed. Again: nothing.
  void Stop();

  // A TCP socket bound to port (0: one the system picks) on address, a dotted IPv4
  // address, or every local IPv4 address when it is empty. 0 when the port is taken or
  // the address is not one of this machine's.
  BOOL Create(unsigned port, const std::string& address = {});
  // Starts accepting, with a queue of backlog connections not yet accepted, and the
  // first spare serving thread.
  BOOL Listen(int backlog = 5);
  // Why the last Create or Listen failed, in words for the user; empty after success.
  std::string ErrorText() const { return m_strError; }
  // The port bound to, once created.
  unsigned GetPort() const;

  // Gives the accepted connection descriptor its serving thread (the spare). A
  // connection for which no thread can start is closed and nothing else changes.
  void OnAccept(std::intptr_t descriptor);

  CRelayHub& Hub() { return m_hub; }
  // Serving threads that were handed a connection and have not yet finished (the spare
  // is not one of them).
  std::size_t RunningThreads() const;

 private:
  class CAcceptor;
  // A serving thread started and waiting for its connection; null when it cannot start.
  std::unique_ptr<CServingSocketThread> StartThread();
  // Deletes the threads that have finished.
  void Reap();

  CRelayHub m_hub;
  int m_nDescriptor = -1;  // bound, before the acceptor takes it over
  std::string m_strError;
  std::unique_ptr<CAcceptor> m_pAcceptor;
  // The threads that were handed a connection.
  std::vector<std::unique_ptr<CServingSocketThread>> m_threads;
  // Always one thread started ahead of the next connection, so that a join does not pay
  // for starting one; it is handed that connection, and the next spare starts.
  std::unique_ptr<CServingSocketThread> m_pSpare;
};
