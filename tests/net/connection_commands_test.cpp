// Start Server, Connect to Server and Break Connection on real documents, with every
// prompt and message through the scripted modal service and every server on 127.0.0.1.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTcpServer>
#include <cstdio>
#include <QWebSocket>
#include <memory>
#include <string>

#include <unistd.h>

#include "app_ids/resource_ids.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/spin_button_ctrl.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/row_cell_grid.h"
#include "net/client_socket.h"
#include "server/listening_socket.h"
#include "net_dialogs/server_options_dialog.h"
#include "support/connection_answers.h"
#include "support/loopback_peer.h"
#include "support/scripted_modal_service.h"
#include "support/temp_dir.h"
#include "web/web_server.h"

namespace {

// Runs a document's connection commands from the menu id to the result on sockets and pictures. A
// test queues a script for the coming dialog, sends the id through OnCmdMsg, which runs that
// script while the command executes, and then checks the document, its messages and the values it
// remembers. Answers must be queued before the command. What depends on the network arrives only
// when the event loop turns, so such checks pump until it holds. Remembered values are statics of
// CQuorvelDoc, shared by its documents, and the fixture resets them for each of its tests.
QLineEdit* Edit(CDialog& d, int id) { return DialogEdit(d, id); }

// Passing a CCmdUI makes OnCmdMsg report the command's state instead of executing it, which is
// what the same call with nullptr does. Asking about ID_BREAK_CONNECTION therefore leaves a
// connection up.
bool Enabled(CQuorvelDoc& doc, unsigned id) {
  CCmdUI ui(id);
  doc.OnCmdMsg(id, &ui);
  return ui.IsEnabled();
}

class ConnectionCommands : public ::testing::Test {
 protected:
  // These fields are static and outlive both document and test, so an alias or port left by one
  // test would turn up as the preset in the next one's dialog.
  void SetUp() override {
    CQuorvelDoc::s_strServerBindAddress = "127.0.0.1";
    CQuorvelDoc::s_strServerAlias.clear();
    CQuorvelDoc::s_strClientAlias.clear();
    CQuorvelDoc::s_strServerAddress.clear();
    CQuorvelDoc::g_nServerPort = 700;
    CQuorvelDoc::s_nListenPort = 700;
    CQuorvelDoc::s_bWebPage = 0;
  }
  void TearDown() override {
    // Documents go first, while the modal service still exists; pumping then lets the events they
    // left behind run out before the next test begins.
    docs.clear();
    PumpBriefly();
    CQuorvelDoc::s_strServerBindAddress.clear();
  }
  CQuorvelDoc& NewDoc() {
    // The vector holds pointers, so a reference handed out earlier stays valid when a later call
    // makes the vector grow; several tests keep host and guest side by side.
    docs.push_back(std::make_unique<CQuorvelDoc>());
    CQuorvelDoc& doc = *docs.back();
    // The unique_ptr owns the document. If closing also deleted it, as OnCloseDocument may when
    // this flag is on, the object would be destroyed twice.
    doc.m_bAutoDelete = false;
    EXPECT_TRUE(doc.OnNewDocument());
    return doc;
  }
  // Starts a server on a free port; answers the port, 0 on failure.
  unsigned Serve(CQuorvelDoc& doc) {
    // The dialog's answer is queued before the command because the prompt is answered inside
    // OnCmdMsg. The event loop is not pumped here, so on return the document's own client may
    // still be waiting for its greeting.
    const unsigned port = FreePort();
    AnswerServerDialog(modal, "host", port);
    doc.OnCmdMsg(ID_START_SERVER, nullptr);
    return doc.m_pListeningSocket != nullptr ? port : 0;
  }
  // Both pointers count because a serving document holds both: its listening socket, and a client
  // joined to that server over the loopback.
  static bool Alone(const CQuorvelDoc& doc) {
    return doc.m_pClientSocket == nullptr && doc.m_pListeningSocket == nullptr;
  }

