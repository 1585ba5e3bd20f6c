#pragma once
// Writes a file so that a failed save leaves the old one as it was, and a replaced file
// keeps its owner, group, mode and hard links.
//
// Normally the bytes go to a temporary file beside the target, which takes the old
// file's owner, group and mode and is renamed over it at the end. A rename gives the
// target a new inode, so where that would break a hard link (more than one link), or
// the new file cannot be given the old owner, the target itself is written after a
// backup copy of it is made; a failed write puts the backup back.
//
//   CFileSaver saver(path);
//   if (!saver.Open(&error)) ...report...
//   ...write saver.GetFile(), close it...
//   ok ? saver.Commit(&error) : saver.Abandon();

#include <string>

#include "base/file.h"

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
  BOOL Open(CFileException* error);
  CFile& GetFile() { return m_file; }

  // The data are written and the file closed: puts the temporary file on the disk and
  // renames it over the target, or drops the backup. On failure the old file is still
  // there.
  BOOL Commit(CFileException* error);
  // The save failed: removes the temporary file, or writes the backup back into the
  // target. FALSE when that could not be done; the backup then stays at GetBackupPath.
  BOOL Abandon();

  const std::string& GetBackupPath() const { return m_strBackup; }

 private:
  // Makes m_strBackup a copy of the target, beside it or else in the temporary folder.
  bool MakeBackup(int& osError);
  bool RestoreBackup();

  std::string m_strPath;    // as given
  std::string m_strTarget;  // the file written, through symbolic links
  std::string m_strTemp;    // renamed over the target at the end; empty in place
  std::string m_strBackup;  // the old contents while writing in place
  bool m_bExisted = false;
  bool m_bInPlace = false;
  bool m_bFinished = false;
  CFile m_file;
};
