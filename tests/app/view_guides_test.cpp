// View > Grid, Grid Spacing... and Reference Image... as a user works them: the dialogs,
// the key, an image of either kind or none, and the picture itself left alone.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "framework/command_ids.h"

namespace {

// The ASSERT stops only this helper, not the test that called it: a missing field is reported with
// its id, and the caller's dialog handler then goes on to its next line.
void Type(CDialog& dlg, int id, const QString& text) {
  auto* field = qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
  ASSERT_NE(field, nullptr) << id;
  field->setText(text);
}

TEST_F(AppTest, TheGridIsChosenEveryNCellsAndToggledByItsKey) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(View()->IsGridShown());
  // Queued before the command, because the handler runs while the command has its dialog open. The
  // 10 is the spacing offered when none has been chosen yet.
  modal.QueueDialog([](CDialog& dlg) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_GRID_SPACING))->text(), "10");
    Type(dlg, IDC_GRID_SPACING, "6");
    dlg.ClickButton(IDOK);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_VIEW_GRID_SPACING));
  EXPECT_EQ(View()->GetGridSpacing(), 6);
  // OK on a spacing also turns the grid on, which was off at the start. The key then turns it off
  // and the menu command on again, so both toggle the same state.
  EXPECT_TRUE(View()->IsGridShown());
  QTest::keyClick(View(), Qt::Key_Apostrophe, Qt::ControlModifier);
  EXPECT_FALSE(View()->IsGridShown());
  EXPECT_TRUE(Command(ID_VIEW_GRID));
  EXPECT_TRUE(View()->IsGridShown());
  EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(AppTest, AReferenceImageOfEitherKindIsShownUnderThePictureAndTakenAway) {
  ASSERT_TRUE(Start());
  QImage image(40, 100, QImage::Format_RGB32);
  image.fill(0xFF2080F0);
  for (const char* name : {"photo.png", "photo.jpg"}) {
    SCOPED_TRACE(name);
    // Both passes save the same pixels; only the suffix differs, and from it Qt picks the format
    // written.
    ASSERT_TRUE(image.save(QString::fromStdString(Path(name))));
    const QImage plain = View()->RenderClient(View()->GetClientRect());
    // The file answer has to be waiting before the dialog opens, since Browse is clicked inside
    // the handler.
    modal.QueueFileAnswer(Path(name));
    modal.QueueDialog([](CDialog& dlg) {
      dlg.ClickButton(IDC_REFERENCE_BROWSE);
      Type(dlg, IDC_REFERENCE_OPACITY, "30");
      dlg.ClickButton(IDOK);
      return IDOK;
    });
    EXPECT_TRUE(Command(ID_VIEW_REFERENCE_IMAGE));
    const CReferenceImage& shown = View()->GetReferenceImage();
    ASSERT_TRUE(shown.IsShown());
    EXPECT_EQ(shown.Opacity(), 30);
    EXPECT_EQ(shown.Source().toStdString(), Path(name));
    // One pixel is enough to show that something was drawn; after the removal the whole rendering
    // must equal the plain one, so no trace may remain.
    EXPECT_NE(View()->RenderClient(View()->GetClientRect()).pixel(40, 40), plain.pixel(40, 40));

    // The dialog offers what is shown; Remove takes it away.
    modal.QueueDialog([&](CDialog& dlg) {
      EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_REFERENCE_FILE))->text().toStdString(), Path(name));
      EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_REFERENCE_OPACITY))->text(), "30");
      dlg.ClickButton(IDC_REFERENCE_REMOVE);
      return IDCANCEL;
    });
    EXPECT_TRUE(Command(ID_VIEW_REFERENCE_IMAGE));
    EXPECT_FALSE(View()->GetReferenceImage().IsShown());
    EXPECT_EQ(View()->RenderClient(View()->GetClientRect()), plain);
  }
  EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(AppTest, AFileThatIsNoImageIsSaidAndNothingIsShown) {
  ASSERT_TRUE(Start());
  // The name promises a PNG and the content is plain text, so the suffix alone cannot pass it as
  // an image.
  QFile text(QString::fromStdString(Path("notes.png")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not an image at all");
  // QFile buffers its writes; closing puts the text on the disk before the dialog's file is read.
  text.close();
  modal.QueueDialog([&](CDialog& dlg) {
    Type(dlg, IDC_REFERENCE_FILE, QString::fromStdString(Path("notes.png")));
    dlg.ClickButton(IDOK);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_VIEW_REFERENCE_IMAGE));
  EXPECT_FALSE(View()->GetReferenceImage().IsShown());
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  // A result of 0 from rfind with position 0 means the message starts with this text; whatever
  // follows is left open.
  EXPECT_EQ(modal.MessageTexts()[0].rfind("The image " + Path("notes.png") + " cannot be shown", 0), 0u)
      << modal.MessageTexts()[0];
}

}  // namespace
