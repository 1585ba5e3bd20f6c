/*
 * Builds the two static tables that describe the command line, one of modes and one of options,
 * and answers questions about them. The rows are linked by name: a mode's selector and its list of
 * options are strings looked up in the option table at run time, so a name that differs between
 * the two is not caught when compiling. The functions at the end turn rows into text, taking a
 * value's placeholder from the option's row. Small adapters give the windowless run functions the
 * one signature that the mode table stores.
 */
#include "app/command_modes.h"

#include <limits>

#include "app/batch_mode.h"
#include "app/editor_mode.h"
#include "app/replay_mode.h"
#include "app/serve_mode.h"

namespace {

// Two rows, export-png and convert, share this adapter, and line is all that RunBatchMode gets to
// tell them apart.
int RunBatch(CCommandLine& line, int&, char**) { return RunBatchMode(line); }
int RunServe(CCommandLine& line, int&, char** argv) { return RunServeMode(line, argv); }
int RunReplay(CCommandLine& line, int&, char**) { return RunReplayMode(line); }

}  // namespace

// CCommandLine starts out with m_pMode at front(), so the editor's row has to stay first. The
// table is built on the first call and lives until the process ends, which keeps pointers and
// references into it valid.
const std::vector<CommandModeDef>& CommandModes() {
  // The initializers go by position, in the order of CommandModeDef's fields. The two numbers are
  // the fewest and the most files: convert needs exactly two (2, 2), serve takes none or one (0,
  // 1).
  static const std::vector<CommandModeDef> modes = {
      {CommandModeId::editor, nullptr, "[FILE...]", 0, std::numeric_limits<int>::max(), {"new-window"},
       "starts the editor with each FILE open in a window of its own (a new picture without one); "
       "when the editor already runs on this display, hands the files to it instead and ends",
       false, RunEditorMode},
      {CommandModeId::exportPng, "export-png", "INPUT OUTPUT", 2, 2, {"width"},
       "writes the picture INPUT as the PNG image OUTPUT (8 x 16 pixels a cell)", true, RunBatch},
      {CommandModeId::convert, "convert", "INPUT OUTPUT", 2, 2, {"width"},
       "writes the picture INPUT to OUTPUT in the format of OUTPUT's extension (the picture "
       "files below; .png exports)",
       true, RunBatch},
      {CommandModeId::serve, "serve", "[FILE]", 0, 1, {"width", "bind", "save-every", "record", "web", "web-bind"},
       "serves FILE, read as Open reads it (or a new 80 x 200 picture), with no window on PORT "
       "of every local IPv4 address (0: the system picks one), prints 'listening on port N', "
       "writes the picture back to FILE in its own format every 30 seconds when it changed, and "
       "on Ctrl+C, SIGTERM or SIGHUP ends every connection, saves and exits; a FILE it could not "
       "hold or save is refused at once; with --web it also serves a web page on WEBPORT that "
       "spectators watch the session on live, and prints 'web page on port N' after the first line",
       true, RunServe},
      {CommandModeId::replay, "replay", "[OUT]", 0, 1, {"export-apng", "speed", "max-frames", "at"},
       "plays the session record FILE (made by --record): with --export-apng, writes it as the "
       "animated PNG OUT.png, one frame per moment of change, sped up, long pauses shortened; "
       "with --at, writes the picture as it stood SECONDS after the record began to OUT, in the "
       "format of OUT's extension",
       true, RunReplay},
  };
  return modes;
}

const std::vector<CommandOptionDef>& CommandOptions() {
  // The numbers are the range of the value, and a high of 0 means that it is not a number: width
  // has to lie in 1 to 65535, while bind takes text. The selectors have a null description, as
  // their mode's row describes them, so code that prints descriptions has to allow for null.
  static const std::vector<CommandOptionDef> options = {
      {"export-png", nullptr, 0, 0, nullptr},
      {"convert", nullptr, 0, 0, nullptr},
      {"serve", "PORT", 0, 65535, nullptr},
      {"replay", "FILE", 0, 0, nullptr},
      {"new-window", nullptr, 0, 0, "start an editor of its own even when one already runs on this display"},
      {"width", "N", 1, 65535,
       "the width of a picture in binary cells without a SAUCE record (80 when not given)"},
      {"bind", "ADDRESS", 0, 0, "listen on this one address only"},
      {"save-every", "S", 1, 86400, "write the picture back every S seconds instead of 30"},
      {"record", "FILE", 0, 0,
       "append every change the server applies, with its time, to the session record FILE (a new "
       "or empty file), the picture first"},
      {"export-apng", "OUT.png", 0, 0, "write the record as an animated PNG"},
      {"speed", "N", 1, 10000, "play N times as fast as the session went (10 when not given)"},
      {"max-frames", "N", 2, 100000, "at most N frames, changes close together shown as one (1000 when not given)"},
      {"at", "SECONDS", 0, 999999999, "the picture as it stood SECONDS after the record began"},
      {"web", "WEBPORT", 0, 65535,
       "also serve the spectators' web page and WebSocket on WEBPORT (0: the system picks one)"},
      {"web-bind", "ADDRESS", 0, 0, "serve the web page on this one address only"},
  };
  return options;
}

// Takes the bare name: "width" finds its row, "--width" gives null. The pointer leads into the
// static table, so the caller must not free it.
const CommandOptionDef* FindCommandOption(const std::string& name) {
  for (const CommandOptionDef& option : CommandOptions()) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

bool IsCommandSelector(const std::string& name) {
  for (const CommandModeDef& mode : CommandModes()) {
    // The editor's selector is null, and a std::string must not be compared with a null pointer,
    // so this test comes first.
    if (mode.selector && name == mode.selector) return true;
  }
  return false;
}

// A switch gets no placeholder, so "new-window" gives "--new-window". A name without a row still
// gets its dashes.
std::string CommandOptionSpelled(const std::string& name) {
  const CommandOptionDef* option = FindCommandOption(name);
  std::string text = std::string("--") + name;
  if (option && option->valueName) text += std::string(" ") + option->valueName;
  return text;
}

// For replay this gives "quorvel --replay FILE [OUT]", then " [--export-apng OUT.png]" and the
// other options in the order of the row.
std::string CommandSynopsis(const CommandModeDef& mode) {
  std::string text = "quorvel";
  if (mode.selector) text += " " + CommandOptionSpelled(mode.selector);
  // The pointer is dereferenced unchecked, so a mode without plain arguments needs "" in its row,
  // not null.
  if (*mode.arguments) text += std::string(" ") + mode.arguments;
  for (const char* name : mode.options) text += " [" + CommandOptionSpelled(name) + "]";
  return text;
}
