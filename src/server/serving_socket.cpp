#include "server/serving_socket.h"

#include <QTcpSocket>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

#include "framework/archive.h"
#include "framework/socket_file.h"
#include "server/listening_socket.h"
#include "records/record_encoder.h"
#include "records/record_framer.h"
#include "records/records.h"
#include "server/relay_hub.h"
#include "server/serving_socket_thread.h"

CServingSocket::CServingSocket() = default;

CServingSocket::~CServingSocket() {
  // End has normally released everything on the serving thread already.
  delete m_pArchiveOut;
  delete m_pArchiveIn;
  delete m_pFile;
}

void CServingSocket::Prepare() {
  m_pFile = new CSocketFile(this, 1);
  m_pArchiveIn = new CArchive(m_pFile, CArchive::load, CArchive::kDefaultBufferSize);
  m_pArchiveOut = new CArchive(m_pFile, CArchive::store, CArchive::kDefaultBufferSize);
  CRelayHub& hub = m_pListeningSocket->Hub();
  m_pFramer = std::make_unique<CRecordFramer>(hub.Width(), hub.Height());
  // Touched now, so that building the greeting under the hub's lock takes no page faults.
  m_greeting.assign(kSizeRecordBytes + kCellsHeaderBytes +
                        std::size_t{kCellBytes} * static_cast<std::size_t>(hub.Width()) *
                            static_cast<std::size_t>(hub.Height()),
                    0);
  m_greeting.clear();
}

BOOL CServingSocket::Greet(std::intptr_t descriptor, CRelayTarget* self) {
  if (descriptor < 0) return 0;
  const int fd = static_cast<int>(descriptor);
  CRelayHub& hub = m_pListeningSocket->Hub();
  if (!hub.Join(self, m_greeting)) return 0;
  m_pSelf = self;
  // Whatever its size, the greeting is not held back to be coalesced.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  const ssize_t sent = ::send(fd, m_greeting.data(), m_greeting.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    hub.Leave(self);
    m_pSelf = nullptr;
    return 0;
  }
  m_nGreetingSent = sent > 0 ? static_cast<std::size_t>(sent) : 0;
  return 1;
}

BOOL CServingSocket::Init() {
  // Before any relayed record: the relay messages are taken only once this returns.
  if (m_nGreetingSent < m_greeting.size()) {
    m_pArchiveOut->Write(m_greeting.data() + m_nGreetingSent,
                         static_cast<unsigned>(m_greeting.size() - m_nGreetingSent));
    m_pArchiveOut->Flush();
  }
  std::vector<std::uint8_t>().swap(m_greeting);
  return 1;
}

void CServingSocket::OnReceive(int errorCode) {
  CSocket::OnReceive(errorCode);
  DrainArrived();
}

void CServingSocket::OnClose(int errorCode) {
  CSocket::OnClose(errorCode);
  DrainArrived();
  // A record cut off by the close is dropped here: none of it was relayed.
  Finish(false);
}

void CServingSocket::DrainArrived() {
  if (m_pArchiveIn == nullptr || m_bEnding) return;
  CRelayHub& hub = m_pListeningSocket->Hub();
  std::uint8_t chunk[CArchive::kDefaultBufferSize];
  std::vector<std::uint8_t> whole;
  for (;;) {
    const unsigned count = m_pArchiveIn->Read(chunk, sizeof chunk);
    if (count == 0) break;
    std::size_t pos = 0;
    while (pos < count) {
      const CRecordFramer::Result result = m_pFramer->Feed(chunk + pos, count - pos, whole);
      pos += result.consumed;
      if (result.status == CRecordFramer::Status::kTerminated) {
        // A terminate ends the burst: what came before it goes out and is flushed.
        hub.Relay(m_pSelf, std::move(whole));
        whole.clear();
      } else if (result.status == CRecordFramer::Status::kRejected) {
        // A protocol error of this participant: the whole records before it still go
        // out, nothing of the bad one does, and this participant is told to go.
        hub.Relay(m_pSelf, std::move(whole));
        Finish(false);
        return;
      }
    }
  }
  hub.Relay(m_pSelf, std::move(whole));
}

void CServingSocket::WriteRelayed(const std::uint8_t* data, std::size_t size) {
  if (m_bEnding || m_pArchiveOut == nullptr || data == nullptr || size == 0) return;
  QTcpSocket* socket = GetQtSocket();
  if (socket != nullptr && socket->bytesToWrite() + static_cast<std::int64_t>(size) > kMaxUnsentBytes) {
    Finish(true);
    return;
  }
  m_pArchiveOut->Write(data, static_cast<unsigned>(size));
}

void CServingSocket::FlushRelayed() {
  if (!m_bEnding && m_pArchiveOut != nullptr) m_pArchiveOut->Flush();
}

void CServingSocket::Finish(bool cut) {
  if (m_bEnding) return;
  m_bEnding = true;
  m_bCut = cut;
  if (m_pThread != nullptr) m_pThread->PostQuitToSelf();
}

void CServingSocket::End() {
  if (m_pListeningSocket != nullptr && m_pSelf != nullptr) m_pListeningSocket->Hub().Leave(m_pSelf);
  if (m_pArchiveOut != nullptr) {
    if (!m_bCut) {
      // On a connection that has gone the bytes are dropped; this never waits.
      std::vector<std::uint8_t> bytes;
      CRecordEncoder::AppendTerminate(bytes);
      m_pArchiveOut->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
      m_pArchiveOut->Flush();
    }
    delete m_pArchiveOut;
    m_pArchiveOut = nullptr;
  }
  delete m_pArchiveIn;
  m_pArchiveIn = nullptr;
  delete m_pFile;
  m_pFile = nullptr;
  // A participant that was cut off does not read: what is queued for it goes, so
  // closing does not wait on it.
  if (m_bCut && GetQtSocket() != nullptr) GetQtSocket()->abort();
  Close();
}
