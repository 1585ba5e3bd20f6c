#pragma once
// The command line as one table: each mode the program runs in (the editor, and the
// modes without windows), with its synopsis, the options it takes and the function that
// runs it. The parser, --help, main and the checks on the manual page and the user guide
// are all made from these rows, so a new mode is one row here and its run function.

#include <string>
#include <vector>

class CCommandLine;

enum class CommandModeId { editor, convert, exportPng, serve, replay };

// A mode's work: line as read (this its mode, --help and --version answered, and without
// errors unless the mode makes a QApplication, which takes Qt's own options out of argc
// and argv first). The process's exit status.
using CommandModeRun = int (*)(CCommandLine& line, int& argc, char** argv);

// An option: --name, or --name VALUE when valueName is set. A mode's selector is one
// too, described by its mode.
struct CommandOptionDef {
  const char* name;
  const char* valueName;  // null: a switch
  long low, high;         // when high > 0, VALUE is a whole number from low to high
  const char* description;
};

struct CommandModeDef {
  CommandModeId id;
  const char* selector;       // the option that picks the mode; null for the editor
  const char* arguments;      // the plain arguments in the synopsis: "INPUT OUTPUT"
  int minFiles;               // how many plain arguments it needs ...
  int maxFiles;               // ... and takes at most
  std::vector<const char*> options;  // the names of the options it also takes
  const char* description;
  bool windowless;            // runs without a display and asks nothing
  CommandModeRun run;
};

// Every mode, the editor first.
const std::vector<CommandModeDef>& CommandModes();
// Every option, the selectors first (not --help or --version).
const std::vector<CommandOptionDef>& CommandOptions();
// Null when no option has that name.
bool IsCommandSelector(const std::string& name);
const CommandOptionDef* FindCommandOption(const std::string& name);

// "--width N"
std::string CommandOptionSpelled(const std::string& name);
// "quorvel --convert INPUT OUTPUT [--width N]"
std::string CommandSynopsis(const CommandModeDef& mode);
