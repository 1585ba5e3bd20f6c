// quorvel: an editor for text-mode pictures.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "app/quorvel_app.h"
#include "core/format_registry.h"
#include "serve/headless_server.h"

#ifndef QUORVEL_VERSION
// Used only when the build defines no version of its own.
#define QUORVEL_VERSION "0.0.0"
#endif

namespace {

// The two %s are filled in order, first the server options and then the list of picture formats.
// The string from HelpLines() is a temporary that lives until printf returns, so its c_str() is
// valid for the call. A literal percent sign added to this text has to be doubled.
void PrintUsage() {
  std::printf(
      "Usage: quorvel [OPTION]... [FILE]\n"
      "  or:  quorvel --export-png INPUT OUTPUT [--width N]\n"
      "  or:  quorvel --convert INPUT OUTPUT [--width N]\n"
      "Edit text-mode pictures: cells of code-page-437 characters in 16 colours.\n"
      "With no FILE, start with a new picture; with FILE, open it.\n"
      "\n"
      "%s"
      "\n"
      "  -h, --help       display this help and exit\n"
      "      --version    output version information and exit\n"
      "      --export-png write the picture INPUT as the PNG image OUTPUT (8 x 16 pixels\n"
      "                   a cell) and exit; no display is needed\n"
      "      --convert    write the picture INPUT to OUTPUT in the format of OUTPUT's\n"
      "                   extension (as below; .png exports) and exit; no display is\n"
      "                   needed\n"
      "      --width N    the width of an INPUT in binary cells without a SAUCE record\n"
      "                   (80 when not given)\n"
      "\n"
      "INPUT is read in the format its content or extension says, with its SAUCE\n"
      "record. Picture files:\n"
      "%s"
      "\n"
      "Qt's own options (for example -platform offscreen) are accepted as well.\n",
      HeadlessUsage(), CFormatRegistry::HelpLines().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // A server with no window needs no display: it never makes a QApplication.
  if (argc > 1 && std::strcmp(argv[1], "--serve") == 0) {
    // argc is at least 2 here, so argv + 2 is at most the end of the array, and with nothing after
    // --serve the list is empty.
    const std::vector<std::string> rest(argv + 2, argv + argc);
    HeadlessOptions options;
    std::string error;
    if (!ParseHeadlessArguments(rest, options, error)) {
      std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help' for more information.\n", error.c_str());
      return 2;
    }
    // With a count of 1, only the program's name is passed on as an argument; the rest has already
    // been parsed into options.
    int qtArgc = 1;
    return RunHeadlessServer(qtArgc, argv, options);
  }
  // Answer these before any window system is needed.
  for (int i = 1; i < argc; ++i) {
    // What follows -- is a file name, so "quorvel -- --help" does not print the help here. Before
    // it the options count in any place: "quorvel picture --help" prints the help and opens
    // nothing.
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("quorvel %s\n", QUORVEL_VERSION);
      return 0;
    }
  }

  // The modes without windows, before anything that would want a display.
  std::vector<std::string> raw(argv + 1, argv + argc);
  if (IsBatchMode(raw)) return RunBatchMode(raw);

  // Qt removes the options it knows from argc and argv, which is why the final check for unknown
  // options has to wait until this object exists.
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Quorvel");
  QApplication::setApplicationVersion(QUORVEL_VERSION);

  // Qt has taken its own options out; what is left is ours.
  const QStringList all = QApplication::arguments();
  // The first -- is passed on along with the files and ends the check for options: "-x" alone is
  // refused with exit code 2, while "-- -x" gives the two entries "--" and "-x". A single "-" is
  // no option and passes as a file argument.
  std::vector<std::string> args;
  bool onlyFiles = false;
  for (int i = 1; i < all.size(); ++i) {
    const std::string a = all[i].toStdString();
    if (!onlyFiles && a == "--") {
      onlyFiles = true;
      args.push_back(a);
    } else if (!onlyFiles && a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "quorvel: unrecognized option '%s'\nTry 'quorvel --help' for more information.\n",
                   a.c_str());
      return 2;
    } else {
      args.push_back(a);
    }
  }

  CQuorvelApp app;
  app.SetArguments(args);
  return app.Run();
}
