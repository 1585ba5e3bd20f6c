#pragma once
// The application object: brings the program up (sockets, settings, the one document
// template, the main frame, the command line), and owns Open and About.

#include "app/width_dialog_prompt.h"
#include "framework/win_app.h"

class CQuorvelApp : public CWinApp {
  Q_OBJECT

 public:
  CQuorvelApp();
  ~CQuorvelApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  void OnFileOpen();
  void OnAppAbout();

 protected:
  // The socket layer's start (AfxSocketInit); tests stand in a failing one.
  virtual BOOL InitSockets();

 private:
  CWidthDialogPrompt m_widthPrompt;
};