  // Declared before docs, so it is built first and destroyed last; a document that shows a message
  // while it goes still finds the service.
  CScriptedModalService modal;
  std::vector<std::unique_ptr<CQuorvelDoc>> docs;
};

TEST(ServerOptionsDialog, ShowsItsTextsAndChecksThePort) {
  CScriptedModalService modal;
  CServerOptionsDialog dlg;
  dlg.m_strAlias = "pat";
  // The script runs inside DoModal with the dialog open. It presses OK three times: 65536 and "x"
  // are refused and leave the dialog open, 0 is accepted and ends it.
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(Edit(d, IDC_ALIAS)->text(), "pat");
    EXPECT_EQ(Edit(d, IDC_PORT)->text(), "700");
    EXPECT_EQ(Edit(d, IDC_ALIAS)->maxLength(), 30);
    // The labels' mnemonics lead to their fields (and show no '&').
    int named = 0;
    for (QLabel* label : d.findChildren<QLabel*>()) {
      const QWidget* field = label->text() == "A&lias:" ? Edit(d, IDC_ALIAS)
                             : label->text() == "&Port:" ? Edit(d, IDC_PORT)
                                                         : nullptr;
      if (field == nullptr) continue;
      EXPECT_EQ(label->buddy(), field);
      ++named;
    }
    EXPECT_EQ(named, 2);
    auto* spin = qobject_cast<CSpinButtonCtrl*>(d.GetDlgItem(IDC_PORT_SPIN));
    int lower = -1, upper = -1;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 65535);
    // One above the upper limit of 65535, so it checks the range, while "x" further down checks
    // that the text is a number at all.
    Edit(d, IDC_PORT)->setText("65536");
    d.ClickButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    Edit(d, IDC_PORT)->setText("x");
    d.ClickButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    Edit(d, IDC_ALIAS)->setText("sam");
    Edit(d, IDC_PORT)->setText("0");
    d.ClickButton(IDOK);
    return d.GetResult();
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strAlias, "sam");
  EXPECT_EQ(dlg.m_nPort, 0u);
  // One message for each refused OK, in the order they were pressed. Port 0 adds none, since the
  // range includes it.
  EXPECT_EQ(modal.MessageTexts(), (std::vector<std::string>{"Please enter an integer between 0 and 65535.",
                                                            "Please enter a positive integer."}));
  ASSERT_FALSE(modal.GetShown().empty());
  // The dialog is last in the list although two message boxes appeared while it was open, so an
  // entry for a dialog follows those of the boxes raised within it.
  EXPECT_EQ(modal.GetShown().back().kind, CScriptedModalService::Shown::dialog);
  EXPECT_EQ(modal.GetShown().back().text, "Server Options");
}

TEST_F(ConnectionCommands, CancelChangesNothingNotEvenTheRememberedValues) {
  CQuorvelDoc& doc = NewDoc();
  CQuorvelDoc::s_strServerAlias = "kept";
  CQuorvelDoc::g_nServerPort = 701;
  // Both dialogs use the same ids for alias and port, so one script serves for either command. It
  // edits the fields first, so that a value stored before the button is known would show up below.
  for (unsigned id : {ID_START_SERVER, ID_CONNECT_TO_SERVER}) {
    modal.QueueDialog([](CDialog& d) {
      Edit(d, IDC_ALIAS)->setText("changed");
      Edit(d, IDC_PORT)->setText("9");
      d.ClickButton(IDCANCEL);
      return d.GetResult();
    });
    doc.OnCmdMsg(id, nullptr);
  }
  EXPECT_TRUE(Alone(doc));
  EXPECT_EQ(CQuorvelDoc::s_strServerAlias, "kept");
  EXPECT_EQ(CQuorvelDoc::s_strClientAlias, "");
  EXPECT_EQ(CQuorvelDoc::g_nServerPort, 701u);
  EXPECT_TRUE(modal.MessageTexts().empty());
}

