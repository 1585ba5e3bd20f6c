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
#include <set>
#include <string>

#include "base/stop_signals.h"
#include "core/format_registry.h"
#include "core/picture_file.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/screen_mode.h"
#include "session_server/session_journal.h"
#include "session_server/session_server.h"
#include "web/web_server.h"

namespace {

constexpr int kNewPictureRows = 200;
// A save that failed is tried again this soon, not only at the next interval.
constexpr int kSaveRetryMs = 5000;

const char* AddressOrEvery(const std::string& address) { return address.empty() ? "every address" : address.c_str(); }

void ReportFailure(const CSessionServer& session, const HeadlessOptions& options) {
  const char* why = session.Failure().c_str();
  switch (session.FailedStep()) {
    case CSessionServer::Step::journal:
      std::fprintf(stderr, "quorvel: %s cannot be served: %s\n", options.file.c_str(), why);
      break;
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
  bool fileIsNew = false;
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
      fileIsNew = true;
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
  // A participant that vanishes must not end the server through a write, nor a limit on
  // the size of files through the record's: that write fails and is told.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);

  CSessionServer session(*picture);
  std::set<std::string> told;
  session.SetNotice([&told](const std::string& text) {
    told.insert(text);
    std::fprintf(stderr, "quorvel: %s\n", text.c_str());
  });
  SessionServerSettings settings;
  if (!options.file.empty()) {
    settings.journal = CSessionJournal::BesideFile(options.file);
    settings.journalOf = options.file;
  }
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

  // The copy is written back only when something changed since the last write, with the
  // description the participants last gave it.
  std::uint64_t savedChanges = 0;
  bool saveFailed = false;
  QTimer retryTimer;
  retryTimer.setSingleShot(true);
  auto save = [&](bool always) {
    if (options.file.empty()) return;
    CRelayHub& hub = session.Listening().Hub();
    if (!always && !saveFailed && hub.ChangeCount() == savedChanges) return;
    const std::uint64_t changes = session.TakePicture(grid);
    // The font and colours the participants last gave it, too.
    hub.Look().ApplyTo(*picture);
    if (const std::vector<std::string> described = hub.Description(); !described.empty()) {
      sauce.TakeDescriptionTexts(described);
      sauce.present = true;
    }
    const CFileResult saved = WritePictureFile(options.file, *picture, sauce, screenMode);
    if (saved.Ok()) {
      savedChanges = changes;
      if (saveFailed) {
        std::fprintf(stderr, "quorvel: the picture is saved again\n");
        hub.Notice("The server has saved the picture again.");
      }
      saveFailed = false;
      return;
    }
    if (!saveFailed) {
      // Said at once, to everybody whose work is at stake, and tried again soon.
      std::fprintf(stderr, "quorvel: the picture could not be saved: %s\n", saved.Message().c_str());
      hub.Notice("The server could not save the picture: " + saved.Message() + " It tries again every " +
                 std::to_string(kSaveRetryMs / 1000) + " seconds.");
    }
    saveFailed = true;
    retryTimer.start(kSaveRetryMs);
  };
  QObject::connect(&retryTimer, &QTimer::timeout, [&] { save(false); });
  if (started) {
    if (const std::string restored = session.RestoredNote(); !restored.empty())
      std::fprintf(stderr, "%s\n", restored.c_str());
    // The file is there, and holds what the journal gave, before anybody can work on it.
    if (fileIsNew || session.Restored() > 0) save(true);
  }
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
  QTimer saveTimer;
  QObject::connect(&saveTimer, &QTimer::timeout, [&] { save(false); });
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
  session.Stop();
  save(false);
  // The journal goes with the session unless it holds what the file could not take.
  if (saveFailed) session.KeepJournal();
  // What the writers told while the session ended.
  QCoreApplication::sendPostedEvents();
  const std::string recordFailed = session.RecordError();
  if (!recordFailed.empty()) {
    if (told.count(recordFailed) == 0) std::fprintf(stderr, "quorvel: %s\n", recordFailed.c_str());
    return 1;
  }
  return saveFailed ? 1 : status;
}
