#pragma once
// The user-interface element of one command while its update handler runs: a menu item,
// a toolbar button or a status-bar pane. Update handlers say what it should look like;
// each kind of element applies that in its own way.

#include <string>

class CCmdUI {
 public:
  explicit CCmdUI(unsigned id = 0) : m_nID(id) {}
  virtual ~CCmdUI() = default;

  virtual void Enable(bool on = true);
  virtual void SetCheck(int check = 1);  // 0 unchecked, 1 checked
  virtual void SetText(const std::string& text);

  // What the handlers asked for; elements read these after routing.
  bool IsEnabled() const { return m_bEnabled; }
  int GetCheck() const { return m_nCheck; }
  const std::string& GetText() const { return m_strText; }
  bool HasText() const { return m_bTextSet; }

  unsigned m_nID;
  bool m_bEnableChanged = false;  // some handler called Enable

 protected:
  bool m_bEnabled = false;
  int m_nCheck = 0;
  bool m_bTextSet = false;
  std::string m_strText;
};
