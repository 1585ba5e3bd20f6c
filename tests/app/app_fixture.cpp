/*
 * Brings the application up and down for a test and gives shortcuts to its active window, view and
 * document. Start must come before the accessors, which go through app; the destructor calls Stop
 * for tests that don't.
 */
#include "app_fixture.h"

#include <QApplication>
#include <QFile>
#include <QSettings>

#include "formats/binary_format.h"
#include "model/screen_mode.h"

AppTest::AppTest() {
  // Settings outlive the process, so they are emptied for each test; a Stop and Start within one
  // test keeps them.
  QSettings("Quorvel", "Quorvel").clear();
  QApplication::setQuitOnLastWindowClosed(false);
  TheScreenMode().binaryWidth = 80;  // no width question unless a test asks for one
  CBinaryFormat::lastBinaryWidth = 80;
}

AppTest::~AppTest() { Stop(); }

BOOL AppTest::Start(const std::vector<std::string>& args) {
  app = std::make_unique<CQuorvelApp>();
  app->SetCommandLineFiles(args);
  const BOOL ok = app->InitInstance();
  QApplication::processEvents();
  return ok;
}

void AppTest::Stop() {
  // Makes a second call harmless, as when a test stops the application itself before the
  // destructor does.
  if (!app) return;
  app->ExitInstance();
  app.reset();
  QApplication::processEvents();
}

CMainFrame* AppTest::Main() const { return static_cast<CMainFrame*>(app->m_pMainWnd); }

CChildFrame* AppTest::Active() const { return static_cast<CChildFrame*>(Main()->MDIGetActive()); }

// Null when no picture window is active, and Doc passes that on.
CCanvasView* AppTest::View() const {
  return Active() ? static_cast<CCanvasView*>(Active()->GetActiveView()) : nullptr;
}

CQuorvelDoc* AppTest::Doc() const { return View() ? View()->GetDocument() : nullptr; }

std::vector<CMDIChildWnd*> AppTest::Children() const { return Main()->GetChildren(); }

bool AppTest::Command(unsigned id) const {
  const bool handled = Main()->DoCommand(id);
  QApplication::processEvents();
  return handled;
}

void AppTest::Idle() const {
  QApplication::processEvents();
  // Waiting events go first, so the idle work sees their results.
  app->OnIdle();
}

std::string AppTest::Path(const char* name) const { return dir.filePath(name).toStdString(); }

std::string AppTest::MakeFile(const char* name, int cells, int attribute, int character) const {
  QFile f(QString::fromStdString(Path(name)));
  if (!f.open(QIODevice::WriteOnly)) return {};
  for (int i = 0; i < cells; ++i) {
    // Each cell is two bytes, character then attribute: 160 cells make 320 bytes, two rows at the
    // width of 80 set above.
    f.putChar(char(character));
    f.putChar(char(attribute));
  }
  return Path(name);
}

QString AppTest::ShownTitle(const QWidget* window) { return CMDIFrameWnd::ShownTitle(*window); }
