#include "framework/file_dialog.h"

#include "framework/modal_service.h"

CFileDialog::CFileDialog(bool openFileDialog, const std::string& defExt,
                         const std::string& fileName, unsigned flags, const std::string& filter)
    : m_bOpenFileDialog(openFileDialog),
      m_strDefExt(defExt),
      m_strFileName(fileName),
      m_nFlags(flags),
      m_strFilter(filter) {}

int CFileDialog::DoModal() { return CModalService::Get().RunFileDialog(*this); }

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
      d.replace(d.find('(' + patterns + ')'), patterns.size() + 2, '(' + spaced + ')');
      result.push_back(d);
    } else {
      result.push_back(description + " (" + spaced + ")");
    }
  }
  return result;
}
