// The web transport on 127.0.0.1 beside a real server: the answers to good and bad
// requests, and the spectators' WebSocket (its greeting, the relay, the counts, and what
// a spectator may not do).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QWebSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/font_table.h"
#include "model/glyph_font.h"
#include "model/picture_look.h"
#include "model/row_cell_grid.h"
#include "model/text_palette.h"
#include "records/extension_record.h"
#include "records/record_decoder.h"
#include "support/test_participant.h"
#include "server/listening_socket.h"
#include "server/serving_socket.h"
#include "server/greeting.h"
#include "server/shared_picture.h"
#include "web/web_content.h"
#include "web/web_server.h"
#include "support/same_cells.h"

namespace {

// A record server holding a 3 x 2 picture runs beside a web server attached to its hub. Plain
// requests go in as raw bytes over TCP and the whole answer is collected; spectators connect by
// WebSocket and gather binary messages as one stream of records and text messages as counts.
// Changes enter through a test participant of the record server, pass the hub and should reach the
// spectators unaltered. Waiting is mostly done by pumping the event loop, which the Qt sockets of
// the tests need to make progress.
QByteArray AsBytes(const Bytes& bytes) { return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())); }

class WebServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = std::make_unique<CRowCellGrid>(3, 2);
    // Attribute and character depend on the position, so a cell in the wrong place shows: (2, 1)
    // has attribute 0x21 and the character c.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) grid->SetCell(x, y, MakeCell(0x10 * x + y, 'a' + x));
    server = StartTestServer(*grid);
    ASSERT_NE(server, nullptr);
    font.glyphWidth = 8;
    font.glyphHeight = 16;
    palette.SetDefaultColours();
    web = std::make_unique<CWebServer>(server->Hub(), font, palette);
    // Port 0 lets the system pick a free one, which the tests then ask for with GetPort.
    ASSERT_TRUE(web->Listen(0, "127.0.0.1")) << web->ErrorText().toStdString();
  }
  // Clients go first, then the web server, and last the server whose hub it was given: the hub has
  // to outlive the web server.
  void TearDown() override {
    spectators.clear();
    web.reset();
    server.reset();
  }

  // What the server answers to the bytes of request, up to its close.
  QByteArray Ask(const QByteArray& request) {
    // The answer is read until the server closes the connection. If it never does, the wait runs
    // out and what has arrived so far is returned, so the caller's check of the content decides.
    QTcpSocket client;
    client.connectToHost("127.0.0.1", static_cast<quint16>(web->GetPort()));
    EXPECT_TRUE(PumpUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write(request);
    QByteArray answer;
    PumpUntil([&] {
      answer += client.readAll();
      return client.state() == QAbstractSocket::UnconnectedState;
    });
    return answer + client.readAll();
  }
  // Without a line end indexOf gives -1 and the result is empty, which matches no expected status.
  static QByteArray StatusLine(const QByteArray& answer) { return answer.left(answer.indexOf("\r\n")); }

  // A spectator that has its greeting, of web or of the server on webPort.
  QWebSocket& Spectator(unsigned webPort = 0) {
    // The handlers keep a reference to the watcher. Each one is allocated by itself, so that
    // reference stays good when the vector grows.
    spectators.push_back(std::make_unique<Watcher>());
    Watcher& w = *spectators.back();
    // Connected before the socket is opened, so no early message is missed.
    QObject::connect(&w.socket, &QWebSocket::binaryMessageReceived, [&w](const QByteArray& m) { w.records += m; });
    QObject::connect(&w.socket, &QWebSocket::textMessageReceived, [&w](const QString& m) { w.texts.push_back(m); });
    w.socket.open(QUrl("ws://127.0.0.1:" + QString::number(webPort != 0 ? webPort : web->GetPort()) + "/session"));
    // 44 bytes are the greeting for the 3 x 2 picture, its size record and its cells record; a
    // picture of another size would need another number.
    EXPECT_TRUE(PumpUntil([&] { return w.records.size() >= 12 + 20 + 12; }));
    return w.socket;
  }

  // Binary messages are appended without their boundaries, because the tests compare record bytes
  // and not how they were cut into messages.
  struct Watcher {
    QWebSocket socket;
    QByteArray records;
    std::vector<QString> texts;
  };

  std::unique_ptr<CRowCellGrid> grid;
  std::unique_ptr<CListeningSocket> server;
  CGlyphFont font{8, 16, 256};
  CTextPalette palette{16};
  std::unique_ptr<CWebServer> web;
  std::vector<std::unique_ptr<Watcher>> spectators;
};

