// The connection commands of the canvas document: Start Server, Connect to Server and
// Break Connection, with their enabling, the connection pane of the status bar and what
// the user is told when a session begins, fails or ends.

#include <QTimer>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_ids/resource_ids.h"
#include "core/format_registry.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"
#include "framework/modal_service.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "net_dialogs/client_options_dialog.h"
#include "net/client_socket.h"
#include "server/listening_socket.h"
#include "net_dialogs/server_options_dialog.h"
#include "session_server/session_journal.h"
#include "session_server/session_server.h"
#include "web/web_server.h"

std::string CQuorvelDoc::s_strServerAlias;
std::string CQuorvelDoc::s_strClientAlias;
std::string CQuorvelDoc::s_strServerAddress;
unsigned CQuorvelDoc::g_nServerPort = 0;
unsigned CQuorvelDoc::s_nListenPort = 0;
std::string CQuorvelDoc::s_strServerBindAddress;
int CQuorvelDoc::s_bWebPage = 0;
unsigned CQuorvelDoc::s_nWebPort = 8080;

namespace {

constexpr int kBacklog = 5;

// A box about an ended session is open; ends meanwhile go to the status bar.
bool g_bSessionEndShown = false;

// Copies taking part in the session served: every participant the server relays to,
// this window's own connection included; spectators only watch.
std::size_t Copies(CListeningSocket& server, const CWebServer* web) {
  const std::size_t targets = server.Hub().TargetCount();
  const std::size_t spectators = web != nullptr ? web->Spectators() : 0;
  return targets > spectators ? targets - spectators : 0;
}

// What Start Server says first when the server cannot start at step.
QString StartFailure(CSessionServer::Step step) {
  switch (step) {
    case CSessionServer::Step::journal:
      return CQuorvelDoc::tr("Cannot keep the session's journal!");
    case CSessionServer::Step::create:
      return CQuorvelDoc::tr("Unable to create listening socket!");
    case CSessionServer::Step::record:
      return CQuorvelDoc::tr("Cannot record the session!");
    case CSessionServer::Step::listen:
      return CQuorvelDoc::tr("Cannot start listening socket!");
    case CSessionServer::Step::webPage:
      return CQuorvelDoc::tr("Unable to serve the web page!");
    case CSessionServer::Step::none:
      break;
  }
  return {};
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void CQuorvelDoc::OnStartServer() {
  CServerOptionsDialog dlg(OwnWindow());
  if (s_nListenPort == 0) s_nListenPort = CListeningSocket::OfferedPort();
  dlg.m_nPort = s_nListenPort;
  dlg.m_strAlias = s_strServerAlias;
  dlg.m_bWebPage = s_bWebPage;
  dlg.m_nWebPort = s_nWebPort;
  if (dlg.DoModal() != IDOK) return;
  s_strServerAlias = dlg.m_strAlias;
  s_nListenPort = dlg.m_nPort;
  m_strAlias = s_strServerAlias;  // what the others see beside this copy's cursor
  s_bWebPage = dlg.m_bWebPage;
  s_nWebPort = dlg.m_nWebPort;
  // Qt's sockets need no start-up of their own, so "Socket initialization failed!"
  // cannot happen here.
  const CPicture* picture = GetPicture();
  if (picture == nullptr) return;

  // The server's own copy of the picture starts as this picture; the window keeps its
  // file, which is the picture shared.
  m_pSessionServer = new CSessionServer(*picture);
  // What goes wrong while serving (the record's disk is full, say) is said at once.
  m_pSessionServer->SetNotice([this](const std::string& text) { ShowNote(text); });
  SessionServerSettings settings;
  // A picture with a file keeps a journal, which a server started again on the file after
  // a crash plays back when the window holds the file as it was saved.
  if (!GetPathName().empty()) {
    settings.journal = CSessionJournal::InStateFolder(GetPathName());
    if (!IsModified()) settings.journalOf = GetPathName();
    // Nobody may resize the picture past what its file can hold: its next save would fail.
    const CFormatRegistry::Entry& format = CFormatRegistry::ForWriting(GetPathName());
    settings.largest.width = format.largestWidth;
    settings.largest.height = format.largestHeight;
  }
  settings.port = dlg.m_nPort;
  settings.address = s_strServerBindAddress;
  settings.backlog = kBacklog;
  settings.record = dlg.m_strRecordFile;
  settings.webPage = dlg.m_bWebPage != 0;
  settings.webPort = dlg.m_nWebPort;
  settings.webAddress = s_strServerBindAddress;
  std::string failure;
  if (!m_pSessionServer->Start(settings)) {
    failure = StartFailure(m_pSessionServer->FailedStep()).toStdString() + "\n" + m_pSessionServer->Failure();
  } else {
    m_pListeningSocket = &m_pSessionServer->Listening();
    m_pWebServer = m_pSessionServer->WebServer();
    if (const QString restored = Q(m_pSessionServer->RestoredNote()); !restored.isEmpty())
      ShowNote((restored.front().toUpper() + restored.mid(1) + ".").toStdString());
    if (m_pWebServer != nullptr) ShowNote(tr("Spectators watch at %1").arg(m_pWebServer->PageAddress()).toStdString());
    // The server accepts this loopback connection once the event loop runs again; its
    // greeting then comes back to this picture like any participant's.
    m_pClientSocket = CreateClientSocket();
    if (m_pClientSocket->Join("localhost", dlg.m_nPort, failure)) return;
  }
  AfxMessageBox(failure, MB_OK, OwnWindow());
  OnBreakConnection();
}

void CQuorvelDoc::OnConnectToServer() {
  // The picture becomes the server's: what is not saved is saved or given up first.
  if (!CDocument::SaveModified()) return;
  CClientOptionsDialog dlg(OwnWindow());
  // A server on this machine listens where Start Server offered.
  if (g_nServerPort == 0) g_nServerPort = CListeningSocket::OfferedPort();
  dlg.m_nPort = g_nServerPort;
  dlg.m_strAlias = s_strClientAlias;
  dlg.m_strAddress = s_strServerAddress;
  if (dlg.DoModal() != IDOK) return;
  s_strClientAlias = dlg.m_strAlias;
  g_nServerPort = dlg.m_nPort;
  m_strAlias = s_strClientAlias;
  s_strServerAddress = dlg.m_strAddress;

  CClientSocket* socket = CreateClientSocket();
  std::string failure;
  if (!socket->Join(dlg.m_strAddress, dlg.m_nPort, failure)) {
    delete socket;
    AfxMessageBox(failure, MB_OK, OwnWindow());
    return;
  }
  m_pClientSocket = socket;
}

void CQuorvelDoc::OnJoined(const std::string& failure) {
  if (!failure.empty()) {
    OnBreakConnection();
    AfxMessageBox(failure, MB_OK, OwnWindow());
    return;
  }
  if (m_pListeningSocket != nullptr || m_pClientSocket == nullptr) return;
  // What was here has been saved or given up; from now on Save must not write the
  // shared picture over the file this window had open.
  ClearPathName(m_pClientSocket->ServerName());
  SetModifiedFlag(false);
}

void CQuorvelDoc::OnBreakConnectionCommand() {
  if (m_pClientSocket == nullptr) return;
  std::string note;
  if (m_pListeningSocket != nullptr) {
    note = tr("Stopped serving on port %1; the session has ended for every copy.")
               .arg(m_pListeningSocket->GetPort())
               .toStdString();
  } else if (m_pClientSocket->GetPhase() == CClientSocket::Phase::kLost) {
    note = tr("Stopped reconnecting to %1.").arg(Q(m_pClientSocket->ServerName())).toStdString();
  } else if (m_pClientSocket->IsConnecting()) {
    note = tr("Stopped connecting to %1.").arg(Q(m_pClientSocket->ServerName())).toStdString();
  } else {
    note = tr("Left the session at %1.").arg(Q(m_pClientSocket->ServerName())).toStdString();
  }
  OnBreakConnection();
  ShowNote(note);
}

void CQuorvelDoc::OnBreakConnection() {
  // The loopback goes first, so that its farewell reaches its own serving connection; then
  // the server tells every other participant it ends.
  CloseClientSocket();
  m_pWebServer = nullptr;
  m_pListeningSocket = nullptr;
  delete std::exchange(m_pSessionServer, nullptr);
}

void CQuorvelDoc::OnConnectionEnded(const std::string& message) {
  // Whether anything drawn here may be missing from the server's picture: only a server
  // that confirms can tell.
  std::string account;
  if (m_pClientSocket != nullptr) {
    const CSharingSession& session = m_pClientSocket->Connection().Session();
    const QString server = Q(m_pClientSocket->ServerName());
    const std::size_t pending = session.PendingRecords();
    const QString text =
        !session.Speaking() ? tr("The session at %1 has ended.").arg(server)
        : pending == 0 ? tr("The session at %1 has ended; everything drawn here had reached the server.").arg(server)
        : pending == 1 ? tr("The session at %1 has ended; the server had not confirmed the last %2 change drawn "
                            "here.")
                             .arg(server)
                             .arg(pending)
                       : tr("The session at %1 has ended; the server had not confirmed the last %2 changes "
                            "drawn here.")
                             .arg(server)
                             .arg(pending);
    account = text.toStdString();
  }
  // The serving copy's own server goes with its connection.
  OnBreakConnection();
  if (!account.empty()) {
    m_presence.AddChat(CPresence::Notice(account));
    ChatChanged();
  }
  TellSessionEnded(message);
  if (account.empty()) return;
  std::string first = message.substr(0, message.find('\n'));
  if (!first.empty() && first.back() != '.') first += '.';
  ShowNote(first + " " + account);
}

void CQuorvelDoc::TellSessionEnded(const std::string& message) {
  ShowNote(message.substr(0, message.find('\n')));
  if (g_bSessionEndShown) return;
  g_bSessionEndShown = true;
  AfxMessageBox(message, MB_OK, OwnWindow());
  g_bSessionEndShown = false;
}

BOOL CQuorvelDoc::SaveModified() {
  if (m_pListeningSocket != nullptr) {
    const std::size_t copies = Copies(*m_pListeningSocket, m_pWebServer);
    if (copies > 1) {
      const std::size_t others = copies - 1;
      const std::string text =
          (others == 1 ? tr("This window serves the shared picture. Closing it ends the session for the other "
                            "copy.\nClose it anyway?")
                       : tr("This window serves the shared picture. Closing it ends the session for the %1 other "
                            "copies.\nClose it anyway?")
                             .arg(others))
              .toStdString();
      if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION, OwnWindow()) != IDOK) return 0;
    }
  }
  return CDocument::SaveModified();
}

