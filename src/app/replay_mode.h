#pragma once
// The command line's playing of a session record, with no display:
//   quorvel --replay FILE --export-apng OUT.png [--speed N] [--max-frames N]
//   quorvel --replay FILE --at SECONDS OUT

#include <cstdio>

class CCommandLine;

// 0 when done, 1 when a file could not be read or written, 2 when the arguments do not
// make one of the two forms (the message on err either way).
int RunReplayMode(const CCommandLine& line, std::FILE* err = stderr);
