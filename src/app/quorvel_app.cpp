#include "app/quorvel_app.h"

#include <QApplication>
#include <QTimer>
#include <vector>

#include "app/about_dlg.h"
#include "app/child_frame.h"
#include "app/file_drop_target.h"
#include "app/instance_server.h"
#include "app/main_frame.h"
#include "app/play_session_dialog.h"
#include "app/recovery_keeper.h"
#include "app/running_editor.h"
#include "app_ids/resource_ids.h"
#include "app/resources.h"
#include "core/format_registry.h"
#include "app/shortcuts_dialog.h"
#include "app/user_guide_dialog.h"
#include "app/window_layout.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/file_dialog.h"
#include "framework/key_dispatcher.h"
#include "framework/modal_service.h"
#include "model/code_page_437.h"
#include "model/glyph_font.h"
#include "session_record/session_record_reader.h"
#include "view/canvas_view.h"

int CQuorvelApp::s_nHandOverRetryMs = 200;

CQuorvelApp::CQuorvelApp()
    : m_pDropTarget(std::make_unique<CFileDropTarget>([this](const std::vector<std::string>& paths) {
        OpenDocumentFiles(paths);
      })) {
  LoadQuorvelResources(m_resources);
  // The program's own Open replaces the framework's (a later handler wins).
  OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(ID_HELP_SHORTCUTS, [this] { OnHelpShortcuts(); });
  OnCommand(ID_HELP_GUIDE, [this] { OnHelpGuide(); });
  OnCommand(ID_FILE_PLAY_SESSION, [this] { OnFilePlaySession(); });
  OnCommand(ID_VIEW_DARK_INTERFACE, [this] { m_theme.SetDark(!m_theme.IsDark(), GetSettings()); });
  OnUpdateCommand(ID_VIEW_DARK_INTERFACE, [this](CCmdUI* ui) {
    ui->Enable();
    ui->SetCheck(m_theme.IsDark() ? 1 : 0);
  });
  m_handOverRetry.setSingleShot(true);
  connect(&m_handOverRetry, &QTimer::timeout, this, [this] { OpenWaitingHandedOverFiles(); });
}

CQuorvelApp::~CQuorvelApp() {
  // Before the documents close (the framework's destructor closes them): their copies
  // are let go of first.
  if (m_pRecovery) m_pRecovery->Leave();
  if (CQuorvelDoc::GetWidthPrompt() == &m_widthPrompt) CQuorvelDoc::SetWidthPrompt(nullptr);
}

BOOL CQuorvelApp::InitSockets() { return AfxSocketInit(); }

BOOL CQuorvelApp::InitInstance() {
  if (!InitSockets()) {
    AfxMessageBox(tr("Socket initialization failed!").toStdString(), MB_OK);
    return 0;
  }
  SetRegistryKey("Quorvel");
  LoadStdProfileSettings(4);
  m_theme.Load(*GetSettings());

  CQuorvelDoc::SetWidthPrompt(&m_widthPrompt);
  CKeyDispatcher::SetTextEncoder(&UnicodeToCp437);

  AddDocTemplate(new CMultiDocTemplate(
      IDR_ANSITYPE, [] { return new CQuorvelDoc(); }, [] { return new CChildFrame(); },
      [] { return new CCanvasView(); }));

  auto* frame = new CMainFrame();
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return 0;
  }
  m_pMainWnd = frame;
  CWindowLayout::Restore(*frame, frame->m_wndToolBar, *GetSettings());
  // Qt hands a drop on any widget inside (a picture window, its canvas, a panel) on to the
  // nearest that takes drops: the main window, unless the widget takes them itself.
  m_pDropTarget->Watch(frame);

  CCommandLineInfo info;
  ParseCommandLine(info);
  if (!ProcessShellCommand(info)) return 0;

  frame->show();
  frame->update();
  if (m_pInstanceServer) {
    m_pInstanceServer->SetHandler([this](const std::vector<std::string>& files) { OpenHandedOverFiles(files); });
  }
  m_pRecovery = std::make_unique<CRecoveryKeeper>(*this);
  m_pRecovery->Start(CRecoveryFolder::DefaultRoot());
  // Once the window is up, so the notice and the question stand over it rather than
  // over nothing.
  QTimer::singleShot(0, this, [this] { TellIfFontIsMissing(); });
  QTimer::singleShot(0, this, [this] {
    if (m_pRecovery) m_pRecovery->Offer();
  });
  return 1;
}

