// The About box and the width dialog, driven headless through the modal seam, and the
// real print dialogs as they open.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "formats/binary_format.h"
#include "framework/command_ids.h"
#include "framework/qt_modal_service.h"
#include "framework/spin_button_ctrl.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

TEST_F(AppTest, TheAboutBoxNamesTheProgramItsLicenceAndItsFont) {
  ASSERT_TRUE(Start());
  // The version is a setting of the whole process. It is kept, replaced before the box opens by
  // one that can't be there by chance, and put back once the box has closed.
  const QString version = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("9.8.7");
  // Queued now, run only when Command below opens the box. It returns a value, so it can use
  // EXPECT but not ASSERT, which needs a void function.
  modal.QueueDialog([](CDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "About Quorvel");
    QStringList texts;
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
      texts << label->text();
      // Every line shows whole within its place.
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
      EXPECT_TRUE(dlg.rect().contains(label->geometry())) << label->text().toStdString();
    }
    const QString all = texts.join('\n');
    for (const char* part : {"Quorvel version 9.8.7", "text-mode pictures", "Licence:",
                             "console-data", "GNU General Public License, version 2"}) {
      EXPECT_TRUE(all.contains(part)) << part << " in " << all.toStdString();
    }
    auto* ok = qobject_cast<QPushButton*>(dlg.GetDlgItem(IDOK));
    // The cast gives null when the control is missing or is no push button; testing ok first turns
    // that into a failed check and not a crash.
    EXPECT_TRUE(ok && ok->text() == "OK" && ok->isDefault());
    EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 1);
    // The click ends the dialog with IDOK. The IDCANCEL returned after it doesn't replace that
    // answer, as the check at the end of the test shows.
    dlg.ClickButton(IDOK);
    return IDCANCEL;
  });
  EXPECT_TRUE(Command(ID_APP_ABOUT));
  QCoreApplication::setApplicationVersion(version);
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown()[0].answer, IDOK);
}

// Runs what opens a real modal dialog, hands that dialog to inspect once it shows,
// then closes it. Gives up (and closes whatever is modal) after a few seconds.
void InspectModal(const std::function<void()>& open, const std::function<void(QDialog&)>& inspect) {
  bool seen = false;
  int ticks = 0;
  QTimer timer;
  timer.setInterval(10);
  // The call to open blocks in the dialog's own event loop, where this timer still fires. That is
  // why it has to be started before open is called.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modalWidget = QApplication::activeModalWidget();
    // Null when nothing is modal yet or when the modal widget is no QDialog; both count as a tick
    // spent waiting.
    auto* dlg = qobject_cast<QDialog*>(modalWidget);
    if (dlg && dlg->isVisible()) {
      // Stopped before inspect runs, so that events handled in there can't start a second
      // inspection.
      timer.stop();
      seen = true;
      inspect(*dlg);
      // Ends the dialog's loop, which lets open return.
      dlg->reject();
    } else if (++ticks > 500) {
      // After 500 ticks of 10 ms, about five seconds, whatever is modal is closed so that the test
      // fails and doesn't hang.
      timer.stop();
      if (modalWidget) modalWidget->close();
    }
  });
  timer.start();
  open();
  // Also fails when open returned without ever showing a dialog.
  EXPECT_TRUE(seen);
}

// They open over the picture they are about, as the other windows of a picture do.
TEST_F(AppTest, TheConnectionDialogsBelongToTheirPictureWindow) {
  ASSERT_TRUE(Start());
  // With a second picture open, a dialog that took the first one's window as its parent would be
  // noticed.
  Command(ID_FILE_NEW);
  CChildFrame* second = Active();
  for (unsigned id : {ID_CONNECT_TO_SERVER, ID_START_SERVER}) {
    // Starts as null for each command, so a dialog that never opens fails the comparison below.
    const QWidget* parent = nullptr;
    modal.QueueDialog([&](CDialog& dlg) {
      parent = dlg.parentWidget();
      return IDCANCEL;
    });
    EXPECT_TRUE(Command(id));
    EXPECT_EQ(parent, second) << id;
  }
}

TEST_F(AppTest, PrintSetupIsThePrinterDialogWithItsChoiceOfPrinter) {
  ASSERT_TRUE(Start());
  // The fixture's modal answers from its queue and shows no real window; the service used here
  // opens Qt's own dialog.
  CQtModalService real;
  InspectModal([&] { real.RunPrintSetup(*app->GetPrinter()); }, [](QDialog& dlg) {
    EXPECT_NE(qobject_cast<QPrintDialog*>(&dlg), nullptr) << dlg.metaObject()->className();
    EXPECT_EQ(dlg.windowTitle(), "Print Setup");
    // The printers to choose from: at least printing to a file is always there.
    auto* printers = dlg.findChild<QComboBox*>();
    // A failing ASSERT leaves only this function. InspectModal goes on to close the dialog, so the
    // test still ends.
    ASSERT_NE(printers, nullptr);
    EXPECT_GE(printers->count(), 1);
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "OK");  // it prints nothing
  });
}

