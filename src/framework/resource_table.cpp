/*
 * Stores each kind of resource in its own map, so one id can name a menu, a key table and a string
 * at once. Adding under an id already in use replaces the earlier entry. Lookups never insert: an
 * unknown id gives null or an empty value.
 */
#include "framework/resource_table.h"

#include <utility>

void CResourceTable::AddMenu(unsigned id, MenuDef menu) { m_menus[id] = std::move(menu); }
void CResourceTable::AddAccelerators(unsigned id, AcceleratorTableDef table) {
  m_accelerators[id] = std::move(table);
}
void CResourceTable::AddToolBar(unsigned id, ToolBarDef buttons) {
  m_toolBars[id] = std::move(buttons);
}
void CResourceTable::AddString(unsigned id, std::string text) { m_strings[id] = std::move(text); }
void CResourceTable::AddIcon(unsigned id, QIcon icon) { m_icons[id] = std::move(icon); }

const MenuDef* CResourceTable::GetMenu(unsigned id) const {
  auto it = m_menus.find(id);
  // The pointer is into the map: adding other ids leaves it valid, but adding this id again
  // changes the menu it points to.
  return it == m_menus.end() ? nullptr : &it->second;
}

const AcceleratorTableDef* CResourceTable::GetAccelerators(unsigned id) const {
  auto it = m_accelerators.find(id);
  return it == m_accelerators.end() ? nullptr : &it->second;
}

const ToolBarDef* CResourceTable::GetToolBar(unsigned id) const {
  auto it = m_toolBars.find(id);
  return it == m_toolBars.end() ? nullptr : &it->second;
}

bool CResourceTable::HasString(unsigned id) const { return m_strings.count(id) != 0; }

std::string CResourceTable::GetString(unsigned id) const {
  auto it = m_strings.find(id);
  return it == m_strings.end() ? std::string() : it->second;
}

QIcon CResourceTable::GetIcon(unsigned id) const {
  auto it = m_icons.find(id);
  return it == m_icons.end() ? QIcon() : it->second;
}

std::string CResourceTable::GetPrompt(unsigned id) const {
  std::string s = GetString(id);
  // Without a newline find gives npos, and substr then keeps the whole text.
  return s.substr(0, s.find('\n'));
}

std::string CResourceTable::GetTooltip(unsigned id) const {
  std::string s = GetString(id);
  auto nl = s.find('\n');
  // "Open a file\nOpen" gives "Open".
  return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}
