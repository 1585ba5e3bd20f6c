#pragma once
// The test's own end of a connection: a server on 127.0.0.1 at a port the system picks,
// that speaks the records byte for byte. Every wait is bounded.

#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

constexpr int kWaitMs = 5000;

// Runs the event loop until cond holds or ms have passed; answers cond().
bool PumpUntil(const std::function<bool()>& cond, int ms = kWaitMs);
// Runs the event loop for a short while (lets queued notifications through).
void PumpBriefly();

// A server that hands accepted connections over as descriptors.
class CDescriptorServer : public QTcpServer {
 public:
  std::vector<qintptr> descriptors;

 protected:
  void incomingConnection(qintptr descriptor) override { descriptors.push_back(descriptor); }
};

class CLoopbackPeer {
 public:
  CLoopbackPeer();
  ~CLoopbackPeer();

  unsigned Port() const { return m_server.serverPort(); }
  // Waits for the client's connection; true once it is there.
  bool Accept();
  QTcpSocket* Connection() const { return m_pConnection; }

  void Send(const Bytes& bytes);
  // Everything the client sent so far after its announcement of the wire extension
  // (which this peer, like a server of the original records, never answers), collected
  // while pumping; Raw() with the announcement.
  const Bytes& Received() const { return m_received; }
  const Bytes& Raw() const { return m_raw; }
  bool WaitForReceived(std::size_t count);
  // From now on nothing more is taken from the connection: what the client sends piles
  // up in the system's buffers and then in the client.
  void StopReading();
  bool WaitForClientClose();
  bool ClientClosed() const;

 private:
  void Collect();

  QTcpServer m_server;
  QTcpSocket* m_pConnection = nullptr;
  Bytes m_raw;
  Bytes m_received;
  std::size_t m_nAnnouncement = 0;
  bool m_bAnnouncementSeen = false;
  bool m_bClosed = false;
};