std::string CQuorvelApp::DataSearchDirectory() const { return CGlyphFont::ProgramDirectory(); }

void CQuorvelApp::TellIfFontIsMissing() {
  const std::vector<std::string> paths = CGlyphFont::FileCandidates(DataSearchDirectory());
  CGlyphFont probe(8, 16, 256);
  if (probe.LoadFromFirstOf(paths) >= 0) return;
  QString text = tr("The font file font.fnt was not found, so characters show as blank cells.");
  if (paths.empty()) {
    text += "\n" + tr("The program's own folder, where it is looked for, could not be determined.");
  } else {
    text += "\n" + tr("Looked for:");
    for (const std::string& path : paths) text += "\n" + QString::fromStdString(path);
  }
  AfxMessageBox(text.toStdString(), MB_OK | MB_ICONEXCLAMATION);
}

int CQuorvelApp::ExitInstance() {
  // A start from now on finds no editor to hand its files to, and runs its own.
  m_pInstanceServer.reset();
  if (m_pRecovery) m_pRecovery->Leave();
  m_theme.Leave();
  return CWinApp::ExitInstance();
}

void CQuorvelApp::SetInstanceServer(std::unique_ptr<CInstanceServer> server) {
  m_pInstanceServer = std::move(server);
}

void CQuorvelApp::OpenHandedOverFiles(const std::vector<std::string>& files) {
  m_handedOver.push_back(files);
  OpenWaitingHandedOverFiles();
}

void CQuorvelApp::OpenWaitingHandedOverFiles() {
  while (!m_handedOver.empty()) {
    if (QApplication::activeModalWidget()) {
      m_handOverRetry.start(s_nHandOverRetryMs);
      return;
    }
    const std::vector<std::string> files = std::move(m_handedOver.front());
    m_handedOver.pop_front();
    // First, as a main window coming back from the task bar gives the picture window
    // that was active before it went there the focus again.
    BringMainWindowToFront();
    if (files.empty()) {
      OnCmdMsg(ID_FILE_NEW, nullptr);
    } else {
      for (CDocument* doc : OpenDocumentFiles(files)) {
        if (doc) CRunningEditor::Trace("opened " + doc->GetPathName());
      }
    }
  }
}

void CQuorvelApp::BringMainWindowToFront() {
  if (!m_pMainWnd) return;
  // Back from the task bar as it went there: maximised stays so.
  m_pMainWnd->setWindowState((m_pMainWnd->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  m_pMainWnd->show();
  m_pMainWnd->raise();
  m_pMainWnd->activateWindow();
}

void CQuorvelApp::OnFileOpen() {
  // The file's content or extension decides its format, whichever type is chosen, and
  // the dialog does not insist that the file exists: the document reports a missing one.
  CFileDialog dlg(true, {}, {}, OFN_ENABLESIZING, CFormatRegistry::OpenFilter());
  if (dlg.DoModal() == IDOK) OpenDocumentFile(dlg.GetPathName());
}

void CQuorvelApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

void CQuorvelApp::OnHelpShortcuts() {
  CShortcutsDialog dlg(m_resources);
  dlg.DoModal();
}

void CQuorvelApp::OnHelpGuide() {
  const std::vector<std::string> paths = CUserGuideDialog::FileCandidates(DataSearchDirectory());
  QString text;
  if (!CUserGuideDialog::Read(paths, text)) {
    QString message = tr("The user guide guide.md was not found.") + "\n" + tr("Looked for:");
    for (const std::string& path : paths) message += "\n" + QString::fromStdString(path);
    AfxMessageBox(message.toStdString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CUserGuideDialog dlg(text);
  dlg.DoModal();
}

void CQuorvelApp::OnFilePlaySession() {
  CFileDialog dlg(true, "qrec", {}, OFN_ENABLESIZING | OFN_FILEMUSTEXIST,
                  tr("Session Records (*.qrec)").toStdString() + "|*.qrec|" + CFormatRegistry::AllFiles());
  if (dlg.DoModal() != IDOK) return;
  CSessionRecordReader reader;
  if (!reader.ReadFile(dlg.GetPathName())) {
    AfxMessageBox(reader.Error(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!reader.Note().empty()) AfxMessageBox(reader.Note(), MB_OK | MB_ICONINFORMATION);
  const std::string path = dlg.GetPathName();
  CPlaySessionDialog player(reader, path.substr(path.find_last_of('/') + 1));
  player.DoModal();
}
