#pragma once
// The server with no window: the same listening socket, event loops and relay hub
// as Start Server, on a QCoreApplication. It serves a picture file (or a new picture),
// keeps the picture in the hub's own copy, writes it back atomically from time to time
// and when it stops, and stops cleanly on SIGINT or SIGTERM.

#include <string>
#include <vector>

struct HeadlessOptions {
  unsigned port = 0;
  std::string file;     // empty: a new picture, never saved
  std::string address;  // empty: every local IPv4 address
  int width = 80;       // columns of the file's picture
  int saveEveryMs = 30000;
};

// Reads the arguments after "--serve": PORT [FILE] [--width N] [--bind ADDRESS]
// [--save-every SECONDS]. false with a message in error when they do not make sense.
bool ParseHeadlessArguments(const std::vector<std::string>& args, HeadlessOptions& options,
                            std::string& error);

// The usage lines of the mode, for --help.
const char* HeadlessUsage();

// Runs the server until a signal stops it; answers the process's exit status. argc and
// argv go to the QCoreApplication.
int RunHeadlessServer(int argc, char** argv, const HeadlessOptions& options);
