#pragma once
// What the command line asks the application to do at start-up: a new document, or
// open the one file named. Anything else starting with "-" is a switch the caller
// interprets (or an error).

#include <string>
#include <vector>

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };

  // args without the program name.
  void Parse(const std::vector<std::string>& args);

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
  std::vector<std::string> m_switches;  // arguments starting with "-", in order
  std::vector<std::string> m_extra;     // file arguments after the first (not used)
};
