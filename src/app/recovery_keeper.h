#pragma once
// Keeps a copy of every unsaved picture against a crash, and offers at start what
// earlier runs left (the files and their locking: CRecoveryFolder, CRecoveryCopy,
// CRecoveryScan).
//
// Every s_nIntervalMs (30 s), and on a stop signal (SIGTERM, SIGINT, SIGHUP, watched
// through the event loop; the editor then ends without asking, and the copies stay for
// the next start), each modified document whose picture changed since its copy was
// written gets its copy written. A document removes its copy itself when it is saved
// or closed; the copies of documents still open when the run ends otherwise go too. A
// copy that cannot be written is said once in its window's status bar, never in a box.

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "recovery/recovery_folder.h"
#include "recovery/recovery_scan.h"

class CQuorvelDoc;
class CWinApp;
class QSocketNotifier;
struct PictureFile;

class CRecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  static int s_nIntervalMs;
  // What ends the run on a stop signal, once the copies are written: the event loop's
  // exit. Tests stand in one that only counts.
  static void (*s_pfnEndRun)();

  explicit CRecoveryKeeper(CWinApp& app);
  ~CRecoveryKeeper() override;  // Leave

  // Keeps this run's copies under root, from now on.
  void Start(const std::string& root);
  // Writes the copies that are behind.
  void Tick();
  // What runs that ended without clearing up left under the root: the question, and
  // the pictures opened, discarded or kept as answered. Recovered pictures take the
  // place of the untouched blank picture the editor starts with.
  void Offer();
  // The run ends: the documents let go of their copies (kept only after a stop signal),
  // and the folder goes when nothing is left in it.
  void Leave();

  const CRecoveryFolder& Folder() const { return m_folder; }

 private:
  void OnStopSignal();
  // The documents let go of their copies, which are removed unless a stop signal ends
  // the run; none is written from then on.
  void LetGoOfCopies();
  std::vector<CQuorvelDoc*> Documents() const;
  // Opens the picture read from a found copy in a new window, whose copy it becomes.
  void Open(const CRecoveryScan::Found& found, PictureFile& read);

  CWinApp& m_app;
  std::string m_strRoot;
  CRecoveryFolder m_folder;
  QTimer m_timer;
  std::unique_ptr<QSocketNotifier> m_pSignals;
  bool m_bStarted = false;
  bool m_bStopping = false;
  bool m_bFolderFailureSaid = false;
};
