#include "serve/headless_server.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/stop_signals.h"
#include "core/picture_file.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "server/listening_socket.h"
#include "web/web_server.h"

namespace {

constexpr int kNewPictureRows = 200;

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

  // A closed terminal or ssh session (SIGHUP) is saved and ended like Ctrl+C.
  if (!CStopSignals::Install()) {
    std::perror("quorvel: pipe");
    return 1;
  }
  // A participant that vanishes must not end the server through a write.
  ::signal(SIGPIPE, SIG_IGN);

  CListeningSocket server(grid);
  if (!server.Create(options.port, options.address)) {
    std::fprintf(stderr, "quorvel: unable to create listening socket on %s port %u: %s\n",
                 options.address.empty() ? "every address" : options.address.c_str(), options.port,
                 server.ErrorText().c_str());
    return 1;
  }
  std::string recordError;
  if (!options.record.empty() && !server.Record(options.record, recordError)) {
    std::fprintf(stderr, "quorvel: %s\n", recordError.c_str());
    return 1;
  }
  // Made for crowds: the system drops connection attempts past the backlog, and they
  // come back only after its retry delays of a second and more.
  if (!server.Listen(128)) {
    std::fprintf(stderr, "quorvel: cannot start listening socket: %s\n", server.ErrorText().c_str());
    return 1;
  }
  std::printf("listening on port %u\n", server.GetPort());
  std::fflush(stdout);
  // Before the hub it watches goes, it goes: declared after the listening socket.
  std::unique_ptr<CWebServer> web;
  if (options.webPort >= 0) {
    web = std::make_unique<CWebServer>(server.Hub(), *picture->font, *picture->palette, picture->iceColours);
    if (!web->Listen(static_cast<unsigned>(options.webPort), QString::fromStdString(options.webAddress))) {
      std::fprintf(stderr, "quorvel: unable to serve the web page on %s port %d: %s\n",
                   options.webAddress.empty() ? "every address" : options.webAddress.c_str(), options.webPort,
                   web->ErrorText().toLocal8Bit().constData());
      return 1;
    }
    std::printf("web page on port %u\n", web->GetPort());
    std::fflush(stdout);
  }

  // The copy is written back only when something changed since the last write.
  std::uint64_t savedChanges = 0;
  bool saveFailed = false;
  auto save = [&] {
    if (options.file.empty()) return;
    const std::uint64_t changes = server.Hub().CopyPicture(grid);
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

  QSocketNotifier signalNotifier(CStopSignals::ReadEnd(), QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&] {
    CStopSignals::Drain();
    QCoreApplication::exit(0);
  });

  const int status = QCoreApplication::exec();
  saveTimer.stop();
  // Every participant hears REC_TERMINATE and every serving loop ends before the last save, so
  // the saved picture holds every change that was relayed.
  if (web) web->Stop();
  server.Stop();
  save();
  const std::string recordFailed = server.RecordError();
  if (!recordFailed.empty()) {
    std::fprintf(stderr, "quorvel: %s\n", recordFailed.c_str());
    return 1;
  }
  return saveFailed ? 1 : status;
}
