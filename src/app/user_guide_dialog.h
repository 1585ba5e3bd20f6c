#pragma once
// Help > User Guide: the guide shipped with the program (guide.md, docs/user-guide.md as the
// build puts it), found beside the executable or in ../share/quorvel from it, shown as
// formatted text with a Close button.

#include <QString>
#include <string>
#include <vector>

#include "framework/dialog.h"

class QTextBrowser;

class CUserGuideDialog : public CDialog {
  Q_OBJECT

 public:
  // markdown: the guide's text (Read).
  explicit CUserGuideDialog(QString markdown, QWidget* parent = nullptr);

  // Where the guide is looked for from the program's folder.
  static std::vector<std::string> FileCandidates(const std::string& programDir);
  // Reads the first of paths that opens; false when none does.
  static bool Read(const std::vector<std::string>& paths, QString& text);

  QTextBrowser* GetBrowser() const { return m_pBrowser; }

 protected:
  void CreateControls() override;

 private:
  QString m_strMarkdown;
  QTextBrowser* m_pBrowser = nullptr;
};
