#pragma once
// This run's own folder of recovery copies: ROOT/run-XXXXXX, where ROOT is
// $XDG_STATE_HOME/Quorvel/recovery (~/.local/state/Quorvel/recovery by default). The
// folder holds a file named lock that the run keeps locked (flock) for as long as it
// lasts; the lock goes with the process however it ends, so a folder nobody holds
// locked belongs to a run that ended without clearing up (see CRecoveryScan), and a
// folder that is locked belongs to an editor that is still running.
//
// The folder is made as ROOT/.new-XXXXXX and renamed once its lock is held, so nobody
// ever finds it unlocked.

#include <string>

class CRecoveryFolder {
 public:
  CRecoveryFolder() = default;
  CRecoveryFolder(const CRecoveryFolder&) = delete;
  CRecoveryFolder& operator=(const CRecoveryFolder&) = delete;
  ~CRecoveryFolder();  // Leave

  // ROOT from the environment; empty when neither XDG_STATE_HOME (an absolute path) nor
  // HOME is set.
  static std::string DefaultRoot();
  // The name the copies of a run's folder live under, and their lock file's.
  static constexpr const char* kRunPrefix = "run-";
  static constexpr const char* kLockName = "lock";

  // A run's folder at path holds a copy to offer: an info file with its picture (either
  // alone is a copy half made or half gone).
  static bool HoldsCopies(const std::string& path);

  // Makes and locks a folder of this run's own under root (made too, for this user
  // only). false, with error saying why, when it cannot be had.
  bool Open(const std::string& root, std::string& error);
  bool IsOpen() const { return m_nLock >= 0; }
  const std::string& Path() const { return m_strPath; }

  // A name no copy of this run has had yet: PATH/picture-N, without an extension.
  std::string NewCopyBase();

  // Lets go of the folder: it is removed when no copy is left in it, and otherwise kept,
  // unlocked, for the next start to offer.
  void Leave();

 private:
  std::string m_strPath;
  int m_nLock = -1;
  unsigned m_nCopies = 0;
};
