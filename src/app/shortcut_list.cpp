/*
 * Builds the rows once, in the constructor, from the accelerator tables and the command texts,
 * then answers searches by copying the rows that match. The texts are translated while the rows
 * are built, so a list made earlier does not follow a later change of language.
 */
#include "app/shortcut_list.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QString>

#include "app_ids/resource_ids.h"
#include "app/resources.h"
#include "framework/resource_table.h"

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction; the lookup happens here, and its context
// must be the same "CShortcutList" for the translation to be found.
std::string Translated(const char* text) { return QCoreApplication::translate("CShortcutList", text).toStdString(); }

}  // namespace

CShortcutList::CShortcutList(const CResourceTable& resources) {
  // The canvas table first: in a picture window it is tried before the main one.
  const struct {
    unsigned table;
    const char* where;
  } tables[] = {{IDR_ANSITYPE, QT_TRANSLATE_NOOP("CShortcutList", "In a picture")},
                {IDR_MAINFRAME, QT_TRANSLATE_NOOP("CShortcutList", "Everywhere")}};
  for (const auto& t : tables) {
    const AcceleratorTableDef* keys = resources.GetAccelerators(t.table);
    if (!keys) continue;
    for (const AcceleratorDef& key : *keys) {
      const std::string help = CommandKeyHelp(key.id);
      // The help text wins over the command's prompt, which is used only when CommandKeyHelp gives
      // "".
      m_rows.push_back({QKeySequence(key.key).toString(QKeySequence::NativeText).toStdString(),
                        !help.empty() ? help : resources.GetPrompt(key.id), Translated(t.where)});
    }
  }
  m_rows.push_back({Translated(QT_TRANSLATE_NOOP("CShortcutList", "Any other key")),
                    Translated(QT_TRANSLATE_NOOP("CShortcutList", "Types its character in the current colours")),
                    Translated(tables[0].where)});
}

std::vector<ShortcutRow> CShortcutList::Matching(const std::string& text) const {
  // Spaces around the search are dropped, so " ctrl " finds "Ctrl+Z"; blank text becomes empty,
  // which each field contains.
  const QString wanted = QString::fromStdString(text).trimmed();
  std::vector<ShortcutRow> rows;
  for (const ShortcutRow& row : m_rows) {
    for (const std::string& field : {row.keys, row.action, row.where}) {
      if (QString::fromStdString(field).contains(wanted, Qt::CaseInsensitive)) {
        rows.push_back(row);
        // One matching field is enough; going on could list the same row twice.
        break;
      }
    }
  }
  return rows;
}
