#pragma once
// The editor, the mode no option selects: the application's windows on a QApplication.

class CCommandLine;

// Makes the QApplication, which takes Qt's own options out of argc and argv, holds what
// is left to the editor's synopsis, and runs the application with the file named (a new
// picture without one). 2, with the message on stderr, for arguments it cannot use.
int RunEditorMode(CCommandLine& line, int& argc, char** argv);
