#pragma once
// A connected TCP stream socket on Qt's event loop. Notifications arrive as the virtual
// OnReceive / OnClose on the thread that created or attached the socket. Nothing here ever
// waits for the peer to read: writes go to Qt's own buffer and the event loop sends them,
// so a connection keeps being read while it has bytes to send.

#include <cstdint>
#include <string>

#include "base/types.h"

class QObject;
class QTcpSocket;

class CSocket {
 public:
  // How long a connection may take to be made or refused before Connect gives up.
  static constexpr int kConnectTimeoutMs = 10000;
  // How long a released socket may go on sending what is still queued before it is cut.
  static constexpr int kLingerMs = 5000;

  CSocket();
  CSocket(const CSocket&) = delete;
  CSocket& operator=(const CSocket&) = delete;
  // Closes the socket. Bytes already written are still sent, for at most kLingerMs: on the
  // UI thread by the event loop, on any other thread (whose loop may be ending) before
  // the destructor returns. Safe from inside one of this socket's own notifications.
  // A socket is created or attached, used and destroyed on one thread.
  virtual ~CSocket();

  // A fresh TCP socket, not yet connected. Answers 1.
  BOOL Create();
  // How a connection attempt ended.
  enum class ConnectResult { kConnected, kRefused, kHostNotFound, kTimedOut, kFailed };

  // Starts connecting to a dotted IPv4 address or a host name (resolved to IPv4) and
  // returns at once: OnConnect tells, from the event loop, how it ended (after at most
  // kConnectTimeoutMs). Bytes written meanwhile are sent once connected. 0 when no
  // attempt could start (no socket, a port above 65535, one already under way).
  BOOL Connect(const std::string& address, unsigned port);
  // True from Connect until OnConnect.
  bool IsConnecting() const { return m_bConnecting; }
  // The system's words for the last failure (for kFailed).
  std::string GetErrorText() const;
  // Takes over an already connected socket descriptor (an accepted connection), on the
  // calling thread. 1 on success; on failure the descriptor is closed.
  BOOL Attach(std::intptr_t descriptor);
  // Closes as the destructor does; later notifications are not delivered.
  void Close();

  // The attempt Connect started ended; a failed one delivers no OnClose. Runs from the
  // event loop, never inside Connect.
  virtual void OnConnect(ConnectResult result);
  // Data can be read. Runs on the socket's thread, never inside another call of it.
  virtual void OnReceive(int errorCode);
  // The peer closed the connection or it failed. Delivered once, from the event loop.
  virtual void OnClose(int errorCode);

  bool IsConnected() const;
  // The native descriptor, or -1 when there is none.
  std::intptr_t GetSocketHandle() const;
  // The underlying socket; null before Create / Attach and after Close.
  QTcpSocket* GetQtSocket() const { return m_pSocket; }

 private:
  void MakeSocket();
  void Wire();
  void Release();
  void DeliverClose(int errorCode);
  void DeliverConnect(ConnectResult result);
  // Runs a notification; false when the socket was destroyed inside it.
  template <typename Notify>
  bool Dispatch(Notify notify);

  QTcpSocket* m_pSocket = nullptr;
  // Context of our signal connections: deleting it drops every pending notification.
  QObject* m_pContext = nullptr;
  // Depth of notifications on the stack: a socket cannot be deleted inside its own signal.
  int m_nDispatching = 0;
  bool m_bCloseDelivered = false;
  bool m_bConnecting = false;
  // Set by the destructor so that a notification on the stack knows to touch nothing.
  bool* m_pDestroyedFlag = nullptr;
};
