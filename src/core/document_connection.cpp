/*
 * Joins the editing core to a server connection in both directions. Own changes come in through
 * SendOwn, go to the wire unless the session is holding them, and are handed to the session either
 * way; arriving bytes pass through the decoder to the applier, which works on the core and the
 * session. Start must come before Resume, and Stop ends both. Cursor, chat, size, description and
 * look all leave through SendExtension, which drops them until the server has answered the
 * announcement.
 */
#include "core/document_connection.h"

#include "core/document_core.h"
#include "model/picture.h"
#include "records/extension_record.h"
#include "records/look_record.h"
#include "records/record_encoder.h"

// The applier takes the session's address and the decoder refers to the applier, so the members
// must stay declared in this order.
CDocumentConnection::CDocumentConnection(CDocumentCore* core, CPresence& presence, Wire& wire, Observer* observer)
    : m_pCore(core),
      m_wire(wire),
      m_pObserver(observer),
      m_session(*this, presence),
      m_applier(core, &m_session),
      m_pDecoder(std::make_unique<CRecordDecoder>(m_applier, CRecordDecoder::Role::kClient)) {}

// Without this the core would keep a link to an object that is gone.
CDocumentConnection::~CDocumentConnection() { Stop(); }

void CDocumentConnection::Start(const std::string& alias) {
  if (m_pCore == nullptr || m_bStarted) return;
  m_bStarted = true;
  // The announcement goes before anything else this copy sends.
  m_wire.Send(m_session.Start(alias));
  // The link is set last, so no change from the core can reach SendOwn before the announcement is
  // on the wire.
  m_pCore->SetLink(this);
}

void CDocumentConnection::Stop() {
  if (!m_bStarted) return;
  m_bStarted = false;
  m_pCore->SetLink(nullptr);
  m_session.Stop();
}

// The core's link stays set, so drawing still reaches SendOwn. The new decoder forgets a half-read
// record, whose remaining bytes would otherwise be looked for in the next connection's data.
void CDocumentConnection::Suspend() {
  m_session.Suspend();
  m_pDecoder = std::make_unique<CRecordDecoder>(m_applier, CRecordDecoder::Role::kClient);
}

void CDocumentConnection::Resume(const std::string& alias) {
  if (!m_bStarted) return;
  m_wire.Send(m_session.Resume(alias));
}

void CDocumentConnection::SendOwn(const std::vector<std::uint8_t>& bytes) {
  // While away, or back and not yet taken back, the session keeps them to send in order.
  if (!m_session.Holding()) m_wire.Send(bytes);
  // Records that went out are handed over too, since the session keeps them until the server has
  // them.
  m_session.Sent(bytes);
}

void CDocumentConnection::Rejoined(bool exact) {
  if (m_pObserver != nullptr) m_pObserver->Rejoined(exact);
}

void CDocumentConnection::SendAlive() { SendExtension(CExtensionRecord{EXT_ALIVE, {}, {}}); }

CCellGrid* CDocumentConnection::SharedGrid() {
  CPicture* picture = m_pCore != nullptr ? m_pCore->GetPicture() : nullptr;
  return picture != nullptr ? picture->grid.get() : nullptr;
}

void CDocumentConnection::PutBack(const std::vector<std::uint8_t>& records) {
  if (m_pCore == nullptr || records.empty()) return;
  // The records are this copy's own, each encoded from the picture it was sent from.
  CRecordApplier putBack(m_pCore, nullptr, CDocumentCore::Origin::kPutBack);
  // A decoder of its own, because m_pDecoder may be in the middle of a record from the server.
  CRecordDecoder decoder(putBack, CRecordDecoder::Role::kClient);
  decoder.Feed(records.data(), records.size());
}

void CDocumentConnection::Rebuilt() {
  if (m_pCore != nullptr) m_pCore->RepaintPicture();
}

void CDocumentConnection::PresenceChanged(bool participants, bool chat) {
  if (m_pObserver == nullptr) return;
  if (participants) m_pObserver->PresenceChanged();
  if (chat) m_pObserver->ChatChanged();
}

void CDocumentConnection::SendExtension(const CExtensionRecord& record) {
  // The one gate for the extension's messages: callers need not ask first, and are not told when a
  // message is dropped.
  if (!SpeaksExtension()) return;
  std::vector<std::uint8_t> bytes;
  record.AppendTo(bytes);
  m_wire.Send(bytes);
}

void CDocumentConnection::SendCursor(int col, int row, const CellRect& selection) {
  // The sides are put in order here, so a selection may be passed in whichever direction it was
  // dragged.
  const CellRect s = CRecordEncoder::Normalize(selection);
  SendExtension(CExtensionRecord{EXT_CURSOR, {0, col, row, s.left, s.top, s.right, s.bottom, 0}, {}});
}

bool CDocumentConnection::SendChat(const std::string& utf8) {
  std::size_t characters = 0;
  // IsValidUtf8 fills in characters, so it must run before the comparison; the limit is on that
  // count and not on bytes. True means the text passed these checks, not that it was delivered.
  if (utf8.empty() || !IsValidUtf8(utf8, &characters) || characters > kMaxChatChars) return false;
  SendExtension(CExtensionRecord{EXT_CHAT, {0, 0}, {"", utf8}});
  return true;
}

void CDocumentConnection::RequestSize(int width, int height) {
  SendExtension(CExtensionRecord{EXT_SIZE, {width, height}, {}});
}

void CDocumentConnection::SendDescription() {
  if (m_pCore == nullptr) return;
  SendExtension(CExtensionRecord{EXT_DESCRIPTION, {}, m_pCore->Sauce().DescriptionTexts()});
}

void CDocumentConnection::DescriptionArrived(const std::vector<std::string>& fields) {
  // A list that is too short is ignored whole, leaving the present description as it was.
  if (m_pCore == nullptr || fields.size() < 5) return;
  m_pCore->Sauce().TakeDescriptionTexts(fields);
  if (m_pObserver != nullptr) m_pObserver->DescriptionChanged();
}

void CDocumentConnection::SendLook(const CPictureLook& look) { SendExtension(LookRecord(look)); }

void CDocumentConnection::LookArrived(const CExtensionRecord& record) {
  const std::optional<CPictureLook> look = LookOfRecord(record);
  // A record that does not yield a look is ignored without a word to the observer.
  if (m_pCore == nullptr || !look) return;
  // The look is set even when nobody observes; an observer hears of it only if SetLook returns
  // true.
  if (m_pCore->SetLook(*look, CDocumentCore::Origin::kArrived) && m_pObserver != nullptr) m_pObserver->LookChanged();
}
