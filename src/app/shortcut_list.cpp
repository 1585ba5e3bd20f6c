#include "app/shortcut_list.h"

#include <QKeySequence>
#include <QString>

#include "app_ids/resource_ids.h"
#include "app/resources.h"
#include "framework/resource_table.h"

CShortcutList::CShortcutList(const CResourceTable& resources) {
  // The canvas table first: in a picture window it is tried before the main one.
  const struct {
    unsigned table;
    const char* where;
  } tables[] = {{IDR_ANSITYPE, "In a picture"}, {IDR_MAINFRAME, "Everywhere"}};
  for (const auto& t : tables) {
    const AcceleratorTableDef* keys = resources.GetAccelerators(t.table);
    if (!keys) continue;
    for (const AcceleratorDef& key : *keys) {
      const char* help = CommandKeyHelp(key.id);
      m_rows.push_back({QKeySequence(key.key).toString(QKeySequence::NativeText).toStdString(),
                        help ? help : resources.GetPrompt(key.id), t.where});
    }
  }
  m_rows.push_back({"Any other key", "Types its character in the current colours", "In a picture"});
}

std::vector<ShortcutRow> CShortcutList::Matching(const std::string& text) const {
  const QString wanted = QString::fromStdString(text).trimmed();
  std::vector<ShortcutRow> rows;
  for (const ShortcutRow& row : m_rows) {
    for (const std::string& field : {row.keys, row.action, row.where}) {
      if (QString::fromStdString(field).contains(wanted, Qt::CaseInsensitive)) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}