TEST_F(WebServerTest, ServesThePageTheFontAndThePalette) {
  // The query is no part of the path, so this is still the page at the root.
  const QByteArray page = Ask("GET /?bare HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(StatusLine(page), "HTTP/1.1 200 OK");
  EXPECT_TRUE(page.contains("Content-Type: text/html")) << page.left(300).toStdString();
  EXPECT_TRUE(page.contains("<canvas"));
  EXPECT_TRUE(Ask("GET /page.js HTTP/1.1\r\n\r\n").contains("REC_CELLS"));
  const QByteArray head = Ask("HEAD /page.css HTTP/1.0\r\n\r\n");
  EXPECT_EQ(StatusLine(head), "HTTP/1.1 200 OK");
  EXPECT_TRUE(head.endsWith("\r\n\r\n")) << "a HEAD answer has no body";

  const QByteArray fontAnswer = Ask("GET /font HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(fontAnswer.endsWith(CWebContent::FontBytes(font)));
  // Three bytes come first, then one for each 8-pixel line of 256 glyphs of 16 lines: 4099 in all.
  EXPECT_EQ(CWebContent::FontBytes(font).size(), 3 + 256 * 16);
  EXPECT_TRUE(Ask("GET /palette HTTP/1.1\r\n\r\n").endsWith(CWebContent::PaletteJson(palette)));
  // What bit 7 means, as the picture was read: the page draws the background by it.
  EXPECT_TRUE(Ask("GET /display HTTP/1.1\r\n\r\n").endsWith(R"({"iceColours":true})"));
  CTextPalette own(16);
  // An entry takes three bytes, so 3 to 5 are the second colour. The 0x05 checks that a small
  // value keeps its leading zero: #12ab05.
  own.entries[3] = 0x12;
  own.entries[4] = 0xAB;
  own.entries[5] = 0x05;
  const QByteArray json = CWebContent::PaletteJson(own);
  EXPECT_TRUE(json.startsWith("[\"#000000\",\"#12ab05\",\"#000000\",")) << json.toStdString();
  EXPECT_EQ(json.count('#'), 16);
}

// Behind a proxy: every address the page uses is relative, so it works under a prefix;
// the style and script go by names that change with their bytes and may be kept for
// good, the page is asked for again, and what tells the session is never stored.
TEST_F(WebServerTest, ThePageWorksUnderAPrefixAndItsStaticPartsMayBeCached) {
  const QByteArray page = Ask("GET / HTTP/1.1\r\n\r\n");
  const QRegularExpression versioned(R"re(src="(page\.[0-9a-f]{16}\.js)")re");
  const QRegularExpressionMatch script = versioned.match(QString::fromUtf8(page));
  ASSERT_TRUE(script.hasMatch()) << page.toStdString();
  EXPECT_TRUE(QRegularExpression(R"re(href="page\.[0-9a-f]{16}\.css")re").match(QString::fromUtf8(page)).hasMatch());
  EXPECT_TRUE(page.contains("Cache-Control: no-cache\r\n"));
  const QByteArray js = Ask("GET /" + script.captured(1).toUtf8() + " HTTP/1.1\r\n\r\n");
  EXPECT_EQ(StatusLine(js), "HTTP/1.1 200 OK");
  EXPECT_TRUE(js.contains("Cache-Control: public, max-age=31536000, immutable\r\n"));
  // No address of the page or its script starts at the server's root.
  const QRegularExpression absolute(R"re((src|href)="/|fetch\(\s*['"]/|['"]/session['"])re");
  EXPECT_FALSE(absolute.match(QString::fromUtf8(page)).hasMatch());
  EXPECT_FALSE(absolute.match(QString::fromUtf8(js)).hasMatch());
  for (const char* path : {"/font", "/palette", "/display"})
    EXPECT_TRUE(Ask(QByteArray("GET ") + path + " HTTP/1.1\r\n\r\n").contains("Cache-Control: no-store\r\n")) << path;
}

TEST_F(WebServerTest, AnswersBadRequestsWithTheirStatus) {
  // The long X field alone is as large as the limit, so with the request line the head must exceed
  // it. For the WebSocket, a missing upgrade or a version other than 13 gives 426, while a key
  // that is not 16 bytes in base64 gives 400; the method is judged before either.
  const struct {
    QByteArray request;
    QByteArray status;
  } cases[] = {
      {"GET /nothing HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
      {"nonsense\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"GET / HTTP/3\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported"},
      {"GET / HTTP/1.1\r\nX: " + QByteArray(CWebServer::kMaxHeadBytes, 'a') + "\r\n\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      // The WebSocket asked for wrongly.
      {"GET /session HTTP/1.1\r\n\r\n", "HTTP/1.1 426 Upgrade Required"},
      {"GET /session HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 8\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
       "HTTP/1.1 426 Upgrade Required"},
      {"GET /session HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
       "Sec-WebSocket-Key: short\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"POST /session HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
  };
  // Each request has its own connection. The failure message is cut to 80 bytes because of the
  // oversized head.
  for (const auto& c : cases) EXPECT_EQ(StatusLine(Ask(c.request)), c.status) << c.request.left(80).toStdString();
  // The server still serves after all of them.
  EXPECT_EQ(StatusLine(Ask("GET / HTTP/1.1\r\n\r\n")), "HTTP/1.1 200 OK");
}

// A client that sends half a request, or takes no answer, is not waited for long.
TEST_F(WebServerTest, ASlowClientIsAnsweredRequestTimeout) {
  // The last argument is the time allowed for a request, here 200 milliseconds, to keep the test
  // short.
  CWebServer quick(server->Hub(), font, palette, true, 200);
  ASSERT_TRUE(quick.Listen(0, "127.0.0.1"));
  QTcpSocket client;
  client.connectToHost("127.0.0.1", static_cast<quint16>(quick.GetPort()));
  ASSERT_TRUE(PumpUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  // The blank line is left out, so the head never becomes complete and the time has to run out.
  client.write("GET / HTTP/1.1\r\nHost: x\r\n");
  QByteArray answer;
  EXPECT_TRUE(PumpUntil([&] {
    answer += client.readAll();
    return client.state() == QAbstractSocket::UnconnectedState;
  }));
  EXPECT_EQ(StatusLine(answer + client.readAll()), "HTTP/1.1 408 Request Timeout");
}

TEST_F(WebServerTest, ASpectatorGetsTheGreetingThenEveryRelayedRecord) {
  QWebSocket& socket = Spectator();
  Watcher& w = *spectators.back();
  // Row by row, the order in which the cells record lists its rectangle.
  std::vector<cell> cells;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) cells.push_back(grid->GetCell(x, y));
  const Bytes greeting = Join({SizeRecord(3, 2), CellsRecord({0, 0, 3, 2}, cells)});
  EXPECT_EQ(w.records, AsBytes(greeting));

  CTestParticipant participant(server->GetPort());
  ASSERT_TRUE(participant.WaitConnected());
  // The participant is greeted too; having its greeting shows it has joined before it sends.
  ASSERT_TRUE(participant.WaitForReceived(greeting.size()));
  // Two kinds of record in one send: both must arrive, in this order and byte for byte.
  const Bytes change = Join({CellsRecord({1, 1, 2, 2}, {MakeCell(0x4F, 'Q')}), InsertRowRecord(0)});
  participant.Send(change);
  // Waiting for at least this many bytes and then comparing the whole also catches a record that
  // is sent twice.
  EXPECT_TRUE(PumpUntil([&] { return w.records.size() >= static_cast<qsizetype>(greeting.size() + change.size()); }));
  EXPECT_EQ(w.records, AsBytes(Join({greeting, change})));
  // The counts come as text: this one and the participant.
  EXPECT_TRUE(PumpUntil([&] { return !w.texts.empty() && w.texts.back() == "{\"participants\":1,\"spectators\":1}"; }))
      << (w.texts.empty() ? std::string("no counts") : w.texts.back().toStdString());
  EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(WebServerTest, ASpectatorThatSendsIsClosedAloneAndTheOthersGoOn) {
  QWebSocket& talker = Spectator();
  QWebSocket& quiet = Spectator();
  // Both must be counted first, or the later drop to 1 could not be told from a spectator still
  // arriving.
  ASSERT_TRUE(PumpUntil([&] { return web->Spectators() == 2; }));
  // Starts as a code the test does not expect, so a disconnect that is never signalled fails too.
  QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal;
  QObject::connect(&talker, &QWebSocket::disconnected, [&] { code = talker.closeCode(); });
  talker.sendTextMessage("hello");
  EXPECT_TRUE(PumpUntil([&] { return talker.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(code, QWebSocketProtocol::CloseCodeProtocolError);
  EXPECT_TRUE(PumpUntil([&] { return web->Spectators() == 1; }));

  CTestParticipant participant(server->GetPort());
  ASSERT_TRUE(participant.WaitConnected());
  // The last spectator is the quiet one. An insert row record is 8 bytes; the counts that change
  // when the participant joins arrive as text and do not add to this size.
  const qsizetype had = spectators.back()->records.size();
  participant.Send(InsertRowRecord(1));
  EXPECT_TRUE(PumpUntil([&] { return spectators.back()->records.size() == had + 8; }));
  EXPECT_EQ(quiet.state(), QAbstractSocket::ConnectedState);
}

// The picture a spectator draws from what it was sent.
std::unique_ptr<CRowCellGrid> Drawn(const QByteArray& records, std::int32_t width, std::int32_t height) {
  // Replays the records from the start on each call, through a decoder in the client's role, onto
  // a blank picture. The width and height must be those of the server's picture for the comparison
  // with it to mean anything.
  CRowCellGrid blank(width, height);
  CSharedPicture picture(blank);
  CRecordDecoder decoder(picture, CRecordDecoder::Role::kClient);
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(records.data()), static_cast<std::size_t>(records.size()));
  auto drawn = std::make_unique<CRowCellGrid>(width, height);
  picture.Greeting()->CopyTo(*drawn);
  return drawn;
}

// A spectator that reads nothing, with a small receive buffer: asked for by hand.
int StalledSpectator(unsigned port) {
  // A plain socket is used because a QWebSocket would read whatever comes in as soon as the event
  // loop runs.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connecting, so the small window holds from the start and the server's data soon
  // backs up.
  const int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  const char request[] =
      "GET /session HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
  // The terminating zero is not sent. A short write counts as failure, and on success the caller
  // has to close the descriptor.
  return ::write(fd, request, sizeof request - 1) == static_cast<ssize_t>(sizeof request - 1) ? fd : -1;
}

// One that takes nothing is cut off, alone, once it has taken nothing for as long as a
// stalled participant; one that reads ends with the server's picture, and nobody waits.
TEST_F(WebServerTest, ASpectatorThatCannotKeepUpIsCutOffAloneAndHoldsNobodyUp) {
  // Connecting and writing block but need no event loop here: the kernel takes the connection for
  // the listening socket.
  const int stalled = StalledSpectator(web->GetPort());
  ASSERT_GE(stalled, 0);
  Spectator();
  Watcher& reading = *spectators.back();
  // The flood may start only when both are spectators, or the stalled one might miss it and never
  // fall behind.
  ASSERT_TRUE(PumpUntil([&] { return web->Spectators() == 2; }));
  CTestParticipant participant(server->GetPort());
  ASSERT_TRUE(participant.WaitConnected());

  // More than a spectator may have waiting, in whole-picture records.
  const Bytes one = CellsRecord({0, 0, 3, 2}, std::vector<cell>(6, MakeCell(0x1F, 'z')));
  // About eight times the allowed backlog, rounded down to whole records, so that buffers on the
  // way cannot swallow the excess.
  const std::size_t count = static_cast<std::size_t>(CSpectatorGroup::kBehindBytes) / one.size() * 8;
  Bytes flood;
  flood.reserve(count * one.size());
  for (std::size_t i = 0; i < count; ++i) flood.insert(flood.end(), one.begin(), one.end());
  // Differs from the flood, so seeing it in the hub means everything before it has been taken in.
  const Bytes last = CellsRecord({0, 0, 3, 2}, std::vector<cell>(6, MakeCell(0x2E, 'E')));
  flood.insert(flood.end(), last.begin(), last.end());
  participant.Send(flood);
  CRowCellGrid now(3, 2);
  // Both conditions matter: the hub has reached the last record, and the reading spectator draws
  // the same picture.
  EXPECT_TRUE(PumpUntil([&] {
    server->Hub().CopyPicture(now);
    return now.GetCell(0, 0) == MakeCell(0x2E, 'E') && SameCells(*Drawn(reading.records, 3, 2), now);
  }, 30000));
  // The stalled spectator must not make the hub hold back the participants.
  EXPECT_FALSE(server->Hub().Paused());
  EXPECT_TRUE(PumpUntil([&] { return web->Spectators() == 1; }, 30000));
  EXPECT_EQ(reading.socket.state(), QAbstractSocket::ConnectedState);
  ::close(stalled);
}

// When the relay outruns the spectators' thread, nobody is cut off: each is sent the
// picture as it stands and goes on from there.
TEST_F(WebServerTest, SpectatorsTheirThreadCannotKeepUpWithAreSentThePictureAgain) {
  CWebServer small(server->Hub(), font, palette, true, CWebServer::kRequestMs, 4096);
  ASSERT_TRUE(small.Listen(0, "127.0.0.1"));
  Spectator(small.GetPort());
  Watcher& w = *spectators.back();
  CTestParticipant participant(server->GetPort());
  ASSERT_TRUE(participant.WaitConnected());

  const Bytes one = CellsRecord({0, 0, 3, 2}, std::vector<cell>(6, MakeCell(0x1F, 'z')));
  Bytes flood;
  for (int i = 0; i < 2000; ++i) flood.insert(flood.end(), one.begin(), one.end());
  const Bytes last = CellsRecord({0, 0, 3, 2}, std::vector<cell>(6, MakeCell(0x2E, 'E')));
  flood.insert(flood.end(), last.begin(), last.end());
  participant.Send(flood);
  // Without the event loop, so the spectators' thread takes nothing while it comes in.
  for (int i = 0; i < 500 && participant.Socket().bytesToWrite() > 0; ++i) participant.Socket().waitForBytesWritten(10);
  CRowCellGrid now(3, 2);
  for (int i = 0; i < 1000 && now.GetCell(0, 0) != MakeCell(0x2E, 'E'); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server->Hub().CopyPicture(now);
  }
  ASSERT_EQ(now.GetCell(0, 0), MakeCell(0x2E, 'E'));

  EXPECT_TRUE(PumpUntil([&] { return SameCells(*Drawn(w.records, 3, 2), now); }));
  EXPECT_LT(w.records.size(), static_cast<qsizetype>(flood.size()));
  EXPECT_EQ(small.Spectators(), 1u);
  EXPECT_EQ(w.socket.state(), QAbstractSocket::ConnectedState);
  // Greeted again, it is told again who is there, in place of what it may have missed:
  // by now the participant, a guest.
  std::vector<QString> wholes;
  std::copy_if(w.texts.begin(), w.texts.end(), std::back_inserter(wholes),
               [](const QString& t) { return t.contains("\"whole\":true"); });
  ASSERT_GE(wholes.size(), 2u);
  EXPECT_FALSE(wholes.front().contains("\"join\""));
  EXPECT_TRUE(wholes.back().contains("\"guest\":true")) << wholes.back().toStdString();
  // And the relay goes on from that picture.
  const Bytes after = CellsRecord({1, 1, 2, 2}, {MakeCell(0x4F, 'Q')});
  const qsizetype had = w.records.size();
  participant.Send(after);
  EXPECT_TRUE(PumpUntil([&] { return w.records.size() == had + static_cast<qsizetype>(after.size()); }));
  EXPECT_EQ(w.records.right(static_cast<qsizetype>(after.size())), AsBytes(after));
}

TEST_F(WebServerTest, StoppingClosesTheSpectatorsAndRefusesNewOnes) {
  QWebSocket& socket = Spectator();
  // Stopped but not destroyed, so the port can still be asked for below.
  web->Stop();
  EXPECT_TRUE(PumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
  QTcpSocket late;
  late.connectToHost("127.0.0.1", static_cast<quint16>(web->GetPort()));
  // The attempt must end unconnected, whether it is refused outright or closed after being taken.
  EXPECT_TRUE(PumpUntil([&] { return late.state() == QAbstractSocket::UnconnectedState; }));
}

// The page is told the picture's look before its cells, and again in its place among the
// records when it changes; a font named there is had by its name.
TEST_F(WebServerTest, ASpectatorIsToldTheLookFirstAndWhereItChanges) {
  QWebSocket socket;
  std::vector<QByteArray> messages;  // "T" or "B", then the message
  QObject::connect(&socket, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { messages.push_back("B" + m); });
  QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& m) {
    if (m.contains("\"look\"")) messages.push_back("T" + m.toUtf8());
  });
  socket.open(QUrl("ws://127.0.0.1:" + QString::number(web->GetPort()) + "/session"));
  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 2; }));
  EXPECT_EQ(messages[0], "T" + CWebContent::LookJson(CPictureLook::Standard()));
  EXPECT_TRUE(messages[1].startsWith("B\x01"));  // REC_SIZE

  CTestParticipant participant(server->GetPort());
  ASSERT_TRUE(participant.WaitConnected());
  const Bytes before = CellsRecord({0, 0, 1, 1}, {MakeCell(0x1E, 'x')});
  const Bytes after = CellsRecord({1, 0, 2, 1}, {MakeCell(0x1E, 'y')});
  CPictureLook own = CPictureLook::Standard();
  own.ownHeight = 2;
  own.ownCount = 256;
  own.ownGlyphs.assign(512, 0x81);
  participant.Send(before);
  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 3; }));
  server->Hub().ChangeLook(nullptr, own);
  participant.Send(after);
  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 5; }));
  EXPECT_EQ(messages[2], "B" + AsBytes(before));
  EXPECT_EQ(messages[3], "T" + CWebContent::LookJson(own));
  EXPECT_TRUE(messages[3].contains(QByteArray(512, '\x81').toBase64()));
  EXPECT_EQ(messages[4], "B" + AsBytes(after));

  const QByteArray vga50 = Ask("GET /font/IBM%20VGA50 HTTP/1.1\r\n\r\n");
  CGlyphFont eight(8, 8, 256);
  ASSERT_TRUE(CFontTable::Load(*CFontTable::Find("IBM VGA50"), eight));
  EXPECT_TRUE(vga50.endsWith(CWebContent::FontBytes(eight)));
  EXPECT_EQ(CWebContent::FontBytes(eight).size(), 3 + 256 * 8);
  // A name of no font here is drawn in the standard one, as the editor draws it.
  CGlyphFont standard(8, 16, 256);
  ASSERT_TRUE(CFontTable::Load(CFontTable::Standard(), standard));
  EXPECT_TRUE(Ask("GET /font/Amiga%20Topaz HTTP/1.1\r\n\r\n").endsWith(CWebContent::FontBytes(standard)));
}

