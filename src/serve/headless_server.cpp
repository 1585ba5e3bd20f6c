#include "serve/headless_server.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/row_cell_grid.h"
#include "net/listening_socket.h"
#include "serve/picture_file.h"

namespace {

// The signal handler only writes the signal's number here; the event loop reads it.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  (void)!::write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

int RunHeadlessServer(int argc, char** argv, const HeadlessOptions& options) {
  QCoreApplication qtApp(argc, argv);

  bool existed = false;
  std::string error;
  std::unique_ptr<CRowCellGrid> picture =
      options.file.empty() ? std::make_unique<CRowCellGrid>(80, 200)
                           : LoadPictureFile(options.file, options.width, &existed, &error);
  if (!picture) {
    if (!error.empty()) std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    else std::fprintf(stderr, "quorvel: cannot read the picture '%s'\n", options.file.c_str());
    return 1;
  }

  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("quorvel: pipe");
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  // A participant that vanishes must not end the server through a write.
  ::signal(SIGPIPE, SIG_IGN);

  CListeningSocket server(*picture);
  if (!server.Create(options.port, options.address)) {
    std::fprintf(stderr, "quorvel: unable to create listening socket on %s port %u\n",
                 options.address.empty() ? "every address" : options.address.c_str(), options.port);
    return 1;
  }
  // Made for crowds: the system drops connection attempts past the backlog, and they
  // come back only after its retry delays of a second and more.
  if (!server.Listen(128)) {
    std::fprintf(stderr, "quorvel: cannot start listening socket\n");
    return 1;
  }
  std::printf("listening on port %u\n", server.GetPort());
  std::fflush(stdout);

  // The copy is written back only when something changed since the last write.
  std::uint64_t savedChanges = 0;
  bool saveFailed = false;
  auto save = [&] {
    if (options.file.empty()) return;
    const std::uint64_t changes = server.Hub().CopyPicture(*picture);
    if (changes == savedChanges) return;
    if (SavePictureFile(options.file, *picture)) {
      savedChanges = changes;
      saveFailed = false;
    } else if (!saveFailed) {
      std::fprintf(stderr, "quorvel: cannot write the picture to '%s'\n", options.file.c_str());
      saveFailed = true;  // said once, tried again next time
    }
  };
  QTimer saveTimer;
  QObject::connect(&saveTimer, &QTimer::timeout, save);
  saveTimer.start(options.saveEveryMs);

  QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&] {
    unsigned char byte = 0;
    while (::read(g_signalPipe[0], &byte, 1) == 1) {
    }
    QCoreApplication::exit(0);
  });

  const int status = QCoreApplication::exec();
  saveTimer.stop();
  // Every participant hears REC_TERMINATE and every thread ends before the last save, so
  // the saved picture holds every change that was relayed.
  server.Stop();
  save();
  return saveFailed ? 1 : status;
}
