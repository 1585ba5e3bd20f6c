#pragma once
// The application object: brings the program up (sockets, settings, the one document
// template, the main frame, the command line, the copies kept of unsaved pictures and
// the offer of those an earlier run left), owns Open and About, and opens the files
// later starts hand over and those dropped on its windows.

#include <QTimer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/interface_theme.h"
#include "app/width_dialog_prompt.h"
#include "framework/win_app.h"

class CFileDropTarget;
class CInstanceServer;
class CRecoveryKeeper;

class CQuorvelApp : public CWinApp {
  Q_OBJECT

 public:
  CQuorvelApp();
  ~CQuorvelApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  void OnFileOpen();
  void OnAppAbout();
  void OnHelpShortcuts();
  // Without the guide file the user is told where it was looked for.
  void OnHelpGuide();
  void OnFilePlaySession();

  const CInterfaceTheme& Theme() const { return m_theme; }
  // What keeps the unsaved pictures against a crash; null before InitInstance.
  CRecoveryKeeper* Recovery() const { return m_pRecovery.get(); }

  // The socket later starts on this display hand their files to, kept for the run (and
  // closed when it ends); what comes before the main window is up waits for it.
  void SetInstanceServer(std::unique_ptr<CInstanceServer> server);
  // Files a later start handed over: each opened in a window of its own (a new picture
  // when there are none), and the main window comes to the front. While a dialog or a
  // question is up they wait until it has gone (s_nHandOverRetryMs at a time), so that
  // nothing opens under it, nor one question in another.
  void OpenHandedOverFiles(const std::vector<std::string>& files);
  static int s_nHandOverRetryMs;

 protected:
  // The socket layer's start (AfxSocketInit); tests stand in a failing one.
  virtual BOOL InitSockets();
  // The folder the font file and the guide are looked for from: the executable's own.
  // Tests stand in another to see what a program without them says.
  virtual std::string DataSearchDirectory() const;

 private:
  // Without a font every glyph is blank and typing seems to do nothing; say so, once.
  void TellIfFontIsMissing();
  void OpenWaitingHandedOverFiles();
  void BringMainWindowToFront();

  CWidthDialogPrompt m_widthPrompt;
  CInterfaceTheme m_theme;
  std::unique_ptr<CRecoveryKeeper> m_pRecovery;
  std::unique_ptr<CInstanceServer> m_pInstanceServer;
  std::unique_ptr<CFileDropTarget> m_pDropTarget;
  std::deque<std::vector<std::string>> m_handedOver;  // waiting for a dialog to go
  QTimer m_handOverRetry;
};
