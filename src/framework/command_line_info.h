#pragma once
// What the command line asks the application to do at start-up: a new document, or
// open the one file named. The program's own parser has read the arguments (its options,
// "--"); CWinApp::ParseCommandLine fills this from the files that parser found.

#include <string>

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
};
