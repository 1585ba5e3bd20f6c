// quorvel --serve as a user runs it: a child process with no display, real connections on
// 127.0.0.1, the picture file read, relayed into, saved back, and the signals that stop it.

#include <gtest/gtest.h>

#include <QFile>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/picture_file.h"
#include "formats/file_format.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/row_cell_grid.h"
#include "model/screen_mode.h"
#include "support/extension_log.h"
#include "support/test_participant.h"
#include "records/extension_record.h"
#include "records/look_record.h"
#include "serve/headless_process.h"
#include "serve/headless_server.h"
#include "support/temp_dir.h"
#include "support/read_whole_file.h"

namespace {

Bytes After(const Bytes& all, std::size_t skip) {
  return skip >= all.size() ? Bytes{} : Bytes(all.begin() + static_cast<long>(skip), all.end());
}

TEST(HeadlessServer, ANewPictureIs80By200) {
  CHeadlessProcess server;
  const unsigned port = server.Start({});
  ASSERT_NE(port, 0u) << server.FirstLine().constData();
  CTestParticipant p(port);
  ASSERT_TRUE(p.WaitForReceived(32032));
  EXPECT_EQ(Bytes(p.Received().begin(), p.Received().begin() + 12), SizeRecord(80, 200));
  EXPECT_EQ(server.Stop(SIGINT), 0);
}

// With --web the second line names the web page's port, whose WebSocket gives a
// spectator the greeting; stopping tells the spectator the server is going.
TEST(HeadlessServer, ServesTheWebPageWhenAsked) {
  CHeadlessProcess server;
  const unsigned port = server.Start({"--web", "0", "--web-bind", "127.0.0.1"});
  ASSERT_NE(port, 0u) << server.FirstLine().constData();
  QProcess& process = server.Process();
  QDeadlineTimer deadline(kWaitMs);
  while (!process.canReadLine() && !deadline.hasExpired()) process.waitForReadyRead(100);
  ASSERT_TRUE(process.canReadLine());
  const QByteArray line = process.readLine().trimmed();
  ASSERT_TRUE(line.startsWith("web page on port ")) << line.constData();
  const unsigned webPort = line.mid(17).toUInt();
  ASSERT_NE(webPort, 0u);
  EXPECT_NE(webPort, port);

  QWebSocket spectator;
  QByteArray records;
  QObject::connect(&spectator, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { records += m; });
  spectator.open(QUrl("ws://127.0.0.1:" + QString::number(webPort) + "/session"));
  ASSERT_TRUE(PumpUntil([&] { return records.size() >= 32032; }));
  EXPECT_EQ(Bytes(records.begin(), records.begin() + 12), SizeRecord(80, 200));
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  EXPECT_TRUE(PumpUntil([&] { return spectator.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(spectator.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
}

// Serves the file's cells, relays between participants, and on the signal says goodbye
// to everyone and leaves the file holding every relayed change.
TEST(HeadlessServer, ServesTheFileAndSavesItWhenStopped) {
  for (int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    CTempDir dir;
    // 3 x 2 cells, character then attribute.
    const std::string path = dir.Write("pic.bin", {'a', 1, 'b', 2, 'c', 3, 'd', 4, 'e', 5, 'f', 6});
    CHeadlessProcess server;
    const unsigned port = server.Start({QString::fromStdString(path), "--width", "3"});
    ASSERT_NE(port, 0u);
    const Bytes greeting =
        Join({SizeRecord(3, 2), CellsRecord({0, 0, 3, 2}, {MakeCell(1, 'a'), MakeCell(2, 'b'), MakeCell(3, 'c'),
                                                          MakeCell(4, 'd'), MakeCell(5, 'e'), MakeCell(6, 'f')})});
    CTestParticipant a(port), b(port);
    ASSERT_TRUE(a.WaitForReceived(greeting.size()));
    ASSERT_TRUE(b.WaitForReceived(greeting.size()));
    EXPECT_EQ(a.Received(), greeting);
    const Bytes edit = CellsRecord({1, 1, 2, 2}, {MakeCell(0x1F, 'Z')});
    a.Send(edit);
    ASSERT_TRUE(b.WaitForReceived(greeting.size() + edit.size()));
    EXPECT_EQ(b.Received(), Join({greeting, edit}));

    EXPECT_EQ(server.Stop(signalNumber), 0);
    EXPECT_TRUE(a.WaitForReceived(greeting.size() + 4));
    EXPECT_TRUE(b.WaitForReceived(greeting.size() + edit.size() + 4));
    EXPECT_EQ(After(a.Received(), greeting.size()), TerminateRecord());
    EXPECT_EQ(ReadWholeFile<Bytes>(path), (Bytes{'a', 1, 'b', 2, 'c', 3, 'd', 4, 'Z', 0x1F, 'f', 6}));
    EXPECT_EQ(std::vector<std::string>(), [&] {
      std::vector<std::string> leftovers;  // no temporary file stays behind
      for (const auto& e : std::filesystem::directory_iterator(dir.Root()))
        if (e.path().filename() != "pic.bin") leftovers.push_back(e.path().filename().string());
      return leftovers;
    }());
  }
}

TEST(HeadlessServer, WritesChangesBackWhileItRuns) {
  CTempDir dir;
  const std::string path = dir.Path("new.bin");  // not there yet: a new picture
  CHeadlessProcess server;
  const unsigned port = server.Start({QString::fromStdString(path), "--width", "10", "--save-every", "1"});
  ASSERT_NE(port, 0u);
  CTestParticipant p(port);
  ASSERT_TRUE(p.WaitForReceived(12 + 20 + 2 * 10 * 200));
  p.Send(CellsRecord({9, 199, 10, 200}, {MakeCell(0x4E, '!')}));
  // The new file is written at once; the change comes with the next save.
  ASSERT_TRUE(PumpUntil([&] {
    const Bytes now = ReadWholeFile<Bytes>(path);
    return now.size() == 2 * 10 * 200 && now.back() == 0x4E;
  }, 10000));
  const Bytes saved = ReadWholeFile<Bytes>(path);
  EXPECT_EQ(saved[saved.size() - 2], '!');
  EXPECT_EQ(saved.back(), 0x4E);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}

// A served file stays in its own format: its cells are what the participants get, and
// what they change is written back as that format, its description kept, by the autosave
// and again when a signal (SIGHUP too) ends the server.
TEST(HeadlessServer, EachFormatIsServedAndSavedInItsOwn) {
  const struct {
    const char* name;
    const char* begins;  // how the saved file must begin
    int signalNumber;
  } cases[] = {{"pic.ans", "\x1b[", SIGHUP}, {"pic.xb", "XBIN\x1a", SIGTERM}, {"pic.bin", "a\x1e", SIGHUP}};
  constexpr int kWidth = 6, kHeight = 3;  // binary SAUCE holds even widths only
  CScreenMode& mode = TheScreenMode();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTempDir dir;
    const std::string path = dir.Path(c.name);
    std::vector<cell> cells;
    {
      CPicture picture(mode, kWidth, kHeight);
      for (int i = 0; i < kWidth * kHeight; ++i) {
        cells.push_back(MakeCell(static_cast<std::uint8_t>(0x1E + i), static_cast<std::uint8_t>('a' + i)));
        picture.grid->SetCell(i % kWidth, i / kWidth, cells.back());
      }
      CSauceRecord sauce;
      sauce.present = true;
      sauce.title = "Served";
      ASSERT_TRUE(WritePictureFile(path, picture, sauce, mode).Ok());
    }
    const Bytes written = ReadWholeFile<Bytes>(path);
    CHeadlessProcess server;
    const unsigned port = server.Start({QString::fromStdString(path), "--save-every", "1"});
    ASSERT_NE(port, 0u) << server.Process().readAllStandardError().constData();
    CTestParticipant p(port);
    const Bytes greeting = Join({SizeRecord(kWidth, kHeight), CellsRecord({0, 0, kWidth, kHeight}, cells)});
    ASSERT_TRUE(p.WaitForReceived(greeting.size()));
    EXPECT_EQ(p.Received(), greeting);  // the cells, not the file's bytes
    const cell changed = MakeCell(0x4F, 'Q');
    p.Send(CellsRecord({1, 2, 2, 3}, {changed}));
    cells[2 * kWidth + 1] = changed;
    ASSERT_TRUE(PumpUntil([&] { return ReadWholeFile<Bytes>(path) != written; }, 10000)) << "no autosave";
    EXPECT_EQ(server.Stop(c.signalNumber), 0);

    const Bytes saved = ReadWholeFile<Bytes>(path);
    const std::string begins(c.begins);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + static_cast<long>(std::min(saved.size(), begins.size()))), begins);
    PictureFile back;
    ASSERT_TRUE(ReadPictureFile(path, nullptr, mode, back).Ok());
    ASSERT_EQ(back.picture->grid->width, kWidth);
    ASSERT_EQ(back.picture->grid->height, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
      EXPECT_EQ(back.picture->grid->GetCell(i % kWidth, i / kWidth), cells[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(back.sauce.title, "Served");
  }
}

// What the server could not hold or not save is said at once, before it listens: a
// picture beyond the editor's limit (a file of 64 Mi + 1 cells, one a row), an ANSI file
// drawing below it, a folder, an image, and a file whose folder is not there.
TEST(HeadlessServer, RefusesAtOnceWhatItCouldNotHoldOrSave) {
  CTempDir dir;
  const std::string huge = dir.Path("huge.bin");
  std::ofstream(huge).close();
  ASSERT_EQ(::truncate(huge.c_str(), 2 * CFileFormat::kMaxCells + 2), 0);
  const std::string deep = dir.Path("deep.ans");
  std::ofstream(deep) << "\x1b[99999999BZ";
  const std::string image = dir.Write("photo.bin", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
  const std::string limit = "more than the " + std::to_string(CFileFormat::kMaxCells) + " cells";
  const struct {
    std::string file;
    std::string says;
  } cases[] = {
      {huge, limit},
      {deep, limit},
      {dir.Root().string(), dir.Root().string() + " is a folder"},
      {image, "looks like a PNG image"},
      {dir.Path("gone/new.ans"), dir.Path("gone") + " was not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QProcess run;
    run.start(CHeadlessProcess::Program(),
              {"--serve", "0", "--bind", "127.0.0.1", QString::fromStdString(c.file), "--width", "1"});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(run.readAllStandardOutput().isEmpty()) << "it listened";
    const QByteArray err = run.readAllStandardError();
    EXPECT_TRUE(err.contains(QByteArray::fromStdString(c.says))) << err.constData();
  }
}

// A participant may not resize the picture past what the served file's format holds, or
// every later save would fail: an XBin file's sides and an ANSI file's width are 16-bit.
TEST(HeadlessServer, RefusesAResizeTheServedFileCouldNotHold) {
  const struct {
    const char* name;
    std::int32_t width, height;
  } cases[] = {{"pic.xb", 65536, 25}, {"pic.xb", 25, 65536}, {"pic.ans", 65536, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.width << " x " << c.height);
    CTempDir dir;
    CHeadlessProcess server;
    const unsigned port = server.Start({QString::fromStdString(dir.Path(c.name))});
    ASSERT_NE(port, 0u) << server.Process().readAllStandardError().constData();
    CTestParticipant p(port);
    ASSERT_TRUE(p.WaitConnected());
    p.Send(Ext({EXT_HELLO, {kExtensionVersion, 0}, {"p"}}));
    ASSERT_TRUE(PumpUntil([&] { return Log(p.Received()).records.size() >= 2; }));
    p.Send(Ext({EXT_SIZE, {c.width, c.height}, {}}));
    ASSERT_TRUE(PumpUntil([&] { return Log(p.Received()).Kinds().back() == EXT_REFUSED; }));
    EXPECT_EQ(Log(p.Received()).cells, 1);  // the greeting alone
    EXPECT_EQ(server.Stop(SIGTERM), 0);
  }
}

TEST(HeadlessServer, RefusesAPortInUseAndBadArguments) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  QProcess run;
  run.start(CHeadlessProcess::Program(),
            {"--serve", QString::number(taken.serverPort()), "--bind", "127.0.0.1"});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_EQ(run.exitCode(), 1);
  EXPECT_TRUE(run.readAllStandardOutput().isEmpty());
  run.start(CHeadlessProcess::Program(), {"--serve", "nope"});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_EQ(run.exitCode(), 2);
  run.start(CHeadlessProcess::Program(), {"--help"});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_TRUE(run.readAllStandardOutput().contains("--serve PORT [FILE]"));
}

bool Holds(const Bytes& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// A chat line beginning with start is among what a participant received.
bool Said(const Bytes& received, const std::string& start) {
  for (const CExtensionRecord& r : Log(received).records)
    if (r.kind == EXT_CHAT && r.Text(1).rfind(start, 0) == 0) return true;
  return false;
}

}  // namespace

// What a participant sets in File > Properties travels to the others and is what the
// server writes into the file it saves.
// A new file name served (in dir) to a participant that announces itself as "ann" and
// sends records, then a cell; once the server has confirmed the cell (so it has applied
// what came before it) the server is stopped and saves. The file's path.
std::string ServedAndSaved(const CTempDir& dir, const std::string& name, const Bytes& records) {
  const std::string path = dir.Path(name);
  CHeadlessProcess server;
  const unsigned port = server.Start({QString::fromStdString(path)});
  EXPECT_NE(port, 0u);
  CTestParticipant p(port);
  EXPECT_TRUE(p.WaitForReceived(12 + 20 + 2 * 80 * 200));
  p.Send(Join({Ext(CExtensionRecord{EXT_HELLO, {kExtensionVersion, 0}, {"ann"}}), records,
               CellsRecord({0, 0, 1, 1}, {MakeCell(0x1F, 'h')})}));
  EXPECT_TRUE(PumpUntil([&] {
    const std::vector<std::uint8_t> kinds = Log(p.Received()).Kinds();
    return std::find(kinds.begin(), kinds.end(), EXT_CONFIRM) != kinds.end();
  }));
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  return path;
}

TEST(HeadlessServer, SavesTheDescriptionAParticipantGave) {
  CTempDir dir;
  const std::string path = ServedAndSaved(
      dir, "pic.ans", Ext(CExtensionRecord{EXT_DESCRIPTION, {}, {"Harbour at dusk", "ann", "crew", "20270104", "first line"}}));
  const Bytes saved = ReadWholeFile<Bytes>(path);
  EXPECT_TRUE(Holds(saved, "SAUCE00Harbour at dusk"));
  EXPECT_TRUE(Holds(saved, "first line"));
}

// The font and colours a participant gave are the served file's when it is saved: the
// record names the font, and an XBin file holds the colours.
TEST(HeadlessServer, SavesTheLookAParticipantGave) {
  CTempDir dir;
  CPictureLook look = CPictureLook::Standard();
  look.fontName = "IBM VGA50";
  look.palette[0] = 255;  // black made red
  const std::string path = ServedAndSaved(dir, "pic.xb", Ext(LookRecord(look)));
  PictureFile saved;
  ASSERT_TRUE(ReadPictureFile(path, nullptr, TheScreenMode(), saved).Ok());
  EXPECT_EQ(saved.sauce.fontName, "IBM VGA50");
  EXPECT_EQ(CPictureLook::Of(*saved.picture), look);
  EXPECT_EQ(saved.picture->font->glyphHeight, 8);
}

// A save that fails while serving is said at once to every participant that speaks the
// extension and on standard error, and tried again until it works.
TEST(HeadlessServer, ASaveThatFailsIsToldAtOnceAndTriedAgain) {
  CTempDir dir;
  const std::string folder = dir.Path("work");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/pic.bin";
  CHeadlessProcess server;
  const unsigned port = server.Start({QString::fromStdString(path), "--width", "4", "--save-every", "1"});
  ASSERT_NE(port, 0u);
  CTestParticipant p(port);
  ASSERT_TRUE(p.WaitForReceived(12 + 20 + 2 * 4 * 200));
  p.Send(Ext(CExtensionRecord{EXT_HELLO, {kExtensionVersion, 0}, {"ann"}}));
  // The folder goes: every save fails (root writes anywhere, so permissions would not do).
  std::filesystem::remove_all(folder);
  p.Send(CellsRecord({0, 0, 1, 1}, {MakeCell(0x1F, 'x')}));
  EXPECT_TRUE(PumpUntil([&] { return Said(p.Received(), "The server could not save the picture"); }, 10000));
  EXPECT_TRUE(server.WaitForError("the picture could not be saved")) << server.ErrorSaid().constData();
  std::filesystem::create_directory(folder);
  EXPECT_TRUE(PumpUntil([&] { return Said(p.Received(), "The server has saved the picture again."); }, 15000));
  EXPECT_EQ(ReadWholeFile<Bytes>(path).size(), 2u * 4 * 200);
  EXPECT_EQ(server.Stop(SIGTERM), 0);
}
