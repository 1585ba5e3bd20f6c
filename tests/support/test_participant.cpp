/*
 * Plays a client against a real server over loopback and builds the records it sends. Socket
 * events arrive only while a wait pumps the event loop; Collect then appends what came to
 * m_received, which grows for the participant's whole life. A test typically starts the server,
 * connects, calls WaitConnected, then sends and waits.
 */
#include "support/test_participant.h"

#include <QHostAddress>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>

#include "server/listening_socket.h"
#include "records/record_encoder.h"

CTestParticipant::CTestParticipant(unsigned port) {
  m_socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  Wire();
}

CTestParticipant::CTestParticipant(unsigned port, int receiveBytes) {
  // The size must be set before connecting for the window to follow it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
  // The connect below waits at most this long.
  const timeval limit{kWaitMs / 1000, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  // The connect blocks on a bare descriptor, which m_socket then takes over already connected. If
  // either step fails, the participant stays unconnected and WaitConnected gives false.
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<std::uint16_t>(port));
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The system completes a loopback connection without waiting for the server to accept.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      !m_socket.setSocketDescriptor(fd)) {
    ::close(fd);
  }
  Wire();
}

void CTestParticipant::Wire() {
  QObject::connect(&m_socket, &QIODevice::readyRead, [this] { Collect(); });
  QObject::connect(&m_socket, &QAbstractSocket::disconnected, [this] {
    // Collecting before the flag is set means that, while reading is on, the last buffered bytes
    // are in m_received by the time WaitForClose returns.
    Collect();
    m_bClosed = true;
  });
}

// m_socket is declared first and so destroyed last; a disconnected signal from its destructor
// would otherwise reach m_received and m_bClosed after their lifetime.
CTestParticipant::~CTestParticipant() { QObject::disconnect(&m_socket, nullptr, nullptr, nullptr); }

bool CTestParticipant::WaitConnected() {
  return PumpUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
}

void CTestParticipant::Collect() {
  if (!m_bReading || !m_socket.isOpen()) return;
  const QByteArray data = m_socket.readAll();
  m_received.insert(m_received.end(), data.begin(), data.end());
}

void CTestParticipant::Send(const Bytes& bytes) {
  m_socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  m_socket.flush();
}

// The count is a total since the start, not of new bytes: with 10 received, waiting for 4 more
// means asking for 14.
bool CTestParticipant::WaitForReceived(std::size_t count, int ms) {
  return PumpUntil([&] { return m_received.size() >= count; }, ms);
}

bool CTestParticipant::WaitForClose(int ms) {
  return PumpUntil([this] { return m_bClosed; }, ms);
}

void CTestParticipant::StopReading() {
  m_bReading = false;
  // Qt stops reading from the system once its own small buffer is full.
  m_socket.setReadBufferSize(1);
  // A small system buffer fills early, so the server's writes back up sooner.
  m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
}

void CTestParticipant::ResumeReading() {
  // The flag must be set before Collect, which otherwise returns at once. Collect is called
  // directly because bytes already buffered may bring no new readyRead; a buffer size of 0 means
  // no limit.
  m_bReading = true;
  m_socket.setReadBufferSize(0);
  Collect();
}

std::unique_ptr<CListeningSocket> StartTestServer(const CCellGrid& grid, int backlog) {
  auto server = std::make_unique<CListeningSocket>(grid);
  // Gives null when the address cannot be bound or listened on, so the caller must check before
  // using the server.
  if (!server->Create(0, "127.0.0.1") || !server->Listen(backlog)) return nullptr;
  return server;
}

Bytes SizeRecord(int width, int height) {
  Bytes b;
  CRecordEncoder::AppendSize(b, width, height);
  return b;
}

// The number of cells is not compared with rect, so a record that is too short or too long can be
// made on purpose.
Bytes CellsRecord(CellRect rect, const std::vector<cell>& cells) {
  Bytes b;
  CRecordEncoder::AppendCellsHeader(b, rect);
  for (cell c : cells) CRecordEncoder::AppendCell(b, c);
  return b;
}

Bytes InsertRowRecord(int row) {
  Bytes b;
  CRecordEncoder::AppendInsertRow(b, row);
  return b;
}

Bytes TerminateRecord() {
  Bytes b;
  CRecordEncoder::AppendTerminate(b);
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
