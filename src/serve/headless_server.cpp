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

#include "core/format_registry.h"
#include "core/picture_file.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "session_server/session_server.h"
#include "web/web_server.h"

namespace {

constexpr int kNewPictureRows = 200;

// The signal handler only writes the signal's number here; the event loop reads it.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  (void)!::write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

const char* AddressOrEvery(const std::string& address) { return address.empty() ? "every address" : address.c_str(); }

void ReportFailure(const CSessionServer& session, const HeadlessOptions& options) {
  const char* why = session.Failure().c_str();
  switch (session.FailedStep()) {
    case CSessionServer::Step::create:
      std::fprintf(stderr, "quorvel: unable to create listening socket on %s port %u: %s\n",
                   AddressOrEvery(options.address), options.port, why);
      break;
    case CSessionServer::Step::record:
      std::fprintf(stderr, "quorvel: %s\n", why);
      break;
    case CSessionServer::Step::listen:
      std::fprintf(stderr, "quorvel: cannot start listening socket: %s\n", why);
      break;
    case CSessionServer::Step::webPage:
      std::fprintf(stderr, "quorvel: unable to serve the web page on %s port %d: %s\n",
                   AddressOrEvery(options.webAddress), options.webPort, why);
      break;
    case CSessionServer::Step::none:
      break;
  }
}

}  // namespace

int RunHeadlessServer(int argc, char** argv, const HeadlessOptions& options) {
  QCoreApplication qtApp(argc, argv);

  // The one path for picture files, with the width a binary file without SAUCE has.
  CScreenMode& screenMode = TheScreenMode();
  screenMode.binaryWidth = options.width;
  std::unique_ptr<CPicture> picture;
  CSauceRecord sauce;
  if (options.file.empty()) {
    picture = std::make_unique<CPicture>(screenMode, 80, kNewPictureRows);
  } else {
    PictureFile read;
    const CFileResult got = ReadPictureFile(options.file, nullptr, screenMode, read);
    if (got.Ok()) {
      picture = std::move(read.picture);
      sauce = read.sauce;
    } else if (got.Cause() == CFileException::fileNotFound && got.Path() == options.file) {
      picture = std::make_unique<CPicture>(screenMode, options.width, kNewPictureRows);
    } else {
      std::fprintf(stderr, "quorvel: %s\n", got.Message().c_str());
      return 1;
    }
    // Said now, not first at the save interval with the participants' work at stake.
    const CFileResult writable = CheckWritable(options.file);
    if (!writable.Ok()) {
      std::fprintf(stderr, "quorvel: the picture could not be saved: %s\n", writable.Message().c_str());
      return 1;
    }
  }
  CCellGrid& grid = *picture->grid;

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
  // A closed terminal or ssh session: saved and ended like the others.
  ::sigaction(SIGHUP, &action, nullptr);
  // A participant that vanishes must not end the server through a write.
  ::signal(SIGPIPE, SIG_IGN);

  CSessionServer session(*picture);
  SessionServerSettings settings;
  settings.port = options.port;
  settings.address = options.address;
  // Made for crowds: the system drops connection attempts past the backlog, and they
  // come back only after its retry delays of a second and more.
  settings.backlog = 128;
  settings.record = options.record;
  settings.webPage = options.webPort >= 0;
  if (settings.webPage) settings.webPort = static_cast<unsigned>(options.webPort);
  settings.webAddress = options.webAddress;
  if (!options.file.empty()) {
    const CFormatRegistry::Entry& format = CFormatRegistry::ForWriting(options.file);
    settings.largest.width = format.largestWidth;
    settings.largest.height = format.largestHeight;
  }
  const bool started = session.Start(settings);
  // Said whenever the socket listens, also when the web page, which comes after, failed.
  if (started || session.FailedStep() == CSessionServer::Step::webPage) {
    std::printf("listening on port %u\n", session.Listening().GetPort());
    std::fflush(stdout);
  }
  if (!started) {
    ReportFailure(session, options);
    return 1;
  }
  if (CWebServer* web = session.WebServer()) {
    std::printf("web page on port %u\n", web->GetPort());
    std::fflush(stdout);
  }

  // The copy is written back only when something changed since the last write.
  std::uint64_t savedChanges = 0;
  bool saveFailed = false;
  auto save = [&] {
    if (options.file.empty()) return;
    const std::uint64_t changes = session.Listening().Hub().CopyPicture(grid);
    if (changes == savedChanges) return;
    const CFileResult saved = WritePictureFile(options.file, *picture, sauce, screenMode);
    if (saved.Ok()) {
      savedChanges = changes;
      saveFailed = false;
    } else if (!saveFailed) {
      std::fprintf(stderr, "quorvel: the picture could not be saved: %s\n", saved.Message().c_str());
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
  session.Stop();
  save();
  const std::string recordFailed = session.Listening().RecordError();
  if (!recordFailed.empty()) {
    std::fprintf(stderr, "quorvel: %s\n", recordFailed.c_str());
    return 1;
  }
  return saveFailed ? 1 : status;
}
