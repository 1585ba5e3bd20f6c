/*
 * Runs the application from start to exit: it owns the document templates, main window, settings
 * and printer, and handles the commands that need no document. Run calls InitInstance, the event
 * loop and ExitInstance in that order. Opening by dialog, recent list or command line ends in
 * OpenDocumentFile, which reuses a document that is already open. Input events seen by the
 * application-wide filter schedule one deferred OnIdle, which refreshes the command user interface
 * through the main window.
 */
#include "framework/win_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPrinter>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/file_dialog.h"
#include "framework/mdi_child_wnd.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/modal_service.h"
#include "framework/recent_file_list.h"
#include "framework/view.h"

namespace {

CWinApp* g_pApp = nullptr;

}  // namespace

CWinApp* AfxGetApp() { return g_pApp; }

BOOL AfxSocketInit() { return 1; }

CMDIFrameWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

CWinApp::CWinApp(const std::string& appName) : m_strAppName(appName) {
  g_pApp = this;
  // The filter is installed only if a QApplication already exists, so that must be created before
  // this object for input to trigger updates.
  if (qApp) qApp->installEventFilter(this);

  OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
  OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](unsigned id) { OnOpenRecentFile(id); });
  OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI* ui) {
    // Ids map to list positions by offset: ID_FILE_MRU_FILE1 + 2 is index 2, enabled once the list
    // holds at least three files.
    const int index = static_cast<int>(ui->m_nID - ID_FILE_MRU_FILE1);
    ui->Enable(m_pRecentFileList && index < m_pRecentFileList->GetCount());
  });
}

CWinApp::~CWinApp() {
  if (qApp) qApp->removeEventFilter(this);
  // Documents go first (their frames live in the main window), then the main window.
  for (CMultiDocTemplate* t : m_templates) t->CloseAllDocuments();
  delete m_pMainWnd;
  m_pMainWnd = nullptr;
  for (CMultiDocTemplate* t : m_templates) delete t;
  m_templates.clear();
  // Cleared last, so AfxGetApp still answers while documents and windows are being destroyed, and
  // only if no later application object has taken the place.
  if (g_pApp == this) g_pApp = nullptr;
}

std::string CWinApp::GetAppName() const {
  return m_strAppName.empty() ? m_resources.GetString(AFX_IDS_APP_TITLE) : m_strAppName;
}

BOOL CWinApp::InitInstance() { return 1; }

int CWinApp::ExitInstance() {
  // Settings may not exist yet, since Run also calls this after a failed InitInstance; then
  // nothing is written.
  if (m_pSettings) {
    if (m_pRecentFileList) m_pRecentFileList->WriteList(*m_pSettings);
    m_pSettings->setValue(QStringLiteral("Settings/PreviewPages"), m_nPreviewPages);
    m_pSettings->sync();
  }
  return 0;
}

int CWinApp::Run() {
  if (!InitInstance()) {
    ExitInstance();
    return 1;
  }
  QApplication::exec();
  return ExitInstance();
}

void CWinApp::SetRegistryKey(const std::string& key) {
  m_strRegistryKey = key;
  // The store's name is fixed by what GetAppName returns now; a later SetAppName does not move it.
  // A name that comes from the resources needs them loaded first.
  m_pSettings = std::make_unique<QSettings>(QString::fromStdString(key),
                                            QString::fromStdString(GetAppName()));
}

