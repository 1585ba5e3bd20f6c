#pragma once
// Long work shown as the desktop shows it: a progress dialog with Cancel over the window
// it concerns, which appears only once the work has taken a second. While it is up the
// event loop runs (repaints and the Cancel button, not the network, whose records wait
// for the work to end) a few times a second.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

#include "base/progress.h"

class QProgressDialog;
class QWidget;

class CProgressWindow : public CProgress {
 public:
  static constexpr int kShowAfterMs = 1000;
  static constexpr int kTurnEveryMs = 50;

  CProgressWindow(const QString& text, QWidget* owner);
  ~CProgressWindow() override;

  bool Continue(std::uint64_t done, std::uint64_t total) override;

 private:
  QString m_strText;
  QPointer<QWidget> m_pOwner;
  std::unique_ptr<QProgressDialog> m_pDialog;
  QElapsedTimer m_started;
  QElapsedTimer m_lastTurn;
  bool m_bCancelled = false;
};
