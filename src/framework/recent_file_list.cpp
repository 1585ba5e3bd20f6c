/*
 * Keeps a bounded list of absolute paths, newest first, and turns each into menu text. Add and
 * Remove change the list only in memory; ReadList and WriteList exchange it with one settings
 * group, so a change outlives the object only once WriteList has run. Indexes count from 0, the
 * stored keys and menu numbers from 1.
 */
#include "framework/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <utility>

CRecentFileList::CRecentFileList(std::string section, int maxEntries)
    : m_strSection(std::move(section)), m_nMaxSize(maxEntries) {}

void CRecentFileList::Add(const std::string& path) {
  const std::string absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  // Erasing before inserting moves a known path to the front instead of listing it twice.
  m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), absolute), m_entries.end());
  m_entries.insert(m_entries.begin(), absolute);
  if (static_cast<int>(m_entries.size()) > m_nMaxSize) m_entries.resize(m_nMaxSize);
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) m_entries.erase(m_entries.begin() + index);
}

namespace {

// The last parts of path, folders and file name, joined by "/"; the whole path when it
// has no more.
std::string Tail(const std::string& path, int parts) {
  std::size_t start = path.size();
  for (int i = 0; i < parts; ++i) {
    // At start 0 the subtraction would wrap round and search from the end again. For
    // "/a/new/pic.ans" and 2 parts, start goes 14, 6, 2 and "new/pic.ans" is left.
    const std::size_t slash = start == 0 ? std::string::npos : path.rfind('/', start - 1);
    if (slash == std::string::npos) return path;
    start = slash;
  }
  return path.substr(start + 1);
}

}  // namespace

std::string CRecentFileList::GetDisplayName(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  const std::string& path = m_entries[index];
  // As many folders as it takes to tell this entry from the others.
  std::string shown;
  for (int parts = 1;; ++parts) {
    shown = Tail(path, parts);
    const bool alike = std::any_of(m_entries.begin(), m_entries.end(), [&](const std::string& other) {
      return &other != &path && Tail(other, parts) == shown;
    });
    // The second test ends the loop when the same path is stored twice and no tail can tell them
    // apart.
    if (!alike || shown == path) break;
  }
  QString name = QString::fromStdString(shown);
  name.replace('&', "&&");  // a file name's own ampersands are not mnemonics
  return "&" + std::to_string(index + 1) + " " + name.toStdString();
}

void CRecentFileList::ReadList(QSettings& settings) {
  m_entries.clear();
  settings.beginGroup(QString::fromStdString(m_strSection));
  for (int i = 0; i < m_nMaxSize; ++i) {
    const QString path = settings.value(QStringLiteral("File%1").arg(i + 1)).toString();
    if (!path.isEmpty()) m_entries.push_back(path.toStdString());
  }
  settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const {
  settings.beginGroup(QString::fromStdString(m_strSection));
  // Empties the whole group, so a list that has become shorter leaves no old FileN keys behind.
  settings.remove(QString());
  for (int i = 0; i < GetCount(); ++i) {
    settings.setValue(QStringLiteral("File%1").arg(i + 1), QString::fromStdString(m_entries[i]));
  }
  settings.endGroup();
}
