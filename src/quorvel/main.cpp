// quorvel: an editor for text-mode pictures.

#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_modes.h"

int main(int argc, char** argv) {
  // Read before anything wants a display: --help, --version and the windowless modes
  // never need one.
  CCommandLine line;
  const CCommandLine::Outcome outcome = line.Parse(std::vector<std::string>(argv, argv + argc));
  if (outcome == CCommandLine::kHelp) {
    std::fputs(CCommandLine::HelpText().c_str(), stdout);
    return 0;
  }
  if (outcome == CCommandLine::kVersion) {
    std::printf("quorvel %s\n", CCommandLine::Version());
    return 0;
  }
  // The editor's arguments may still hold Qt's own options: it judges them once Qt has
  // taken those out.
  const CommandModeDef& mode = line.Mode();
  if (outcome == CCommandLine::kError && mode.windowless) return CCommandLine::Misused(line.Error());
  return mode.run(line, argc, argv);
}
