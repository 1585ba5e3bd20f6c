#pragma once
// A copy of the editor as a test drives one: its document core and its side of the
// connection (the sharing session included), on a raw participant of the test's own
// that a test may stop reading. It is handed what arrived whenever the test pumps it.

#include <memory>
#include <string>

#include "core/document_connection.h"
#include "core/document_core.h"
#include "core/presence.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "support/test_participant.h"

class CTestCopy : private CDocumentCore::Host, private CDocumentConnection::Wire {
 public:
  // Connects to port with a receive buffer of receiveBytes and announces itself as alias.
  CTestCopy(unsigned port, int receiveBytes, const std::string& alias) : m_socket(port, receiveBytes) {
    m_core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 1, 1), CDocumentCore::Origin::kOpened);
    m_connection.Start(alias);
  }

  // Hands the connection what arrived since the last time.
  void Pump() {
    const Bytes& all = m_socket.Received();
    while (m_nFed < all.size() && !m_bEnded) {
      const CRecordDecoder::Result r = m_connection.Feed(all.data() + m_nFed, all.size() - m_nFed);
      m_nFed += r.consumed;
      m_bEnded = r.status == CRecordDecoder::Status::kTerminated || r.status == CRecordDecoder::Status::kProtocolError;
    }
  }
  // One cell typed here, as the editor's typing changes it.
  void Type(int x, int y, cell value) { m_core.PutCells(CellRect{x, y, x + 1, y + 1}, &value, CDocumentCore::Origin::kTyped); }

  const CCellGrid& Grid() const { return *m_core.GetPicture()->grid; }
  const CSharingSession& Session() const { return m_connection.Session(); }
  const CPresence& Presence() const { return m_presence; }
  CTestParticipant& Socket() { return m_socket; }

 private:
  void SetModified() override {}
  void RepaintCells(const CellRect&) override {}
  void RepaintAll() override {}
  void Send(const std::vector<std::uint8_t>& bytes) override { m_socket.Send(bytes); }

  CTestParticipant m_socket;
  CDocumentCore m_core{this};
  CPresence m_presence;
  CDocumentConnection m_connection{&m_core, m_presence, *this};
  std::size_t m_nFed = 0;
  bool m_bEnded = false;
};