// Record to: the session's record starts with the picture served; a file that holds
// something already is never written over, and the server does not start.
TEST_F(ConnectionCommands, StartServerRecordsTheSessionToTheFileNamed) {
  CTempDir dir;
  const std::string path = dir.Path("session.qrec");
  // The first round finds no file and serves; the second names the same path, now filled by the
  // first, and must be refused. Each round has its own document and port, so only the file can
  // make the difference.
  for (int attempt = 0; attempt < 2; ++attempt) {
    CQuorvelDoc& doc = NewDoc();
    const unsigned port = FreePort();
    modal.QueueDialog([&](CDialog& d) {
      DialogEdit(d, IDC_PORT)->setText(QString::number(port));
      DialogEdit(d, IDC_RECORD_FILE)->setText(QString::fromStdString(path));
      // Saves a picture of the dialog only when the environment variable names a directory, and
      // only in the first round; an ordinary run skips it.
      if (const QByteArray shots = qgetenv("QUORVEL_SCREENSHOT_DIR"); !shots.isEmpty() && attempt == 0) {
        EXPECT_TRUE(d.grab().save(QString::fromLocal8Bit(shots) + "/server_options.png", "PNG"));
      }
      d.ClickButton(IDOK);
      return d.GetResult();
    });
    doc.OnCmdMsg(ID_START_SERVER, nullptr);
    // Expects false in round 0, where the server runs, and true in round 1, where the refused
    // recording must leave neither listener nor client.
    EXPECT_EQ(Alone(doc), attempt == 1);
    // Ends the first round's server, so that its recording is finished before the second round and
    // before the file is read below.
    doc.OnBreakConnection();
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Larger than the 32057 bytes expected, so a recording that is too long shows in the size check
  // instead of being cut to fit.
  std::vector<unsigned char> bytes(64 * 1024);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  // The header, then the whole 80 x 200 picture at time 0 as its greeting travels.
  ASSERT_EQ(bytes.size(), 12u + 13u + 32032u);
  // The 32032 bytes of picture are 80 x 200 cells of 2 bytes, 32000 in all, plus 32 bytes of
  // record headers.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "QREC");
  EXPECT_EQ(bytes[12 + 8], 0);  // a picture
  const std::vector<std::string> texts = modal.MessageTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Cannot record the session!\nthe session could not be recorded to " + path +
                              ": the file already holds something");
}

TEST_F(ConnectionCommands, FailuresSayWhyAndLeaveTheDocumentAlone) {
  CQuorvelDoc& doc = NewDoc();
  // Port 0: the server gets a port of the system's, but the loopback cannot reach port 0.
  AnswerServerDialog(modal, "first", 0);
  doc.OnCmdMsg(ID_START_SERVER, nullptr);
  // This failure comes from the document's own client, after the listener was already up, so it
  // needs the event loop; the listener has to go as well before the document counts as alone.
  EXPECT_TRUE(PumpUntil([&] { return Alone(doc); }));
  // A port somebody else listens on.
  QTcpServer other;
  // Stays in scope to the end of the test, so the port is really occupied when the command tries
  // to listen on it. That failure is known at once, hence no pumping after it.
  ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
  const unsigned taken = other.serverPort();
  AnswerServerDialog(modal, "second", taken);
  doc.OnCmdMsg(ID_START_SERVER, nullptr);
  EXPECT_TRUE(Alone(doc));
  // A server that is not there: Connect returns at once and the window says it is
  // connecting until the refusal comes.
  const unsigned nobody = FreePort();
  AnswerClientDialog(modal, "me", "127.0.0.1", nobody);
  doc.OnCmdMsg(ID_CONNECT_TO_SERVER, nullptr);
  EXPECT_EQ(doc.ConnectionState(), "Connecting to 127.0.0.1:" + std::to_string(nobody) + "...");
  EXPECT_TRUE(PumpUntil([&] { return Alone(doc); }));
  // No address at all.
  AnswerClientDialog(modal, "me", "", nobody);
  doc.OnCmdMsg(ID_CONNECT_TO_SERVER, nullptr);
  EXPECT_TRUE(Alone(doc));
  const std::vector<std::string> texts = modal.MessageTexts();
  // Four attempts, one message each, so the index in texts is the number of the attempt.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Unable to connect to server!\nlocalhost:0 refused the connection: nothing is serving on port 0 there.");
  EXPECT_EQ(texts[1], "Unable to create listening socket!\nPort " + std::to_string(taken) +
                          " is already in use by another program or server.");
  EXPECT_EQ(texts[2], "Unable to connect to server!\n127.0.0.1:" + std::to_string(nobody) +
                          " refused the connection: nothing is serving on port " + std::to_string(nobody) + " there.");
  EXPECT_EQ(texts[3].substr(0, texts[3].find('\n')), "Unable to connect to server!");
  for (const auto& shown : modal.GetShown()) {
    if (shown.kind == CScriptedModalService::Shown::messageBox) {
      EXPECT_EQ(shown.caption, "Quorvel");
    }
  }
  EXPECT_EQ(doc.ConnectionState(), "");
  // Kept after the failures, and offered by the next prompt of any document.
  EXPECT_EQ(CQuorvelDoc::s_strServerAlias, "second");
  EXPECT_EQ(CQuorvelDoc::s_strClientAlias, "me");
  EXPECT_EQ(CQuorvelDoc::s_strServerAddress, "");
  EXPECT_EQ(CQuorvelDoc::g_nServerPort, nobody);
  CQuorvelDoc& another = NewDoc();
  modal.QueueDialog([&](CDialog& d) {
    EXPECT_EQ(Edit(d, IDC_ALIAS)->text(), "me");
    EXPECT_EQ(Edit(d, IDC_PORT)->text(), QString::number(nobody));
    return IDCANCEL;
  });
  another.OnCmdMsg(ID_CONNECT_TO_SERVER, nullptr);
  modal.QueueDialog([&](CDialog& d) {
    EXPECT_EQ(Edit(d, IDC_ALIAS)->text(), "second");
    // The client prompt has since stored another port in g_nServerPort, yet this prompt offers the
    // one typed for the server: the two dialogs remember their ports separately.
    EXPECT_EQ(Edit(d, IDC_PORT)->text(), QString::number(taken));  // remembered like the client's
    return IDCANCEL;
  });
  another.OnCmdMsg(ID_START_SERVER, nullptr);
}

