#include "base/interrupted_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/file_exception.h"
#include "base/translation.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSaveMark[] = ".quorvel-save-";
constexpr std::size_t kRandomChars = 6;  // mkstemp's XXXXXX

// What a backup begins with: the file it was made for, and whether the new contents
// were whole on the disk. The path follows it; the old contents follow the path.
struct BackupHeader {
  char magic[16];
  std::uint64_t dataOffset;
  std::uint64_t device;
  std::uint64_t inode;
  std::int64_t bornSeconds;  // 0 where the file system keeps no birth time
  std::uint32_t bornNanoseconds;
  std::uint32_t whole;
  std::uint64_t pathSize;
};
constexpr char kBackupMagic[16] = "quorvel-backup1";
constexpr std::uint64_t kMaxPath = 1 << 16;
// A write the save had under way when it died may have stamped the target a little
// after the backup; anything later was written by something else.
constexpr std::int64_t kWriteSlackNs = 5'000'000'000;

bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A file of the scheme may be removed by this user when it is theirs or belongs to the
// owner of the target it is named after; in a shared temporary folder root must not
// remove what another user keeps under such a name.
bool MayRemove(int fd, uid_t targetOwner) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (st.st_uid == ::geteuid() || st.st_uid == targetOwner);
}

// A backup is only written back when a save of the target can have made it: owned by
// this user or the target's owner, and writable by nobody else. Anyone may create a file
// of that name in a shared temporary folder.
bool Trusted(int fd, const struct stat& target) {
  struct stat st {};
  return MayRemove(fd, target.st_uid) && ::fstat(fd, &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The birth time of the file open as fd or named by path (fd AT_FDCWD); 0, 0 when the
// file system keeps none.
void BirthOf(int fd, const char* path, std::int64_t& seconds, std::uint32_t& nanoseconds) {
  struct statx st {};
  seconds = 0;
  nanoseconds = 0;
  const int flags = *path == '\0' ? AT_EMPTY_PATH : 0;
  if (::statx(fd, path, flags, STATX_BTIME, &st) == 0 && (st.stx_mask & STATX_BTIME) != 0) {
    seconds = st.stx_btime.tv_sec;
    nanoseconds = st.stx_btime.tv_nsec;
  }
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

void RemoveIfAbandoned(const std::string& path, uid_t targetOwner) {
  const int fd = OpenAbandoned(path, O_RDONLY);
  if (fd < 0) return;
  if (MayRemove(fd, targetOwner)) ::unlink(path.c_str());
  ::close(fd);
}

bool WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies every byte of from, from offset on, to the end of to and puts them on the disk.
bool CopyToDisk(int from, std::uint64_t offset, int to, int& osError) {
  bool ok = ::lseek(from, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WriteAll(to, buffer, static_cast<std::size_t>(n));
  }
  // A file system that cannot sync (EINVAL) has nothing more to give.
  if (ok) ok = ::fsync(to) == 0 || errno == EINVAL;
  osError = ok ? 0 : errno;
  return ok;
}

bool ReadHeader(int fd, BackupHeader& header, std::string& madeFor) {
  if (::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;
  if (std::memcmp(header.magic, kBackupMagic, sizeof kBackupMagic) != 0 || header.pathSize > kMaxPath ||
      header.dataOffset != sizeof header + header.pathSize)
    return false;
  madeFor.resize(header.pathSize);
  return ::pread(fd, madeFor.data(), madeFor.size(), sizeof header) == static_cast<ssize_t>(madeFor.size());
}

// The backup was made for this very file, not for one that had its name or its inode
// before it.
bool MadeFor(const BackupHeader& header, const std::string& madeFor, const std::string& target,
             const struct stat& st) {
  if (madeFor != target || header.device != st.st_dev || header.inode != st.st_ino) return false;
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  BirthOf(AT_FDCWD, target.c_str(), seconds, nanoseconds);
  const bool known = seconds != 0 && header.bornSeconds != 0;
  return !known || (seconds == header.bornSeconds && nanoseconds == header.bornNanoseconds);
}

std::int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The target was written after the save's last write, which stamped the backup.
bool WrittenSince(int backup, const struct stat& target) {
  struct stat st {};
  return ::fstat(backup, &st) == 0 && Nanoseconds(target.st_mtim) > Nanoseconds(st.st_mtim) + kWriteSlackNs;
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

bool CInterruptedSave::WriteBackup(int from, int fd, const std::string& target, const struct stat& old,
                                   int& osError) {
  BackupHeader header {};
  std::memcpy(header.magic, kBackupMagic, sizeof kBackupMagic);
  header.pathSize = target.size();
  header.dataOffset = sizeof header + header.pathSize;
  header.device = old.st_dev;
  header.inode = old.st_ino;
  BirthOf(from, "", header.bornSeconds, header.bornNanoseconds);
  if (!WriteAll(fd, reinterpret_cast<const char*>(&header), sizeof header) ||
      !WriteAll(fd, target.data(), target.size())) {
    osError = errno;
    return false;
  }
  return CopyToDisk(from, 0, fd, osError);
}

void CInterruptedSave::Stamp(int backup) { ::futimens(backup, nullptr); }

void CInterruptedSave::MarkWhole(int backup) {
  const std::uint32_t whole = 1;
  (void)!::pwrite(backup, &whole, sizeof whole, offsetof(BackupHeader, whole));
}

bool CInterruptedSave::PutBack(int backup, const std::string& target, int& osError) {
  BackupHeader header {};
  std::string madeFor;
  if (!ReadHeader(backup, header, madeFor)) {
    osError = EINVAL;
    return false;
  }
  const int out = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    osError = errno;
    return false;
  }
  bool ok = CopyToDisk(backup, header.dataOffset, out, osError);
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
    // Left by a save that died; one that runs keeps it, and another user's stays theirs.
    const int old = OpenAbandoned(path, O_RDONLY);
    if (old < 0) return -1;
    const bool mine = MayRemove(old, ::geteuid());
    if (mine) ::unlink(path.c_str());
    ::close(old);
    if (!mine) break;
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
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  const uid_t owner = exists ? st.st_uid : ::geteuid();

  // Temporary files of saves that died: the target was never touched by them.
  const std::string prefix = "." + target.filename().string() + kSaveMark;
  for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + kRandomChars && name.compare(0, prefix.size(), prefix) == 0)
      RemoveIfAbandoned(entry.path().string(), owner);
  }
  if (!exists || !S_ISREG(st.st_mode)) return {};
  const std::string inTemp = BackupInTemp(st.st_dev, st.st_ino);
  RemoveIfAbandoned(Staging(inTemp), owner);

  // A whole backup of a save of this file that died: the target may be cut short.
  for (const std::string& backup : {BackupBeside(target.string(), st.st_ino), inTemp}) {
    const int fd = OpenAbandoned(backup, O_RDONLY);
    if (fd < 0) continue;
    BackupHeader header {};
    std::string madeFor;
    if (!Trusted(fd, st) || !ReadHeader(fd, header, madeFor) || !MadeFor(header, madeFor, target.string(), st)) {
      ::close(fd);
      continue;
    }
    if (header.whole != 0 || WrittenSince(fd, st)) {
      // The picture there is whole: the save's own, or what was written over it since.
      ::unlink(backup.c_str());
      ::close(fd);
      if (header.whole != 0) return {};
      return FillIn(
          TranslateText("CInterruptedSave",
                        "The last save of %1 was interrupted, but the file has been written since; it is read "
                        "as it is."),
          {path});
    }
    int osError = 0;
    const bool restored = PutBack(fd, target.string(), osError);
    if (restored) ::unlink(backup.c_str());
    ::close(fd);
    if (restored)
      return FillIn(TranslateText("CInterruptedSave",
                                  "The last save of %1 was interrupted; the picture as it was before that save has "
                                  "been put back."),
                    {path});
    return FillIn(TranslateText("CInterruptedSave",
                                "The last save of %1 was interrupted, and the picture as it was before could not be "
                                "put back (%2); it is kept in %3."),
                  {path, FileErrorMessage(CFileException::CauseFromErrno(osError), path), backup});
  }
  return {};
}
