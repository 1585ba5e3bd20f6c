#include "server/serving_socket_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <unistd.h>

#include "server/relay_hub.h"

namespace {

QEvent::Type EventType(int message) { return static_cast<QEvent::Type>(QEvent::User + message); }

// A thread message: the kind and, for the writing kinds, the block it carries. The block
// of WM_RELAY_BYTES is shared by every target of one relay and never changed; the small
// ones are the receiver's own.
class CRelayEvent : public QEvent {
 public:
  CRelayEvent(int message, CRelayTarget::Block block)
      : QEvent(EventType(message)), m_nMessage(message), m_block(std::move(block)) {}
  int m_nMessage;
  CRelayTarget::Block m_block;
};

}  // namespace

// Lives on the serving thread, so that what is posted to it is handled there, in order.
// It is on the relay list only between joining and leaving, and goes away after leaving.
class CServingSocketThread::CMailbox : public QObject, public CRelayTarget {
 public:
  explicit CMailbox(CServingSocketThread* thread) : m_pThread(thread) {}

  void PostBytes(Block block) override { Post(WM_RELAY_BYTES, std::move(block)); }
  void PostFlush() override { Post(WM_RELAY_FLUSH, nullptr); }
  void PostQuit() override { Post(WM_QUIT, nullptr); }
  void Post(int message, Block block) {
    QCoreApplication::postEvent(this, new CRelayEvent(message, std::move(block)));
  }

  bool event(QEvent* e) override {
    if (e->type() < QEvent::User) return QObject::event(e);
    const auto* relay = static_cast<CRelayEvent*>(e);
    const std::uint8_t* data = relay->m_block ? relay->m_block->data() : nullptr;
    switch (relay->m_nMessage) {
      case WM_RELAY_FLUSH:
        m_pThread->OnRelayFlush();
        break;
      case WM_RELAY_BYTES:
        // The relay's blocks carry their burst's flush with them.
        m_pThread->OnRelayBytes(data, relay->m_block->size());
        m_pThread->OnRelayFlush();
        break;
      case WM_RELAY_INT:
      case WM_RELAY_SHORT:
      case WM_RELAY_RECT:
        // Their blocks hold the value as it travels. Accepted all the same; the relay
        // itself posts whole records only.
        m_pThread->OnRelayBytes(data, relay->m_block->size());
        break;
      case WM_QUIT:
        m_pThread->exit(0);
        break;
      default:
        return QObject::event(e);
    }
    return true;
  }

 private:
  CServingSocketThread* m_pThread;
};

CServingSocketThread::CServingSocketThread() { m_socket.m_pThread = this; }

// The listening socket deletes a thread only after it has finished.
CServingSocketThread::~CServingSocketThread() = default;

void CServingSocketThread::run() {
  CMailbox mailbox(this);
  m_pMailbox = &mailbox;
  m_socket.m_pListeningSocket = m_pListeningSocket;
  m_socket.Prepare();
  // Started ahead of time, the thread waits here for its connection: a newcomer does not
  // wait for a thread to start.
  m_served.acquire();
  if (InitInstance()) exec();
  ExitInstance();
  m_pMailbox = nullptr;
  // The mailbox goes now, after it has left the relay list: whatever is still queued
  // for it is dropped with it.
}

bool CServingSocketThread::InitInstance() {
  // The greeting goes out on the bare descriptor first, and the newcomer reads it while
  // the socket is attached. A descriptor that takes no greeting or cannot be taken over
  // is closed, and the server is as it was (End takes the thread off the list).
  if (!m_socket.Greet(m_hAccepted, m_pMailbox)) {
    if (m_hAccepted >= 0) ::close(static_cast<int>(m_hAccepted));
    m_hAccepted = -1;
    return false;
  }
  // From here on the connection's notifications arrive on this thread.
  if (!m_socket.Attach(m_hAccepted)) return false;
  m_hAccepted = -1;
  return m_socket.Init() != 0;
}

void CServingSocketThread::Serve(std::intptr_t descriptor) {
  m_hAccepted = descriptor;
  m_served.release();
}

void CServingSocketThread::ExitInstance() { m_socket.End(); }

void CServingSocketThread::PostQuitToSelf() {
  if (m_pMailbox != nullptr) m_pMailbox->PostQuit();
}

void CServingSocketThread::OnRelayFlush() { m_socket.FlushRelayed(); }

void CServingSocketThread::OnRelayBytes(const std::uint8_t* block, std::size_t length) {
  m_socket.WriteRelayed(block, length);
}
