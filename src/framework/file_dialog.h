#pragma once
// An open or save file chooser. The filter string holds pairs "description|patterns|"
// ending with "||"; the first pair is preselected. DoModal goes through the modal
// service.
//
// The chooser starts in m_strInitialDir, or in the folder last chosen in any file
// dialog of the run when that is empty. A save dialog refuses a name of only spaces and
// a folder that does not exist, and with OFN_NOREADONLYRETURN read-only files and
// write-protected folders: it says why and asks again.

#include <string>
#include <utility>
#include <vector>

constexpr unsigned OFN_READONLY = 0x00000001;
constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;
constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
constexpr unsigned OFN_NOCHANGEDIR = 0x00000008;
constexpr unsigned OFN_PATHMUSTEXIST = 0x00000800;
constexpr unsigned OFN_FILEMUSTEXIST = 0x00001000;
constexpr unsigned OFN_NOREADONLYRETURN = 0x00008000;
constexpr unsigned OFN_EXPLORER = 0x00080000;
constexpr unsigned OFN_ENABLESIZING = 0x00800000;
// The chooser picks a folder, not a file; the answer is the folder's path.
constexpr unsigned OFN_PICKFOLDERS = 0x01000000;

class CFileDialog {
 public:
  CFileDialog(bool openFileDialog, const std::string& defExt = {},
              const std::string& fileName = {}, unsigned flags = 0,
              const std::string& filter = {});

  int DoModal();  // IDOK or IDCANCEL
  std::string GetPathName() const { return m_strPathName; }

  // Why this dialog must not answer path, or empty when it may. Services that can check
  // before their dialog closes call it; DoModal checks the answer again.
  std::string GetRefusal(const std::string& path) const;
  // A file or folder that is set read-only (no write permission for anyone) or that this
  // process may not write. The framework's Save asks for a name instead of writing one.
  static bool IsReadOnly(const std::string& path);

  // The folder the next dialog without an initial folder starts in.
  static std::string GetLastFolder();
  static void SetLastFolder(const std::string& folder);

  // (description, patterns) pairs of the filter string, in order.
  std::vector<std::pair<std::string, std::string>> GetFilters() const;
  // The same as Qt name filters: "Ansi Files (*.ans)", patterns separated by spaces.
  std::vector<std::string> GetQtFilters() const;

  bool m_bOpenFileDialog;
  std::string m_strDefExt;
  std::string m_strFileName;  // proposed name
  std::string m_strInitialDir;  // empty: the folder last used
  unsigned m_nFlags;
  std::string m_strFilter;
  std::string m_strTitle;     // empty: "Open" or "Save As"
  std::string m_strPathName;  // the answer
};
