#pragma once
// What the command line asks the application to do at start-up: a new document, or
// open the files named, each in a window of its own. The program's own parser has read
// the arguments (its options, "--"); CWinApp::ParseCommandLine fills this from the files
// that parser found.

#include <string>
#include <vector>

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FileNothing };

  ShellCommand m_nShellCommand = FileNew;
  std::vector<std::string> m_fileNames;  // FileOpen: in the order given
};
