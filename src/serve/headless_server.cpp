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
#include "server/listening_socket.h"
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

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

}  // namespace

const char* HeadlessUsage() {
  return "  quorvel --serve PORT [FILE] [--width N] [--bind ADDRESS] [--save-every S]\n"
         "                 serve a picture with no window: FILE's cells (binary, N columns,\n"
         "                 default 80), or a new 80 x 200 picture; listen on every local\n"
         "                 IPv4 address (or ADDRESS) at PORT (0: the system picks one) and\n"
         "                 print 'listening on port N' first; write the picture back to\n"
         "                 FILE every 30 s (or S) when it changed and on SIGINT or SIGTERM,\n"
         "                 which end every connection and exit\n";
}

bool ParseHeadlessArguments(const std::vector<std::string>& args, HeadlessOptions& options,
                            std::string& error) {
  bool havePort = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    long value = 0;
    if (a == "--width" || a == "--bind" || a == "--save-every") {
      if (i + 1 >= args.size()) {
        error = "option '" + a + "' needs a value";
        return false;
      }
      const std::string& v = args[++i];
      if (a == "--bind") {
        options.address = v;
      } else if (a == "--width") {
        if (!ParseNumber(v, 1, 65535, value)) {
          error = "invalid width '" + v + "'";
          return false;
        }
        options.width = static_cast<int>(value);
      } else {
        if (!ParseNumber(v, 1, 86400, value)) {
          error = "invalid interval '" + v + "'";
          return false;
        }
        options.saveEveryMs = static_cast<int>(value * 1000);
      }
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unrecognized option '" + a + "'";
      return false;
    } else if (!havePort) {
      if (!ParseNumber(a, 0, 65535, value)) {
        error = "invalid port '" + a + "'";
        return false;
      }
      options.port = static_cast<unsigned>(value);
      havePort = true;
    } else if (options.file.empty()) {
      options.file = a;
    } else {
      error = "more than one FILE";
      return false;
    }
  }
  if (!havePort) {
    error = "--serve needs a PORT";
    return false;
  }
  return true;
}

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
  // Every participant hears REC_TERMINATE and every serving loop ends before the last save, so
  // the saved picture holds every change that was relayed.
  server.Stop();
  save();
  return saveFailed ? 1 : status;
}
