#pragma once
// The question at start when earlier runs ended with pictures unsaved: "Recover 2
// pictures from a crash?", each picture with its name and when its copy was last
// written, all ticked. Recover (IDOK) opens the ticked ones, Discard
// (IDC_RECOVERY_DISCARD) deletes their copies, Later (IDCANCEL) keeps every one for the
// next start; the unticked ones are kept whatever the answer.

#include <string>
#include <vector>

#include "framework/dialog.h"

class QTreeWidget;

class CRecoveryDialog : public CDialog {
  Q_OBJECT

 public:
  struct Item {
    std::string name;
    std::string written;
  };
  explicit CRecoveryDialog(std::vector<Item> items, QWidget* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  QTreeWidget* GetList() const { return m_pList; }

  // Whether each item is ticked, in the order given; read when the dialog is answered.
  std::vector<bool> chosen;

 protected:
  void CreateControls() override;

 private:
  std::vector<Item> m_items;
  QTreeWidget* m_pList = nullptr;
};
