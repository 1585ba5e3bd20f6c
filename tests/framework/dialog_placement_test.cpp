// Where the real modal service opens a window about a picture window, which lies inside
// the main window: over that picture window, not in the middle of the main window or of
// the screen. Driven in Qt's own modal loops, each step bounded in time.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QWidget>

#include "framework/command_ids.h"
#include "framework/dialog.h"
#include "framework/modal_service.h"
#include "framework/qt_modal_service.h"
#include "support/modal_driver.h"

namespace {

class CSmallDialog : public CDialog {
 public:
  explicit CSmallDialog(QWidget* parent) : CDialog(1, parent) {}

 protected:
  void CreateControls() override {
    SetTemplate("Small", 120, 60);
    AddButton(IDCANCEL, "Cancel", 60, 40, 50, 14);
  }
};

// The centre of w's frame on the screen.
QPoint CentreOf(const QWidget* w) { return w->frameGeometry().center(); }

TEST(DialogPlacement, AWindowAboutAnInnerWindowOpensOverIt) {
  CQtModalService real;
  CModalService* previous = CModalService::Install(&real);
  QWidget main;
  main.setGeometry(40, 30, 1000, 700);
  auto* inner = new QWidget(&main);  // a picture window, off the main window's centre
  inner->setGeometry(560, 380, 400, 280);
  main.show();
  QApplication::processEvents();
  const QPoint wanted = inner->mapToGlobal(inner->rect().center());

  struct Case {
    const char* what;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"a dialog", [&] { CSmallDialog(inner).DoModal(); }},
      {"a message box", [&] { AfxMessageBox("About the inner window.", MB_OK, inner); }},
  };
  for (const Case& c : cases) {
    QPoint centre;
    ModalDriver driver({[&](QWidget* w) {
      if (w == &main) return false;
      centre = CentreOf(w);
      if (auto* d = qobject_cast<QDialog*>(w)) QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
      return true;
    }});
    c.open();
    EXPECT_TRUE(driver.Finished()) << c.what;
    EXPECT_LE((centre - wanted).manhattanLength(), 4) << c.what << ": centred at " << centre.x() << ","
                                                      << centre.y() << ", not " << wanted.x() << "," << wanted.y();
  }
  CModalService::Install(previous);
}

}  // namespace