std::string CQuorvelDoc::ConnectionState() const {
  if (m_pClientSocket == nullptr) return {};
  if (m_pListeningSocket != nullptr) {
    const std::size_t copies = Copies(*m_pListeningSocket, m_pWebServer);
    return (copies == 1 ? tr("Serving on port %1, %2 copy") : tr("Serving on port %1, %2 copies"))
        .arg(m_pListeningSocket->GetPort())
        .arg(copies)
        .toStdString();
  }
  const QString server = Q(m_pClientSocket->ServerName());
  if (m_pClientSocket->GetPhase() == CClientSocket::Phase::kLost)
    return tr("The connection to %1 was lost; reconnecting in %2 s")
        .arg(server)
        .arg(m_pClientSocket->SecondsToRetry())
        .toStdString();
  if (m_pClientSocket->IsConnecting()) return tr("Connecting to %1...").arg(server).toStdString();
  return tr("Connected to %1").arg(server).toStdString();
}

void CQuorvelDoc::ServerOlder(std::shared_ptr<const CCellGrid> mine) {
  if (!mine) return;
  // Not inside the connection's decoding: the question waits for the event loop, with the
  // window it opens over (it goes with the document).
  QWidget* window = OwnWindow();
  if (window == nullptr) return;
  QTimer::singleShot(0, window, [this, mine] { OfferOwnPicture(*mine); });
}

