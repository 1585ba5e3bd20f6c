/*
 * Answers modal calls from the test's queues and writes down each one, so code that would block on
 * a user runs straight through. Each call takes the front of its queue or a default, then adds a
 * Shown entry with the answer it gave. Print dialog, Print Setup and preview draw on the same
 * queue, so their scripts must be queued in the order the calls come. Progress works apart from
 * this: it has its own text list and a one-time cancel count.
 */
#include "support/scripted_modal_service.h"

#include <utility>

#include "framework/command_ids.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/view.h"

// Install hands back the service it replaces, so instances nest like a stack and must be destroyed
// in reverse order of creation.
CScriptedModalService::CScriptedModalService() : m_pPrevious(CModalService::Install(this)) {}

CScriptedModalService::~CScriptedModalService() { CModalService::Install(m_pPrevious); }

void CScriptedModalService::QueueMessageAnswer(int answer) { m_messageAnswers.push_back(answer); }

void CScriptedModalService::QueueFileAnswer(const std::string& path) {
  // The path is captured by value because the script runs later, when the caller's string may be
  // gone.
  m_fileScripts.push_back([path](CFileDialog& dlg) {
    dlg.m_strPathName = path;
    return IDOK;
  });
}

void CScriptedModalService::QueueFileCancel() {
  m_fileScripts.push_back([](CFileDialog&) { return IDCANCEL; });
}

void CScriptedModalService::QueueFileScript(FileScript script) {
  m_fileScripts.push_back(std::move(script));
}

void CScriptedModalService::QueueDialog(DialogScript script) {
  m_dialogScripts.push_back(std::move(script));
}

void CScriptedModalService::QueuePrintAnswer(PrinterScript script) {
  m_printScripts.push_back(std::move(script));
}

std::vector<std::string> CScriptedModalService::MessageTexts() const {
  std::vector<std::string> texts;
  for (const Shown& s : m_shown) {
    // The kind must be checked, since file dialogs keep their filter and dialogs their title in
    // the same text field.
    if (s.kind == Shown::messageBox) texts.push_back(s.text);
  }
  return texts;
}

int CScriptedModalService::MessageBox(const std::string& text, const std::string& caption,
                                      unsigned type, QWidget* owner) {
  // The mask drops icon and default-button flags before comparing. Unscripted, a box of type
  // MB_YESNO answers IDNO, one with MB_YESNOCANCEL or MB_OKCANCEL answers IDCANCEL, and the rest
  // answer IDOK.
  int answer = (type & MB_TYPEMASK) == MB_YESNOCANCEL || (type & MB_TYPEMASK) == MB_OKCANCEL
                   ? IDCANCEL
                   : ((type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK);
  if (!m_messageAnswers.empty()) {
    answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
  }
  m_shown.push_back({Shown::messageBox, text, caption, type, answer, owner});
  return answer;
}

int CScriptedModalService::RunFileDialog(CFileDialog& dlg) {
  int answer = IDCANCEL;
  if (!m_fileScripts.empty()) {
    // The script leaves the queue before it runs, so a file dialog opened from inside it takes the
    // next script, and that inner dialog is recorded first.
    FileScript script = std::move(m_fileScripts.front());
    m_fileScripts.pop_front();
    answer = script(dlg);
  }
  m_shown.push_back({Shown::fileDialog, dlg.m_strFilter, dlg.m_strTitle, dlg.m_nFlags, answer});
  return answer;
}

int CScriptedModalService::RunDialog(CDialog& dlg) {
  dlg.EnsureCreated();
  dlg.OnInitDialog();
  int answer = IDCANCEL;
  if (!m_dialogScripts.empty()) {
    DialogScript script = std::move(m_dialogScripts.front());
    m_dialogScripts.pop_front();
    answer = script(dlg);
  }
  // A dialog that ended itself, say through a button the script clicked, has the last word: its
  // result replaces both the script's return value and the default.
  if (dlg.IsEnded()) answer = dlg.GetResult();
  m_shown.push_back({Shown::dialog, dlg.windowTitle().toStdString(), {}, dlg.GetTemplateId(), answer});
  return answer;
}

int CScriptedModalService::RunPrintDialog(QPrinter& printer) {
  int answer = IDCANCEL;
  if (!m_printScripts.empty()) {
    PrinterScript script = std::move(m_printScripts.front());
    m_printScripts.pop_front();
    answer = script(printer);
  }
  m_shown.push_back({Shown::printDialog, {}, {}, 0, answer});
  return answer;
}

int CScriptedModalService::RunPrintSetup(QPrinter& printer) {
  int answer = IDCANCEL;
  if (!m_printScripts.empty()) {
    PrinterScript script = std::move(m_printScripts.front());
    m_printScripts.pop_front();
    answer = script(printer);
  }
  m_shown.push_back({Shown::printSetup, {}, {}, 0, answer});
  return answer;
}

int CScriptedModalService::RunPrintPreview(CView& view, QPrinter& printer) {
  int answer = IDCANCEL;
  if (!m_printScripts.empty()) {
    PrinterScript script = std::move(m_printScripts.front());
    m_printScripts.pop_front();
    // The script runs before any drawing, so the pages follow what it set on the printer.
    answer = script(printer);
    // A preview draws the pages it shows, with the view's own printing code.
    if (answer == IDOK) view.PrintTo(&printer, true);
  }
  m_shown.push_back({Shown::printPreview, {}, {}, 0, answer});
  return answer;
}

namespace {

// Goes on, or stops after a number of reports as the user's Cancel would.
class CScriptedProgress : public CProgress {
 public:
  explicit CScriptedProgress(int cancelAfter) : m_nLeft(cancelAfter) {}
  // With a count of 2, the first two reports get true and the third false. A negative starting
  // count is never used up.
  bool Continue(std::uint64_t, std::uint64_t) override { return m_nLeft < 0 || m_nLeft-- > 0; }

 private:
  int m_nLeft;
};

}  // namespace

std::unique_ptr<CProgress> CScriptedModalService::BeginProgress(const std::string& text, QWidget*) {
  m_progressTexts.push_back(text);
  const int cancelAfter = m_nCancelAfter;
  // The count serves one piece of work; back at -1, the next runs uncancelled unless the test asks
  // again.
  m_nCancelAfter = -1;
  return std::make_unique<CScriptedProgress>(cancelAfter);
}
