#pragma once
// The running editor's end of the socket that later starts hand their files to. It reads
// each request as outside input (CInstanceRequestReader's bounds, kReadTimeoutMs to send
// it whole, at most kMaxConnections at once, and only from the user's own processes),
// answers kAck once it has the request, and hands on the files when the event loop next
// runs: what opens them may ask questions, which a socket's signal must not wait for.

#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QLocalSocket;
class CInstanceRequestReader;

class CInstanceServer : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(const std::vector<std::string>& files)>;

  static constexpr char kAck = '\x06';
  static constexpr int kMaxConnections = 16;
  static int s_nReadTimeoutMs;  // 5 s

  CInstanceServer();
  ~CInstanceServer() override;  // closes, and the socket file goes

  // Listens at path from now on, only the user may connect. A socket file already there
  // is taken over: the caller has made sure no editor answers on it.
  bool Listen(const std::string& path);
  // From now on each request's files go to handler, those that came before first.
  void SetHandler(Handler handler);

 private:
  void OnNewConnection();
  void Read(QLocalSocket& socket, CInstanceRequestReader& reader);
  void Deliver(const std::vector<std::string>& files);

  QLocalServer m_server;
  Handler m_handler;
  std::vector<std::vector<std::string>> m_waiting;  // until there is a handler
  int m_nConnections = 0;
};
