#include "doc/quorvel_doc.h"

#include <memory>

#include "app/resource_ids.h"
#include "base/file.h"
#include "base/regular_file.h"
#include "core/format_registry.h"
#include "core/picture_file.h"
#include "base/file_saver.h"
#include "formats/ansi_format.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/modal_service.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "net/client_socket.h"

namespace {

CWidthPrompt* g_widthPrompt = nullptr;

}  // namespace

const char* const CQuorvelDoc::kPictureFilter =
    "All Known Types|*.ans;*.obx;*.xb;*.bin|Ansi Files (*.ans)|*.ans|XBin Files (*.xb)|*.xb|"
    "Binary Files (*.bin)|*.bin|OBRX Files (*.obx)|*.obx|All Files (*.*)|*.*||";

CQuorvelDoc::CQuorvelDoc() : m_core(this), m_pictures(m_core.Pictures()) {
  m_formats.push_back(new CAnsiFormat());
  OnCommand(ID_START_SERVER, [this] { OnStartServer(); });
  OnCommand(ID_CONNECT_TO_SERVER, [this] { OnConnectToServer(); });
  OnCommand(ID_BREAK_CONNECTION, [this] { OnBreakConnectionCommand(); });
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
  CFileException error;
  const int loaded = LoadPicture(path, CDocumentCore::Origin::kOpened, &error);
  if (loaded == 0) {
    AfxMessageBox(error.m_cause != CFileException::none ? FileErrorMessage(error.m_cause, path)
                                                        : std::string("Failed to open document."),
                  MB_OK | MB_ICONEXCLAMATION);
  }
  return loaded > 0 ? 1 : 0;
}

int CQuorvelDoc::LoadPicture(const std::string& path, CDocumentCore::Origin origin,
                             CFileException* error) {
  CFile file;
  if (!OpenRegularFile(file, path, CFile::modeRead, error)) return 0;
  return LoadPicture(file, origin, error);
}

int CQuorvelDoc::LoadPicture(CFile& file, CDocumentCore::Origin origin, CFileException* error) {
  // The core takes the picture read, of the file's size, as one change; a refused file
  // leaves the document as it was.
  PictureFile read;
  CFileException readError;
  std::string refusal;
  switch (ReadPicture(file, g_widthPrompt, TheScreenMode(), read, readError, refusal)) {
    case PictureRead::kRead:
      break;
    case PictureRead::kFileError:
      if (error) *error = readError;
      return 0;
    case PictureRead::kRefused:
      AfxMessageBox(refusal.empty() ? "Failed to open document." : refusal, MB_OK | MB_ICONEXCLAMATION);
      return -1;
  }
  if (!read.note.empty()) ShowNote(read.note);
  m_core.Sauce() = read.sauce;
  // Its own note, when the shared picture keeps its size, comes last and stays.
  m_core.TakePicture(std::move(read.picture), origin);
  return 1;
}

BOOL CQuorvelDoc::OnSaveDocument(const std::string& path) {
  CFileSaver saver(path);
  CFileException error;
  if (!saver.Open(&error)) {
    ReportSaveLoadException(path, &error, true, "Failed to save document.");
    return 0;
  }

  // Puts the old file back; says where its contents are when that cannot be done.
  const auto abandon = [&] {
    if (!saver.Abandon()) {
      AfxMessageBox("The previous contents of " + path + " are kept in " + saver.GetBackupPath() + ".",
                    MB_OK | MB_ICONEXCLAMATION);
    }
  };

  CFile& file = saver.GetFile();
  std::unique_ptr<CFileFormat> format = CFormatRegistry::ForWriting(path).make(g_widthPrompt);
  format->sauce = m_core.Sauce();
  BOOL saved = 0;
  try {
    saved = format->Save(file, m_pictures, TheScreenMode());
    file.Close();
  } catch (const CFileException& e) {
    AfxMessageBox(FileErrorMessage(e.m_cause, path), MB_OK | MB_ICONSTOP);
    abandon();
    return 0;
  }
  if (!saved) {
    AfxMessageBox(format->error.empty() ? "Failed to save document." : format->error, MB_OK | MB_ICONEXCLAMATION);
    abandon();
    return 0;
  }
  if (!saver.Commit(&error)) {
    ReportSaveLoadException(path, &error, true, "Failed to save document.");
    return 0;
  }
  SetModifiedFlag(false);
  m_core.MarkSaved();
  return 1;
}

void CQuorvelDoc::OnFileSaveAs() {
  CFileDialog dlg(false, {}, {},
                  OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_ENABLESIZING,
                  kPictureFilter);
  dlg.m_strInitialDir = GetFolder();
  if (dlg.DoModal() != IDOK) return;
  // A copy under another name: path, title and recent files stay as they are.
  OnSaveDocument(dlg.GetPathName());
}

void CQuorvelDoc::OnCloseDocument() {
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

bool CQuorvelDoc::IsConnected() const { return m_pClientSocket != nullptr; }

void CQuorvelDoc::SendRecords(const std::vector<std::uint8_t>& bytes) {
  if (m_pClientSocket != nullptr) m_pClientSocket->SendRecords(bytes);
}

void CQuorvelDoc::RepaintCells(const CellRect& rect) {
  CellRect r = rect;
  InvalidateCells(r);
}

void CQuorvelDoc::RepaintAll() { UpdateAllViews(nullptr, 0, nullptr); }

CClientSocket* CQuorvelDoc::CreateClientSocket() {
  return new CClientSocket(
      &m_core, [this](const std::string& message) { OnConnectionEnded(message); },
      [this](const std::string& failure) { OnJoined(failure); });
}

void CQuorvelDoc::CloseClientSocket() {
  if (m_pClientSocket == nullptr) return;
  CClientSocket* socket = m_pClientSocket;
  m_pClientSocket = nullptr;  // cleared first: the socket's farewell must not find itself
  delete socket;
}