TEST(ListeningSocketError, APrivilegedPortSaysWhatToDoInstead) {
  // The test needs a port the system refuses, and 700 is refused only to a user without root's
  // rights.
  if (::geteuid() == 0) GTEST_SKIP() << "root may listen on every port";
  CRowCellGrid picture(2, 2);
  CListeningSocket server(picture);
  ASSERT_FALSE(server.Create(700, "127.0.0.1"));
  EXPECT_EQ(server.ErrorText(),
            "Ports below 1024 can only be used by the system administrator (root); choose port 1024 or above.");
}

// Start Server with the spectators' page: it serves, its spectators are no copies, and
// a web port that is taken is said and leaves the document alone.
TEST_F(ConnectionCommands, StartServerServesTheWebPageToSpectatorsWhoAreNoCopies) {
  CQuorvelDoc& host = NewDoc();
  const unsigned port = FreePort(), webPort = FreePort();
  auto answer = [&](unsigned web) {
    // Copies web and port, because the script runs after answer has returned and its parameter is
    // gone.
    modal.QueueDialog([=](CDialog& d) {
      DialogEdit(d, IDC_PORT)->setText(QString::number(port));
      auto* box = qobject_cast<QCheckBox*>(d.GetDlgItem(IDC_WEB_PAGE));
      // Compares the two states instead of assuming an unchecked box, so the script holds for
      // either attempt, whatever the first one left remembered.
      EXPECT_EQ(DialogEdit(d, IDC_WEB_PORT)->isEnabled(), box->isChecked());
      box->setChecked(true);
      EXPECT_TRUE(DialogEdit(d, IDC_WEB_PORT)->isEnabled());
      DialogEdit(d, IDC_WEB_PORT)->setText(QString::number(web));
      d.ClickButton(IDOK);
      return d.GetResult();
    });
  };
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
  answer(taken.serverPort());
  host.OnCmdMsg(ID_START_SERVER, nullptr);
  ASSERT_FALSE(modal.MessageTexts().empty());
  EXPECT_EQ(modal.MessageTexts().back().rfind("Unable to serve the web page!\n", 0), 0u) << modal.MessageTexts().back();
  EXPECT_TRUE(Alone(host));
  EXPECT_EQ(host.m_pWebServer, nullptr);

  // Asks for the same server port as the failed attempt, so it succeeds only if that attempt no
  // longer holds it.
  answer(webPort);
  host.OnCmdMsg(ID_START_SERVER, nullptr);
  ASSERT_NE(host.m_pWebServer, nullptr);
  EXPECT_EQ(host.m_pWebServer->GetPort(), webPort);
  EXPECT_EQ(CQuorvelDoc::s_bWebPage, 1);
  EXPECT_EQ(CQuorvelDoc::s_nWebPort, webPort);
  QWebSocket spectator;
  spectator.open(QUrl("ws://127.0.0.1:" + QString::number(webPort) + "/session"));
  ASSERT_TRUE(PumpUntil([&] { return host.m_pWebServer->Spectators() == 1; }));
  // The one copy is the host's own loopback client. The spectator is already connected at this
  // point and would make it two if it were counted.
  EXPECT_TRUE(PumpUntil([&] { return host.ConnectionState() == "Serving on port " + std::to_string(port) + ", 1 copy"; }))
      << host.ConnectionState();
  host.OnCmdMsg(ID_BREAK_CONNECTION, nullptr);
  EXPECT_EQ(host.m_pWebServer, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return spectator.state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(ConnectionCommands, AServingAndAJoinedDocumentTypeIntoEachOther) {
  CQuorvelDoc& host = NewDoc();
  CCellGrid& hostGrid = *host.GetPicture()->grid;
  // Set directly in the grid, before there is a server to send it to, so the guest can get it only
  // through the greeting.
  hostGrid.SetCell(3, 4, MakeCell(0x1E, 'H'));  // there before the server starts
  const unsigned port = Serve(host);
  ASSERT_NE(port, 0u);
  ASSERT_NE(host.m_pClientSocket, nullptr);
  EXPECT_TRUE(Enabled(host, ID_BREAK_CONNECTION));
  EXPECT_FALSE(Enabled(host, ID_START_SERVER));
  EXPECT_FALSE(Enabled(host, ID_CONNECT_TO_SERVER));

  CQuorvelDoc& guest = NewDoc();
  CCellGrid& guestGrid = *guest.GetPicture()->grid;
  AnswerClientDialog(modal, "guest", "127.0.0.1", port);
  guest.OnCmdMsg(ID_CONNECT_TO_SERVER, nullptr);
  ASSERT_NE(guest.m_pClientSocket, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return guestGrid.GetCell(3, 4) == MakeCell(0x1E, 'H'); }));  // greeting
  // The two targets are the host's own client and the guest. Waiting for both means that the
  // changes below travel as relayed records and not as part of a greeting.
  ASSERT_TRUE(PumpUntil([&] { return host.m_pListeningSocket->Hub().TargetCount() == 2; }));

  const cell fromGuest = MakeCell(0x2F, 'g'), fromHost = MakeCell(0x4F, 'h');
  // The right and bottom edges are exclusive, so 10, 0, 11, 1 is the single cell at column 10, row
  // 0.
  guest.Core().PutCells(CellRect{10, 0, 11, 1}, &fromGuest, CDocumentCore::Origin::kTyped);
  host.Core().PutCells(CellRect{20, 1, 21, 2}, &fromHost, CDocumentCore::Origin::kTyped);
  EXPECT_TRUE(PumpUntil([&] { return hostGrid.GetCell(10, 0) == fromGuest; }));
  EXPECT_TRUE(PumpUntil([&] { return guestGrid.GetCell(20, 1) == fromHost; }));

  // Breaking the serving document's connection ends the server for everybody.
  host.OnCmdMsg(ID_BREAK_CONNECTION, nullptr);
  EXPECT_TRUE(Alone(host));
  EXPECT_TRUE(PumpUntil([&] { return guest.m_pClientSocket == nullptr; }));
  // Exactly one box, the guest's: the host ended the connection itself and is told nothing.
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Connection Terminated"});
  EXPECT_TRUE(Enabled(guest, ID_START_SERVER));
  EXPECT_TRUE(Enabled(guest, ID_CONNECT_TO_SERVER));
  EXPECT_FALSE(Enabled(guest, ID_BREAK_CONNECTION));
}