void CQuorvelDoc::OfferOwnPicture(const CCellGrid& mine) {
  if (m_pClientSocket == nullptr || GetPicture() == nullptr) return;
  const int answer = AfxMessageBox(tr("The server's picture is older than this window's: the server at %1 was started "
                                      "again and lacks changes it had confirmed here.\n"
                                      "Yes: send this window's picture.\nNo: take the server's.\n"
                                      "Cancel: keep both (opens the server's in a new window).")
                                       .arg(Q(m_pClientSocket->ServerName()))
                                       .toStdString(),
                                   MB_YESNOCANCEL | MB_ICONQUESTION, OwnWindow());
  if (answer == IDNO) return;
  if (answer == IDCANCEL) {
    // The server's picture as it stands, in a window of its own that is not shared.
    const CPicture& shared = *GetPicture();
    auto copy = std::make_unique<CPicture>(TheScreenMode(), shared.grid->width, shared.grid->height);
    copy->grid->CopyFrom(*shared.grid);
    const std::vector<CMultiDocTemplate*>& templates = AfxGetApp() != nullptr ? AfxGetApp()->GetDocTemplates()
                                                                                : std::vector<CMultiDocTemplate*>{};
    if (auto* other = templates.empty() ? nullptr : dynamic_cast<CQuorvelDoc*>(templates.front()->OpenDocumentFile("")))
      other->Core().TakePicture(std::move(copy), CDocumentCore::Origin::kLoaded);
  }
  // This window's picture goes to the server as one change of this copy.
  std::vector<cell> cells(static_cast<std::size_t>(mine.width) * static_cast<std::size_t>(mine.height));
  for (int y = 0; y < mine.height; ++y)
    mine.GetRow(0, y, cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mine.width), mine.width);
  m_core.BeginGroup(tr("This Window's Picture").toStdString());
  m_core.PutCells(CellRect{0, 0, mine.width, mine.height}, cells.data(), CDocumentCore::Origin::kTyped);
  m_core.EndGroup();
  ShowNote(tr("This window's picture was sent to %1.").arg(Q(m_pClientSocket->ServerName())).toStdString());
}

void CQuorvelDoc::Rejoined(bool exact) {
  if (m_pClientSocket == nullptr) return;
  const QString server = Q(m_pClientSocket->ServerName());
  ShowNote((exact ? tr("Connected to %1 again; nothing drawn here was lost.")
                  : tr("Connected to %1 again; the last moment before the connection was lost may be missing."))
               .arg(server)
               .toStdString());
}

void CQuorvelDoc::ShowNote(const std::string& text) {
  for (CView* view : GetViews()) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->SetMessageText(text);
  }
}

QWidget* CQuorvelDoc::OwnWindow() const {
  for (CView* view : GetViews()) {
    if (CFrameWnd* frame = view->GetParentFrame()) return frame;
  }
  return nullptr;
}

void CQuorvelDoc::OnUpdateStartOrConnect(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pClientSocket == nullptr); }

void CQuorvelDoc::OnUpdateBreakConnection(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pClientSocket != nullptr); }
