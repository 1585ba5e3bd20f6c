#pragma once
// Help > Keyboard Shortcuts as rows: every key of key tables 132 and 128, the command it
// reaches said in words, and where it works. Made from the tables the key dispatcher
// uses, so the list cannot drift from the keys.

#include <string>
#include <vector>

class CResourceTable;

struct ShortcutRow {
  std::string keys;    // "Ctrl+Shift+Z"
  std::string action;  // "Redo the previously undone action"
  std::string where;   // "In a picture" or "Everywhere"
};

class CShortcutList {
 public:
  explicit CShortcutList(const CResourceTable& resources);

  const std::vector<ShortcutRow>& Rows() const { return m_rows; }
  // The rows whose keys, action or place hold text, in any case; every row for "".
  std::vector<ShortcutRow> Matching(const std::string& text) const;

 private:
  std::vector<ShortcutRow> m_rows;
};