// The greeting is a picture the server took before the newcomer's first records reached
// it. What a copy changes between joining and the greeting (the serving copy through its
// own loopback, a guest right after Connect) must not be lost from that copy alone: every
// copy, the server's own included, ends with one picture.
TEST_F(ConnectionCommands, ChangesMadeBeforeTheGreetingArrivesStayInEveryCopy) {
  CQuorvelDoc& host = NewDoc();
  CCellGrid& hostGrid = *host.GetPicture()->grid;
  hostGrid.SetCell(3, 4, MakeCell(0x1E, 'H'));
  const unsigned port = Serve(host);
  ASSERT_NE(port, 0u);
  // The event loop has not run since: the loopback's greeting is still to come.
  const cell fromHost = MakeCell(0x4F, 'h');
  host.Core().TypeCell(20, 1, fromHost);

  CQuorvelDoc& guest = NewDoc();
  CCellGrid& guestGrid = *guest.GetPicture()->grid;
  AnswerClientDialog(modal, "guest", "127.0.0.1", port);
  guest.OnCmdMsg(ID_CONNECT_TO_SERVER, nullptr);
  ASSERT_NE(guest.m_pClientSocket, nullptr);
  const cell fromGuest = MakeCell(0x2F, 'g');
  guest.Core().TypeCell(10, 0, fromGuest);
  guest.Core().InsertRow(2, CDocumentCore::Origin::kTyped);  // moves the H down a row

  // The row inserted at 2 pushes the H from row 4 to row 5, while the cells typed in rows 0 and 1
  // lie above it and stay.
  const auto settled = [&](const CCellGrid& g) {
    return g.GetCell(20, 1) == fromHost && g.GetCell(10, 0) == fromGuest && g.GetCell(3, 5) == MakeCell(0x1E, 'H');
  };
  EXPECT_TRUE(PumpUntil([&] { return settled(hostGrid) && settled(guestGrid); }))
      << "host " << settled(hostGrid) << ", guest " << settled(guestGrid);
  // Starts at 1 x 1 and takes its size from the hub's picture, which is then the measure for both
  // copies, cell by cell.
  CRowCellGrid served(1, 1);
  host.m_pListeningSocket->Hub().CopyPicture(served);
  for (const CCellGrid* g : {&hostGrid, &guestGrid}) {
    ASSERT_EQ(g->width, served.width);
    ASSERT_EQ(g->height, served.height);
    for (int y = 0; y < served.height; ++y)
      for (int x = 0; x < served.width; ++x)
        ASSERT_EQ(g->GetCell(x, y), served.GetCell(x, y)) << (g == &hostGrid ? "host" : "guest") << " at " << x << "," << y;
  }
}

