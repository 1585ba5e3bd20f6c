#pragma once
// The most-recently-used file list: at most a given number of paths, most recent first,
// kept in the settings store between runs.

#include <string>
#include <vector>

class QSettings;

class CRecentFileList {
 public:
  // section names the group in the settings; entries are "File1", "File2", ...
  CRecentFileList(std::string section, int maxEntries);

  // Moves path (made absolute) to the front; the oldest entry falls off past the limit.
  void Add(const std::string& path);
  void Remove(int index);
  int GetSize() const { return m_nMaxSize; }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  const std::string& operator[](int index) const { return m_entries[index]; }
  const std::vector<std::string>& GetEntries() const { return m_entries; }

  // Menu text of entry index: "&1 name", the file name with as many of its folders as
  // tell it from the other entries ("&2 old/pic.ans" beside "&1 new/pic.ans").
  std::string GetDisplayName(int index) const;

  void ReadList(QSettings& settings);
  void WriteList(QSettings& settings) const;

 private:
  std::string m_strSection;
  int m_nMaxSize;
  std::vector<std::string> m_entries;
};
