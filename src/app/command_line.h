#pragma once
// Reads the program's arguments against the table of modes (command_modes.h) with
// QCommandLineParser: any option in any position, "--" ends the options. It finds the
// mode, --help and --version even where something else is wrong, so that main can
// answer those and run the mode before anything wants a display. What it finds is all
// the program reads of its arguments: the editor's framework opens the file it found.
// Qt's own options are unknown to it; the editor reads what Qt leaves when Qt took any.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/command_modes.h"

class CCommandLine {
 public:
  enum Outcome { kRun, kHelp, kVersion, kError };

  // args as main got them, the program's name first. Files keep their bytes as given,
  // whatever their encoding.
  Outcome Parse(const std::vector<std::string>& args);

  const CommandModeDef& Mode() const { return *m_pMode; }
  bool IsSet(const std::string& option) const { return m_values.count(option) != 0; }
  // The option's value (the mode's selector's too); "" when not given.
  std::string Value(const std::string& option) const;
  // A numeric option's value, or fallback when it is not given or not in its range.
  long Number(const std::string& option, long fallback) const;
  const std::vector<std::string>& Files() const { return m_files; }
  // What is wrong, without the program's name: "unrecognized option '--x'".
  const std::string& Error() const { return m_strError; }

  // The whole of --help, made from the table.
  static std::string HelpText();
  // The program's version, as --version gives it after the name.
  static const char* Version();
  // Says problem on err with the pointer to --help: the exit status 2 of arguments that
  // cannot be used.
  static int Misused(const std::string& problem, std::FILE* err = stderr);

 private:
  std::string Check() const;

  const CommandModeDef* m_pMode = &CommandModes().front();
  std::map<std::string, std::string> m_values;
  std::vector<std::string> m_files;
  std::string m_strError;
};
