#pragma once
// The program's resources as data: menus, key tables, toolbars, strings and icons, each
// under its resource id. The application fills one table at start-up; frames, templates
// and status bars look their pieces up by id.

#include <QIcon>
#include <QKeyCombination>
#include <map>
#include <string>
#include <vector>

// One menu entry: a popup (children, id 0), a command item (id, text with the shortcut
// text after a tab) or a separator (empty text, id 0, no children).
struct MenuItemDef {
  std::string text;
  unsigned id = 0;
  std::vector<MenuItemDef> children;
  bool IsSeparator() const { return text.empty() && id == 0 && children.empty(); }
  bool IsPopup() const { return !children.empty(); }
};
using MenuDef = std::vector<MenuItemDef>;  // the top-level popups of a menu bar

// One key binding: the key with exactly these modifiers gives the command id.
struct AcceleratorDef {
  QKeyCombination key;
  unsigned id;
};
using AcceleratorTableDef = std::vector<AcceleratorDef>;

// Toolbar buttons in order; ID_SEPARATOR (0) is a gap. Images come from the icon of the
// same command id (AddIcon), so a button without one shows its tooltip text.
using ToolBarDef = std::vector<unsigned>;

class CResourceTable {
 public:
  void AddMenu(unsigned id, MenuDef menu);
  void AddAccelerators(unsigned id, AcceleratorTableDef table);
  void AddToolBar(unsigned id, ToolBarDef buttons);
  void AddString(unsigned id, std::string text);
  void AddIcon(unsigned id, QIcon icon);

  // Null (or empty) when the id has nothing of that kind.
  const MenuDef* GetMenu(unsigned id) const;
  const AcceleratorTableDef* GetAccelerators(unsigned id) const;
  const ToolBarDef* GetToolBar(unsigned id) const;
  bool HasString(unsigned id) const;
  std::string GetString(unsigned id) const;
  QIcon GetIcon(unsigned id) const;

  // A command string is "prompt\ntooltip"; these give either half ("" when missing).
  std::string GetPrompt(unsigned id) const;
  std::string GetTooltip(unsigned id) const;

 private:
  std::map<unsigned, MenuDef> m_menus;
  std::map<unsigned, AcceleratorTableDef> m_accelerators;
  std::map<unsigned, ToolBarDef> m_toolBars;
  std::map<unsigned, std::string> m_strings;
  std::map<unsigned, QIcon> m_icons;
};
