#pragma once
// A user-space proxy on 127.0.0.1 that tests put between a client and a server to make
// the network misbehave: delay, stall, silent drop and cut, per connection or for all.
//
// It listens at a port the system picks and, for each client it accepts, opens its own
// connection to the target 127.0.0.1:targetPort and relays bytes both ways. It runs on a
// thread of its own, so it goes on relaying (and delaying, and holding) whatever the
// test's thread is doing: pumping its loop, waiting for a child process, or drawing.
// Every call here is made from the test's thread and takes effect before it returns.
//
// Connections are numbered in the order they were accepted, from 0; a control given
// kAll applies to every connection accepted so far, and SetDelay and Stall also to those
// accepted later. The controls on one connection answer false when there is no such
// connection yet.
//
// Memory stays bounded: each direction holds at most kMostHeldBytes and then stops
// reading its source, so a sender meets TCP flow control as behind a slow link.

#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "support/fault_flow.h"

class CFaultLink;
class QTcpServer;

class CFaultProxy {
 public:
  static constexpr int kAll = -1;
  static constexpr std::int64_t kMostHeldBytes = CFaultFlow::kMostHeld;
  // The longest any call waits for the proxy's thread (which never blocks).
  static constexpr int kAnswerTimeoutMs = 5000;

  // Listens on 127.0.0.1; seed makes the delays' jitter repeatable.
  explicit CFaultProxy(unsigned targetPort, std::uint32_t seed = 1);
  CFaultProxy(const CFaultProxy&) = delete;
  CFaultProxy& operator=(const CFaultProxy&) = delete;
  // Aborts every connection still open and stops the thread.
  ~CFaultProxy();

  unsigned Port() const { return m_nPort; }

  // Each chunk read is held ms plus up to jitterMs before it is passed on; chunks keep
  // their order whatever their jitter. Chunks already held keep their time.
  bool SetDelay(int ms, int jitterMs = 0, int connection = kAll);
  // Passes nothing on, either way, while on; holds what comes (up to the bound) and
  // passes all of it on, in order, when it is off again. A close waits behind the bytes.
  bool Stall(bool on, int connection = kAll);
  // The path is gone while both sockets stay open: from now on what either side sends is
  // read and thrown away, nothing more reaches either end, and nothing is closed, not
  // even when one end closes. Bytes passed before may still be on their way.
  bool DropSilently(int connection = kAll);
  // Resets both sockets at once; what is held is lost.
  bool Cut(int connection = kAll);
  // Once this many more bytes from the client have been passed on, nothing more passes
  // either way, and both sockets are reset as soon as the target has taken those bytes
  // (at most 2 s later). 0 cuts at once.
  bool CutAfter(std::int64_t bytesFromClient, int connection = kAll);

  // Bytes handed on from the client to the target, and from the target to the client.
  std::int64_t BytesFromClient(int connection = kAll) const;
  std::int64_t BytesFromTarget(int connection = kAll) const;
  // Bytes read and not yet passed on, both ways.
  std::int64_t BytesHeld(int connection = kAll) const;
  int ConnectionsAccepted() const;
  // Connections with either end still connected.
  int ConnectionsOpen() const;

 private:
  void Accept();
  // Runs work on the proxy's thread and returns when it has run.
  void OnProxyThread(const std::function<void()>& work) const;
  // Runs control on the connections it names; false when it names none.
  bool Control(int connection, const std::function<void(CFaultLink&)>& control);
  std::int64_t Sum(int connection, std::int64_t (CFaultLink::*count)() const) const;

  const unsigned m_nTargetPort;
  const std::uint32_t m_nSeed;
  unsigned m_nPort = 0;
  QThread m_thread;
  // Everything below lives on m_thread and is touched only there.
  QObject* m_pContext;
  QTcpServer* m_pServer = nullptr;
  std::vector<std::unique_ptr<CFaultLink>> m_links;
  int m_nDelayMs = 0;
  int m_nJitterMs = 0;
  bool m_bStalled = false;
};
