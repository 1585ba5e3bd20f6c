// Dialogs with data exchange: conversions, checks, their messages, and the spin control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "framework/command_ids.h"
#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/spin_button_ctrl.h"
#include "support/scripted_modal_service.h"

namespace {

// intValue is compared only when intOk is true, so the rows that fail carry a 0 there that means
// nothing.
struct ParseCase {
  const char* text;
  bool intOk;
  int intValue;
  bool uintOk;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, AcceptsWholeNumbersOnly) {
  const ParseCase& c = GetParam();
  int i = -99;
  unsigned u = 99;
  EXPECT_EQ(ParseDialogInt(c.text, i), c.intOk) << c.text;
  if (c.intOk) {
    EXPECT_EQ(i, c.intValue) << c.text;
  }
  EXPECT_EQ(ParseDialogUInt(c.text, u), c.uintOk) << c.text;
}

// The large values sit on the limits of the two types: 2147483648 is one too many for int but fits
// unsigned, and 4294967296 is one too many for both. Blanks around a number are accepted, while
// letters after it are not.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(ParseCase{"80", true, 80, true}, ParseCase{"  132 ", true, 132, true},
                      ParseCase{"-5", true, -5, false}, ParseCase{"+7", true, 7, true},
                      ParseCase{"abc", false, 0, false}, ParseCase{"12abc", false, 0, false},
                      ParseCase{"", false, 0, false}, ParseCase{"-", false, 0, false},
                      ParseCase{"2147483647", true, 2147483647, true},
                      ParseCase{"2147483648", false, 0, true},
                      ParseCase{"4294967296", false, 0, false},
                      ParseCase{"99999999999999999999", false, 0, false}));

// A dialog with one field of each kind.
class CFieldsDialog : public CDialog {
 public:
  CFieldsDialog() : CDialog(500) {}
  // The same list serves both directions: m_bSaveAndValidate is false when the members fill the
  // controls and true when the controls are read back. Each DDV call follows the DDX call of its
  // own field, so it checks the value just exchanged and a refusal concerns that field.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 13, spin);
    DDX_Text(pDX, 10, width);
    DDV_MinMaxInt(pDX, width, 1, 65535);
    DDX_Text(pDX, 11, port);
    DDV_MinMaxUInt(pDX, port, 0, 65535);
    DDX_Text(pDX, 12, alias);
    DDV_MaxChars(pDX, alias, 5);
    DDX_Check(pDX, 14, check);
    // The range is set only while filling, and only after DDX_Control has had its chance to set
    // the pointer.
    if (spin && !pDX->m_bSaveAndValidate) spin->SetRange32(0, 65535);
  }
  int width = 80;
  unsigned port = 700;
  std::string alias = "me";
  int check = 1;
  CSpinButtonCtrl* spin = nullptr;

 protected:
  void CreateControls() override {
    SetTemplate("Fields", 200, 100);
    AddEdit(10, 5, 5, 40, 14);
    AddEdit(11, 5, 25, 40, 14);
    // The second argument names the edit field 11 as the buddy, the field whose number the spin
    // control changes.
    AddSpin(13, 11, 45, 25, 11, 14);
    AddEdit(12, 5, 45, 40, 14);
    AddCheckBox(14, "check", 5, 65, 60, 10);
    AddButton(IDOK, "OK", 100, 80, 40, 14, true);
    AddButton(IDCANCEL, "Cancel", 150, 80, 40, 14);
  }
};

// Gives null when the id is missing or belongs to another kind of control.
QLineEdit* Edit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }

TEST(DataExchange, FieldsFillTheControlsAndComeBackOnOK) {
  CScriptedModalService modal;
  CFieldsDialog dlg;
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(Edit(d, 10)->text(), "80");
    EXPECT_EQ(Edit(d, 11)->text(), "700");
    EXPECT_EQ(Edit(d, 12)->text(), "me");
    EXPECT_EQ(Edit(d, 12)->maxLength(), 5);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(d.GetDlgItem(14))->isChecked());
    Edit(d, 10)->setText("132");
    Edit(d, 11)->setText("8080");
    Edit(d, 12)->setText("bob");
    qobject_cast<QCheckBox*>(d.GetDlgItem(14))->setChecked(false);
    d.ClickButton(IDOK);
    // ClickButton has already ended the dialog with IDOK, so DoModal returns that and not this
    // value.
    return IDCANCEL;  // the dialog's own result wins once it has ended
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.width, 132);
  EXPECT_EQ(dlg.port, 8080u);
  EXPECT_EQ(dlg.alias, "bob");
  EXPECT_EQ(dlg.check, 0);
  EXPECT_TRUE(modal.MessageTexts().empty());
}

struct RefusalCase {
  int field;
  const char* text;
  const char* message;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// OK must fail without ending the dialog, so the script can still press Cancel. DoModal then
// reports IDCANCEL although the script returns IDOK, and exactly one message has been shown.
TEST_P(RefusalTest, ShowsTheMessageKeepsTheDialogOpenAndFocusesTheField) {
  const RefusalCase& c = GetParam();
  CScriptedModalService modal;
  CFieldsDialog dlg;
  modal.QueueDialog([&](CDialog& d) {
    Edit(d, c.field)->setText(c.text);
    d.ClickButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    EXPECT_EQ(d.focusWidget(), Edit(d, c.field));
    d.ClickButton(IDCANCEL);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{c.message});
}

// Text that does not convert gets the type's message, and a number outside the limits gets the
// range message. So -1 in the unsigned field fails at conversion, while 65536 converts and then
// fails the range check.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusalTest,
    ::testing::Values(RefusalCase{10, "abc", "Please enter an integer."},
                      RefusalCase{10, "0", "Please enter an integer between 1 and 65535."},
                      RefusalCase{10, "70000", "Please enter an integer between 1 and 65535."},
                      RefusalCase{11, "-1", "Please enter a positive integer."},
                      RefusalCase{11, "65536", "Please enter an integer between 0 and 65535."}));

TEST(SpinButton, StepsWithinItsRangeAndWritesPlainNumbers) {
  CScriptedModalService modal;
  CFieldsDialog dlg;
  modal.QueueDialog([](CDialog& d) {
    auto* spin = qobject_cast<CSpinButtonCtrl*>(d.GetDlgItem(13));
    EXPECT_EQ(spin->GetBuddy(), Edit(d, 11));
    // One step reaches the upper limit of 65535, and the next must stay there rather than wrap to
    // 0.
    spin->SetPos32(65534);
    spin->Step(+1);
    EXPECT_EQ(Edit(d, 11)->text(), "65535");  // no thousands separator
    spin->Step(+1);
    EXPECT_EQ(Edit(d, 11)->text(), "65535");
    // The text is set behind the control's back, so the step has to start from what the field now
    // holds.
    Edit(d, 11)->setText("0");
    spin->Step(-1);
    EXPECT_EQ(Edit(d, 11)->text(), "0");
    // The Up key in the field steps too.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the text can be checked at once.
    QApplication::sendEvent(Edit(d, 11), &up);
    EXPECT_EQ(Edit(d, 11)->text(), "1");
    // With 10 as the lower and 0 as the upper end, stepping up moves towards 0, so 5 becomes 4.
    spin->SetRange32(10, 0);  // an inverted range counts down with Up
    spin->SetPos32(5);
    spin->Step(+1);
    EXPECT_EQ(Edit(d, 11)->text(), "4");
    return IDCANCEL;
  });
  dlg.DoModal();
}

}  // namespace
