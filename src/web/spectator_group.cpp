/*
 * Passes the hub's bursts on to web sockets that only watch. PostBurst collects bursts in an inbox
 * under a mutex, Wake queues TakeInbox on this object's thread, and TakeInbox turns them into
 * messages for each spectator. A spectator whose unsent bytes pass its bound is marked behind and
 * skipped; once its queue has drained, CatchUp greets it afresh with the current picture. A timer
 * sends the head counts and cuts those that stay behind without progress. Only the inbox fields
 * are shared under the mutex.
 */
#include "web/spectator_group.h"

#include <QJsonArray>
#include <QWebSocket>

#include <algorithm>
#include <string>

#include "records/extension_reader.h"
#include "records/look_record.h"
#include "records/records.h"
#include "records/whole_records.h"
#include "server/greeting.h"
#include "server/relay_hub.h"
#include "server/serving_socket.h"
#include "web/presence_json.h"
#include "web/web_content.h"

namespace {

// Each whole extension record of block, as the hub encoded them.
template <class Fn>
void ForEachExtensionRecord(const CRelayTarget::Block& block, Fn&& fn) {
  // One reader takes the block word by word and keeps its state between words, so a record may
  // span several. A null block yields nothing.
  CExtensionReader reader;
  for (std::size_t at = 0; block && at + kTagBytes <= block->size(); at += kTagBytes)
    if (reader.Take(static_cast<std::uint32_t>(RecordInt(block->data() + at))) == CExtensionReader::Status::kRecord)
      fn(reader.Record());
}

}  // namespace

CSpectatorGroup::CSpectatorGroup(CRelayHub& hub, std::size_t maxInboxBytes)
    : m_hub(hub), m_nMaxInboxBytes(maxInboxBytes) {
  m_hub.Attach(this);
  connect(&m_countsTimer, &QTimer::timeout, this, [this] {
    SendCounts(false);
    CutStalled();
  });
  m_countsTimer.start(kCountsEveryMs);
}

CSpectatorGroup::~CSpectatorGroup() {
  m_hub.Detach(this);
  for (Spectator& spectator : m_spectators) {
    // Disconnected first, so that abort cannot lead to Remove, which would erase from the list
    // this loop walks.
    spectator.socket->disconnect(this);
    spectator.socket->abort();
    delete spectator.socket;
    m_hub.Unwatch(this);
  }
}

const QByteArray& CSpectatorGroup::GreetingBytes(const std::shared_ptr<const CGreeting>& greeting) {
  // The same greeting is copied out once and its bytes reused. Holding the shared pointer keeps
  // the old greeting alive, so a new one cannot appear at the same address and pass for it.
  if (greeting == m_pGreeting) return m_greetingBytes;
  m_pGreeting = greeting;
  m_greetingBytes = QByteArray(static_cast<qsizetype>(greeting->Size()), Qt::Uninitialized);
  greeting->CopyBytes(reinterpret_cast<std::uint8_t*>(m_greetingBytes.data()));
  return m_greetingBytes;
}

// Null when the socket is no longer listed. The pointer is for immediate use: adding or removing
// spectators may invalidate it.
CSpectatorGroup::Spectator* CSpectatorGroup::Find(QWebSocket* socket) {
  const auto it = std::find_if(m_spectators.begin(), m_spectators.end(),
                               [&](const Spectator& s) { return s.socket == socket; });
  return it == m_spectators.end() ? nullptr : &*it;
}

void CSpectatorGroup::Add(QWebSocket* socket) {
  socket->setParent(this);
  CRelayHub::Ticket ticket;
  // On failure the socket never enters the list, so no Unwatch is due for it.
  if (!m_hub.Watch(this, ticket)) {
    socket->close(QWebSocketProtocol::CloseCodeGoingAway, "the server has stopped");
    socket->deleteLater();
    return;
  }
  // Nothing a spectator may send needs more than a small frame.
  socket->setMaxAllowedIncomingFrameSize(1024);
  socket->setMaxAllowedIncomingMessageSize(1024);
  m_spectators.push_back({socket, ticket.seq, 0, false, Clock::now()});
  auto refuse = [this, socket] {
    socket->close(QWebSocketProtocol::CloseCodeProtocolError, "spectators only watch");
    Remove(socket);
  };
  connect(socket, &QWebSocket::textMessageReceived, this, refuse);
  connect(socket, &QWebSocket::binaryMessageReceived, this, refuse);
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { Remove(socket); });
  connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { OnWritten(socket); });
  // Sets the spectator's bound before queuing anything; the bound of 0 it was listed with would
  // refuse any picture bytes.
  SendGreeting(m_spectators.back(), ticket);
  SendCounts(true);
}

void CSpectatorGroup::CloseAll() {
  // Remove shortens the list on each pass, which ends the loop.
  while (!m_spectators.empty()) {
    QWebSocket* socket = m_spectators.back().socket;
    socket->close(QWebSocketProtocol::CloseCodeGoingAway, "the server has stopped");
    Remove(socket);
  }
}

