#pragma once
// The editor, the mode no option selects: the application's windows on a QApplication.

class CCommandLine;

// Makes the QApplication, which takes Qt's own options out of argc and argv, and holds
// what is left to the editor's synopsis. Then, unless --new-window, hands the files to
// the editor already running for this user on this display when there is one (0, with
// no window), and otherwise runs the application with the files named (a new picture
// without one), as the running editor later starts hand theirs to. 2, with the message
// on stderr, for arguments it cannot use.
int RunEditorMode(CCommandLine& line, int& argc, char** argv);
