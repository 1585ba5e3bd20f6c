#pragma once
// A modal service for tests: it records every interaction and answers from queues that
// the test fills beforehand. With nothing queued, message boxes answer IDCANCEL for
// Yes/No/Cancel, IDOK otherwise; file and print dialogs answer IDCANCEL; a dialog runs
// its real initialisation and answers IDCANCEL. The print dialog, Print Setup and the
// preview take their scripts from one queue, in the order they come up.
//
//   CScriptedModalService modal;                 // installs itself, uninstalls on exit
//   modal.QueueMessageAnswer(IDNO);
//   modal.QueueFileAnswer("/tmp/x.bin");         // OK with that path
//   modal.QueueDialog([](CDialog& d) { ...set fields or drive widgets...; return IDOK; });

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/modal_service.h"

class CScriptedModalService : public CModalService {
 public:
  struct Shown {
    enum Kind { messageBox, fileDialog, dialog, printDialog, printSetup, printPreview };
    Kind kind;
    std::string text;     // message text, file dialog title or filter, dialog caption
    std::string caption;  // message box caption
    unsigned type = 0;    // message box type or file dialog flags
    int answer = 0;
    const QWidget* owner = nullptr;  // message box: the window it opened over
  };
  using DialogScript = std::function<int(CDialog&)>;
  using FileScript = std::function<int(CFileDialog&)>;
  using PrinterScript = std::function<int(QPrinter&)>;

  CScriptedModalService();  // installs itself
  ~CScriptedModalService() override;  // restores the previous service

  void QueueMessageAnswer(int answer);
  void QueueFileAnswer(const std::string& path);  // IDOK with path
  void QueueFileCancel();
  void QueueFileScript(FileScript script);
  // The script gets the dialog after its OnInitDialog ran on its real widgets.
  void QueueDialog(DialogScript script);
  // The script may change the printer as the user would in the dialog.
  void QueuePrintAnswer(PrinterScript script);

  // The next long work is cancelled once it has reported progress that many times.
  void CancelProgressAfter(int reports) { m_nCancelAfter = reports; }
  // What every long work said it was doing, in order (progress is no box: not in GetShown).
  const std::vector<std::string>& ProgressTexts() const { return m_progressTexts; }

  const std::vector<Shown>& GetShown() const { return m_shown; }
  std::vector<std::string> MessageTexts() const;
  void Clear() { m_shown.clear(); }

  int MessageBox(const std::string& text, const std::string& caption, unsigned type,
                 QWidget* owner) override;
  int RunFileDialog(CFileDialog& dlg) override;
  int RunDialog(CDialog& dlg) override;
  int RunPrintDialog(QPrinter& printer) override;
  int RunPrintSetup(QPrinter& printer) override;
  int RunPrintPreview(CView& view, QPrinter& printer) override;
  std::unique_ptr<CProgress> BeginProgress(const std::string& text, QWidget* owner) override;

 private:
  CModalService* m_pPrevious;
  std::deque<int> m_messageAnswers;
  std::deque<FileScript> m_fileScripts;
  std::deque<DialogScript> m_dialogScripts;
  std::deque<PrinterScript> m_printScripts;
  std::vector<Shown> m_shown;
  std::vector<std::string> m_progressTexts;
  int m_nCancelAfter = -1;
};
