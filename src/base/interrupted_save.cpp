#include "base/interrupted_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/file_exception.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSaveMark[] = ".quorvel-save-";
constexpr std::size_t kRandomChars = 6;  // mkstemp's XXXXXX

bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A backup is only written back when a save of the target can have made it: owned by
// this user or the target's owner, and writable by nobody else. Anyone may create a file
// of that name in a shared temporary folder.
bool Trusted(int fd, const struct stat& target) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (st.st_uid == ::geteuid() || st.st_uid == target.st_uid) &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Locks fd for this save and checks that path still names it: a recovery that found the
// file before the lock was taken may have removed it. Closes fd when not.
bool LockAsOwner(int fd, const std::string& path) {
  int r;
  do {
    r = ::flock(fd, LOCK_EX);
  } while (r != 0 && errno == EINTR);
  if (r == 0 && SameFile(fd, path)) return true;
  const int osError = r == 0 ? ENOENT : errno;
  ::close(fd);
  errno = osError;
  return false;
}

// Opens a file of the scheme when no running save holds it: the descriptor, holding the
// lock, or -1 (no such file, or a save holds it: errno EBUSY).
int OpenAbandoned(const std::string& path, int flags) {
  // Not blocking: something else of that name (a FIFO) must not hold up an open.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(fd, path)) {
    ::close(fd);
    errno = EBUSY;
    return -1;
  }
  return fd;
}

void RemoveIfAbandoned(const std::string& path) {
  const int fd = OpenAbandoned(path, O_RDONLY);
  if (fd < 0) return;
  ::unlink(path.c_str());
  ::close(fd);
}

bool WriteAll(int fd, const char* data, ssize_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    count -= n;
  }
  return true;
}

std::string TempFolder() {
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : folder.string();
}

}  // namespace

std::string CInterruptedSave::TemporaryPattern(const std::string& target) {
  const fs::path t(target);
  return (t.parent_path() / ("." + t.filename().string() + kSaveMark + "XXXXXX")).string();
}

std::string CInterruptedSave::BackupBeside(const std::string& target, ino_t inode) {
  const fs::path t(target);
  return (t.parent_path() / ("." + t.filename().string() + ".quorvel-backup-" + std::to_string(inode))).string();
}

std::string CInterruptedSave::BackupInTemp(dev_t device, ino_t inode) {
  return (fs::path(TempFolder()) / ("quorvel-backup-" + std::to_string(device) + "-" + std::to_string(inode)))
      .string();
}

bool CInterruptedSave::CopyToDisk(int from, int to, int& osError) {
  bool ok = ::lseek(from, 0, SEEK_SET) == 0;
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(to, buffer, n);
  }
  // A file system that cannot sync (EINVAL) has nothing more to give.
  if (ok) ok = ::fsync(to) == 0 || errno == EINVAL;
  osError = ok ? 0 : errno;
  return ok;
}

bool CInterruptedSave::PutBack(int backup, const std::string& target, int& osError) {
  const int out = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    osError = errno;
    return false;
  }
  bool ok = CopyToDisk(backup, out, osError);
  if (::close(out) != 0 && ok && errno != EINTR) {
    osError = errno;
    ok = false;
  }
  return ok;
}

int CInterruptedSave::CreateLocked(std::string& pattern) {
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  pattern = name.data();
  return LockAsOwner(fd, pattern) ? fd : -1;
}

int CInterruptedSave::CreateLockedAt(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return LockAsOwner(fd, path) ? fd : -1;
    if (errno != EEXIST) return -1;
    // Left by a save that died; one that runs keeps it.
    const int old = OpenAbandoned(path, O_RDONLY);
    if (old < 0) return -1;
    ::unlink(path.c_str());
    ::close(old);
  }
  errno = EEXIST;
  return -1;
}

std::string CInterruptedSave::Recover(const std::string& path) {
  if (path.empty()) return {};
  // The file a save writes, through symbolic links; a new file's save leaves its
  // temporary file under the name it was to have.
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec || target.filename().empty()) return {};

  // Temporary files of saves that died: the target was never touched by them.
  const std::string prefix = "." + target.filename().string() + kSaveMark;
  for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + kRandomChars && name.compare(0, prefix.size(), prefix) == 0)
      RemoveIfAbandoned(entry.path().string());
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  const std::string inTemp = BackupInTemp(st.st_dev, st.st_ino);
  RemoveIfAbandoned(Staging(inTemp));

  // A whole backup of a save that died: the target may be cut short.
  for (const std::string& backup : {BackupBeside(target.string(), st.st_ino), inTemp}) {
    const int fd = OpenAbandoned(backup, O_RDONLY);
    if (fd < 0) continue;
    if (!Trusted(fd, st)) {
      ::close(fd);
      continue;
    }
    int osError = 0;
    const bool restored = PutBack(fd, target.string(), osError);
    if (restored) ::unlink(backup.c_str());
    ::close(fd);
    if (restored)
      return "The last save of " + path + " was interrupted; the picture as it was before that save has been put back.";
    return "The last save of " + path + " was interrupted, and the picture as it was before could not be put back (" +
           FileErrorMessage(CFileException::CauseFromErrno(osError), path) + "); it is kept in " + backup + ".";
  }
  return {};
}
