/*
 * Copies the parsed options into HeadlessOptions and hands control to RunHeadlessServer, whose
 * result becomes the exit status.
 */
#include "app/serve_mode.h"

#include "app/command_line.h"
#include "serve/headless_server.h"

int RunServeMode(const CCommandLine& line, char** argv) {
  if (line.IsSet("web-bind") && !line.IsSet("web")) return CCommandLine::Misused("option '--web-bind' needs --web");
  HeadlessOptions options;
  options.port = static_cast<unsigned>(line.Number("serve", 0));
  if (!line.Files().empty()) options.file = line.Files().front();
  options.address = line.Value("bind");
  options.record = line.Value("record");
  options.width = static_cast<int>(line.Number("width", options.width));
  // Seconds on the command line, milliseconds in the field: 30 becomes 30000, and the default is
  // divided by 1000 first to go through the same multiplication.
  options.saveEveryMs = static_cast<int>(line.Number("save-every", options.saveEveryMs / 1000) * 1000);
  // Without --web, webPort keeps the default from HeadlessOptions.
  if (line.IsSet("web")) options.webPort = static_cast<int>(line.Number("web", 0));
  options.webAddress = line.Value("web-bind");
  // The server's arguments are its own, not Qt's.
  int qtArgc = 1;
  return RunHeadlessServer(qtArgc, argv, options);
}
