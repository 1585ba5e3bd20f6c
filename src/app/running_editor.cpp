/*
 * Settles whether this start passes its files on, listens for later starts or runs by itself.
 * Claim makes the folder, tries for the lock, then tries to send; only with no editor there and
 * the lock held does it start a server, which waits in m_pServer until TakeServer moves it out.
 */
#include "app/running_editor.h"

#include <QFile>
#include <QLockFile>
#include <cstdio>
#include <cstdlib>

#include "app/instance_hand_over.h"
#include "app/instance_request.h"
#include "app/instance_server.h"

int CRunningEditor::s_nHandOverTimeoutMs = 5000;
int CRunningEditor::s_nLockTimeoutMs = 5000;

// Defined here because deleting m_pServer needs the complete CInstanceServer, which the header
// only declares.
CRunningEditor::~CRunningEditor() = default;

CRunningEditor::Outcome CRunningEditor::Claim(const CInstanceRequest& request) {
  if (!m_address.MakeFolder()) {
    Trace("no private folder for the running editor's socket in " + m_address.Folder());
    return kAlone;
  }
  // A local, so a lock that was taken is held through both Send and Listen and let go on each
  // return.
  QLockFile lock(QFile::decodeName(QByteArray::fromStdString(m_address.LockPath())));
  const bool locked = lock.tryLock(s_nLockTimeoutMs);
  switch (CInstanceHandOver::Send(m_address.SocketPath(), request, s_nHandOverTimeoutMs)) {
    case CInstanceHandOver::kHandedOver:
      Trace("handed " + std::to_string(request.files.size()) + " files to the running editor");
      return kHandedOver;
    case CInstanceHandOver::kNoAnswer:
      Trace("the running editor did not answer");
      return kAlone;
    case CInstanceHandOver::kNoEditor:
      break;
  }
  // Sending needs no lock, but listening does: without it another start may be choosing the same
  // socket.
  if (!locked) return kAlone;
  auto server = std::make_unique<CInstanceServer>();
  if (!server->Listen(m_address.SocketPath())) return kAlone;
  Trace("listening at " + m_address.SocketPath());
  m_pServer = std::move(server);
  return kListening;
}

std::unique_ptr<CInstanceServer> CRunningEditor::TakeServer() { return std::move(m_pServer); }

void CRunningEditor::Trace(const std::string& line) {
  const char* wanted = std::getenv("QUORVEL_TRACE_INSTANCE");
  if (wanted && *wanted) std::fprintf(stderr, "quorvel: %s\n", line.c_str());
}
