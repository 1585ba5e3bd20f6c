#include "app/editor_mode.h"

#include <QApplication>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/quorvel_app.h"

int RunEditorMode(CCommandLine& line, int& argc, char** argv) {
  const int given = argc;
  QApplication qtApp(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Quorvel");
  QApplication::setApplicationVersion(CCommandLine::Version());
  // The line was read before Qt took its options out of argv: what Qt left, when it took
  // any, is the editor's, and a Qt option is no unknown option of the editor's.
  if (argc != given) line.Parse(std::vector<std::string>(argv, argv + argc));
  if (!line.Error().empty()) return CCommandLine::Misused(line.Error());

  CQuorvelApp app;
  app.SetCommandLineFiles(line.Files());
  return app.Run();
}
