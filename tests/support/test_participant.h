#pragma once
// A participant of the test's own: a plain TCP connection to a server on 127.0.0.1 that
// sends and collects records byte for byte. Every wait is bounded.

#include <QTcpSocket>
#include <memory>

#include "model/cell.h"
#include "support/loopback_peer.h"

class CCellGrid;
class CListeningSocket;

class CTestParticipant {
 public:
  explicit CTestParticipant(unsigned port);
  // One whose system holds at most about receiveBytes that it has not read: a server
  // writing to it finds it full early.
  CTestParticipant(unsigned port, int receiveBytes);
  ~CTestParticipant();

  bool WaitConnected();
  void Send(const Bytes& bytes);
  // Everything the server sent so far, collected while pumping.
  const Bytes& Received() const { return m_received; }
  bool WaitForReceived(std::size_t count, int ms = kWaitMs);
  bool Closed() const { return m_bClosed; }
  bool WaitForClose(int ms = kWaitMs);
  // Stops taking bytes from the system: the participant no longer reads.
  void StopReading();
  // Takes bytes again, and what has arrived meanwhile.
  void ResumeReading();
  QTcpSocket& Socket() { return m_socket; }

 private:
  void Collect();
  void Wire();

  QTcpSocket m_socket;
  Bytes m_received;
  bool m_bClosed = false;
  bool m_bReading = true;
};

// A server on 127.0.0.1 at a port the system picks, serving a copy of grid.
std::unique_ptr<CListeningSocket> StartTestServer(const CCellGrid& grid, int backlog = 5);

// Bytes of records, as they travel.
Bytes SizeRecord(int width, int height);
Bytes CellsRecord(CellRect rect, const std::vector<cell>& cells);
Bytes InsertRowRecord(int row);
Bytes TerminateRecord();
Bytes Join(std::initializer_list<Bytes> parts);
