#include "view/cursor_sender.h"

#include <utility>

CCursorSender::CCursorSender(Send send, QObject* parent) : QObject(parent), m_send(std::move(send)) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kIntervalMs);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    if (m_bPending) SendPending();
  });
}

void CCursorSender::Note(const State& state) {
  m_pending = state;
  m_bPending = !(state == m_sent);
  // Within the interval the latest state waits for the timer.
  if (m_bPending && !m_timer.isActive()) SendPending();
}

void CCursorSender::SendPending() {
  if (!m_send(m_pending)) {
    // Nobody to tell (alone, or not yet joined): the next connection must hear the
    // state whatever the last one heard, so the next note tries again.
    m_sent = State{};
    return;
  }
  m_sent = m_pending;
  m_bPending = false;
  m_timer.start();
}
