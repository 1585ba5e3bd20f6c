/*
 * Runs a scripted start: it can type a short sample into the active view and save the main window
 * as a PNG, and it ends by closing the window and quitting. Arm stores the switches and schedules
 * Run; Run types and saves only when a screenshot path was given. With neither switch set, nothing
 * is scheduled.
 */
#include "app/start_probe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>

#include "framework/mdi_frame_wnd.h"
#include "framework/view.h"
#include "framework/win_app.h"

void CStartProbe::Arm(bool quitAfterStart, const std::string& screenshotPath) {
  m_bQuit = quitAfterStart;
  m_strScreenshot = screenshotPath;
  // A zero timer fires only when the event loop runs, so Arm can be called before that. Passing
  // this as context drops the call if the probe is destroyed first.
  if (m_bQuit || !m_strScreenshot.empty()) QTimer::singleShot(0, this, [this] { Run(); });
}

void CStartProbe::TypeDemo() {
  CMDIFrameWnd* main = AfxGetMainWnd();
  CView* view = main ? main->GetActiveView() : nullptr;
  if (view == nullptr) return;
  auto key = [view](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(view, &release);
  };
  // Each word one foreground step further, on a changing background; then the blocks.
  const char* words[] = {"Quorvel", "text", "pictures"};
  for (const char* w : words) {
    key(Qt::Key_Up, Qt::ControlModifier);
    key(Qt::Key_Up, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ControlModifier);
    // Setting bit 0x20 lowers an ASCII letter to find its key: 'Q' (0x51) becomes 'q' (0x71), 16
    // past 'a', giving Key_Q. The text keeps the capital. This holds for letters only, so the
    // words must contain nothing else.
    for (const char* c = w; *c; ++c) key(Qt::Key(Qt::Key_A + (*c | 0x20) - 'a'), Qt::NoModifier, QString(QChar(*c)));
    key(Qt::Key_Space, Qt::NoModifier, " ");
  }
  key(Qt::Key_Return);
  for (Qt::Key f : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) key(f);
  key(Qt::Key_Down);
}

void CStartProbe::Run() {
  if (!m_strScreenshot.empty()) {
    TypeDemo();
    // Lets events queued by the typing be handled before the window is grabbed.
    QApplication::processEvents();
    // This runs inside a posted event, where the idle update would come only afterwards.
    if (CWinApp* app = AfxGetApp()) app->OnIdle();
    CMDIFrameWnd* main = AfxGetMainWnd();
    if (main == nullptr || !main->grab().save(QString::fromStdString(m_strScreenshot), "PNG")) {
      std::fprintf(stderr, "quorvel: cannot write %s\n", m_strScreenshot.c_str());
    }
  }
  if (CMDIFrameWnd* main = AfxGetMainWnd()) {
    // Leave without questions: nothing was edited that the user asked to keep.
    if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments();
    main->close();
  }
  QApplication::quit();
}
