// The About box and the width dialog, driven headless through the modal seam.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/resource_ids.h"
#include "app_fixture.h"
#include "formats/binary_format.h"
#include "framework/command_ids.h"
#include "framework/spin_button_ctrl.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"

namespace {

TEST_F(AppTest, TheAboutBoxHasACaptionAndAnOKButtonOnly) {
  ASSERT_TRUE(Start());
  modal.QueueDialog([](CDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "About Quorvel");
    EXPECT_EQ(dlg.findChildren<QWidget*>().size(), 1);
    auto* ok = qobject_cast<QPushButton*>(dlg.GetDlgItem(IDOK));
    EXPECT_TRUE(ok && ok->text() == "OK" && ok->isDefault());
    dlg.ClickButton(IDOK);
    return IDCANCEL;
  });
  EXPECT_TRUE(Command(ID_APP_ABOUT));
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown()[0].answer, IDOK);
}

class WidthDialogTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    TheScreenMode().binaryWidth = -1;
    file = MakeFile("wide.bin", 264, 0x1F, 'W');  // two rows of 132
  }
  std::string file;
};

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
    spin->Step(+1);
    EXPECT_EQ(WidthField(d)->text(), "81");
    EXPECT_EQ(qobject_cast<QPushButton*>(d.GetDlgItem(IDCANCEL))->text(), "Cancel");
    d.ClickButton(IDCANCEL);
    return IDCANCEL;
  });
  ASSERT_EQ(Doc()->LoadPicture(file), 1);
  // Cancel still loads, with the previous width.
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 1), MakeCell(0x1F, 'W'));
}

TEST_F(WidthDialogTest, RefusesBadWidthsThenRemembersTheAcceptedOne) {
  modal.QueueDialog([](CDialog& d) {
    for (const char* bad : {"abc", "0", "70000"}) {
      WidthField(d)->setText(bad);
      d.ClickButton(IDOK);
      EXPECT_FALSE(d.IsEnded()) << bad;
    }
    WidthField(d)->setText("132");
    qobject_cast<QCheckBox*>(d.GetDlgItem(IDC_DO_NOT_ASK))->setChecked(true);
    d.ClickButton(IDOK);
    return IDCANCEL;
  });
  ASSERT_EQ(Doc()->LoadPicture(file), 1);
  EXPECT_EQ(modal.MessageTexts(), (std::vector<std::string>{
                                      "Please enter an integer.",
                                      "Please enter an integer between 1 and 65535.",
                                      "Please enter an integer between 1 and 65535."}));
  EXPECT_EQ(TheScreenMode().binaryWidth, 132);
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 1), MakeCell(0x1F, 'W'));  // row 1 = cell 132
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 2), kBlankCell);

  // The next load asks nothing.
  modal.Clear();
  ASSERT_EQ(Doc()->LoadPicture(file), 1);
  EXPECT_TRUE(modal.GetShown().empty());
}

}  // namespace
