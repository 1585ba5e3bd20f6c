#include "doc/quorvel_doc.h"

#include <memory>

#include "app_ids/resource_ids.h"
#include "base/file.h"
#include "base/regular_file.h"
#include "core/format_registry.h"
#include "core/picture_file.h"
#include "formats/ansi_format.h"
#include "formats/file_format.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/modal_service.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "net/client_socket.h"
#include "recovery/recovery_copy.h"

namespace {

// One prompt for all documents, null until SetWidthPrompt is called; the documents use it and do
// not delete it.
CWidthPrompt* g_widthPrompt = nullptr;

}  // namespace

CQuorvelDoc::CQuorvelDoc() : m_core(this), m_pictures(m_core.Pictures()) {
  m_formats.push_back(new CAnsiFormat());
  OnCommand(ID_START_SERVER, [this] { OnStartServer(); });
  OnCommand(ID_CONNECT_TO_SERVER, [this] { OnConnectToServer(); });
  OnCommand(ID_BREAK_CONNECTION, [this] { OnBreakConnectionCommand(); });
  OnCommand(ID_RECONNECT_NOW, [this] {
    if (m_pClientSocket != nullptr) m_pClientSocket->ReconnectNow();
  });
  OnUpdateCommand(ID_RECONNECT_NOW, [this](CCmdUI* ui) {
    ui->Enable(m_pClientSocket != nullptr && m_pClientSocket->GetPhase() == CClientSocket::Phase::kLost);
  });
  OnUpdateCommand(ID_INDICATOR_CONNECTION, [this](CCmdUI* ui) {
    ui->Enable();
    ui->SetText(ConnectionState());
  });
  OnUpdateCommand(ID_START_SERVER, [this](CCmdUI* ui) { OnUpdateStartOrConnect(ui); });
  OnUpdateCommand(ID_CONNECT_TO_SERVER, [this](CCmdUI* ui) { OnUpdateStartOrConnect(ui); });
  OnUpdateCommand(ID_BREAK_CONNECTION, [this](CCmdUI* ui) { OnUpdateBreakConnection(ui); });
}

CQuorvelDoc::~CQuorvelDoc() {
  // Normally OnCloseDocument has released pictures and connections already; a document
  // abandoned before it was ever shown still owns them.
  OnBreakConnection();
  m_core.DeletePictures();
  // The constructor made these with new, and the document owns them.
  for (CFileFormat* f : m_formats) delete f;
  m_formats.clear();
}

void CQuorvelDoc::SetWidthPrompt(CWidthPrompt* prompt) { g_widthPrompt = prompt; }

CWidthPrompt* CQuorvelDoc::GetWidthPrompt() { return g_widthPrompt; }

CPicture* CQuorvelDoc::GetPicture() const { return m_pictures.empty() ? nullptr : m_pictures.front(); }

BOOL CQuorvelDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return 0;
  // Like a file opened: nothing to mark or send yet.
  m_core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 0, 0), CDocumentCore::Origin::kOpened);
  return 1;
}

BOOL CQuorvelDoc::OnOpenDocument(const std::string& path) {
  if (!CDocument::OnOpenDocument(path)) return 0;
  const CFileResult loaded = LoadPicture(path, CDocumentCore::Origin::kOpened);
  // The user who cancelled knows why it did not open.
  if (!loaded.Ok() && loaded.Cause() != CFileException::cancelled)
    AfxMessageBox(loaded.Message(), MB_OK | MB_ICONEXCLAMATION);
  return loaded.Ok() ? 1 : 0;
}

CFileResult CQuorvelDoc::LoadPicture(const std::string& path, CDocumentCore::Origin origin) {
  CFile file;
  CFileException error;
  if (!OpenRegularFile(file, path, CFile::modeRead, &error)) return CFileResult::Failed(error, path);
  // A large file shows how far it is read, and Cancel leaves every picture as it was.
  const std::unique_ptr<CProgress> progress = CModalService::Get().BeginProgress(
      tr("Reading %1...").arg(QString::fromStdString(path)).toStdString(), OwnWindow());
  file.SetProgress(progress.get());
  return LoadPicture(file, origin);
}

CFileResult CQuorvelDoc::LoadPicture(CFile& file, CDocumentCore::Origin origin) {
  // The core takes the picture read, of the file's size, as one change; a refused file
  // leaves the document as it was.
  PictureFile read;
  const CFileResult result = ReadPicture(file, g_widthPrompt, TheScreenMode(), read);
  if (!result.Ok()) return result;
  if (!read.note.empty()) ShowNote(read.note);
  m_core.Sauce() = read.sauce;
  // Its own note, when the shared picture keeps its size, comes last and stays.
  m_core.TakePicture(std::move(read.picture), origin);
  return result;
}

