#include "base/file_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/regular_file.h"

namespace {

namespace fs = std::filesystem;

// Creates a file from a mkstemp pattern; the descriptor, or -1 with errno set.
int MakeTemporary(std::string& path) {
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) path = name.data();
  return fd;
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

// Copies every byte of the file at from into the open descriptor to.
bool CopyInto(const std::string& from, int to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(to, buffer, n)) {
      ok = false;
      break;
    }
  }
  const int osError = errno;
  ::close(in);
  errno = osError;
  return ok;
}

bool CloseChecked(int fd) { return ::close(fd) == 0 || errno == EINTR; }

// Puts the written data of path on the disk, so that a crash after the rename finds the
// new contents under the name rather than an empty file. A file system that cannot sync
// (EINVAL) has nothing more to give; 0 when it could, else the error.
int SyncToDisk(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int osError = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return osError;
}

CFileException ErrnoException(int osError, const std::string& path) {
  return CFileException(CFileException::CauseFromErrno(osError), osError, path);
}

}  // namespace

CFileSaver::CFileSaver(const std::string& path) : m_strPath(path) {
  std::error_code ec;
  const fs::path canonical = fs::canonical(path, ec);
  m_strTarget = ec ? fs::absolute(path, ec).string() : canonical.string();
  if (m_strTarget.empty()) m_strTarget = path;
}

CFileSaver::~CFileSaver() {
  if (!m_bFinished && (m_file.IsOpen() || !m_strTemp.empty() || m_bInPlace)) Abandon();
}

BOOL CFileSaver::Open(CFileException* error) {
  struct stat old {};
  m_bExisted = ::stat(m_strTarget.c_str(), &old) == 0;
  if (m_bExisted) {
    CFile probe;
    CFileException probeError;
    if (!OpenRegularFile(probe, m_strTarget, CFile::modeWrite, &probeError)) {
      if (error) *error = CFileException(probeError.m_cause, probeError.m_lOsError, m_strPath);
      return 0;
    }
  }

  // Another name for the same inode would keep the old contents after a rename.
  m_bInPlace = m_bExisted && old.st_nlink > 1;
  if (!m_bInPlace) {
    const fs::path target(m_strTarget);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = MakeTemporary(temp);
    if (fd >= 0) {
      m_strTemp = temp;
      bool kept = true;
      if (m_bExisted) {
        // The owner first: changing it may clear set-id bits that the mode then restores.
        kept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (kept) ::fchmod(fd, old.st_mode & 07777);
      } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
      }
      ::close(fd);
      if (!kept) {
        // Only the file itself has the owner it should keep.
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        m_bInPlace = true;
      }
    } else {
      // A folder that refuses new files but holds a writable target: write the target.
      m_bInPlace = true;
    }
  }

  if (!m_bInPlace) {
    CFileException openError;
    if (m_file.Open(m_strTemp, CFile::modeWrite, &openError)) return 1;
    ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    if (error) *error = CFileException(openError.m_cause, openError.m_lOsError, m_strPath);
    m_bFinished = true;
    return 0;
  }

  if (m_bExisted) {
    int osError = 0;
    if (!MakeBackup(osError)) {
      if (error) *error = ErrnoException(osError, m_strPath);
      m_bInPlace = false;
      m_bFinished = true;
      return 0;
    }
  }
  CFileException openError;
  if (OpenRegularFile(m_file, m_strTarget, CFile::modeWrite | CFile::modeCreate, &openError)) return 1;
  // Nothing was written: the old file is as it was.
  if (!m_strBackup.empty()) ::unlink(m_strBackup.c_str());
  m_strBackup.clear();
  m_bInPlace = false;
  m_bFinished = true;
  if (error) *error = CFileException(openError.m_cause, openError.m_lOsError, m_strPath);
  return 0;
}

bool CFileSaver::MakeBackup(int& osError) {
  const fs::path target(m_strTarget);
  std::error_code ec;
  const std::string patterns[] = {
      (target.parent_path() / ("." + target.filename().string() + ".backup.XXXXXX")).string(),
      (fs::temp_directory_path(ec) / "quorvel-backup.XXXXXX").string()};
  osError = 0;
  for (std::string pattern : patterns) {
    const int fd = MakeTemporary(pattern);
    if (fd < 0) {
      osError = errno;
      continue;
    }
    const bool copied = CopyInto(m_strTarget, fd);
    osError = errno;
    if (CloseChecked(fd) && copied) {
      m_strBackup = pattern;
      return true;
    }
    if (copied) osError = errno;
    ::unlink(pattern.c_str());
  }
  return false;
}

bool CFileSaver::RestoreBackup() {
  const int fd = ::open(m_strTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const bool copied = CopyInto(m_strBackup, fd);
  return CloseChecked(fd) && copied;
}

BOOL CFileSaver::Commit(CFileException* error) {
  m_bFinished = true;
  if (m_bInPlace) {
    if (!m_strBackup.empty()) ::unlink(m_strBackup.c_str());
    m_strBackup.clear();
    return 1;
  }
  int osError = SyncToDisk(m_strTemp);
  if (osError == 0 && std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) osError = errno;
  if (osError != 0) {
    ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    if (error) *error = ErrnoException(osError, m_strPath);
    return 0;
  }
  m_strTemp.clear();
  return 1;
}

BOOL CFileSaver::Abandon() {
  m_bFinished = true;
  try {
    m_file.Close();
  } catch (const CFileException&) {
  }
  if (!m_bInPlace) {
    if (!m_strTemp.empty()) ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    return 1;
  }
  if (!m_bExisted) {
    // The file this save created holds only part of the picture.
    ::unlink(m_strTarget.c_str());
    return 1;
  }
  if (!RestoreBackup()) return 0;
  ::unlink(m_strBackup.c_str());
  m_strBackup.clear();
  return 1;
}
