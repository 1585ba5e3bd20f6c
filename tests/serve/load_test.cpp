// A load test of the server with no window: quorvel --serve on 127.0.0.1, a crowd of
// editors each typing into cells of its own while more participants join at random
// moments, then a check that every copy and the server's saved copy are byte-identical.
// --flat-out makes 200 editors (unless --editors says otherwise) type as fast as their
// sockets take it, with nothing held back for a server that lags.
//
//   quorvel_load [--flat-out] [--editors 20] [--edits 2000] [--joiners 10] [--seconds 120]
//                [--seed N]
//
// Exit status 0 when everything converged within the time limit, 1 otherwise.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/change_link.h"
#include "core/document_connection.h"
#include "core/document_core.h"
#include "core/presence.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "records/record_decoder.h"
#include "serve/headless_process.h"
#include "support/same_cells.h"
#include "support/read_whole_file.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 200;
constexpr std::size_t kGreetingBytes = 12 + 20 + 2 * kWidth * kHeight;

// One participant: its own copy of the picture behind a document core, fed by what the
// server sends, and sending what it types, as the editor does.
class CLoadClient : private CDocumentCore::Host, private CDocumentConnection::Wire, private CChangeLink {
 public:
  // announce: the copy speaks the wire extension (the server answers and confirms).
  CLoadClient(unsigned port, bool announce) : m_core(this), m_connection(&m_core, m_presence, *this) {
    m_core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 1, 1), CDocumentCore::Origin::kOpened);
    QObject::connect(&m_socket, &QIODevice::readyRead, [this] { Drain(); });
    if (announce) {
      QObject::connect(&m_socket, &QAbstractSocket::connected, [this] { m_connection.Start("load"); });
    } else {
      // A copy of the original records sends its changes as they are, announcing nothing.
      m_core.SetLink(this);
    }
    m_socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  }

  bool Greeted() const { return m_nReceived >= kGreetingBytes; }
  bool Terminated() const { return m_bTerminated; }
  bool Failed() const { return m_bFailed; }
  const CCellGrid& Grid() const { return *m_core.GetPicture()->grid; }
  qint64 Unsent() const { return m_socket.bytesToWrite(); }
  // Own records the server has not confirmed yet (none for a copy of the original records).
  std::size_t Unconfirmed() { return m_connection.Session().PendingRecords(); }

  void Type(int x, int y, cell value) {
    m_core.PutCells(CellRect{x, y, x + 1, y + 1}, &value, CDocumentCore::Origin::kTyped);
  }

 private:
  void Drain() {
    const QByteArray data = m_socket.readAll();
    m_nReceived += static_cast<std::size_t>(data.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    std::size_t pos = 0;
    while (pos < static_cast<std::size_t>(data.size()) && !m_bTerminated) {
      const CRecordDecoder::Result r = m_connection.Feed(bytes + pos, static_cast<std::size_t>(data.size()) - pos);
      pos += r.consumed;
      if (r.status == CRecordDecoder::Status::kTerminated) m_bTerminated = true;
      if (r.status == CRecordDecoder::Status::kProtocolError) {
        m_bFailed = true;
        return;
      }
    }
  }
  // CDocumentCore::Host
  void SetModified() override {}
  void RepaintCells(const CellRect&) override {}
  void RepaintAll() override {}
  // CDocumentConnection::Wire
  void Send(const std::vector<std::uint8_t>& bytes) override {
    m_socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  // CChangeLink, for a copy of the original records
  void SendOwn(const std::vector<std::uint8_t>& bytes) override { Send(bytes); }
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}

  QTcpSocket m_socket;
  CDocumentCore m_core;
  CPresence m_presence;
  CDocumentConnection m_connection;
  std::size_t m_nReceived = 0;
  bool m_bTerminated = false;
  bool m_bFailed = false;
};

int Arg(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  return fallback;
}

bool Flag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

