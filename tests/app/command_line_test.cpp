// The table of modes read by the parser, the editor opening the file it found, and
// --help, the manual page, the user guide's command table and the bash completion held
// against that table.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_modes.h"
#include "app_fixture.h"
#include "model/cell.h"
#include "model/cell_grid.h"
#include "model/picture.h"

namespace {

// Reads a text file from the source tree, path being relative to its root. A file that can't be
// opened marks the test failed and gives an empty string, so a caller still runs on to its own
// checks.
QString ReadSource(const char* path) {
  QFile file(QStringLiteral(QUORVEL_SOURCE_DIR "/") + path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return QString::fromUtf8(file.readAll());
}

// Being a set, it lets the tests below compare what a document shows with the table in both
// directions, whatever the order of the lines.
std::set<std::string> Synopses() {
  std::set<std::string> all;
  for (const CommandModeDef& mode : CommandModes()) all.insert(CommandSynopsis(mode));
  return all;
}

// One command line and what Parse must make of it. The files are compared only when the outcome is
// kRun, and an empty error matches whatever message there is.
struct ParseCase {
  std::vector<std::string> args;  // after the program's name
  CCommandLine::Outcome outcome;
  CommandModeId mode;
  std::vector<std::string> files;
  std::string error;  // a part of the message
};

TEST(CommandLine, FindsTheModeItsFilesAndItsOptionsInAnyPosition) {
  using O = CCommandLine;
  using M = CommandModeId;
  // Some rows fix which rule wins. Of two modes given together the later one is reported, --help
  // beats an unknown option before it, and "-1" after --save-every is taken as its value, not as
  // an option.
  const ParseCase cases[] = {
      {{}, O::kRun, M::editor, {}, ""},
      {{"pic.ans"}, O::kRun, M::editor, {"pic.ans"}, ""},
      {{"--", "--convert"}, O::kRun, M::editor, {"--convert"}, ""},  // a file of that name
      {{"a.ans", "b.ans", "c.ans"}, O::kRun, M::editor, {"a.ans", "b.ans", "c.ans"}, ""},
      {{"a.ans", "--new-window", "b.ans"}, O::kRun, M::editor, {"a.ans", "b.ans"}, ""},
      {{"--convert", "a", "b", "--new-window"}, O::kError, M::convert, {}, "option '--new-window' needs the editor"},
      {{"--width", "3"}, O::kError, M::editor, {}, "option '--width' needs --export-png, --convert or --serve"},
      {{"--convert", "a.ans", "a.xb"}, O::kRun, M::convert, {"a.ans", "a.xb"}, ""},
      {{"a.ans", "--convert", "a.xb", "--width=6"}, O::kRun, M::convert, {"a.ans", "a.xb"}, ""},
      {{"a.bin", "a.png", "--export-png", "--width", "160"}, O::kRun, M::exportPng, {"a.bin", "a.png"}, ""},
      {{"--convert", "--export-png", "a", "b"}, O::kError, M::exportPng, {}, "cannot be given together"},
      {{"--convert", "a", "b", "--bind", "x"}, O::kError, M::convert, {}, "option '--bind' needs --serve"},
      {{"--convert", "a", "b", "-q"}, O::kError, M::convert, {}, "unrecognized option '-q'"},
      {{"--convert", "a", "b", "--quiet=yes"}, O::kError, M::convert, {}, "unrecognized option '--quiet'"},
      {{"--convert", "a", "--width"}, O::kError, M::convert, {}, "Missing value after '--width'"},
      {{"--serve", "0"}, O::kRun, M::serve, {}, ""},
      {{"pic.bin", "--width", "160", "--serve", "700", "--bind", "127.0.0.1"}, O::kRun, M::serve, {"pic.bin"}, ""},
      {{"--serve=65535", "--save-every", "5"}, O::kRun, M::serve, {}, ""},
      {{"--serve"}, O::kError, M::serve, {}, "Missing value after '--serve'"},
      {{"--serve", "65536"}, O::kError, M::serve, {}, "invalid value '65536' for --serve (0 to 65535)"},
      {{"--serve", "port"}, O::kError, M::serve, {}, "invalid value 'port'"},
      {{"--serve", "1", "a", "b"}, O::kError, M::serve, {}, "--serve takes [FILE]; 2 files were given"},
      {{"--serve", "1", "--width", "0"}, O::kError, M::serve, {}, "invalid value '0' for --width (1 to 65535)"},
      {{"--serve", "1", "--save-every", "-1"}, O::kError, M::serve, {}, "invalid value '-1' for --save-every"},
      {{"--convert", "--bogus", "--help"}, O::kHelp, M::convert, {}, ""},
      {{"-platform", "offscreen", "-h"}, O::kHelp, M::editor, {}, ""},
      // Qt's options, which Qt takes out of the editor's arguments before they are read again.
      {{"-stylesheet", "a.qss", "-platformtheme", "x", "pic.ans"}, O::kError, M::editor, {}, "unrecognized option '-stylesheet'"},
      {{"pic.ans", "--version"}, O::kVersion, M::editor, {"pic.ans"}, ""},
  };
  // The traced text is the command line as it would be typed, so a failing row can be told from
  // the others.
  for (const ParseCase& c : cases) {
    std::string shown = "quorvel";
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE(shown);
    std::vector<std::string> args = c.args;
    // Parse expects the program's name first, as in argv, and the rows leave it out.
    args.insert(args.begin(), "quorvel");
    CCommandLine line;
    // Parse comes first, since Mode, Files and Error report on the line it has read. A new
    // CCommandLine for each row keeps one row's result out of the next.
    EXPECT_EQ(line.Parse(args), c.outcome) << line.Error();
    EXPECT_EQ(line.Mode().id, c.mode);
    if (c.outcome == O::kRun) {
      EXPECT_EQ(line.Files(), c.files);
    }
    // find("") gives 0, so a row without an error text passes here.
    EXPECT_NE(line.Error().find(c.error), std::string::npos) << line.Error();
  }
}

TEST(CommandLine, GivesTheServerItsNumbersAndItsAddress) {
  // The second argument of Number is what it returns when there is no number to give. With -1,
  // which is no valid value for these options, a value that was not read can't pass for one that
  // was.
  CCommandLine line;
  ASSERT_EQ(line.Parse({"quorvel", "pic.bin", "--serve", "700", "--width", "160", "--bind", "127.0.0.1",
                        "--save-every", "5"}),
            CCommandLine::kRun)
      << line.Error();
  EXPECT_EQ(line.Number("serve", -1), 700);
  EXPECT_EQ(line.Number("width", -1), 160);
  EXPECT_EQ(line.Number("save-every", -1), 5);
  EXPECT_EQ(line.Value("bind"), "127.0.0.1");
  EXPECT_EQ(line.Number("bind", -1), -1);  // not a number option
  // The same object parses a second line, and nothing of the first may remain: width was 160 and
  // must now fall back to the 80 passed in.
  ASSERT_EQ(line.Parse({"quorvel", "--serve", "0"}), CCommandLine::kRun);
  EXPECT_EQ(line.Number("serve", -1), 0);
  EXPECT_EQ(line.Number("width", 80), 80);  // not given
}

// A name that is not valid in the locale's encoding still names its file.
TEST(CommandLine, KeepsTheBytesOfAFileName) {
  // The byte E9 followed by a full stop is not valid UTF-8, so a trip through QString and back
  // would change it. The name has to come out of Files byte for byte.
  const std::string latin1 = "caf\xe9.ans";
  CCommandLine line;
  ASSERT_EQ(line.Parse({"quorvel", "--convert", latin1, "out.xb"}), CCommandLine::kRun) << line.Error();
  EXPECT_EQ(line.Files(), (std::vector<std::string>{latin1, "out.xb"}));
}

// After "--" every argument is a file: the editor opens one whose name starts with "-"
// (as the program is started from its folder) instead of taking it for an option.
TEST_F(AppTest, TheEditorOpensAFileNamedAfterTwoDashesWhateverItsName) {
  // Eighty cells are one full row at a width of 80, so the check of cell (79, 0) below reads the
  // last one in the file.
  MakeFile("-odd.bin", 80, 0x1F, 'Z');
  CCommandLine line;
  ASSERT_EQ(line.Parse({"quorvel", "--", "-odd.bin"}), CCommandLine::kRun) << line.Error();
  const QString before = QDir::currentPath();
  // The file is given by its bare name, since a folder in front would hide the leading dash. That
  // name resolves only from the test's folder.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const bool started = Start(line.Files());
  // The current folder belongs to the whole process. It is put back before started is asserted,
  // because a failing ASSERT leaves the test at once and later tests would run in the wrong
  // folder.
  QDir::setCurrent(before);
  ASSERT_TRUE(started);
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(ShownTitle(Active()), "-odd.bin");
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(79, 0), MakeCell(0x1F, 'Z'));
}

// Checks the help against both tables, so a mode or option added there without appearing in the
// help fails here.
TEST(CommandLine, HelpShowsEveryModeAndEveryOption) {
  const std::string help = CCommandLine::HelpText();
  // A long synopsis goes on over lines that stand further in than any description.
  std::string unfolded = help;
  // Joins the continuation lines: a newline and eight spaces, nine characters, become one space.
  // Every pass removes a newline, so the loop ends.
  for (std::size_t at; (at = unfolded.find("\n        ")) != std::string::npos;) unfolded.replace(at, 9, " ");
  for (const std::string& synopsis : Synopses()) {
    // The newline at the end makes the synopsis match to the end of its line, so one that is only
    // the beginning of a longer one doesn't count.
    EXPECT_NE(unfolded.find("  " + synopsis + "\n"), std::string::npos) << synopsis;
  }
  for (const CommandOptionDef& option : CommandOptions()) {
    EXPECT_NE(help.find("--" + std::string(option.name)), std::string::npos) << option.name;
  }
  for (const char* line : {"-h, --help", "--version", "Options go in any position"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    // The length is counted in bytes without the newline, so a line of 79 passes and one of 80
    // fails.
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    start = end + 1;
  }
}

// The manual page's synopsis is the table's, line for line, and it explains every option.
TEST(CommandLine, TheManualPageShowsEveryModeAndOption) {
  const QString page = ReadSource("src/app/quorvel.1.in");
  // Takes what stands between the SYNOPSIS heading and the next one. The lazy group stops at the
  // first .SH that follows, and the option lets the dot run across newlines.
  const QRegularExpression synopsisSection(R"(\.SH SYNOPSIS\n(.*?)\n\.SH )",
                                           QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = synopsisSection.match(page);
  ASSERT_TRUE(match.hasMatch());
  std::set<std::string> shown;
  for (QString line : match.captured(1).split('\n')) {
    // Lines that begin with a full stop are roff requests and not text.
    if (line.startsWith('.')) continue;
    // Takes the markup off, so that \fB\-\-convert\fR becomes --convert, spelled as in the table.
    line.remove(QRegularExpression(R"(\\f[BIRP])"));
    line.replace("\\-", "-");
    shown.insert(line.toStdString());
  }
  // Equality works both ways: a synopsis missing from the page fails, and so does one that the
  // table no longer has.
  EXPECT_EQ(shown, Synopses());
  // The options may be explained anywhere, so the whole page is stripped of its markup and
  // searched, not just the synopsis.
  QString plain = page;
  plain.replace("\\-", "-");
  plain.remove(QRegularExpression(R"(\\f[BIRP])"));
  for (const CommandOptionDef& option : CommandOptions()) {
    EXPECT_TRUE(plain.contains(QString::fromStdString(CommandOptionSpelled(option.name))))
        << option.name;
  }
}

TEST(CommandLine, TheUserGuideTableShowsEveryMode) {
  const QString guide = ReadSource("docs/user-guide.md");
  const qsizetype from = guide.indexOf("\n## Command line\n");
  ASSERT_GE(from, 0);
  // The search starts one past the heading, or it would find that heading again. A "###" heading
  // doesn't end the section, because the pattern wants a space after two signs.
  const qsizetype to = guide.indexOf("\n## ", from + 1);
  const QString section = guide.mid(from, to - from);
  std::set<std::string> shown;
  // Matches a table row whose first cell is code that starts with quorvel, and captures that code.
  // MultilineOption lets ^ match at the start of every line; the table's header and its rule don't
  // match.
  const QRegularExpression row(R"(^\| `(quorvel[^`]*)` \|)", QRegularExpression::MultilineOption);
  for (auto it = row.globalMatch(section); it.hasNext();) shown.insert(it.next().captured(1).toStdString());
  EXPECT_EQ(shown, Synopses());
}

TEST(CommandLine, BashCompletesEveryOption) {
  const QString script = ReadSource("src/app/quorvel.bash-completion");
  std::set<std::string> completed;
  // Takes one or two dashes and the name after them, so --export-png is a single match. The
  // lookbehind skips a dash inside a word: "foo-bar" doesn't give -bar.
  const QRegularExpression option(R"((?<![\w-])(--?[a-z][a-z0-9-]*))");
  // Only the words inside the quotes of options="..." count, so an option named elsewhere in the
  // script doesn't make up for one missing from the list.
  const QRegularExpression list(R"(options="([^"]*)\")");
  const QRegularExpressionMatch found = list.match(script);
  ASSERT_TRUE(found.hasMatch());
  for (auto it = option.globalMatch(found.captured(1)); it.hasNext();) completed.insert(it.next().captured(1).toStdString());
  // These three are named by hand and the rest come from the table. As the sets must be equal, a
  // word left in the script after its option is gone fails too.
  std::set<std::string> expected = {"-h", "--help", "--version"};
  for (const CommandOptionDef& o : CommandOptions()) expected.insert(std::string("--") + o.name);
  EXPECT_EQ(completed, expected);
}

}  // namespace
