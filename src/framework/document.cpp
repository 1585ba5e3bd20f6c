/*
 * Keeps a document's path, title, modified flag and views in step, and runs its save, close and
 * mail commands. Save and Save As meet in DoSave, which asks for a name when it gets none, lets
 * OnSaveDocument write, and takes over the new path only after success. Closing first passes
 * SaveModified, whose 0 stops it, and then OnCloseDocument, which takes down frames and views and
 * may delete the object. Views and document point at each other, so both sides change together in
 * AddView and RemoveView. Callers must not touch an auto-deleting document after closing it or
 * removing its last view.
 */
#include "framework/document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "base/file.h"
#include "base/regular_file.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/file_dialog.h"
#include "framework/mdi_child_wnd.h"
#include "framework/modal_service.h"
#include "framework/view.h"
#include "framework/win_app.h"

namespace {

// The arguments go to the program as a list without a shell, so a path with spaces stays one
// argument. True means only that the process started.
bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

CDocument::MailLauncher g_mailLauncher = &StartDetached;

std::string FileNameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

}  // namespace

// The handlers call virtual members through this, so a derived document's override runs without
// registering the command again.
CDocument::CDocument() {
  OnCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
  OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
  OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  OnCommand(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
  OnUpdateCommand(ID_FILE_SEND_MAIL, [](CCmdUI* ui) { ui->Enable(IsMailAvailable()); });
}

// Remaining views are detached directly rather than through RemoveView, which could start
// OnCloseDocument on a half-destroyed object. Leaving the template here is what lets its
// OpenDocumentFile simply delete a document.
CDocument::~CDocument() {
  for (CView* v : m_views) v->SetDocument(nullptr);
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

// A relative path is fixed against the current directory now, so a later change of directory
// cannot redirect Save. With /home/u current, "art/logo.ans" is stored as "/home/u/art/logo.ans"
// and titled "logo.ans".
void CDocument::SetPathName(const std::string& path, bool addToMRU) {
  m_strPathName = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
  SetTitle(FileNameOf(m_strPathName));
  if (addToMRU && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::ClearPathName(const std::string& title) {
  m_strPathName.clear();
  SetTitle(title);
}

void CDocument::SetTitle(const std::string& title) {
  m_strTitle = title;
  for (CView* v : m_views) {
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(v->GetParentFrame())) frame->OnUpdateFrameTitle();
  }
}

void CDocument::SetModifiedFlag(bool modified) {
  // Setting the same value again returns here, so repeated calls while editing do not refresh the
  // frame titles.
  if (modified == m_bModified) return;
  m_bModified = modified;
  for (CMDIChildWnd* frame : CMDIChildWnd::FramesOf(this)) frame->OnUpdateFrameTitle();
}

void CDocument::AddView(CView* view) {
  if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  m_views.push_back(view);
  view->SetDocument(this);
}

// An unknown view is ignored. m_bClosing keeps the removals made during OnCloseDocument from
// starting a second close.
void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  view->SetDocument(nullptr);
  // A document nobody looks at any more is closed, as when its last window closes.
  if (m_views.empty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const { return m_views.empty() ? 0 : 1; }

// A position is the index plus one, which leaves 0 free for the end. With two views, 1 returns the
// first and sets pos to 2, and 2 returns the second and sets pos to 0. A position beyond the list
// gives null and 0.
CView* CDocument::GetNextView(POSITION& pos) const {
  if (pos == 0 || pos > m_views.size()) {
    pos = 0;
    return nullptr;
  }
  CView* v = m_views[pos - 1];
  pos = pos < m_views.size() ? pos + 1 : 0;
  return v;
}

void CDocument::UpdateAllViews(CView* sender, long hint, void* pHint) {
  // The loop runs over a copy, because an OnUpdate that adds or removes a view would invalidate
  // iterators into m_views.
  const std::vector<CView*> views = m_views;
  for (CView* v : views) {
    if (v != sender) v->OnUpdate(sender, hint, pHint);
  }
}

// The title is left alone, since the template sets the default one just before this call.
BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(false);
  return 1;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
  CFile file;
  CFileException error;
  // The check comes before DeleteContents, so a file that cannot be opened leaves the present
  // contents and modified flag as they were.
  if (!OpenRegularFile(file, path, CFile::modeRead, &error)) {
    ReportSaveLoadException(path, &error, false,
                            QCoreApplication::translate("CDocument", "Failed to open document.").toStdString());
    return 0;
  }
  DeleteContents();
  file.Close();
  SetModifiedFlag(false);
  return 1;
}

BOOL CDocument::OnSaveDocument(const std::string&) {
  SetModifiedFlag(false);
  return 1;
}

void CDocument::OnCloseDocument() {
  if (m_bClosing) return;
  m_bClosing = true;
  // Each frame takes its views with it; collect first, the list shrinks as they go.
  std::vector<CMDIChildWnd*> frames;
  for (CView* v : m_views) {
    auto* frame = dynamic_cast<CMDIChildWnd*>(v->GetParentFrame());
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
  }
  for (CMDIChildWnd* f : frames) f->DestroyFrame();
  // Views outside an MDI child frame are still attached at this point. The copy is needed because
  // RemoveView erases from m_views.
  for (CView* v : std::vector<CView*>(m_views)) RemoveView(v);
  DeleteContents();
  if (m_bAutoDelete) {
    delete this;
  } else {
    // A document that is kept can be closed again later.
    m_bClosing = false;
  }
}

void CDocument::DeleteContents() {}

std::string CDocument::GetFolder() const {
  if (m_strPathName.empty()) return {};
  return QFileInfo(QString::fromStdString(m_strPathName)).absolutePath().toStdString();
}

std::string CDocument::GetSaveName() const {
  return m_strPathName.empty() ? m_strTitle : FileNameOf(m_strPathName);
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return 1;
  const std::string prompt = QCoreApplication::translate("CDocument", "Save changes to %1?")
                                 .arg(QString::fromStdString(GetSaveName()))
                                 .toStdString();
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
      // A cancelled save dialog or a failed write returns 0 as well, so the close stops and the
      // changes stay open.
      return DoFileSave();
    case IDNO:
      return 1;
    default:
      return 0;
  }
}

BOOL CDocument::DoFileSave() {
  const QFileInfo info(QString::fromStdString(m_strPathName));
  // A path whose file has since vanished is treated like no path, so the user picks the place
  // again.
  if (m_strPathName.empty() || !info.exists()) return DoSave({}, true);
  if (CFileDialog::IsReadOnly(m_strPathName)) {
    // Otherwise the dialog would seem to come up for no reason.
    AfxMessageBox(QCoreApplication::translate("CDocument", "%1 is read-only, so it is saved under another name.")
                      .arg(QString::fromStdString(m_strPathName))
                      .toStdString(),
                  MB_OK | MB_ICONINFORMATION);
    return DoSave({}, true);
  }
  return DoSave(m_strPathName, false);
}

// Returns 0 on cancel or a failed write, with path and title unchanged.
BOOL CDocument::DoSave(const std::string& path, bool replace) {
  std::string name = path;
  const bool prompted = name.empty();
  if (prompted) {
    // The document's filters, the title (with the default extension when it has none)
    // as the proposed name, in the document's own folder. It comes up because the file
    // cannot be written, so the same name is refused there rather than failing after the
    // user confirmed it.
    const std::string extension = GetDefaultExtension();
    std::string proposed = m_strTitle;
    // With the extension "ans", the title "Ansi1" is proposed as "Ansi1.ans", while "logo.txt"
    // already has a suffix and stays.
    if (!extension.empty() && QFileInfo(QString::fromStdString(proposed)).suffix().isEmpty())
      proposed += "." + extension;
    CFileDialog dlg(false, extension, proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN,
                    GetSaveFilter());
    dlg.m_strTitle = QCoreApplication::translate("CDocument", "Save As").toStdString();
    // For a document without a path this is empty, and the dialog then starts in the folder last
    // used.
    dlg.m_strInitialDir = GetFolder();
    if (dlg.DoModal() != IDOK) return 0;
    name = dlg.GetPathName();
  }
  // Must be read before OnSaveDocument, which may itself create the file.
  const bool existed = QFileInfo::exists(QString::fromStdString(name));
  if (!OnSaveDocument(name)) {
    // Remove only a file this save created: an existing file the user chose to replace
    // is not ours to delete.
    if (prompted && !existed) QFile::remove(QString::fromStdString(name));
    return 0;
  }
  // DoFileSave passes false when writing to the document's own path, so title and recent files are
  // not touched there.
  if (replace) SetPathName(name);
  return 1;
}

std::string CDocument::GetSaveFilter() const {
  return QCoreApplication::translate("CDocument", "All Files (*.*)").toStdString() + "|*.*||";
}

std::string CDocument::GetDefaultExtension() const { return {}; }

void CDocument::OnFileClose() {
  // Nothing may follow OnCloseDocument here, as it may have deleted this.
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

// The empty path forces the dialog even when the document already has a file.
void CDocument::OnFileSaveAs() { DoSave({}, true); }

void CDocument::ReportSaveLoadException(const std::string& path, const CFileException* e,
                                        bool, const std::string& defaultMessage) {
  // The default message serves both a null exception and one whose cause is none.
  std::string text = e && e->m_cause != CFileException::none ? FileErrorMessage(e->m_cause, path)
                                                             : defaultMessage;
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

bool CDocument::IsMailAvailable() {
  return !QStandardPaths::findExecutable("xdg-email").isEmpty();
}

void CDocument::SetMailLauncher(MailLauncher launcher) {
  // Null restores the real launcher. The setting is shared by every document.
  g_mailLauncher = launcher ? launcher : &StartDetached;
}

void CDocument::OnFileSendMail() {
  // The copy must outlive this call (the mail program reads it later), so the folder is
  // left for the system's temporary-file cleaning.
  QTemporaryDir dir(QDir::tempPath() + "/quorvel-mail-XXXXXX");
  if (!dir.isValid()) return;
  dir.setAutoRemove(false);
  std::string name = GetSaveName();
  if (name.empty()) name = "picture";
  const std::string copy = dir.filePath(QString::fromStdString(name)).toStdString();
  // Remembered because OnSaveDocument clears the flag on success; it is put back before the result
  // is looked at, so both outcomes keep it.
  const bool wasModified = IsModified();
  const BOOL saved = OnSaveDocument(copy);
  SetModifiedFlag(wasModified);  // a copy for mail does not save the document
  if (!saved) return;
  if (!g_mailLauncher("xdg-email", {"--attach", copy})) {
    AfxMessageBox(QCoreApplication::translate("CDocument", "Failed to send mail.").toStdString(),
                  MB_OK | MB_ICONEXCLAMATION);
  }
}