// Returns true only when no wake is pending yet, so a single queued TakeInbox serves all the
// bursts that arrive before it runs.
bool CSpectatorGroup::PostBurst(CRelayTarget::Burst burst) {
  // Spectators are never a sender to reply to.
  if (!burst.block || burst.block->empty()) return false;
  Block block = std::move(burst.block);
  const std::uint64_t seq = burst.seq;
  std::lock_guard<std::mutex> lock(m_inboxMutex);
  // Once over the limit, further bursts are dropped until TakeInbox resets the flag.
  if (m_bInboxOver) return false;
  m_nInboxBytes += block->size();
  if (m_nInboxBytes > m_nMaxInboxBytes) {
    // Dropped at once: every spectator will be sent the picture instead.
    m_bInboxOver = true;
    m_inbox.clear();
  } else {
    m_inbox.push_back({std::move(block), seq, burst.extensionOnly});
  }
  if (m_bWakePending) return false;
  m_bWakePending = true;
  return true;
}

// Queued, so the sockets are touched from this object's own event loop and not from the caller's
// thread.
void CSpectatorGroup::Wake() { QMetaObject::invokeMethod(this, &CSpectatorGroup::TakeInbox, Qt::QueuedConnection); }

void CSpectatorGroup::TakeInbox() {
  std::vector<Pending> bursts;
  bool over = false;
  {
    // Taken before any spectator is greeted again below, so a burst posted from now on
    // is either in the next inbox or in the picture of that greeting.
    std::lock_guard<std::mutex> lock(m_inboxMutex);
    bursts.swap(m_inbox);
    over = m_bInboxOver;
    m_bInboxOver = false;
    m_nInboxBytes = 0;
    m_bWakePending = false;
  }
  if (over) {
    for (Spectator& spectator : m_spectators) FallBehind(spectator);
    // Those with too much still unsent stay behind here and are tried again from OnWritten.
    for (Spectator& spectator : m_spectators) CatchUp(spectator);
    return;
  }
  if (bursts.empty()) return;
  // The messages of every burst for each spectator that joined before the first of them
  // (nearly all); a newer one gets its own share.
  const std::vector<Message> all = MessagesAfter(bursts, 0);
  for (Spectator& spectator : m_spectators) {
    if (spectator.behind) continue;
    // joinSeq is the last burst already contained in the greeting: with joinSeq 7 and bursts 6, 7
    // and 8, only 8 is sent. Testing the first burst alone relies on the bursts being in ascending
    // order.
    Send(spectator, spectator.joinSeq < bursts.front().seq ? all : MessagesAfter(bursts, spectator.joinSeq));
  }
}

// Keeps the order of the bursts while joining neighbours: picture, picture, join, chat, picture
// becomes one binary message, one text and another binary message. A look gets a text of its own.
std::vector<CSpectatorGroup::Message> CSpectatorGroup::MessagesAfter(const std::vector<Pending>& bursts,
                                                                     std::uint64_t seq) {
  std::vector<Message> messages;
  QJsonArray items;  // of the run of extension records not yet in a message
  auto endItems = [&] {
    if (items.isEmpty()) return;
    messages.push_back({{}, QString::fromUtf8(CPresenceJson::Message(items))});
    items = QJsonArray();
  };
  for (const Pending& burst : bursts) {
    if (burst.seq <= seq) continue;
    if (!burst.extension) {
      // Flushes the pending items first, so they do not arrive after picture bytes that followed
      // them.
      endItems();
      if (messages.empty() || messages.back().IsText()) messages.push_back({});
      messages.back().bytes.append(reinterpret_cast<const char*>(burst.block->data()),
                                   static_cast<qsizetype>(burst.block->size()));
      continue;
    }
    ForEachExtensionRecord(burst.block, [&](const CExtensionRecord& record) {
      if (record.kind == EXT_LOOK) {
        endItems();
        if (const std::optional<CPictureLook> look = LookOfRecord(record))
          messages.push_back({{}, QString::fromUtf8(CWebContent::LookJson(*look))});
      } else if (const QJsonValue item = CPresenceJson::Item(record); !item.isNull()) {
        items.append(item);
      }
    });
  }
  endItems();
  return messages;
}

void CSpectatorGroup::Send(Spectator& spectator, const std::vector<Message>& messages) {
  for (const Message& message : messages) {
    // Checked for each message, because sending bytes may mark the spectator behind halfway; the
    // rest is then dropped, as a new greeting will replace it.
    if (spectator.behind) return;
    if (message.IsText()) spectator.socket->sendTextMessage(message.text);
    else Send(spectator, message.bytes);
  }
}

