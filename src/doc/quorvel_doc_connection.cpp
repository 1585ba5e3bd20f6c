// The connection commands of the canvas document: Start Server, Connect to Server and
// Break Connection, with their enabling.

#include <string>

#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/modal_service.h"
#include "model/picture.h"
#include "net/client_options_dialog.h"
#include "net/client_socket.h"
#include "server/listening_socket.h"
#include "net/server_options_dialog.h"

std::string CQuorvelDoc::s_strServerAlias;
std::string CQuorvelDoc::s_strClientAlias;
std::string CQuorvelDoc::s_strServerAddress;
unsigned CQuorvelDoc::g_nServerPort = 700;
std::string CQuorvelDoc::s_strServerBindAddress;

namespace {

constexpr unsigned kOfferedPort = 700;
constexpr int kBacklog = 5;

}  // namespace

void CQuorvelDoc::OnStartServer() {
  CServerOptionsDialog dlg;
  dlg.m_nPort = kOfferedPort;  // the server's port is not remembered
  dlg.m_strAlias = s_strServerAlias;
  if (dlg.DoModal() != IDOK) return;
  s_strServerAlias = dlg.m_strAlias;
  // Qt's sockets need no start-up of their own, so "Socket initialization failed!"
  // cannot happen here.
  const CPicture* picture = GetPicture();
  if (picture == nullptr) return;

  const char* failure = nullptr;
  // The server's own copy of the picture starts as this picture.
  m_pListeningSocket = new CListeningSocket(*picture->grid);
  if (!m_pListeningSocket->Create(dlg.m_nPort, s_strServerBindAddress)) {
    failure = "Unable to create listening socket!";
  } else if (!m_pListeningSocket->Listen(kBacklog)) {
    failure = "Cannot start listening socket!";
  } else {
    m_pClientSocket = CreateClientSocket();
    if (!m_pClientSocket->Create()) {
      failure = "Unable to create client socket!";
    } else if (!m_pClientSocket->Connect("localhost", dlg.m_nPort)) {
      failure = "Unable to connect to server!";
    }
  }
  if (failure == nullptr) {
    // The server accepts this loopback connection once the event loop runs again; its
    // greeting then comes back to this picture like any participant's.
    m_pClientSocket->Init();
    return;
  }
  AfxMessageBox(failure, MB_OK);
  CloseClientSocket();
  delete m_pListeningSocket;
  m_pListeningSocket = nullptr;
}

void CQuorvelDoc::OnConnectToServer() {
  CClientOptionsDialog dlg;
  dlg.m_nPort = g_nServerPort;
  dlg.m_strAlias = s_strClientAlias;
  dlg.m_strAddress = s_strServerAddress;
  if (dlg.DoModal() != IDOK) return;
  s_strClientAlias = dlg.m_strAlias;
  g_nServerPort = dlg.m_nPort;
  s_strServerAddress = dlg.m_strAddress;

  CClientSocket* socket = CreateClientSocket();
  if (!socket->Create() || !socket->Connect(dlg.m_strAddress, dlg.m_nPort)) {
    // Never Init, so its deletion sends nothing.
    delete socket;
    AfxMessageBox("Unable to connect to server!", MB_OK);
    return;
  }
  socket->Init();
  m_pClientSocket = socket;
}

void CQuorvelDoc::OnBreakConnection() {
  // The loopback goes first, so that its farewell reaches its own serving connection; then
  // the server tells every other participant it ends.
  CloseClientSocket();
  if (m_pListeningSocket != nullptr) {
    CListeningSocket* server = m_pListeningSocket;
    m_pListeningSocket = nullptr;
    delete server;
  }
}

void CQuorvelDoc::OnUpdateStartOrConnect(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pClientSocket == nullptr); }

void CQuorvelDoc::OnUpdateBreakConnection(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pClientSocket != nullptr); }
