#pragma once
// Writes a file so that a failed save leaves the old one as it was, and a replaced file
// keeps its owner, group, mode and hard links.
//
// Normally the bytes go to a temporary file beside the target, which takes the old
// file's owner, group and mode and is renamed over it at the end. A rename gives the
// target a new inode, so where that would break a hard link (more than one link), or
// the new file cannot be given the old owner, the target itself is written after a
// backup copy of it is made; a failed write puts the backup back. A save killed on the
// way is put right by whatever opens the file next (see CInterruptedSave), and by the
// next save, which begins with that.
//
//   CFileSaver saver(path);
//   if (!saver.Open(&error)) ...report...
//   ...write saver.GetFile(), close it...
//   ok ? saver.Commit(&error) : saver.Abandon();

#include <string>

#include <sys/stat.h>

#include "base/backed_up_file.h"

class CFileSaver {
 public:
  // path as the user named it: errors name it. A symbolic link is followed, so the
  // file it points to is written and the link stays.
  explicit CFileSaver(const std::string& path);
  CFileSaver(const CFileSaver&) = delete;
  CFileSaver& operator=(const CFileSaver&) = delete;
  ~CFileSaver();  // abandons a save that was neither committed nor abandoned

  // Opens the file to write into. An existing target must open for writing, as a save
  // in place would need: the rename alone would replace a file that may not be written.
  bool Open(CFileException* error);
  CFile& GetFile() { return m_file; }

  // The data are written and the file closed: puts the temporary file on the disk and
  // renames it over the target, or drops the backup. On failure the old file is still
  // there.
  bool Commit(CFileException* error);
  // The save failed: removes the temporary file, or writes the backup back into the
  // target. false when that could not be done; the backup then stays at GetBackupPath.
  bool Abandon();

  const std::string& GetBackupPath() const { return m_strBackup; }
  // The sentence that tells the user where the previous contents of path (as the user
  // named it) are when Abandon could not put them back.
  std::string KeptNote(const std::string& path) const;

  // The points of a save at which a test may stop the process, to see what a save
  // killed there leaves behind: the temporary file made (rename), the backup copied but
  // not yet under its name, the backup whole, the target opened (in place; it is empty
  // now), the data written (both ways, before the rename or before the backup goes), and
  // in place the new contents on the disk with the backup not yet gone.
  enum class Stage { kTemporaryMade, kBackupCopied, kBackupMade, kTargetOpened, kCommitting, kWhole };
  static void (*s_pfnAtStage)(Stage);

 private:
  // Makes m_strBackup a whole copy of the target (old is its stat), beside it or else in
  // the temporary folder, and holds it locked.
  bool MakeBackup(const struct stat& old, int& osError);
  // Lets go of the file this save holds locked (the temporary file or the backup).
  void ReleaseLock();
  static void Reached(Stage stage) {
    if (s_pfnAtStage != nullptr) s_pfnAtStage(stage);
  }

  std::string m_strPath;    // as given
  std::string m_strTarget;  // the file written, through symbolic links
  std::string m_strTemp;    // renamed over the target at the end; empty in place
  std::string m_strBackup;  // the old contents while writing in place
  bool m_bExisted = false;
  bool m_bInPlace = false;
  bool m_bFinished = false;
  int m_nLock = -1;  // the temporary file or the backup, locked while the save runs
  CBackedUpFile m_file;
};
