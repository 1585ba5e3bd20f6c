#pragma once
// The document's side of one connection to a server, both directions: this copy's own
// changes from the editing core go out (the core's link), what the server relays comes
// in through the record applier, and the sharing session between them keeps this copy's
// records until the server has them. It also speaks the rest of the wire extension:
// cursors, chat, a new size and the picture's description, and fills the document's
// presence model. No sockets: the connection hands it the bytes that arrive and gives
// it a wire to send on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/change_link.h"
#include "core/record_applier.h"
#include "core/sharing_session.h"
#include "model/cell.h"
#include "records/record_decoder.h"

class CDocumentCore;
class CPresence;
struct CExtensionRecord;

class CDocumentConnection : public CChangeLink, private CSharingSession::Host {
 public:
  // Where whole records go, exactly as they travel.
  class Wire {
   public:
    virtual ~Wire() = default;
    virtual void Send(const std::vector<std::uint8_t>& bytes) = 0;
  };
  // What the document is told.
  class Observer {
   public:
    virtual ~Observer() = default;
    // After the presence model changed: participants, or the chat.
    virtual void PresenceChanged() {}
    virtual void ChatChanged() {}
    // A description arrived from another copy and replaced the core's Sauce().
    virtual void DescriptionChanged() {}
    // The picture's font or palette became the session's: another copy changed them, or
    // the server's differed when this copy joined.
    virtual void LookChanged() {}
    // Back after a lost connection: exactly, or as a newcomer (see CSharingSession).
    virtual void Rejoined(bool /*exact*/) {}
    // Back on a restarted server whose picture lacks what it once confirmed here; mine is
    // this window's picture from just before (see CSharingSession::Host).
    virtual void ServerOlder(std::shared_ptr<const CCellGrid> /*mine*/) {}
  };

  // A null core reads every record and keeps nothing, and sends nothing of its own.
  CDocumentConnection(CDocumentCore* core, CPresence& presence, Wire& wire, Observer* observer = nullptr);
  // Stops first.
  ~CDocumentConnection() override;
  CDocumentConnection(const CDocumentConnection&) = delete;
  CDocumentConnection& operator=(const CDocumentConnection&) = delete;

  // The conversation starts: the announcement goes out under alias, and from now on the
  // core's own changes travel here.
  void Start(const std::string& alias);
  // The conversation ended: the core is alone again.
  void Stop();
  // The connection was lost: the core goes on drawing as shared, and what it draws is
  // kept for the next connection instead of going out. A record cut short goes.
  void Suspend();
  // The next connection after Suspend: the resume and announcement go out first.
  void Resume(const std::string& alias);

  // What arrived, decoded one field at a time as the decoder's Feed does.
  CRecordDecoder::Result Feed(const std::uint8_t* data, std::size_t size) { return m_pDecoder->Feed(data, size); }
  CRecordApplier& Applier() { return m_applier; }
  CSharingSession& Session() { return m_session; }
  const CSharingSession& Session() const { return m_session; }

  // CChangeLink
  void SendOwn(const std::vector<std::uint8_t>& bytes) override;
  bool CanRequestSize() const override { return SpeaksExtension(); }
  void RequestSize(int width, int height) override;
  void SendLook(const CPictureLook& look) override;

  // The server answered the announcement. Everything below is a no-op until it has.
  bool SpeaksExtension() const { return m_session.Speaking(); }
  // A sign of life on a connection that has carried nothing for a while.
  void SendAlive();
  // This copy's cursor and selection (empty: none), for the others to see.
  void SendCursor(int col, int row, const CellRect& selection);
  // false when refused here: empty, longer than kMaxChatChars (records/record_table.h)
  // or not valid UTF-8.
  bool SendChat(const std::string& utf8);
  // The core's Sauce() to every copy that speaks the extension.
  void SendDescription();

 private:
  // CSharingSession::Host
  CCellGrid* SharedGrid() override;
  void PutBack(const std::vector<std::uint8_t>& records) override;
  void Rebuilt() override;
  void PresenceChanged(bool participants, bool chat) override;
  void DescriptionArrived(const std::vector<std::string>& fields) override;
  void LookArrived(const CExtensionRecord& record) override;
  void Resend(const std::vector<std::uint8_t>& records) override { m_wire.Send(records); }
  void Rejoined(bool exact) override;
  void ServerOlder(std::shared_ptr<const CCellGrid> mine) override {
    if (m_pObserver != nullptr) m_pObserver->ServerOlder(std::move(mine));
  }

  void SendExtension(const CExtensionRecord& record);

  CDocumentCore* m_pCore;
  Wire& m_wire;
  Observer* m_pObserver;
  CSharingSession m_session;
  CRecordApplier m_applier;
  std::unique_ptr<CRecordDecoder> m_pDecoder;
  bool m_bStarted = false;
};
