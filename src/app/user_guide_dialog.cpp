/*
 * Finds and reads the guide through static functions that need no dialog, then shows the text
 * handed to the constructor. The text waits in m_strMarkdown until CreateControls makes the
 * browser.
 */
#include "app/user_guide_dialog.h"

#include <QFile>
#include <QTextBrowser>
#include <utility>

#include "app_ids/resource_ids.h"
#include "base/program_files.h"

CUserGuideDialog::CUserGuideDialog(QString markdown, QWidget* parent)
    : CDialog(IDD_USER_GUIDE, parent), m_strMarkdown(std::move(markdown)) {}

std::vector<std::string> CUserGuideDialog::FileCandidates(const std::string& programDir) {
  return ProgramFileCandidates(programDir, "guide.md");
}

// A path that does not open is passed over, and the first that opens ends the search even if the
// file is empty. On false, text is left as it was.
bool CUserGuideDialog::Read(const std::vector<std::string>& paths, QString& text) {
  for (const std::string& path : paths) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    text = QString::fromUtf8(file.readAll());
    return true;
  }
  return false;
}

void CUserGuideDialog::CreateControls() {
  SetTemplate(tr("Quorvel User Guide"), 400, 300);
  m_pBrowser = new QTextBrowser(this);
  m_pBrowser->setGeometry(MapDialogRect(7, 7, 386, 266));
  // Web links are not handed to the desktop's browser.
  m_pBrowser->setOpenExternalLinks(false);
  m_pBrowser->setMarkdown(m_strMarkdown);
  AddControl(IDC_GUIDE_TEXT, m_pBrowser);
  AddButton(IDOK, tr("Close"), 343, 280, 50, 14, true);
}
