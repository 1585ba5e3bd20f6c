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
// A backup begins with a header that names the file it was made for (its path, device,
// inode and, where the system keeps one, its birth time) and says whether the new
// contents were already whole on the disk; the saver stamps the backup with the time
// after each of its writes into the target. A backup has its final name only once it is
// whole, so an unlocked backup of this very file, not marked whole, whose target has
// not been written since the save's last write, means the target may be cut short: its
// old contents are written back into it (the same inode, so hard links and the owner
// stay). A backup made for another file (a later one that reuses the inode) is left
// alone; one whose target is whole, or has been written since by something else, is
// dropped. Unlocked temporary files are removed, but only those of this user or of the
// target's owner: root does not clear up other users' files.

#include <string>

#include <sys/stat.h>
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
  // Creates path afresh and locks it; a file left there by a dead save of this user is
  // replaced. -1 with errno set (EBUSY while a running save holds it, EEXIST when it is
  // another user's).
  static int CreateLockedAt(const std::string& path);

  // Makes the open, empty backup fd a whole copy of the file open as from, which is
  // target (a path through no symbolic link) with the status old: the header, then every
  // byte, on the disk. false, with osError set, when that fails.
  static bool WriteBackup(int from, int fd, const std::string& target, const struct stat& old, int& osError);
  // The saver wrote into the target just now (stamps the backup's time).
  static void Stamp(int backup);
  // The new contents are whole on the disk: a backup found from now on is not put back.
  static void MarkWhole(int backup);
  // Writes the old contents the open backup holds back into target, in place.
  static bool PutBack(int backup, const std::string& target, int& osError);

  // Puts right what an interrupted save of path (as the user named it) left: the old
  // contents back into a target cut short, temporary files removed. Returns what the
  // user should be told (empty when there was nothing to say). Saves still running are
  // left alone.
  static std::string Recover(const std::string& path);
};
