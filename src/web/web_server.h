#pragma once
// The web transport of a session: on one port, the page for spectators (with the
// picture's font and palette) over plain HTTP, and at /session the WebSocket that gives
// them the session's records. Each connection asks for one thing and is closed after
// the answer, but for the WebSocket, which the spectator group then owns.
//
// What a client may cost is bounded: its request head is read only up to
// kMaxHeadBytes (the rest stays with the system), and a client that has not sent a
// whole head within kRequestMs, or not taken its answer within as long again, is
// answered 408 or dropped. Created, used and destroyed on one thread, whose event loop
// serves it; destroy it before the hub it watches.

#include <QObject>
#include <QString>

#include <memory>

#include "web/spectator_group.h"
#include "web/web_content.h"

class CGlyphFont;
class CRelayHub;
class CTextPalette;
class QTcpServer;
class QTcpSocket;
class QWebSocketServer;

class CWebServer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxHeadBytes = 8192;
  static constexpr int kRequestMs = 10000;

  // requestMs: how long a client has for its request, and then for the answer.
  // iceColours: what bit 7 of an attribute means in the page (see CWebContent).
  // spectatorInboxBytes: see CSpectatorGroup::kMaxInboxBytes.
  CWebServer(CRelayHub& hub, const CGlyphFont& font, const CTextPalette& palette, bool iceColours = true,
             int requestMs = kRequestMs, std::size_t spectatorInboxBytes = CSpectatorGroup::kMaxInboxBytes);
  ~CWebServer() override;

  // Listens on port (0: one the system picks) of address, a dotted IPv4 address, or of
  // every local IPv4 address when it is empty. False, with ErrorText set, when it cannot.
  bool Listen(unsigned port, const QString& address = {});
  QString ErrorText() const { return m_strError; }
  unsigned GetPort() const;
  // Where others open the page: http://ADDRESS:PORT/, with the address listened on, or
  // this machine's first IPv4 address on a network when it listens on every one.
  QString PageAddress() const;
  // Accepts nothing more and tells every spectator the server is going.
  void Stop();

  std::size_t Spectators() const { return m_spectators.Count(); }

 private:
  void OnNewConnection();
  void OnReadable(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const QByteArray& bytes);

  CSpectatorGroup m_spectators;
  CWebContent m_content;
  std::unique_ptr<QTcpServer> m_pListener;
  std::unique_ptr<QWebSocketServer> m_pUpgrader;
  QString m_strError;
  int m_nRequestMs;
};
