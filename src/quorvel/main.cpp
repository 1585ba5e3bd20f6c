// quorvel: an editor for text-mode pictures.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch_mode.h"
#include "app/command_line.h"
#include "app/quorvel_app.h"
#include "app/replay_mode.h"
#include "serve/headless_server.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0.0.0"
#endif

namespace {

int Usage(const std::string& problem) {
  std::fprintf(stderr, "quorvel: %s\nTry 'quorvel --help' for more information.\n", problem.c_str());
  return 2;
}

int RunEditor(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Quorvel");
  QApplication::setApplicationVersion(QUORVEL_VERSION);

  // Qt has taken its own options out; what is left must be the editor's.
  std::vector<std::string> args;
  for (const QString& arg : QApplication::arguments()) args.push_back(arg.toLocal8Bit().toStdString());
  CCommandLine line;
  if (line.Parse(args) != CCommandLine::kRun) return Usage(line.Error());

  CQuorvelApp app;
  app.SetArguments(line.Files());
  return app.Run();
}

int RunServer(char** argv, const CCommandLine& line) {
  if (line.IsSet("web-bind") && !line.IsSet("web")) return Usage("option '--web-bind' needs --web");
  HeadlessOptions options;
  options.port = static_cast<unsigned>(line.Number("serve", 0));
  if (!line.Files().empty()) options.file = line.Files().front();
  options.address = line.Value("bind");
  options.record = line.Value("record");
  options.width = static_cast<int>(line.Number("width", options.width));
  options.saveEveryMs = static_cast<int>(line.Number("save-every", options.saveEveryMs / 1000) * 1000);
  if (line.IsSet("web")) options.webPort = static_cast<int>(line.Number("web", 0));
  options.webAddress = line.Value("web-bind");
  // The server's arguments are its own, not Qt's.
  int qtArgc = 1;
  return RunHeadlessServer(qtArgc, argv, options);
}

}  // namespace

int main(int argc, char** argv) {
  // Read before anything wants a display: --help, --version and the windowless modes
  // never need one. Qt's own options (the editor's) may still be among these.
  CCommandLine line;
  const CCommandLine::Outcome outcome = line.Parse(std::vector<std::string>(argv, argv + argc));
  if (outcome == CCommandLine::kHelp) {
    std::fputs(CCommandLine::HelpText().c_str(), stdout);
    return 0;
  }
  if (outcome == CCommandLine::kVersion) {
    std::printf("quorvel %s\n", QUORVEL_VERSION);
    return 0;
  }
  const CommandModeDef& mode = line.Mode();
  if (!mode.windowless) return RunEditor(argc, argv);
  if (outcome == CCommandLine::kError) return Usage(line.Error());

  switch (mode.id) {
    case CommandModeId::serve:
      return RunServer(argv, line);
    case CommandModeId::replay:
      return RunReplayMode(line);
    case CommandModeId::convert:
    case CommandModeId::exportPng:
      return RunBatchMode(line);
    case CommandModeId::editor:
      break;
  }
  return RunEditor(argc, argv);
}
