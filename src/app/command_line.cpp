/*
 * Turns the program's arguments into one mode, a map of option values and a list of files, then
 * checks these against the tables of modes and options. Parse comes first: it resets the fields
 * that Check, Value and Number read, and leaves the reason for a kError outcome in m_strError. The
 * help text is built from the same tables, so a mode or option added there is both accepted and
 * described.
 */
#include "app/command_line.h"

#include "core/format_registry.h"

#include <QCommandLineParser>

namespace {

const char kHelpOption[] = "help";
const char kVersionOption[] = "version";

// "h" gives -h, "help" gives --help.
std::string Dashed(const std::string& name) { return (name.size() == 1 ? "-" : "--") + name; }

std::string Who(const CommandModeDef& mode) {
  return mode.selector ? Dashed(mode.selector) : std::string("the editor");
}

// The unknown option name as the user wrote it: -name, --name or --name=VALUE.
std::string AsGiven(const std::string& name, const std::vector<std::string>& args) {
  // Starts at 1 because the first argument is the program's name, and stops at -- because what
  // follows are files. For the name foo, the argument -foo=3 gives back -foo, without its value.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") break;
    for (const std::string& form : {"-" + name, "--" + name}) {
      if (a == form || a.rfind(form + "=", 0) == 0) return form;
    }
  }
  return Dashed(name);
}

// text folded to lines of at most width characters, each after indent spaces.
std::string Fold(const std::string& text, std::size_t indent, std::size_t width = 79) {
  std::string out;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space before the word. With indent 6 and a line of 70, a word of 2 makes
    // exactly 79 and stays, while one of 3 makes 80 and starts a new line. A word too long for any
    // line stands alone, unbroken.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
  return out;
}

// A synopsis after indent spaces, folded between its bracketed parts; the lines after the
// first stand further in (kSynopsisIndent), so that they read as one.
constexpr std::size_t kSynopsisIndent = 8;
std::string FoldSynopsis(const std::string& synopsis, std::size_t indent, std::size_t width = 79) {
  std::string out(indent, ' ');
  std::size_t column = indent;
  std::size_t start = 0;
  while (start < synopsis.size()) {
    // start already stands on the space of the " [" found last time; searching from start + 1
    // avoids finding it again and looping forever.
    std::size_t end = synopsis.find(" [", start + 1);
    if (end == std::string::npos) end = synopsis.size();
    const std::string part = synopsis.substr(start, end - start);  // " [--x N]", the first without a space
    if (start > 0 && column + part.size() > width) {
      out += "\n" + std::string(kSynopsisIndent, ' ') + part.substr(1);
      // The part loses its leading space on a new line, hence one less.
      column = kSynopsisIndent + part.size() - 1;
    } else {
      out += part;
      column += part.size();
    }
    start = end;
  }
  return out + "\n";
}

}  // namespace

CCommandLine::Outcome CCommandLine::Parse(const std::vector<std::string>& args) {
  // The first mode in the table is the one used when no selector is given.
  m_pMode = &CommandModes().front();
  m_values.clear();
  m_files.clear();
  m_strError.clear();

  QCommandLineParser parser;
  // Qt's own options are single-dash words (-platform, -stylesheet): read as one name
  // each, none of them is mistaken for -h.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(QCommandLineOption(QStringList{"h", kHelpOption}));
  parser.addOption(QCommandLineOption(kVersionOption));
  for (const CommandOptionDef& option : CommandOptions()) {
    parser.addOption(option.valueName ? QCommandLineOption(option.name, {}, option.valueName)
                                      : QCommandLineOption(option.name));
  }
  QStringList texts;
  for (const std::string& arg : args) texts << QString::fromLocal8Bit(arg);
  // parse, unlike process, neither prints nor ends the program, so a mistake can wait until help
  // and version have been looked for.
  const bool parsed = parser.parse(texts);

  std::vector<const CommandModeDef*> chosen;
  for (const CommandModeDef& mode : CommandModes()) {
    if (mode.selector && parser.isSet(mode.selector)) chosen.push_back(&mode);
  }
  if (!chosen.empty()) m_pMode = chosen.front();
  // An option given twice keeps its last value. One that takes no value is stored with an empty
  // text, and -h is stored as help so that one test finds both spellings.
  for (const QString& name : parser.optionNames()) {
    const std::string key = name == "h" ? std::string(kHelpOption) : name.toStdString();
    m_values[key] = parser.value(name).toStdString();
  }
  // Each file as the bytes that gave it: a name that is not valid in the locale's
  // encoding still names its file.
  for (const QString& file : parser.positionalArguments()) {
    // texts was filled in step with args, so an index in one is valid in the other.
    const int at = static_cast<int>(texts.indexOf(file));
    m_files.push_back(at >= 0 ? args[at] : file.toLocal8Bit().toStdString());
  }

  // Tested before any error, so --help still answers when another argument is wrong.
  if (IsSet(kHelpOption)) return kHelp;
  if (IsSet(kVersionOption)) return kVersion;
  if (!parsed) {
    const QStringList unknown = parser.unknownOptionNames();
    m_strError = unknown.isEmpty() ? parser.errorText().toStdString()
                                   : "unrecognized option '" + AsGiven(unknown.front().toStdString(), args) + "'";
  } else if (chosen.size() > 1) {
    // chosen follows the order of the mode table, not of the command line; of three selectors only
    // the first two are named.
    m_strError = Who(*chosen[0]) + " and " + Who(*chosen[1]) + " cannot be given together";
  } else {
    m_strError = Check();
  }
  return m_strError.empty() ? kRun : kError;
}

