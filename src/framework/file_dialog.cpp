/*
 * Runs a file chooser through the modal service, checks save answers, and translates filter
 * strings for Qt. DoModal repeats the chooser until it is cancelled or GetRefusal has no objection
 * to the answer. The folder of an accepted path is kept in one variable shared by all dialogs,
 * where the next one without an initial folder starts.
 */
#include "framework/file_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/command_ids.h"
#include "framework/modal_service.h"

namespace {

std::string g_lastFolder;

// Works on the text of the path alone, so it also names a folder that does not exist; GetRefusal
// relies on that.
std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

}  // namespace

CFileDialog::CFileDialog(bool openFileDialog, const std::string& defExt,
                         const std::string& fileName, unsigned flags, const std::string& filter)
    : m_bOpenFileDialog(openFileDialog),
      m_strDefExt(defExt),
      m_strFileName(fileName),
      m_nFlags(flags),
      m_strFilter(filter) {}

int CFileDialog::DoModal() {
  if (m_strInitialDir.empty()) m_strInitialDir = g_lastFolder;
  for (;;) {
    const int answer = CModalService::Get().RunFileDialog(*this);
    // Cancelling leaves the remembered folder as it was.
    if (answer != IDOK) return answer;
    const std::string refusal = GetRefusal(m_strPathName);
    if (refusal.empty()) break;
    // A chooser that could not check before it closed: say why and ask again there.
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    m_strInitialDir = FolderOf(m_strPathName);
    m_strFileName = QFileInfo(QString::fromStdString(m_strPathName)).fileName().toStdString();
    // Cleared so that cancelling the next round does not leave the refused path as the answer.
    m_strPathName.clear();
  }
  if (!m_strPathName.empty()) g_lastFolder = FolderOf(m_strPathName);
  return IDOK;
}

// The order matters: IsReadOnly reports false for a missing path, so the folder must be known to
// exist before its permissions are asked about.
std::string CFileDialog::GetRefusal(const std::string& path) const {
  if (m_bOpenFileDialog || path.empty()) return {};
  const QFileInfo info(QString::fromStdString(path));
  if (info.isDir()) return {};  // the chooser opens it
  if (info.fileName().trimmed().isEmpty())
    return QCoreApplication::translate("CFileDialog", "A file name cannot be only spaces.\nChoose another name.")
        .toStdString();
  const std::string folder = FolderOf(path);
  if (!QFileInfo(QString::fromStdString(folder)).isDir()) {
    return QCoreApplication::translate("CFileDialog", "The folder %1 does not exist.\nChoose another folder.")
        .arg(QString::fromStdString(folder))
        .toStdString();
  }
  if (!(m_nFlags & OFN_NOREADONLYRETURN)) return {};
  if (info.exists() && IsReadOnly(path)) {
    return QCoreApplication::translate("CFileDialog", "%1 is read-only.\nChoose another name.")
        .arg(QString::fromStdString(path))
        .toStdString();
  }
  // Reached for existing writable files too, so the folder must be writable in either case.
  if (IsReadOnly(folder)) {
    return QCoreApplication::translate("CFileDialog", "The folder %1 is write-protected.\nChoose another folder.")
        .arg(QString::fromStdString(folder))
        .toStdString();
  }
  return {};
}

bool CFileDialog::IsReadOnly(const std::string& path) {
  // Without any write permission it is read-only even to root, who may write anything.
  struct stat st {};
  // A path that cannot be examined counts as not read-only, which lets new names through.
  if (::stat(path.c_str(), &st) != 0) return false;
  // 0222 masks the write bits of owner, group and others. Mode 0444 leaves 0 and is read-only at
  // once; 0644 leaves 0200, so access decides for this process.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string CFileDialog::GetLastFolder() { return g_lastFolder; }

void CFileDialog::SetLastFolder(const std::string& folder) { g_lastFolder = folder; }

// "Ansi|*.ans|All|*.*||" splits into "Ansi", "*.ans", "All", "*.*" and an empty part, giving two
// pairs.
std::vector<std::pair<std::string, std::string>> CFileDialog::GetFilters() const {
  std::vector<std::string> parts;
  std::string current;
  for (char c : m_strFilter) {
    if (c == '|') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // Keeps the last patterns of a string that lacks the closing bars.
  if (!current.empty()) parts.push_back(current);
  std::vector<std::pair<std::string, std::string>> pairs;
  // Pairs run until the first empty description (the closing "||").
  for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
    pairs.emplace_back(parts[i], parts[i + 1]);
  }
  return pairs;
}

std::vector<std::string> CFileDialog::GetQtFilters() const {
  std::vector<std::string> result;
  for (const auto& [description, patterns] : GetFilters()) {
    // "*.*" means every file; on this system it would skip names without a dot.
    std::string spaced;
    std::size_t start = 0;
    // The last pattern sets start to size + 1, which ends the loop. Empty pieces, as after a
    // trailing ';', are skipped below.
    while (start <= patterns.size()) {
      std::size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      std::string one = patterns.substr(start, end - start);
      if (one == "*.*") one = "*";
      if (!one.empty()) spaced += (spaced.empty() ? "" : " ") + one;
      start = end + 1;
    }
    // Qt reads the patterns from the last parentheses; a description that shows its own
    // patterns already ends in them.
    if (description.find('(' + patterns + ')') != std::string::npos) {
      std::string d = description;
      // The 2 covers both parentheses: "Ansi (*.ans;*.asc)" becomes "Ansi (*.ans *.asc)" instead
      // of gaining a second list.
      d.replace(d.find('(' + patterns + ')'), patterns.size() + 2, '(' + spaced + ')');
      result.push_back(d);
    } else {
      result.push_back(description + " (" + spaced + ")");
    }
  }
  return result;
}