void CWinApp::LoadStdProfileSettings(int maxMRU) {
  // Without a key set beforehand, the application name serves as organisation too.
  if (!m_pSettings) SetRegistryKey(GetAppName());
  m_pRecentFileList = std::make_unique<CRecentFileList>("Recent File List", maxMRU);
  m_pRecentFileList->ReadList(*m_pSettings);
  m_nPreviewPages = m_pSettings->value(QStringLiteral("Settings/PreviewPages"), 1).toInt();
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

void CWinApp::AddDocTemplate(CMultiDocTemplate* tmpl) { m_templates.push_back(tmpl); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
  info.m_nShellCommand = m_commandLineFiles.empty() ? CCommandLineInfo::FileNew : CCommandLineInfo::FileOpen;
  info.m_fileNames = m_commandLineFiles;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: {
      // Success is judged by counting documents around the command: 0 before and 1 after is TRUE,
      // provided there is a main window, while an unchanged count is FALSE.
      std::size_t before = 0;
      for (CMultiDocTemplate* t : m_templates) before += t->GetDocuments().size();
      OnCmdMsg(ID_FILE_NEW, nullptr);
      std::size_t after = 0;
      for (CMultiDocTemplate* t : m_templates) after += t->GetDocuments().size();
      return after > before && m_pMainWnd != nullptr;
    }
    case CCommandLineInfo::FileOpen: {
      const std::vector<CDocument*> docs = OpenDocumentFiles(info.m_fileNames);
      // One opened file is enough for TRUE, even if others failed; an empty list gives FALSE.
      return std::any_of(docs.begin(), docs.end(), [](CDocument* d) { return d != nullptr; });
    }
    case CCommandLineInfo::FileNothing:
      return 1;
  }
  return 0;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
  // Every template is searched for an open document, but a new one is opened through the first
  // template only, so the order of AddDocTemplate matters.
  for (CMultiDocTemplate* t : m_templates) {
    if (CDocument* doc = t->FindDocument(path)) {
      // Already open: bring its window forward instead of opening it twice. Its view
      // takes the focus too, or a main window that is not active (another program's
      // start or drop asked) gives it back to the window that had it when it next is.
      const auto frames = CMDIChildWnd::FramesOf(doc);
      if (!frames.empty() && m_pMainWnd) {
        m_pMainWnd->MDIActivate(frames.front());
        if (CView* view = frames.front()->GetActiveView()) view->setFocus();
      }
      return doc;
    }
  }
  if (m_templates.empty()) return nullptr;
  return m_templates.front()->OpenDocumentFile(path);
}

std::vector<CDocument*> CWinApp::OpenDocumentFiles(const std::vector<std::string>& paths) {
  std::vector<CDocument*> docs;
  docs.reserve(paths.size());
  // Failures are kept as null entries, so the result at an index belongs to the path at that
  // index.
  for (const std::string& path : paths) docs.push_back(OpenDocumentFile(path));
  return docs;
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile({});
}

void CWinApp::OnFileOpen() {
  CFileDialog dlg(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  QCoreApplication::translate("CWinApp", "All Files (*.*)").toStdString() + "|*.*||");
  if (dlg.DoModal() == IDOK) OpenDocumentFile(dlg.GetPathName());
}

void CWinApp::OnFilePrintSetup() { CModalService::Get().RunPrintSetup(*GetPrinter()); }

void CWinApp::OnOpenRecentFile(unsigned id) {
  if (!m_pRecentFileList) return;
  const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
  // An id just below the range gives index -1 after the cast, and one past the filled entries is
  // refused too.
  if (index < 0 || index >= m_pRecentFileList->GetCount()) return;
  // A copy, so the path stays valid even if the list changes while the document opens.
  const std::string path = (*m_pRecentFileList)[index];
  // An entry that no longer opens leaves the list.
  if (OpenDocumentFile(path) == nullptr) m_pRecentFileList->Remove(index);
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd) {
    m_pMainWnd->close();  // its close asks the documents and may be refused
  } else if (SaveAllModified()) {
    CloseAllDocuments();
  }
}

// Stops at the first template that refuses and closes nothing itself; OnAppExit calls
// CloseAllDocuments only after this succeeds.
BOOL CWinApp::SaveAllModified() {
  for (CMultiDocTemplate* t : m_templates) {
    if (!t->SaveAllModified()) return 0;
  }
  return 1;
}

void CWinApp::CloseAllDocuments() {
  for (CMultiDocTemplate* t : m_templates) t->CloseAllDocuments();
}

QPrinter* CWinApp::GetPrinter() {
  // Screen resolution keeps a page image small; a picture prints one pixel per dot.
  if (!m_pPrinter) m_pPrinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  return m_pPrinter.get();
}

void CWinApp::OnIdle() {
  // Cleared before the update, so a request made while it runs queues another pass instead of
  // being lost.
  m_bIdlePending = false;
  if (m_pMainWnd) m_pMainWnd->OnUpdateFrameUI();
}

void CWinApp::ScheduleIdle() {
  // Requests that arrive before the timer fires collapse into one: a key press and its release may
  // cause a single OnIdle. The zero timer fires from the event loop rather than inside the filter,
  // before the event is delivered.
  if (m_bIdlePending) return;
  m_bIdlePending = true;
  QTimer::singleShot(0, this, [this] { OnIdle(); });
}

bool CWinApp::OnCmdMsg(unsigned id, CCmdUI* ui) { return HandleOwn(id, ui); }

bool CWinApp::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
      ScheduleIdle();
      break;
    default:
      break;
  }
  // The base filter returns false, so the event still goes on to its receiver; this filter only
  // observes.
  return QObject::eventFilter(watched, e);
}