// Who is there, the chat kept and the description come before the picture, as one
// message in place of whatever the page knew; then every coming, going, cursor move and
// chat line in its place among the records, a guest's too once nobody speaks the extension.
TEST_F(WebServerTest, ASpectatorIsToldThePresenceOnArrivalThenEveryChangeInOrder) {
  CTestParticipant ann(server->GetPort());
  ASSERT_TRUE(ann.WaitConnected());
  Bytes announced;
  CExtensionRecord{EXT_HELLO, {1, 0}, {"Ann"}}.AppendTo(announced);
  CExtensionRecord{EXT_DESCRIPTION, {}, {"Harbour", "Ann", "", "", ""}}.AppendTo(announced);
  CExtensionRecord{EXT_CHAT, {0, 0}, {"", "hello all"}}.AppendTo(announced);
  ann.Send(announced);
  // Its own line comes back to it once the server has taken all three.
  auto annHas = [&](const std::string& text) {
    return std::search(ann.Received().begin(), ann.Received().end(), text.begin(), text.end()) != ann.Received().end();
  };
  ASSERT_TRUE(PumpUntil([&] { return annHas("ll"); }));

  QWebSocket socket;
  std::vector<QByteArray> messages;  // "T" or "B", then the message; the counts left out
  QObject::connect(&socket, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { messages.push_back("B" + m); });
  QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& m) {
    if (!m.startsWith("{\"participants\"")) messages.push_back("T" + m.toUtf8());
  });
  socket.open(QUrl("ws://127.0.0.1:" + QString::number(web->GetPort()) + "/session"));
  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 3; }));
  EXPECT_TRUE(messages[0].startsWith("T{\"look\""));
  EXPECT_TRUE(messages[2].startsWith("B\x01"));  // REC_SIZE
  auto presence = [&](std::size_t i) {
    return messages.at(i).startsWith("T") ? QJsonDocument::fromJson(messages.at(i).mid(1)).object() : QJsonObject();
  };
  const QJsonObject arrival = presence(1);
  EXPECT_TRUE(arrival["whole"].toBool());
  const QJsonArray state = arrival["presence"].toArray();
  ASSERT_EQ(state.size(), 3) << messages[1].toStdString();
  const QJsonObject join = state[0]["join"].toObject();
  EXPECT_EQ(join["alias"], "Ann");
  EXPECT_EQ(join["guest"], false);
  const int id = join["id"].toInt();
  EXPECT_NE(id, 0);
  EXPECT_EQ(state[1]["chat"]["text"], "hello all");
  EXPECT_EQ(state[1]["chat"]["alias"], "Ann");
  EXPECT_EQ(state[2]["description"]["title"], "Harbour");
  EXPECT_EQ(state[2]["description"]["author"], "Ann");

  Bytes moves;
  CExtensionRecord{EXT_CURSOR, {0, 2, 1, 0, 0, 2, 1, 0}, {}}.AppendTo(moves);
  const Bytes change = CellsRecord({1, 1, 2, 2}, {MakeCell(0x4F, 'Q')});
  moves.insert(moves.end(), change.begin(), change.end());
  CExtensionRecord{EXT_CHAT, {0, 0}, {"", "bye"}}.AppendTo(moves);
  moves.push_back(0);  // REC_TERMINATE
  moves.insert(moves.end(), 3, 0);
  ann.Send(moves);
  ann.Socket().disconnectFromHost();
  // What came after the greeting, a record run or a presence item at a time: runs of
  // the extension's records may share a message.
  auto events = [&] {
    std::vector<QByteArray> out;
    for (std::size_t i = 3; i < messages.size(); ++i) {
      if (messages[i].startsWith("B")) out.push_back(messages[i]);
      else
        for (const QJsonValue item : presence(i)["presence"].toArray())
          out.push_back("T" + QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact));
    }
    return out;
  };
  auto item = [](const QJsonObject& object) { return "T" + QJsonDocument(object).toJson(QJsonDocument::Compact); };
  auto shown = [&] {
    std::string all;
    for (const QByteArray& m : messages) all += m.toStdString().substr(0, 100) + "\n";
    return all;
  };
  ASSERT_TRUE(PumpUntil([&] { return events().size() >= 4; })) << shown();
  std::vector<QByteArray> seen = events();
  EXPECT_EQ(seen[0], item({{"cursor", QJsonObject{{"id", id}, {"column", 2}, {"row", 1},
                                                  {"selection", QJsonArray{0, 0, 2, 1}}, {"idle", false}}}}));
  EXPECT_EQ(seen[1], "B" + AsBytes(change));
  EXPECT_TRUE(seen[2].contains("\"text\":\"bye\"")) << seen[2].toStdString();
  EXPECT_EQ(seen[3], item({{"leave", id}}));

  // A peer of the original records, now that nobody speaks the extension: a guest.
  CTestParticipant guest(server->GetPort());
  ASSERT_TRUE(guest.WaitConnected());
  guest.Send(change);
  ASSERT_TRUE(PumpUntil([&] { return events().size() >= 6; })) << shown();
  seen = events();
  EXPECT_TRUE(seen[4].contains("\"guest\":true")) << seen[4].toStdString();
  EXPECT_EQ(seen[5], "B" + AsBytes(change));
}

}  // namespace
