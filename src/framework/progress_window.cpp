/*
 * Throttles a long job's progress calls: Continue returns early until a turn is due, creates the
 * dialog late, then updates it and runs events; once cancelled, it stays cancelled.
 */
#include "framework/progress_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

CProgressWindow::CProgressWindow(const QString& text, QWidget* owner) : m_strText(text), m_pOwner(owner) {
  m_started.start();
  m_lastTurn.start();
}

CProgressWindow::~CProgressWindow() = default;

bool CProgressWindow::Continue(std::uint64_t done, std::uint64_t total) {
  if (m_bCancelled) return false;
  if (m_lastTurn.elapsed() < kTurnEveryMs) return true;
  m_lastTurn.restart();
  if (!m_pDialog) {
    if (m_started.elapsed() < kShowAfterMs) return true;
    // The owner may have been destroyed since construction; the QPointer is then null and the
    // active window stands in.
    QWidget* owner = m_pOwner ? m_pOwner->window() : QApplication::activeWindow();
    m_pDialog = std::make_unique<QProgressDialog>(m_strText, QCoreApplication::translate("CProgressWindow", "Cancel"),
                                                  0, 1000, owner);
    m_pDialog->setWindowModality(Qt::WindowModal);
    m_pDialog->setMinimumDuration(0);
    m_pDialog->setAutoReset(false);
    m_pDialog->setAutoClose(false);
  }
  // Not known: a busy bar.
  if (total == 0) {
    m_pDialog->setMaximum(0);
  } else {
    m_pDialog->setMaximum(1000);
    // Scaled to 0..1000 to fit the dialog's int: 250 of 2000 gives 125.
    m_pDialog->setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total));
  }
  // A Cancel click must be delivered before wasCanceled is read.
  QApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  m_bCancelled = m_pDialog->wasCanceled();
  return !m_bCancelled;
}
