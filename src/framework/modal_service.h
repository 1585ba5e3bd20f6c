#pragma once
// Every modal interaction of the program goes through the one modal service: message
// boxes, file dialogs, dialogs of our own, the print dialogs. The real service shows Qt
// dialogs; tests install a CScriptedModalService that answers from a script and records
// what was asked, so no test ever enters a real modal loop.

#include <memory>
#include <string>

#include "base/progress.h"

class CDialog;
class CFileDialog;
class QPrinter;
class QWidget;
class CView;

// Message box buttons and icons.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_TYPEMASK = 0x0F;
constexpr unsigned MB_ICONSTOP = 0x10;  // also MB_ICONERROR
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;

class CModalService {
 public:
  virtual ~CModalService() = default;

  // Answers IDOK, IDCANCEL, IDYES or IDNO. The box opens over owner, the window it is
  // about (which is brought to the front), or over the active window when owner is null.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type,
                         QWidget* owner) = 0;
  // Answers IDOK with dlg's path set, or IDCANCEL.
  virtual int RunFileDialog(CFileDialog& dlg) = 0;
  // Runs the dialog modally; answers its result (IDOK, IDCANCEL, ...).
  virtual int RunDialog(CDialog& dlg) = 0;
  // The system's print dialog on printer; IDOK to print.
  virtual int RunPrintDialog(QPrinter& printer) = 0;
  // The printer set-up dialog (Print Setup...): the choice of printer and its
  // settings, kept in printer; IDOK when they were taken.
  virtual int RunPrintSetup(QPrinter& printer) = 0;
  // Print preview of view on printer; the preview draws with CView::PrintTo.
  virtual int RunPrintPreview(CView& view, QPrinter& printer) = 0;
  // What shows long work (text says what) over owner, with Cancel, once it has taken a
  // second; null shows nothing. It goes when the pointer goes.
  virtual std::unique_ptr<CProgress> BeginProgress(const std::string& text, QWidget* owner);

  // The service in force; the real one unless a test installed another.
  static CModalService& Get();
  // Installs service (not owned); null restores the real one. Returns the previous one.
  static CModalService* Install(CModalService* service);
};

// A message box with the application's name as caption, over owner (see MessageBox).
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, QWidget* owner = nullptr);
