// Sharing as the user sees it, in real picture windows: what joining does to the window's
// file, the connection pane, the notes and boxes when a session begins, fails or ends.
// Every server listens on 127.0.0.1 at a port the system picks.

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "net/client_socket.h"
#include "server/listening_socket.h"
#include "support/connection_answers.h"
#include "support/loopback_peer.h"

namespace {

class SharingTest : public AppTest {
 protected:
  SharingTest() {
    CQuorvelDoc::s_strServerBindAddress = "127.0.0.1";
    CQuorvelDoc::s_nListenPort = 700;
    CQuorvelDoc::g_nServerPort = 700;
  }
  ~SharingTest() override {
    if (app) {
      for (CMDIChildWnd* child : Children()) {
        if (auto* doc = dynamic_cast<CQuorvelDoc*>(child->GetActiveDocument())) doc->OnBreakConnection();
      }
    }
    PumpBriefly();
    CQuorvelDoc::s_strServerBindAddress.clear();
  }

  static CQuorvelDoc* DocOf(CChildFrame* frame) { return dynamic_cast<CQuorvelDoc*>(frame->GetActiveDocument()); }
  std::string Pane(CChildFrame* frame, unsigned id) const {
    Idle();
    return frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(id));
  }
  std::string ConnectionPane(CChildFrame* frame) const { return Pane(frame, ID_INDICATOR_CONNECTION); }
  std::string Note(CChildFrame* frame) const { return frame->m_wndStatusBar.GetPaneText(0); }
  void Activate(CChildFrame* frame) const {
    Main()->MDIActivate(frame);
    QApplication::processEvents();
  }
  // Starts serving the active window's picture; answers the port.
  unsigned Serve() {
    const unsigned port = FreePort();
    AnswerServerDialog(modal, "host", port);
    Command(ID_START_SERVER);
    return port;
  }
  // Joins the active window to port and waits until the greeting has come.
  bool Join(unsigned port) {
    AnswerClientDialog(modal, "guest", "127.0.0.1", port);
    Command(ID_CONNECT_TO_SERVER);
    CChildFrame* frame = Active();
    const std::string joined = "Connected to 127.0.0.1:" + std::to_string(port);
    return PumpUntil([&] { return ConnectionPane(frame) == joined; });
  }
  bool CopiesAre(CChildFrame* host, unsigned port, int copies) const {
    const std::string text = "Serving on port " + std::to_string(port) + ", " + std::to_string(copies) +
                             (copies == 1 ? " copy" : " copies");
    const bool reached = PumpUntil([&] { return ConnectionPane(host) == text; });
    EXPECT_TRUE(reached) << "the pane says \"" << ConnectionPane(host) << "\", not \"" << text << "\"";
    return reached;
  }
};

TEST_F(SharingTest, JoiningAModifiedPictureAsksFirstAndUntiesItFromItsFile) {
  const std::string mine = MakeFile("mine.bin", 2, 7, 'm');
  ASSERT_TRUE(Start({mine}));
  CChildFrame* guest = Active();
  Command(ID_FILE_NEW);
  CChildFrame* host = Active();
  const unsigned port = Serve();
  ASSERT_TRUE(CopiesAre(host, port, 1));

  Activate(guest);
  CQuorvelDoc* doc = DocOf(guest);
  doc->Core().TypeCell(0, 0, MakeCell(0x1E, 'x'));
  ASSERT_TRUE(doc->IsModified());
  // Cancel: nothing happens, not even the dialog.
  modal.QueueMessageAnswer(IDCANCEL);
  Command(ID_CONNECT_TO_SERVER);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Save changes to mine.bin?"});
  EXPECT_EQ(doc->m_pClientSocket, nullptr);
  EXPECT_EQ(ConnectionPane(guest), "");
  // No: the change is given up, the picture becomes the server's.
  modal.QueueMessageAnswer(IDNO);
  ASSERT_TRUE(Join(port));
  EXPECT_TRUE(CopiesAre(host, port, 2));
  EXPECT_EQ(doc->GetPathName(), "");
  EXPECT_EQ(doc->GetTitle(), "127.0.0.1:" + std::to_string(port));
  EXPECT_FALSE(doc->IsModified());
  // Save asks for a name instead of writing the shared picture over mine.bin.
  doc->Core().TypeCell(5, 5, MakeCell(0x1E, 's'));
  modal.QueueFileCancel();
  Command(ID_FILE_SAVE);
  ASSERT_FALSE(modal.GetShown().empty());
  EXPECT_EQ(modal.GetShown().back().kind, CScriptedModalService::Shown::fileDialog);
  QFile file(QString::fromStdString(mine));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("m\x07m\x07", 4));

  // The serving window keeps its own file.
  EXPECT_EQ(DocOf(host)->GetTitle(), "Ansi1");
  // Leaving says so; the pane empties.
  Command(ID_BREAK_CONNECTION);
  EXPECT_EQ(Note(guest), "Left the session at 127.0.0.1:" + std::to_string(port) + ".");
  EXPECT_EQ(ConnectionPane(guest), "");
  EXPECT_TRUE(CopiesAre(host, port, 1));
}

