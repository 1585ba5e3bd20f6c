#pragma once
// Drives the real modal service's windows from inside their modal loops, for the few
// tests that must see Qt's own dialogs: a step at a time, each bounded in time.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <utility>

// Acts on the program's modal windows as a user would: each step waits until a window it
// can act on is the active modal one. Everything still open at the deadline is cancelled.
class ModalDriver {
 public:
  using Step = std::function<bool(QWidget*)>;  // true when it acted on the window
  explicit ModalDriver(std::deque<Step> steps) : m_steps(std::move(steps)) {
    m_clock.start();
    Poll();
  }
  bool Finished() const { return m_steps.empty(); }

 private:
  void Poll() {
    if (m_steps.empty()) return;
    if (m_clock.elapsed() > 10000) {
      ADD_FAILURE() << m_steps.size() << " steps left undone";
      m_steps.clear();
      while (QWidget* w = QApplication::activeModalWidget()) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject(); else w->close();
        QApplication::processEvents();
      }
      return;
    }
    // The next look is due first: acting may open a window with its own modal loop.
    QTimer::singleShot(20, &m_context, [this] { Poll(); });
    QWidget* w = QApplication::activeModalWidget();
    if (w && m_steps.front()(w)) m_steps.pop_front();
  }

  std::deque<Step> m_steps;
  QElapsedTimer m_clock;
  QObject m_context;  // a look still due when the driver goes is dropped with it
};
