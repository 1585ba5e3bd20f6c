/*
 * Records what update handlers ask for, so elements can apply it afterwards.
 */
#include "framework/cmd_ui.h"

void CCmdUI::Enable(bool on) {
  m_bEnabled = on;
  m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check) { m_nCheck = check; }

void CCmdUI::SetText(const std::string& text) {
  m_strText = text;
  m_bTextSet = true;
}
