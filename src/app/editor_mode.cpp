#include "app/editor_mode.h"

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/instance_request.h"
#include "app/instance_server.h"
#include "app/quorvel_app.h"
#include "app/running_editor.h"
#include "app/user_language.h"

namespace {

std::string WorkingDir() {
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::current_path(error);
  return error ? std::string() : dir.string();
}

}  // namespace

int RunEditorMode(CCommandLine& line, int& argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const int given = argc;
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Quorvel");
  QApplication::setApplicationVersion(CCommandLine::Version());
  // Before anything shows a text: the menus are made in the user's language as they load.
  const CUserLanguage language(CUserLanguage::Wanted());
  // The line was read before Qt took its options out of argv: what Qt left, when it took
  // any, is the editor's, and a Qt option is no unknown option of the editor's.
  if (argc != given) line.Parse(std::vector<std::string>(argv, argv + argc));
  if (!line.Error().empty()) return CCommandLine::Misused(line.Error());

  std::unique_ptr<CInstanceServer> server;
  if (!line.IsSet("new-window")) {
    CRunningEditor running(CInstanceAddress::ForThisProcess(args));
    if (running.Claim(CInstanceRequest::FromCommandLine(WorkingDir(), line.Files())) == CRunningEditor::kHandedOver) {
      return 0;
    }
    server = running.TakeServer();
  }
  CQuorvelApp app;
  app.SetCommandLineFiles(line.Files());
  app.SetInstanceServer(std::move(server));
  return app.Run();
}