TEST_F(ConnectionCommands, BreakConnectionWhileConnectingCancelsWithoutAWord) {
  CQuorvelDoc& host = NewDoc();
  const unsigned port = Serve(host);
  ASSERT_NE(port, 0u);
  // Lets the host's own client register first, so that a count of 1 at the end means that no guest
  // is left.
  ASSERT_TRUE(PumpUntil([&] { return host.m_pListeningSocket->Hub().TargetCount() == 1; }));
  CQuorvelDoc& guest = NewDoc();
  guest.SetPathName("/tmp/kept.bin", false);
  AnswerClientDialog(modal, "guest", "127.0.0.1", port);
  guest.OnCmdMsg(ID_CONNECT_TO_SERVER, nullptr);
  ASSERT_EQ(guest.ConnectionState(), "Connecting to 127.0.0.1:" + std::to_string(port) + "...");
  EXPECT_TRUE(Enabled(guest, ID_BREAK_CONNECTION));
  guest.OnCmdMsg(ID_BREAK_CONNECTION, nullptr);
  EXPECT_TRUE(Alone(guest));
  // Gives a late answer to the cancelled attempt the chance to arrive; it must neither bring the
  // connection back nor show a message.
  PumpBriefly();
  EXPECT_TRUE(Alone(guest));
  EXPECT_EQ(guest.GetPathName(), "/tmp/kept.bin") << "the picture stays the file's";
  EXPECT_TRUE(modal.MessageTexts().empty());
  EXPECT_TRUE(PumpUntil([&] { return host.m_pListeningSocket->Hub().TargetCount() == 1; }));
}

TEST_F(ConnectionCommands, ClosingAServingDocumentEndsItsServerOnce) {
  CQuorvelDoc& host = NewDoc();
  const unsigned port = Serve(host);
  ASSERT_NE(port, 0u);
  // A bare socket instead of a second document, so the test sees the very bytes the server sends.
  QTcpSocket participant;
  participant.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  QByteArray got;
  // Collects the pieces, since the stream may arrive in several reads and the four closing bytes
  // could be split between two of them.
  QObject::connect(&participant, &QIODevice::readyRead, [&] { got += participant.readAll(); });
  ASSERT_TRUE(PumpUntil([&] { return host.m_pListeningSocket->Hub().TargetCount() == 2; }));
  host.OnCloseDocument();  // m_bAutoDelete is off: the object stays for the check below
  EXPECT_TRUE(Alone(host));
  const QByteArray terminate(4, '\0');
  EXPECT_TRUE(PumpUntil([&] { return got.endsWith(terminate); }));
  host.OnBreakConnection();  // nothing left to release
  EXPECT_TRUE(Alone(host));
}

}  // namespace