BOOL CQuorvelDoc::OnSaveDocument(const std::string& path) {
  CPicture* picture = GetPicture();
  const std::unique_ptr<CProgress> progress = CModalService::Get().BeginProgress(
      tr("Saving %1...").arg(QString::fromStdString(path)).toStdString(), OwnWindow());
  std::string note;
  const CFileResult saved =
      picture ? WritePictureFile(path, *picture, m_core.Sauce(), TheScreenMode(), &note, progress.get())
              : CFileResult::Refused(tr("Failed to save document.").toStdString());
  if (!saved.Ok()) {
    // Cancelled, the previous file is kept and the picture stays modified; nothing to say.
    if (saved.Cause() != CFileException::cancelled) AfxMessageBox(saved.Message(), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!note.empty())
    ShowNote(tr("Saved %1. %2").arg(QString::fromStdString(path), QString::fromStdString(note)).toStdString());
  SetModifiedFlag(false);
  m_core.MarkSaved();
  return 1;
}

// Success also clears the modified flag, as OnSaveDocument does for whatever path it is given.
void CQuorvelDoc::OnFileSaveAs() {
  CFileDialog dlg(false, GetDefaultExtension(), {},
                  OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_ENABLESIZING,
                  GetSaveFilter());
  dlg.m_strInitialDir = GetFolder();
  if (dlg.DoModal() != IDOK) return;
  // A copy under another name: path, title and recent files stay as they are.
  OnSaveDocument(dlg.GetPathName());
}

std::string CQuorvelDoc::GetSaveFilter() const { return CFormatRegistry::SaveFilter(); }

std::string CQuorvelDoc::GetDefaultExtension() const { return CFormatRegistry::DefaultExtension(); }

void CQuorvelDoc::OnCloseDocument() {
  // Closed without saving, when it was not saved: the user had the choice.
  if (m_pRecoveryCopy) m_pRecoveryCopy->Remove();
  m_core.DeletePictures();
  OnBreakConnection();
  CDocument::OnCloseDocument();
}

void CQuorvelDoc::InvalidateCells(CellRect& rect) {
  POSITION pos = GetFirstViewPosition();
  while (pos != 0) {
    if (CView* v = GetNextView(pos)) v->OnInvalidateCells(rect);
  }
}

void CQuorvelDoc::SetModified() { SetModifiedFlag(true); }

void CQuorvelDoc::ClearModified() { SetModifiedFlag(false); }

void CQuorvelDoc::SetModifiedFlag(bool modified) {
  ++m_nChanges;
  CDocument::SetModifiedFlag(modified);
  // What is on the disk is the picture now: nothing to keep against a crash.
  if (!modified && m_pRecoveryCopy) m_pRecoveryCopy->Remove();
}

void CQuorvelDoc::SetRecoveryCopy(std::unique_ptr<CRecoveryCopy> copy) { m_pRecoveryCopy = std::move(copy); }

void CQuorvelDoc::TakeRecoveredPicture(PictureFile& read, const std::string& title) {
  m_core.Sauce() = read.sauce;
  m_core.TakePicture(std::move(read.picture), CDocumentCore::Origin::kOpened);
  // Opened, but from no file: the state before any edit is not a saved one.
  m_core.History().Clear();
  SetTitle(title);
  SetModifiedFlag(true);
}

CDocumentConnection* CQuorvelDoc::Connection() const {
  return m_pClientSocket != nullptr ? &m_pClientSocket->Connection() : nullptr;
}

bool CQuorvelDoc::SpeaksExtension() const {
  const CDocumentConnection* connection = Connection();
  return connection != nullptr && connection->SpeaksExtension();
}

void CQuorvelDoc::RepaintCells(const CellRect& rect) {
  // Every change of the cells, this copy's or another participant's, is repainted.
  ++m_nChanges;
  CellRect r = rect;
  InvalidateCells(r);
}

void CQuorvelDoc::RepaintAll() {
  ++m_nChanges;
  UpdateAllViews(nullptr, 0, nullptr);
}

void CQuorvelDoc::PresenceChanged() {
  ++m_nPresenceRevision;
  const std::vector<std::string> notes = m_presenceNotes.Follow(m_presence);
  if (!notes.empty()) {
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
    ShowNote(text + ".");
  }
  UpdateAllViews(nullptr, kHintPresence, nullptr);
  // The panels are the frame's, refreshed when idle; an inactive window gets no input
  // that would bring that about.
  if (AfxGetApp() != nullptr) AfxGetApp()->ScheduleIdle();
}

void CQuorvelDoc::ChatChanged() {
  ++m_nChatRevision;
  if (AfxGetApp() != nullptr) AfxGetApp()->ScheduleIdle();
}

void CQuorvelDoc::LookChanged() {
  ShowNote(tr("The picture's font or colours are now the session's: File > Properties shows them.").toStdString());
}

void CQuorvelDoc::DescriptionChanged() {
  ShowNote(tr("The picture's description was changed by a participant: File > Properties shows it.").toStdString());
}

CClientSocket* CQuorvelDoc::CreateClientSocket() {
  auto* socket = new CClientSocket(
      &m_core, [this](const std::string& message) { OnConnectionEnded(message); },
      [this](const std::string& failure) { OnJoined(failure); }, &m_presence, this);
  socket->SetAlias(m_strAlias);
  // The status bar counts down while the connection is lost.
  socket->SetStateHandler([this] {
    if (m_pClientSocket != nullptr && m_pClientSocket->GetPhase() == CClientSocket::Phase::kLost)
      ShowNote(tr("%1 (Canvas > Reconnect Now, or Break Connection to stop).")
                   .arg(QString::fromStdString(ConnectionState()))
                   .toStdString());
    if (AfxGetApp() != nullptr) AfxGetApp()->ScheduleIdle();
  });
  return socket;
}

// A second call finds null and returns. During the delete IsConnected already answers false, and
// SendRecords sends nothing.
void CQuorvelDoc::CloseClientSocket() {
  if (m_pClientSocket == nullptr) return;
  CClientSocket* socket = m_pClientSocket;
  m_pClientSocket = nullptr;  // cleared first: the socket's farewell must not find itself
  delete socket;
}
