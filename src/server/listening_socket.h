#pragma once
// A TCP server, the one transport of the relay hub so far: it accepts connections on a
// port and hands each to one of a few event loops (one per core, at most kMaxLoops),
// which greet the newcomer and relay between the participants through the hub.
// Created, used and destroyed on one thread (the UI thread, or the main thread of a
// server with no window), whose event loop delivers the accepted connections.
//
// The hub (the relay list, the server's own copy of the picture and the greeting) is a
// member, and Stop waits until every loop has ended: no connection can reach a server
// that is gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "server/relay_hub.h"

class CCellGrid;
class CServingLoop;
class QSocketNotifier;
class QTimer;

class CListeningSocket {
 public:
  static constexpr unsigned kMaxLoops = 8;
  // Connections a loop takes before the next loop is given newcomers too.
  static constexpr std::size_t kConnectionsPerLoop = 32;
  // How long accepting rests when the process has no descriptor left for a newcomer.
  static constexpr int kAcceptRestMs = 100;
  // TCP keep-alive on every connection, for the peers of the original records above all
  // (those of the extension have their own): a link gone silently is noticed after
  // kKeepIdleS and kKeepCount probes kKeepIntervalS apart.
  static constexpr int kKeepIdleS = 10;
  static constexpr int kKeepIntervalS = 5;
  static constexpr int kKeepCount = 3;

  // The server's copy of the picture starts as a copy of picture.
  explicit CListeningSocket(const CCellGrid& picture, CServerLiveness liveness = {});
  CListeningSocket(const CListeningSocket&) = delete;
  CListeningSocket& operator=(const CListeningSocket&) = delete;
  // Stops as Stop does.
  ~CListeningSocket();

  // Accepts nothing more; every connection leaves the relay, is sent REC_TERMINATE and
  // closes; waits (each loop's farewell is bounded) until all loops have ended. The hub's
  // copy then holds every change that was relayed. Again: nothing.
  void Stop();

  // A TCP socket bound to port (0: one the system picks) on address, a dotted IPv4
  // address, or every local IPv4 address when it is empty. 0 when the port is taken or
  // the address is not one of this machine's; errno then says why.
  BOOL Create(unsigned port, const std::string& address = {});
  // The port a server dialog offers: kCustomaryPort when this process may listen there,
  // else kOrdinaryPort (on Linux only root, or a process given the right, may use a port
  // below 1024).
  static constexpr unsigned kCustomaryPort = 700;
  static constexpr unsigned kOrdinaryPort = 7000;
  static unsigned OfferedPort();
  // Starts accepting, with a queue of backlog connections not yet accepted, and starts
  // the loops. 0 when it cannot; errno then says why.
  BOOL Listen(int backlog = 5);
  // Why the last Create or Listen failed, in words for the user; empty after success.
  std::string ErrorText() const { return m_strError; }
  // The port bound to, once created.
  unsigned GetPort() const;

  // Hands the accepted connection descriptor to a loop: of as many loops as the crowd
  // needs, the one with the fewest connections. Nothing for a descriptor that is none.
  void OnAccept(std::intptr_t descriptor);

  CRelayHub& Hub() { return m_hub; }
  // Connections handed to the loops that have not yet closed.
  std::size_t RunningThreads() const;

 private:
  // Accepts what is waiting; rests when the process is out of descriptors.
  void AcceptPending();
  // Create and Listen, leaving errno set when they fail.
  bool Bind(unsigned port, const std::string& address);
  bool StartListening(int backlog);

  CRelayHub m_hub;
  int m_nDescriptor = -1;
  std::string m_strError;
  std::unique_ptr<QSocketNotifier> m_pNotifier;
  std::unique_ptr<QTimer> m_pRest;
  std::vector<std::unique_ptr<CServingLoop>> m_loops;
};