// What the mode cannot use: an option of another mode, or too few or too many files.
std::string CCommandLine::Check() const {
  const CommandModeDef& mode = Mode();
  for (const CommandOptionDef& option : CommandOptions()) {
    if (!IsSet(option.name) || IsCommandSelector(option.name)) continue;
    bool taken = false;
    std::vector<std::string> takers;
    for (const CommandModeDef& other : CommandModes()) {
      for (const char* name : other.options) {
        if (std::string(name) != option.name) continue;
        // Compared by address, which relies on CommandModes giving the same objects at every call.
        if (&other == &mode) taken = true;
        takers.push_back(Who(other));
      }
    }
    if (taken) continue;
    std::string list;
    for (std::size_t i = 0; i < takers.size(); ++i) {
      // Three takers read as "A, B or C", two as "A or B".
      list += (i == 0 ? "" : i + 1 == takers.size() ? " or " : ", ") + takers[i];
    }
    return "option '" + Dashed(option.name) + "' needs " + list;
  }
  for (const CommandOptionDef& option : CommandOptions()) {
    // A high above 0 marks an option that takes a number. Number accepts digits only and so never
    // yields a negative value itself, which leaves -1 free to mean missing, malformed or out of
    // range.
    if (option.high > 0 && IsSet(option.name) && Number(option.name, -1) < 0) {
      return "invalid value '" + Value(option.name) + "' for " + Dashed(option.name) + " (" +
             std::to_string(option.low) + " to " + std::to_string(option.high) + ")";
    }
  }
  const int count = static_cast<int>(m_files.size());
  if (count < mode.minFiles || count > mode.maxFiles) {
    return Who(mode) + " takes " + mode.arguments + "; " + std::to_string(count) +
           (count == 1 ? " file was given" : " files were given");
  }
  return {};
}

// Empty both for an option not given and for one given without a value; IsSet tells them apart.
std::string CCommandLine::Value(const std::string& option) const {
  const auto found = m_values.find(option);
  return found == m_values.end() ? std::string() : found->second;
}

long CCommandLine::Number(const std::string& option, long fallback) const {
  const CommandOptionDef* def = FindCommandOption(option);
  const std::string text = Value(option);
  // Nine digits reach at most 999999999, which fits a 32-bit long, so the sum below cannot
  // overflow.
  if (!def || !IsSet(option) || text.empty() || text.size() > 9) return fallback;
  long value = 0;
  for (char c : text) {
    // Signs and spaces are refused too: "-5" and "+5" give the fallback, "007" gives 7.
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
  }
  return value >= def->low && value <= def->high ? value : fallback;
}

const char* CCommandLine::Version() { return QUORVEL_VERSION; }

int CCommandLine::Misused(const std::string& problem, std::FILE* err) {
  std::fprintf(err, "quorvel: %s\nTry 'quorvel --help' for more information.\n", problem.c_str());
  // The exit status that the help text promises for arguments that cannot be used.
  return 2;
}

std::string CCommandLine::HelpText() {
  std::string text = "Usage:\n";
  for (const CommandModeDef& mode : CommandModes()) text += FoldSynopsis(CommandSynopsis(mode), 2);
  text += Fold("Edit text-mode pictures: cells of code-page-437 characters in 16 colours, "
               "alone or shared live over the network.",
               0) +
          "\nModes:\n";
  for (const CommandModeDef& mode : CommandModes()) {
    text += FoldSynopsis(CommandSynopsis(mode), 2) + Fold(mode.description, 6);
  }
  text += "\nOptions:\n";
  for (const CommandOptionDef& option : CommandOptions()) {
    if (!IsCommandSelector(option.name)) text += "  " + CommandOptionSpelled(option.name) + "\n" + Fold(option.description, 6);
  }
  // Parse adds these two to the parser by itself, outside the option table, so the loop above does
  // not list them.
  text += "  -h, --help\n" + Fold("display this help and exit", 6);
  text += "  --version\n" + Fold("output version information and exit", 6);
  text += "\nPicture files:\n" + CFormatRegistry::HelpLines();
  text += "\n" +
          Fold("Options go in any position; after -- every argument is a file. INPUT is read in the "
               "format its content or extension says: ANSI text, XBin or binary cells, with its "
               "SAUCE record. The modes without windows need no display and ask nothing; they exit "
               "0 when done, 1 when a file could not be read or written, 2 for arguments they "
               "cannot use. The editor also takes Qt's own options (for example -platform "
               "offscreen).",
               0);
  return text;
}
