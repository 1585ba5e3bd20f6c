#pragma once
// The server with no window: the same listening socket, event loops and relay hub
// as Start Server, on a QCoreApplication. It serves a picture file (or a new picture),
// keeps the picture in the hub's own copy, writes it back atomically in the file's own
// format from time to time and when it stops, and stops cleanly on SIGINT, SIGTERM or
// SIGHUP. With a web port it also serves the page that spectators watch the session on.

#include <string>

struct HeadlessOptions {
  unsigned port = 0;
  std::string file;     // empty: a new picture, never saved
  std::string address;  // empty: every local IPv4 address
  int width = 80;       // columns of a binary file without SAUCE, or of a new picture
  int saveEveryMs = 30000;
  std::string record;   // empty: the session is not recorded
  int webPort = -1;        // the spectators' web page on this port (0: one the system picks); -1: none
  std::string webAddress;  // empty: every local IPv4 address
};

// Runs the server until a signal stops it; answers the process's exit status. argc and
// argv go to the QCoreApplication.
int RunHeadlessServer(int argc, char** argv, const HeadlessOptions& options);
