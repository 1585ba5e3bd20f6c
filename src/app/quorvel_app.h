#pragma once
// The application object: brings the program up (sockets, settings, the one document
// template, the main frame, the command line, the copies kept of unsaved pictures and
// the offer of those an earlier run left), and owns Open and About.

#include <memory>
#include <string>

#include "app/interface_theme.h"
#include "app/width_dialog_prompt.h"
#include "framework/win_app.h"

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

 protected:
  // The socket layer's start (AfxSocketInit); tests stand in a failing one.
  virtual BOOL InitSockets();
  // The folder the font file and the guide are looked for from: the executable's own.
  // Tests stand in another to see what a program without them says.
  virtual std::string DataSearchDirectory() const;

 private:
  // Without a font every glyph is blank and typing seems to do nothing; say so, once.
  void TellIfFontIsMissing();

  CWidthDialogPrompt m_widthPrompt;
  CInterfaceTheme m_theme;
  std::unique_ptr<CRecoveryKeeper> m_pRecovery;
};
