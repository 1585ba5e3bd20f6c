#pragma once
// The command line's work without windows: no display is needed, nothing is asked.
//   quorvel --export-png INPUT OUTPUT [--width N]   the picture as a PNG image
//   quorvel --convert INPUT OUTPUT [--width N]      the picture in OUTPUT's format
// INPUT is read in the format its content or extension asks for, OUTPUT written in the
// format of its extension (binary cells for one no format claims; .png exports), as the
// editor's Open and Save do. --width N is the width of a binary file that does not give
// one itself; without it such a file is read 80 cells wide, with a note.

#include <cstdio>
#include <string>

class CCommandLine;
class CPicture;
class CSauceRecord;

// Carries out line's mode (--convert or --export-png, read without errors): 0 when done,
// 1 when a file could not be read or written (the message on err). Notes (a width
// assumed, a font not used) go to err too.
int RunBatchMode(const CCommandLine& line, std::FILE* err = stderr);

// Writes picture to output: as a PNG image when png, else in the format of output's
// extension with sauce. 0 when done, 1 (the message on err) when it could not be written.
int WritePictureOutput(CPicture& picture, const CSauceRecord& sauce, const std::string& output, bool png,
                       std::FILE* err);