TEST_F(AppTest, PrintPreviewOpensLargeWithThePageFittedToItsWidth) {
  ASSERT_TRUE(Start());
  Main()->resize(1000, 700);
  Main()->show();
  QApplication::processEvents();
  CQtModalService real;
  InspectModal([&] { real.RunPrintPreview(*View(), *app->GetPrinter()); }, [&](QDialog& dlg) {
    auto* preview = dlg.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
    auto* fitWidth = dlg.findChild<QAction*>("fitWidthAction");
    // The action is looked up by its object name. If there is none by that name the check passes,
    // and the zoom mode above is what counts.
    EXPECT_TRUE(fitWidth == nullptr || fitWidth->isChecked());
    const QSize screen = dlg.screen()->availableGeometry().size();
    // At least three quarters of the usable screen: 1440 of a width of 1920.
    EXPECT_GE(dlg.width(), screen.width() * 3 / 4) << dlg.width();
    EXPECT_GE(dlg.height(), screen.height() * 3 / 4) << dlg.height();
  });
}

// Starts each test with no width remembered and a binary file whose width has to be asked for.
class WidthDialogTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // The screen mode is shared between tests, and one below leaves 132 in it. With that still
    // set, the next load would not ask and the queued dialog would never run.
    TheScreenMode().binaryWidth = -1;
    file = MakeFile("wide.bin", 264, 0x1F, 'W');  // two rows of 132
  }
  std::string file;
};

// Gives null if the control is missing or is no line edit; the callers use the result without
// testing it.
QLineEdit* WidthField(CDialog& d) { return qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_WIDTH)); }

TEST_F(WidthDialogTest, ShowsItsTextsAndTheRememberedWidth) {
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Enter the width of the Binary file");
    std::vector<std::string> labels;
    for (QLabel* l : d.findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "The binary file you requested to open does not contain information about "
                          "how wide the picture is.  Please enter the width (in characters) of the picture:",
                          "Width of Binary Picture"}));
    EXPECT_EQ(WidthField(d)->text(), "80");
    auto* box = qobject_cast<QCheckBox*>(d.GetDlgItem(IDC_DO_NOT_ASK));
    EXPECT_EQ(box->text(), "Do not ask me again, use above as default");
    EXPECT_FALSE(box->isChecked());
    auto* spin = qobject_cast<CSpinButtonCtrl*>(d.GetDlgItem(IDC_WIDTH_SPIN));
    EXPECT_EQ(spin->GetBuddy(), WidthField(d));
    // The spin button changes the field it is tied to, so one step takes the 80 shown to 81.
    spin->Step(+1);
    EXPECT_EQ(WidthField(d)->text(), "81");
    EXPECT_EQ(qobject_cast<QPushButton*>(d.GetDlgItem(IDCANCEL))->text(), "Cancel");
    d.ClickButton(IDCANCEL);
    return IDCANCEL;
  });
  // The load opens the width dialog, which runs the function queued above. At a width of 80 the
  // 264 cells fill three rows and 24 cells of a fourth, so cell (0, 1) is set.
  ASSERT_TRUE(Doc()->LoadPicture(file).Ok());
  // Cancel still loads, with the previous width.
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 1), MakeCell(0x1F, 'W'));
}

TEST_F(WidthDialogTest, RefusesBadWidthsThenRemembersTheAcceptedOne) {
  modal.QueueDialog([](CDialog& d) {
    // One text that is no number, one below the range and one above it. Each must leave the dialog
    // open and add one message, in the order checked further down.
    for (const char* bad : {"abc", "0", "70000"}) {
      WidthField(d)->setText(bad);
      d.ClickButton(IDOK);
      EXPECT_FALSE(d.IsEnded()) << bad;
    }
    WidthField(d)->setText("132");
    // Ticked before the click, since the accepted width ends the dialog.
    qobject_cast<QCheckBox*>(d.GetDlgItem(IDC_DO_NOT_ASK))->setChecked(true);
    d.ClickButton(IDOK);
    return IDCANCEL;
  });
  ASSERT_TRUE(Doc()->LoadPicture(file).Ok());
  EXPECT_EQ(modal.MessageTexts(), (std::vector<std::string>{
                                      "Please enter an integer.",
                                      "Please enter an integer between 1 and 65535.",
                                      "Please enter an integer between 1 and 65535."}));
  EXPECT_EQ(TheScreenMode().binaryWidth, 132);
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 1), MakeCell(0x1F, 'W'));  // row 1 = cell 132
  // Two rows of 132 use up all 264 cells, so the third row is blank. At a width of 80 this cell
  // would hold a W.
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 2), kBlankCell);

  // The next load asks nothing.
  modal.Clear();
  // The dialogs seen so far were cleared, so the list below covers this load alone. The width of
  // 132 is still set and is used without asking.
  ASSERT_TRUE(Doc()->LoadPicture(file).Ok());
  EXPECT_TRUE(modal.GetShown().empty());
}

}  // namespace