// The server ends a participant only when it falls too far behind; none may be ended
// before the server itself stops.
bool NobodyCutOff(const std::vector<std::unique_ptr<CLoadClient>>& clients) {
  const auto cut = std::count_if(clients.begin(), clients.end(), [](const auto& c) { return c->Terminated(); });
  if (cut == 0) return true;
  std::fprintf(stderr, "quorvel_load: %ld of %zu participants were cut off\n", static_cast<long>(cut), clients.size());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool flatOut = Flag(argc, argv, "--flat-out");
  const int editors = Arg(argc, argv, "--editors", flatOut ? 200 : 20);
  const int edits = Arg(argc, argv, "--edits", 2000);
  const int joiners = Arg(argc, argv, "--joiners", 10);
  const int seconds = Arg(argc, argv, "--seconds", 120);
  const unsigned seed = static_cast<unsigned>(Arg(argc, argv, "--seed", 1));
  const bool contended = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--contended") == 0; });
  // In the contended mode every other participant speaks the extension.
  int made = 0;
  auto newClient = [&](unsigned port) { return std::make_unique<CLoadClient>(port, contended && made++ % 2 == 0); };
  if (editors < 1 || editors > kHeight || edits < 1 || joiners < 0 || seconds < 1) {
    std::fprintf(stderr, "quorvel_load: bad arguments\n");
    return 2;
  }
  std::mt19937 random(seed);
  QElapsedTimer clock;
  clock.start();
  const QDeadlineTimer deadline(std::int64_t{seconds} * 1000);

  QTemporaryDir dir;
  const QString file = dir.path() + "/load.bin";
  CHeadlessProcess server;
  const unsigned port = server.Start({file, "--width", QString::number(kWidth)});
  if (port == 0) {
    std::fprintf(stderr, "quorvel_load: the server did not start: %s\n", server.FirstLine().constData());
    return 1;
  }

  std::vector<std::unique_ptr<CLoadClient>> clients;
  for (int i = 0; i < editors; ++i) clients.push_back(newClient(port));
  std::vector<int> done(static_cast<std::size_t>(editors), 0);
  // The joiners come at random moments of the editing: after this many edits in all.
  std::vector<long> joinAt;
  for (int j = 0; j < joiners; ++j)
    joinAt.push_back(std::uniform_int_distribution<long>(0, long{editors} * edits - 1)(random));
  std::sort(joinAt.begin(), joinAt.end());
  std::size_t joined = 0;
  long total = 0;

  auto pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
  bool ok = true;
  // Editing: every editor types into its own row once it has its greeting (what it typed
  // before would be overwritten by the greeting, which the server built before it).
  while (total < long{editors} * edits) {
    if (deadline.hasExpired()) {
      std::fprintf(stderr, "quorvel_load: editing did not finish in time (%ld edits)\n", total);
      ok = false;
      break;
    }
    pump();
    if (!NobodyCutOff(clients)) {
      ok = false;
      break;
    }
    for (int i = 0; i < editors; ++i) {
      CLoadClient& c = *clients[static_cast<std::size_t>(i)];
      // Bounded unsent bytes keep the editors from running far ahead of the server,
      // unless they are to type flat out.
      if (!c.Greeted() || done[static_cast<std::size_t>(i)] >= edits || (!flatOut && c.Unsent() > 64 * 1024)) continue;
      for (int burst = 0; burst < (flatOut ? 64 : 8) && done[static_cast<std::size_t>(i)] < edits; ++burst) {
        const int x = std::uniform_int_distribution<int>(0, contended ? 3 : kWidth - 1)(random);
        const int y = contended ? std::uniform_int_distribution<int>(0, 3)(random) : i;
        const cell value = MakeCell(std::uniform_int_distribution<int>(1, 255)(random),
                                    std::uniform_int_distribution<int>(33, 254)(random));
        c.Type(x, y, value);
        ++done[static_cast<std::size_t>(i)];
        ++total;
        while (joined < joinAt.size() && joinAt[joined] <= total) {
          clients.push_back(newClient(port));
          ++joined;
        }
      }
    }
  }

  // Quiescence: every copy equal to the first editor's, every participant greeted.
  auto converged = [&] {
    for (const auto& c : clients) {
      if (!c->Greeted() || c->Unsent() > 0 || c->Failed() || c->Unconfirmed() > 0) return false;
      if (!SameCells(c->Grid(), clients.front()->Grid())) return false;
    }
    return true;
  };
  while (ok && !converged()) {
    if (!NobodyCutOff(clients)) {
      ok = false;
      break;
    }
    if (deadline.hasExpired()) {
      std::fprintf(stderr, "quorvel_load: the copies did not converge in time\n");
      ok = false;
      break;
    }
    pump();
  }
  const double editSeconds = static_cast<double>(clock.elapsed()) / 1000.0;

  // The server's own copy, as it saves it on SIGTERM after telling everybody.
  const int status = server.Stop(SIGTERM);
  if (status != 0) {
    std::fprintf(stderr, "quorvel_load: the server exited with %d\n", status);
    ok = false;
  }
  const std::vector<char> saved = ReadWholeFile<std::vector<char>>(file.toStdString());
  if (ok) {
    const CCellGrid& g = clients.front()->Grid();
    bool same = saved.size() == std::size_t{2} * kWidth * kHeight && g.width == kWidth && g.height == kHeight;
    for (int y = 0; same && y < kHeight; ++y)
      for (int x = 0; same && x < kWidth; ++x) {
        const cell c = g.GetCell(x, y);
        const std::size_t at = 2 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        same = static_cast<std::uint8_t>(saved[at]) == (c >> 8) && static_cast<std::uint8_t>(saved[at + 1]) == (c & 0xFF);
      }
    if (!same) {
      std::fprintf(stderr, "quorvel_load: the server's saved copy differs from the participants'\n");
      ok = false;
    }
  }
  // Everybody heard the end of the server.
  const QDeadlineTimer farewell(5000);
  while (ok && !farewell.hasExpired() &&
         !std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->Terminated(); }))
    pump();
  if (ok && !std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->Terminated(); })) {
    std::fprintf(stderr, "quorvel_load: not every participant received REC_TERMINATE\n");
    ok = false;
  }
  std::printf("%s: %d editors x %d edits%s, %zu joiners, %zu participants, %.2f s to quiescence\n",
              ok ? "converged" : "FAILED", editors, edits,
              flatOut ? " flat out" : (contended ? " into the same 4 x 4 cells" : ""), joined, clients.size(),
              editSeconds);
  return ok ? 0 : 1;
}
