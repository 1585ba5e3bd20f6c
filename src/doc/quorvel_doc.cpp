#include "doc/quorvel_doc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/resource_ids.h"
#include "base/file.h"
#include "formats/ansi_format.h"
#include "core/format_registry.h"
#include "formats/binary_format.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/modal_service.h"
#include "framework/view.h"
#include "framework/win_app.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "net/client_socket.h"

namespace {

CWidthPrompt* g_widthPrompt = nullptr;

// The mode the saved file ends with: the old file's, or what a new file gets from this
// process. Taken from stat, not from Qt's permissions, which mix in what this user may do.
mode_t ModeForSavedFile(const QString& finalPath) {
  struct stat st {};
  if (::stat(finalPath.toLocal8Bit().constData(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

const char* const CQuorvelDoc::kPictureFilter =
    "All Known Types|*.ans;*.obx;*.xb;*.bin|Ansi Files (*.ans)|*.ans|XBin Files (*.xb)|*.xb|"
    "Binary Files (*.bin)|*.bin|OBRX Files (*.obx)|*.obx|All Files (*.*)|*.*||";

CQuorvelDoc::CQuorvelDoc() : m_core(this), m_pictures(m_core.Pictures()) {
  m_formats.push_back(new CAnsiFormat());
  OnCommand(ID_BREAK_CONNECTION, [this] { OnBreakConnection(); });
  OnUpdateCommand(ID_BREAK_CONNECTION, [this](CCmdUI* ui) { ui->Enable(m_pClientSocket != nullptr); });
}

CQuorvelDoc::~CQuorvelDoc() {
  // Normally OnCloseDocument has released pictures and connections already; a document
  // abandoned before it was ever shown still owns them.
  CloseClientSocket();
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
  const int loaded = LoadPicture(path);
  if (loaded == 0) AfxMessageBox("Failed to open document.", MB_OK | MB_ICONEXCLAMATION);
  return loaded > 0 ? 1 : 0;
}

int CQuorvelDoc::LoadPicture(const std::string& path, CDocumentCore::Origin origin) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // The format fills a picture of its own, of the file's size, which the core then takes
  // as one change; a refused file leaves the document as it was.
  std::vector<CPicture*> loading;
  std::unique_ptr<CFileFormat> format;
  BOOL loadedOk = 1;
  try {
    format = CFormatRegistry::ForReading(path, file).make(g_widthPrompt);
    loadedOk = format->Load(file, loading, TheScreenMode());
  } catch (const CFileException&) {
    // A read error ends the load; the cells read so far stay.
  }
  try {
    file.Close();
  } catch (const CFileException&) {
  }
  std::unique_ptr<CPicture> loaded(loading.empty() ? nullptr : loading.front());
  for (std::size_t i = 1; i < loading.size(); ++i) delete loading[i];
  if (!format) return 0;
  if (!loadedOk) {
    AfxMessageBox(format->error.empty() ? "Failed to open document." : format->error, MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  if (!loaded) return -1;
  m_core.Sauce() = format->sauce;
  m_core.TakePicture(std::move(loaded), origin);
  if (!format->note.empty()) {
    if (CMDIFrameWnd* main = AfxGetMainWnd()) main->SetMessageText(format->note);
  }
  return 1;
}

BOOL CQuorvelDoc::OnSaveDocument(const std::string& path) {
  // Write beside the real file (through a symbolic link to where it points), so that the
  // final rename stays within one file system.
  QFileInfo target(QString::fromStdString(path));
  const QString finalPath = target.exists() && !target.canonicalFilePath().isEmpty()
                                ? target.canonicalFilePath()
                                : target.absoluteFilePath();
  const QFileInfo finalInfo(finalPath);

  // The rename below would replace a file that may not be written (it needs only the
  // folder's permission), so an existing target must open for writing, as a save in
  // place would need.
  if (finalInfo.exists()) {
    CFile probe;
    CFileException error;
    if (!probe.Open(finalPath.toStdString(), CFile::modeWrite, &error)) {
      CFileException shown(error.m_cause, error.m_lOsError, path);
      ReportSaveLoadException(path, &shown, true, "Failed to save document.");
      return 0;
    }
  }

  QString tempPath;
  {
    QTemporaryFile temp(finalInfo.absolutePath() + "/." + finalInfo.fileName() + ".XXXXXX");
    temp.setAutoRemove(false);
    if (temp.open()) tempPath = temp.fileName();
  }

  CFile file;
  CFileException error;
  const bool inPlace = tempPath.isEmpty();
  // A folder that refuses new files but holds a writable target: write the target itself.
  const std::string writePath = inPlace ? path : tempPath.toStdString();
  if (!file.Open(writePath, CFile::modeWrite | CFile::modeCreate, &error)) {
    if (!inPlace) QFile::remove(tempPath);
    CFileException shown(error.m_cause, error.m_lOsError, path);
    ReportSaveLoadException(path, &shown, true, "Failed to save document.");
    return 0;
  }

  std::unique_ptr<CFileFormat> format = CFormatRegistry::ForWriting(path).make(g_widthPrompt);
  format->sauce = m_core.Sauce();
  BOOL saved = 0;
  try {
    saved = format->Save(file, m_pictures, TheScreenMode());
    file.Close();
  } catch (const CFileException& e) {
    try {
      file.Close();
    } catch (const CFileException&) {
    }
    if (!inPlace) QFile::remove(tempPath);
    AfxMessageBox(FileErrorMessage(e.m_cause, path), MB_OK | MB_ICONSTOP);
    return 0;
  }
  if (!saved) {
    if (!inPlace) QFile::remove(tempPath);
    AfxMessageBox(format->error.empty() ? "Failed to save document." : format->error, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!inPlace) {
    ::chmod(tempPath.toLocal8Bit().constData(), ModeForSavedFile(finalPath));
    if (std::rename(tempPath.toLocal8Bit().constData(), finalPath.toLocal8Bit().constData()) != 0) {
      const int osError = errno;
      QFile::remove(tempPath);
      CFileException e(CFileException::CauseFromErrno(osError), osError, path);
      ReportSaveLoadException(path, &e, true, "Failed to save document.");
      return 0;
    }
  }
  SetModifiedFlag(false);
  return 1;
}

void CQuorvelDoc::OnFileSaveAs() {
  CFileDialog dlg(false, {}, {},
                  OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_ENABLESIZING,
                  kPictureFilter);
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
  return new CClientSocket(&m_core, [this](const std::string& message) { OnConnectionEnded(message); });
}

void CQuorvelDoc::OnConnectionEnded(const std::string& message) {
  CloseClientSocket();
  AfxMessageBox(message, MB_OK);
}

void CQuorvelDoc::CloseClientSocket() {
  if (m_pClientSocket == nullptr) return;
  CClientSocket* socket = m_pClientSocket;
  m_pClientSocket = nullptr;  // cleared first: the socket's farewell must not find itself
  delete socket;
}

void CQuorvelDoc::OnBreakConnection() { CloseClientSocket(); }
