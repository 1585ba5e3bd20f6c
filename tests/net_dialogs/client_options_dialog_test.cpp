// The Client Options dialog: its fields travel both ways and the port is checked.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/spin_button_ctrl.h"
#include "net_dialogs/client_options_dialog.h"
#include "support/scripted_modal_service.h"

namespace {

// The cast gives null when the id names no control or one that is not a QLineEdit, and the callers
// use the pointer unchecked, so a test must pass the id of a line edit.
QLineEdit* Edit(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }

// The lambda is queued before DoModal and plays the user. Its checks see what the members put into
// the controls; the checks after DoModal see the way back.
TEST(ClientOptionsDialog, ShowsTheFieldsAndReturnsTheEdits) {
  CScriptedModalService modal;
  CClientOptionsDialog dlg;
  dlg.m_strAlias = "pat";
  dlg.m_nPort = 701;
  dlg.m_strAddress = "192.168.0.9";
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(Edit(d, IDC_ALIAS)->text(), "pat");
    EXPECT_EQ(Edit(d, IDC_PORT)->text(), "701");
    EXPECT_EQ(Edit(d, IDC_ADDRESS)->text(), "192.168.0.9");
    EXPECT_EQ(Edit(d, IDC_ALIAS)->maxLength(), 50);
    auto* spin = qobject_cast<CSpinButtonCtrl*>(d.GetDlgItem(IDC_PORT_SPIN));
    // Starting at -1, which is neither expected bound, makes the test fail if GetRange32 leaves
    // the values untouched.
    int lower = -1, upper = -1;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 65535);
    Edit(d, IDC_ALIAS)->setText("sam");
    // 65535 is the top of the allowed range and must pass; the next test refuses 65536, one above
    // it.
    Edit(d, IDC_PORT)->setText("65535");
    Edit(d, IDC_ADDRESS)->setText("quorvel-host");
    d.ClickButton(IDOK);
    return d.GetResult();
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strAlias, "sam");
  EXPECT_EQ(dlg.m_nPort, 65535u);
  EXPECT_EQ(dlg.m_strAddress, "quorvel-host");
  EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST(ClientOptionsDialog, RefusesABadPortAndStaysOpen) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "Please enter a positive integer."},
      {"-1", "Please enter a positive integer."},
      {"65536", "Please enter an integer between 0 and 65535."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    CScriptedModalService modal;
    CClientOptionsDialog dlg;
    // The init-capture gives the lambda a copy of its own, since C++17 does not let a lambda
    // capture a structured binding by its plain name.
    modal.QueueDialog([text = text](CDialog& d) {
      Edit(d, IDC_PORT)->setText(text);
      d.ClickButton(IDOK);
      // OK was refused, so the dialog is still open and needs the Cancel below to end DoModal.
      EXPECT_FALSE(d.IsEnded());
      d.ClickButton(IDCANCEL);
      return d.GetResult();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{message});
  }
}

}  // namespace
