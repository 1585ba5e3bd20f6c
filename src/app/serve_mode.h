#pragma once
// The server with no window, as the command line asks for it:
//   quorvel --serve PORT [FILE] [--width N] [--bind ADDRESS] [--save-every S]
//           [--record FILE] [--web WEBPORT] [--web-bind ADDRESS]

class CCommandLine;

// Runs the server (see RunHeadlessServer) on a QCoreApplication made from argv's
// program name alone, until a signal stops it: its exit status. 2, with the message on
// stderr, for options it cannot use together.
int RunServeMode(const CCommandLine& line, char** argv);