TEST_F(SharingTest, StartServerKeepsTheWindowsFile) {
  const std::string mine = MakeFile("served.bin", 2, 7, 's');
  ASSERT_TRUE(Start({mine}));
  CQuorvelDoc* doc = Doc();
  doc->Core().TypeCell(0, 0, MakeCell(0x1E, 'x'));
  const unsigned port = Serve();  // asks nothing: the picture stays this window's
  ASSERT_TRUE(CopiesAre(Active(), port, 1));
  EXPECT_EQ(doc->GetPathName(), mine);
  EXPECT_EQ(doc->GetTitle(), "served.bin");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST_F(SharingTest, ClosingTheServingWindowWarnsThatTheSessionEndsForTheOthers) {
  ASSERT_TRUE(Start());
  CChildFrame* host = Active();
  const unsigned port = Serve();
  Command(ID_FILE_NEW);
  ASSERT_TRUE(Join(port));
  ASSERT_TRUE(CopiesAre(host, port, 2));
  Activate(host);
  modal.QueueMessageAnswer(IDCANCEL);
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(modal.MessageTexts(),
            std::vector<std::string>{"This window serves the shared picture. Closing it ends the session for the "
                                     "other copy.\nClose it anyway?"});
  EXPECT_EQ(modal.GetShown().back().owner, host);
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_NE(DocOf(host)->m_pListeningSocket, nullptr);
}

// A box that stays open while the event loop runs, as a real one does until the user
// closes it.
class CWaitingModalService : public CScriptedModalService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type, QWidget* owner) override {
    ++open;
    most = std::max(most, open);
    if (whileOpen) whileOpen();
    --open;
    return CScriptedModalService::MessageBox(text, caption, type, owner);
  }
  std::function<void()> whileOpen;
  int open = 0;
  int most = 0;
};

// A session that ends for several windows at once shows one box, never one over
// another; every window says so in its own status bar.
TEST_F(SharingTest, WhenASessionEndsEachWindowSaysSoOnceAndBoxesNeverStack) {
  ASSERT_TRUE(Start());
  CChildFrame* host = Active();
  const unsigned port = Serve();
  std::vector<CChildFrame*> guests;
  for (int i = 0; i < 3; ++i) {
    Command(ID_FILE_NEW);
    guests.push_back(Active());
    ASSERT_TRUE(Join(port));
  }
  ASSERT_TRUE(CopiesAre(host, port, 4));
  const auto allAlone = [&] {
    for (CChildFrame* g : guests) {
      if (DocOf(g)->m_pClientSocket != nullptr) return false;
    }
    return true;
  };
  CWaitingModalService waiting;
  bool endedWhileOpen = false;
  waiting.whileOpen = [&] { endedWhileOpen = PumpUntil(allAlone); };
  DocOf(host)->OnBreakConnection();
  ASSERT_TRUE(PumpUntil(allAlone));
  EXPECT_TRUE(endedWhileOpen);
  EXPECT_EQ(waiting.most, 1);
  ASSERT_EQ(waiting.MessageTexts(), std::vector<std::string>{"Connection Terminated"});
  const QWidget* owner = waiting.GetShown().back().owner;
  EXPECT_TRUE(owner == guests[0] || owner == guests[1] || owner == guests[2]);
  // The status bar says it too, with whether anything drawn there may be missing.
  for (CChildFrame* g : guests)
    EXPECT_EQ(Note(g).rfind("Connection Terminated. The session at ", 0), 0u) << Note(g);
}

TEST_F(SharingTest, AFailedJoinIsShownOverItsOwnWindowAndLeavesItAlone) {
  ASSERT_TRUE(Start());
  CChildFrame* first = Active();
  Command(ID_FILE_NEW);
  Activate(first);
  const unsigned nobody = FreePort();
  AnswerClientDialog(modal, "me", "127.0.0.1", nobody);
  Command(ID_CONNECT_TO_SERVER);
  EXPECT_EQ(ConnectionPane(first), "Connecting to 127.0.0.1:" + std::to_string(nobody) + "...");
  ASSERT_TRUE(PumpUntil([&] { return DocOf(first)->m_pClientSocket == nullptr; }));
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_EQ(modal.GetShown().back().owner, first);
  EXPECT_EQ(DocOf(first)->GetTitle(), "Ansi1");
  EXPECT_EQ(ConnectionPane(first), "");
}

}  // namespace
