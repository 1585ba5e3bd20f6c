/*
 * Keeps copies of unsaved pictures on disk while the program runs and offers those left by earlier
 * runs. Between Start and Leave a timer calls Tick, which writes a copy for each modified document
 * whose copy is behind its change count. The copy object hangs on the document, so no list of them
 * is held here. A normal end removes the copies still attached, while a stop signal writes them
 * once more and leaves them for Offer to find at the next start.
 */
#include "app/recovery_keeper.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <ctime>

#include "app/recovery_dialog.h"
#include "app_ids/resource_ids.h"
#include "base/stop_signals.h"
#include "core/picture_file.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/modal_service.h"
#include "framework/win_app.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "recovery/recovery_copy.h"

namespace {

void EndEventLoop() { QCoreApplication::exit(0); }

// Gives local time such as "2024-01-31 09:05", or an empty text when the time cannot be converted.
std::string TimeText(std::time_t when) {
  struct tm local {};
  char text[32] = "";
  if (::localtime_r(&when, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

CRecoveryCopy::Info InfoOf(const CQuorvelDoc& doc) { return {doc.GetPathName(), doc.GetTitle()}; }

}  // namespace

// Read when Start sets the timer going, so a later change does not reach a running one. Work newer
// than the last tick is not yet in the copy.
int CRecoveryKeeper::s_nIntervalMs = 30000;
void (*CRecoveryKeeper::s_pfnEndRun)() = &EndEventLoop;

CRecoveryKeeper::CRecoveryKeeper(CWinApp& app) : m_app(app) {
  connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

// Does nothing when Leave has already been called.
CRecoveryKeeper::~CRecoveryKeeper() { Leave(); }

void CRecoveryKeeper::Start(const std::string& root) {
  m_strRoot = root;
  m_bStarted = true;
  m_bStopping = false;
  m_bFolderFailureSaid = false;
  std::string error;
  // A failure here is not fatal: Tick tries the folder again each time it has something to write.
  m_folder.Open(m_strRoot, error);  // said, if still so, when there is something to keep
  m_timer.start(s_nIntervalMs);
  if (CStopSignals::Install()) {
    // The notifier brings the signal into the event loop, so OnStopSignal runs as ordinary code
    // and may write files, which a signal handler itself must not do. If Install fails, the timer
    // still keeps the copies.
    m_pSignals = std::make_unique<QSocketNotifier>(CStopSignals::ReadEnd(), QSocketNotifier::Read);
    connect(m_pSignals.get(), &QSocketNotifier::activated, this, [this] { OnStopSignal(); });
  }
}

// Gathered afresh from the templates on each call, so no pointer to a document closed since is
// held on to.
std::vector<CQuorvelDoc*> CRecoveryKeeper::Documents() const {
  std::vector<CQuorvelDoc*> docs;
  for (CMultiDocTemplate* t : m_app.GetDocTemplates()) {
    for (CDocument* d : t->GetDocuments()) {
      if (auto* doc = dynamic_cast<CQuorvelDoc*>(d)) docs.push_back(doc);
    }
  }
  return docs;
}

// A document is behind when it is modified and has no copy, or one written at another change
// count: a copy written at 7 is left alone while the count is 7 and written again at 8. With none
// behind, the folder is not touched.
void CRecoveryKeeper::Tick() {
  if (!m_bStarted || m_bStopping) return;
  std::vector<CQuorvelDoc*> behind;
  for (CQuorvelDoc* doc : Documents()) {
    const CRecoveryCopy* copy = doc->RecoveryCopy();
    if (doc->IsModified() && doc->GetPicture() != nullptr && (copy == nullptr || !copy->IsWrittenAt(doc->ChangeCount())))
      behind.push_back(doc);
  }
  if (behind.empty()) return;
  std::string error;
  if (!m_folder.IsOpen() && !m_folder.Open(m_strRoot, error)) {
    // Said once rather than at each tick. The flag is cleared when the folder is open again, so a
    // new failure is told anew.
    if (!m_bFolderFailureSaid)
      behind.front()->ShowNote(
          tr("Unsaved pictures cannot be kept against a crash: %1.").arg(QString::fromStdString(error)).toStdString());
    m_bFolderFailureSaid = true;
    return;
  }
  m_bFolderFailureSaid = false;
  for (CQuorvelDoc* doc : behind) {
    if (doc->RecoveryCopy() == nullptr) doc->SetRecoveryCopy(std::make_unique<CRecoveryCopy>(m_folder.NewCopyBase()));
    CRecoveryCopy& copy = *doc->RecoveryCopy();
    const CFileResult written =
        copy.Write(*doc->GetPicture(), doc->Core().Sauce(), TheScreenMode(), InfoOf(*doc), doc->ChangeCount());
    // Each copy remembers whether its failure was told, so one picture's trouble does not silence
    // another's, and a successful write lets the next failure be told.
    if (written.Ok()) {
      copy.failureSaid = false;
    } else if (!copy.failureSaid) {
      doc->ShowNote(tr("This picture cannot be kept against a crash: %1")
                        .arg(QString::fromStdString(written.Message()))
                        .toStdString());
      copy.failureSaid = true;
    }
  }
}

void CRecoveryKeeper::OnStopSignal() {
  // Emptied first, as the notifier would keep firing while there is something left to read.
  CStopSignals::Drain();
  if (!m_bStarted) return;
  // Nobody is there to answer a question: what is unsaved waits for the next start,
  // whatever the windows do as the run ends (a question open meanwhile may close one).
  Tick();
  // Set after Tick, which does nothing once it is set, and before LetGoOfCopies, which would
  // otherwise delete the copies just written.
  m_bStopping = true;
  LetGoOfCopies();
  s_pfnEndRun();
}

// Detaches the copies from the documents, deleting their files unless a stop signal is ending the
// run. After such a signal Leave comes here again, finds no copies attached and changes nothing.
void CRecoveryKeeper::LetGoOfCopies() {
  m_timer.stop();
  for (CQuorvelDoc* doc : Documents()) {
    CRecoveryCopy* copy = doc->RecoveryCopy();
    if (copy == nullptr) continue;
    // Still open at the end without a question answered: only a stop signal does that
    // to a picture the user may want.
    if (!m_bStopping) copy->Remove();
    doc->SetRecoveryCopy(nullptr);
  }
}

// found, items and chosen share one order, so index i means the same picture in all three. Closing
// the dialog with Later leaves every copy untouched.
void CRecoveryKeeper::Offer() {
  CRecoveryScan scan;
  scan.Find(m_strRoot);
  const std::vector<CRecoveryScan::Found>& found = scan.Copies();
  if (found.empty()) return;
  std::vector<CRecoveryDialog::Item> items;
  for (const CRecoveryScan::Found& f : found)
    items.push_back({f.info.path.empty()
                         ? tr("%1 (never saved)").arg(QString::fromStdString(f.info.title)).toStdString()
                         : f.info.path,
                     TimeText(f.written)});
  CRecoveryDialog dlg(std::move(items), m_app.m_pMainWnd);
  const int answer = dlg.DoModal();
  if (answer != IDOK && answer != IDC_RECOVERY_DISCARD) return;

  // The blank picture of the start, still untouched, gives way to the recovered ones.
  CQuorvelDoc* blank = nullptr;
  const std::vector<CQuorvelDoc*> docs = Documents();
  // Only a single document without a path and without changes counts as blank; with two windows
  // open, both stay.
  if (docs.size() == 1 && docs.front()->GetPathName().empty() && !docs.front()->IsModified()) blank = docs.front();
  // All ticked copies are read before a window changes, so if none can be read the blank picture
  // stays. The pointers lead into scan's list, which must outlive this vector unchanged.
  std::vector<std::pair<const CRecoveryScan::Found*, PictureFile>> recovered;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (!dlg.chosen[i]) continue;
    if (answer == IDC_RECOVERY_DISCARD) {
      CRecoveryScan::Discard(found[i]);
      continue;
    }
    PictureFile read;
    const CFileResult result = CRecoveryScan::Read(found[i], TheScreenMode(), read);
    if (result.Ok()) {
      recovered.emplace_back(&found[i], std::move(read));
    } else {
      AfxMessageBox(tr("%1 could not be recovered: %2 Its copy is kept in %3.")
                        .arg(QString::fromStdString(found[i].Name()), QString::fromStdString(result.Message()),
                             QString::fromStdString(found[i].base + CRecoveryCopy::kPictureExtension))
                        .toStdString(),
                    MB_OK | MB_ICONEXCLAMATION);
    }
  }
  // Before the new windows come, so that the last of them is the active one.
  if (!recovered.empty() && blank != nullptr) blank->OnCloseDocument();
  for (auto& [f, read] : recovered) Open(*f, read);
}

void CRecoveryKeeper::Open(const CRecoveryScan::Found& found, PictureFile& read) {
  const std::vector<CMultiDocTemplate*>& templates = m_app.GetDocTemplates();
  // An empty path asks the template for a new document. If none comes, the copy stays on disk
  // where it was.
  auto* doc = templates.empty() ? nullptr : dynamic_cast<CQuorvelDoc*>(templates.front()->OpenDocumentFile({}));
  if (doc == nullptr) return;
  // Taken before read is handed over by a reference that allows its contents to be moved out.
  const std::string note = read.note;
  doc->TakeRecoveredPicture(read, found.WindowTitle());
  if (!note.empty()) doc->ShowNote(note);
  // The copy moves into this run's folder and stands for the window from now on; where
  // it cannot, the window is kept like any unsaved picture, from the next tick on.
  if (m_folder.IsOpen()) {
    const std::string base = m_folder.NewCopyBase();
    if (CRecoveryScan::MoveTo(found, base)) {
      doc->SetRecoveryCopy(std::make_unique<CRecoveryCopy>(base));
      // Marks the moved copy as up to date with the document's present change count, so it is not
      // written again until the picture changes.
      doc->RecoveryCopy()->Adopt(found.info, doc->ChangeCount());
      return;
    }
  }
  // Reached when the copy could not be moved: the old one goes, so that the next start does not
  // offer a picture that already has its window.
  CRecoveryScan::Discard(found);
}

void CRecoveryKeeper::Leave() {
  if (!m_bStarted) return;
  // Cleared first, so that a second call, such as the destructor's, returns at once.
  m_bStarted = false;
  // The notifier watches the read end that belongs to the signal handling, so it goes before that
  // is restored.
  m_pSignals.reset();
  CStopSignals::Restore();
  // The copies are let go of while their folder is still held; the folder is left last.
  LetGoOfCopies();
  m_folder.Leave();
}