// Sending only queues the bytes; the socket reports its end later, never from in here.
void CSpectatorGroup::Send(Spectator& spectator, const QByteArray& bytes) {
  // With a bound of 1000 and 900 bytes waiting, a message of 200 is not queued and the spectator
  // falls behind.
  if (spectator.socket->bytesToWrite() + bytes.size() > spectator.bound) {
    FallBehind(spectator);
    return;
  }
  spectator.socket->sendBinaryMessage(bytes);
}

void CSpectatorGroup::FallBehind(Spectator& spectator) {
  // A repeated call must not renew lastProgress, or steady traffic would keep a stalled spectator
  // from being cut.
  if (spectator.behind) return;
  spectator.behind = true;
  spectator.lastProgress = Clock::now();
}

void CSpectatorGroup::CatchUp(Spectator& spectator) {
  // Waits for the queue to drain, so that a slow socket does not pile up one greeting on another.
  if (!spectator.behind || spectator.socket->bytesToWrite() > kCatchUpBytes) return;
  CRelayHub::Ticket ticket;
  // If there is no new greeting, the spectator stays behind and a later call tries again.
  if (!m_hub.Regreet(ticket)) return;
  // Cleared before greeting, since Send does nothing for a spectator that is behind. The new
  // joinSeq keeps bursts already in this picture from being sent twice.
  spectator.behind = false;
  spectator.joinSeq = ticket.seq;
  SendGreeting(spectator, ticket);
}

void CSpectatorGroup::SendGreeting(Spectator& spectator, const CRelayHub::Ticket& ticket) {
  // The look first: the page draws the picture's cells with it. The presence then takes
  // the place of whatever the page knew of it, which a spectator that fell behind may
  // have missed a part of.
  std::vector<Message> messages;
  // The look is wrapped as an extension burst with seq 1, which passes the test against 0, so
  // MessagesAfter turns it into text.
  if (ticket.look) messages = MessagesAfter({{ticket.look, 1, true}}, 0);
  QJsonArray items;
  ForEachExtensionRecord(ticket.presence, [&](const CExtensionRecord& record) {
    if (const QJsonValue item = CPresenceJson::Item(record); !item.isNull()) items.append(item);
  });
  // Sent even without items, so that the page clears a presence that no longer holds.
  messages.push_back({{}, QString::fromUtf8(CPresenceJson::Message(items, true))});
  // The bound grows with the greeting itself, so a large picture does not put its spectator behind
  // at once; kBehindBytes is the room for what follows.
  qint64 bound = static_cast<qint64>(ticket.greeting->Size()) + kBehindBytes;
  for (const Message& message : messages) bound += message.bytes.size() + message.text.size();
  spectator.bound = bound;
  Send(spectator, messages);
  Send(spectator, GreetingBytes(ticket.greeting));
}

void CSpectatorGroup::OnWritten(QWebSocket* socket) {
  Spectator* spectator = Find(socket);
  if (spectator == nullptr) return;
  // Written bytes count as progress, so a slow spectator that still reads is not cut.
  spectator->lastProgress = Clock::now();
  CatchUp(*spectator);
}

void CSpectatorGroup::CutStalled() {
  const auto stalled = Clock::now() - std::chrono::milliseconds(CServingSocket::kStallMs);
  // Collected first, because Cut erases from the list being walked.
  std::vector<QWebSocket*> cut;
  for (const Spectator& spectator : m_spectators)
    if (spectator.behind && spectator.lastProgress < stalled) cut.push_back(spectator.socket);
  for (QWebSocket* socket : cut) Cut(socket);
}

void CSpectatorGroup::Cut(QWebSocket* socket) {
  socket->abort();
  // Does nothing if abort has already led to Remove through the disconnected signal; deleteLater
  // keeps the socket valid until then.
  Remove(socket);
}

void CSpectatorGroup::Remove(QWebSocket* socket) {
  const auto it = std::find_if(m_spectators.begin(), m_spectators.end(),
                               [&](const Spectator& s) { return s.socket == socket; });
  if (it == m_spectators.end()) return;
  // Erased before the rest, so a second call for the same socket finds nothing and each Watch gets
  // one Unwatch.
  m_spectators.erase(it);
  m_hub.Unwatch(this);
  socket->disconnect(this);
  // Deleted later, since this may run inside one of the socket's own signals.
  socket->deleteLater();
}

void CSpectatorGroup::SendCounts(bool always) {
  const std::size_t spectators = m_spectators.size();
  const std::size_t total = m_hub.TargetCount();
  // With a total of 5 and 2 spectators, 3 are participants. The guard keeps the unsigned
  // difference from wrapping when the total is the smaller.
  const std::size_t participants = total > spectators ? total - spectators : 0;
  if (!always && participants == m_nParticipantsSent && spectators == m_nSpectatorsSent) return;
  m_nParticipantsSent = participants;
  m_nSpectatorsSent = spectators;
  const QString text = QString::fromStdString("{\"participants\":" + std::to_string(participants) +
                                              ",\"spectators\":" + std::to_string(spectators) + "}");
  for (const Spectator& spectator : m_spectators) spectator.socket->sendTextMessage(text);
}
