#pragma once
// What a save leaves on the disk while it runs, and how whatever opens the file next
// finds a save that was killed half-way and puts things right.
//
// Every file a save makes is named after its target and locked (flock) by the saving
// process for as long as the save runs; the lock goes with the process, however it
// ends. So a file of the scheme that nobody holds locked belongs to a save that died:
//
//   .NAME.quorvel-save-XXXXXX        beside the target: the new contents before the
//                                    rename, or a backup copy while it is being made
//   .NAME.quorvel-backup-INODE       beside the target: the whole old contents while the
//                                    target itself is rewritten in place
//   TMP/quorvel-backup-DEV-INODE     the same where the target's folder takes no new
//                                    files, made as TMP/quorvel-backup-DEV-INODE.partial
//
// A backup has its final name only once it is whole, so an unlocked backup means the
// target may be cut short: its old contents are written back into it (the same inode,
// so hard links and the owner stay). Unlocked temporary files are removed.

#include <string>

#include <sys/types.h>

class CInterruptedSave {
 public:
  // The mkstemp pattern of a save's temporary file beside target.
  static std::string TemporaryPattern(const std::string& target);
  // Where the backup of the target (device, inode) is kept while it is written in place:
  // beside it, or in the temporary folder. staging is the name it is made under there.
  static std::string BackupBeside(const std::string& target, ino_t inode);
  static std::string BackupInTemp(dev_t device, ino_t inode);
  static std::string Staging(const std::string& backupInTemp) { return backupInTemp + ".partial"; }

  // Creates the file of a mkstemp pattern and locks it for this save; the descriptor
  // (pattern becomes the name), or -1 with errno set.
  static int CreateLocked(std::string& pattern);
  // Creates path afresh and locks it; a file left there by a dead save is replaced. -1
  // with errno set (EBUSY while a running save holds it).
  static int CreateLockedAt(const std::string& path);

  // Copies every byte of from, from its start, to the end of to and puts them on the
  // disk. false, with osError set, when that fails.
  static bool CopyToDisk(int from, int to, int& osError);
  // Writes the open backup back into target, in place.
  static bool PutBack(int backup, const std::string& target, int& osError);

  // Puts right what an interrupted save of path (as the user named it) left: the old
  // contents back into a target cut short, temporary files removed. Returns what the
  // user should be told (empty when there was nothing to put back). Saves still running
  // are left alone.
  static std::string Recover(const std::string& path);
};
