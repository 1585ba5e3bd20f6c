/*
 * Sorts the arguments into switches, one file to open and leftovers.
 */
#include "framework/command_line_info.h"

void CCommandLineInfo::Parse(const std::vector<std::string>& args) {
  m_nShellCommand = FileNew;
  m_strFileName.clear();
  m_switches.clear();
  m_extra.clear();
  bool onlyFiles = false;
  for (const std::string& a : args) {
    if (!onlyFiles && a == "--") {
      onlyFiles = true;
    } else if (!onlyFiles && a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short for a switch and counts as a file name.
      m_switches.push_back(a);
    } else if (m_strFileName.empty()) {
      m_strFileName = a;
      m_nShellCommand = FileOpen;
    } else {
      m_extra.push_back(a);
    }
  }
}
