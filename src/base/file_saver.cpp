#include "base/file_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/interrupted_save.h"
#include "base/regular_file.h"
#include "base/translation.h"

namespace {

namespace fs = std::filesystem;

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

void (*CFileSaver::s_pfnAtStage)(Stage) = nullptr;

CFileSaver::CFileSaver(const std::string& path) : m_strPath(path) {
  std::error_code ec;
  const fs::path canonical = fs::canonical(path, ec);
  m_strTarget = ec ? fs::absolute(path, ec).string() : canonical.string();
  if (m_strTarget.empty()) m_strTarget = path;
}

CFileSaver::~CFileSaver() {
  if (!m_bFinished && (m_file.IsOpen() || !m_strTemp.empty() || m_bInPlace)) Abandon();
  ReleaseLock();
}

void CFileSaver::ReleaseLock() {
  m_file.SetBackup(-1);
  if (m_nLock >= 0) ::close(m_nLock);
  m_nLock = -1;
}

bool CFileSaver::Open(CFileException* error) {
  // A save killed earlier is put right first: its backup holds the last good picture.
  CInterruptedSave::Recover(m_strTarget);

  struct stat old {};
  m_bExisted = ::stat(m_strTarget.c_str(), &old) == 0;
  if (m_bExisted) {
    CFile probe;
    CFileException probeError;
    if (!OpenRegularFile(probe, m_strTarget, CFile::modeWrite, &probeError)) {
      if (error) *error = CFileException(probeError.m_cause, probeError.m_lOsError, m_strPath);
      return false;
    }
  }

  // Another name for the same inode would keep the old contents after a rename.
  m_bInPlace = m_bExisted && old.st_nlink > 1;
  if (!m_bInPlace) {
    std::string temp = CInterruptedSave::TemporaryPattern(m_strTarget);
    const int fd = CInterruptedSave::CreateLocked(temp);
    if (fd >= 0) {
      m_strTemp = temp;
      m_nLock = fd;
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
      if (!kept) {
        // Only the file itself has the owner it should keep.
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        ReleaseLock();
        m_bInPlace = true;
      }
    } else {
      // A folder that refuses new files but holds a writable target: write the target.
      m_bInPlace = true;
    }
  }

  if (!m_bInPlace) {
    Reached(Stage::kTemporaryMade);
    CFileException openError;
    if (m_file.Open(m_strTemp, CFile::modeWrite, &openError)) return true;
    ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    ReleaseLock();
    if (error) *error = CFileException(openError.m_cause, openError.m_lOsError, m_strPath);
    m_bFinished = true;
    return false;
  }

  if (m_bExisted) {
    int osError = 0;
    if (!MakeBackup(old, osError)) {
      if (error) *error = ErrnoException(osError, m_strPath);
      m_bInPlace = false;
      m_bFinished = true;
      return false;
    }
  }
  CFileException openError;
  if (OpenRegularFile(m_file, m_strTarget, CFile::modeWrite | CFile::modeCreate, &openError)) {
    // Emptied now: from here on the backup is stamped after each change of the target.
    if (!m_strBackup.empty()) {
      CInterruptedSave::Stamp(m_nLock);
      m_file.SetBackup(m_nLock);
    }
    Reached(Stage::kTargetOpened);
    return true;
  }
  // Nothing was written: the old file is as it was.
  if (!m_strBackup.empty()) ::unlink(m_strBackup.c_str());
  m_strBackup.clear();
  ReleaseLock();
  m_bInPlace = false;
  m_bFinished = true;
  if (error) *error = CFileException(openError.m_cause, openError.m_lOsError, m_strPath);
  return false;
}

bool CFileSaver::MakeBackup(const struct stat& old, int& osError) {
  const int in = ::open(m_strTarget.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    osError = errno;
    return false;
  }
  // Beside the target, else in the temporary folder; under its own name only once whole,
  // so that a backup found by that name can be trusted.
  const std::string inTemp = CInterruptedSave::BackupInTemp(old.st_dev, old.st_ino);
  const struct {
    std::string staging;
    std::string backup;
    bool random;  // staging is a mkstemp pattern
  } places[] = {{CInterruptedSave::TemporaryPattern(m_strTarget), CInterruptedSave::BackupBeside(m_strTarget, old.st_ino), true},
                {CInterruptedSave::Staging(inTemp), inTemp, false}};
  osError = 0;
  for (const auto& place : places) {
    std::string staging = place.staging;
    const int fd = place.random ? CInterruptedSave::CreateLocked(staging) : CInterruptedSave::CreateLockedAt(staging);
    if (fd < 0) {
      osError = errno;
      continue;
    }
    bool ok = CInterruptedSave::WriteBackup(in, fd, m_strTarget, old, osError);
    if (ok) Reached(Stage::kBackupCopied);
    if (ok && std::rename(staging.c_str(), place.backup.c_str()) != 0) {
      osError = errno;
      ok = false;
    }
    if (ok) {
      ::close(in);
      m_strBackup = place.backup;
      m_nLock = fd;
      Reached(Stage::kBackupMade);
      return true;
    }
    ::unlink(staging.c_str());
    ::close(fd);
  }
  ::close(in);
  return false;
}

bool CFileSaver::Commit(CFileException* error) {
  Reached(Stage::kCommitting);
  m_bFinished = true;
  if (m_bInPlace) {
    // The new contents go on the disk before the backup that could bring back the old.
    if (const int osError = SyncToDisk(m_strTarget); osError != 0) {
      if (error) *error = ErrnoException(osError, m_strPath);
      m_bFinished = false;
      Abandon();
      return false;
    }
    // Marked, then removed before the lock goes, so that nobody takes it for a dead
    // save's that may have cut the picture short.
    if (!m_strBackup.empty()) {
      CInterruptedSave::MarkWhole(m_nLock);
      Reached(Stage::kWhole);
      ::unlink(m_strBackup.c_str());
    }
    m_strBackup.clear();
    ReleaseLock();
    return true;
  }
  int osError = SyncToDisk(m_strTemp);
  if (osError == 0 && std::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) osError = errno;
  if (osError != 0) {
    ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    ReleaseLock();
    if (error) *error = ErrnoException(osError, m_strPath);
    return false;
  }
  m_strTemp.clear();
  ReleaseLock();
  return true;
}

bool CFileSaver::Abandon() {
  m_bFinished = true;
  try {
    m_file.Close();
  } catch (const CFileException&) {
  }
  if (!m_bInPlace) {
    if (!m_strTemp.empty()) ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    ReleaseLock();
    return true;
  }
  if (!m_bExisted) {
    // The file this save created holds only part of the picture.
    ::unlink(m_strTarget.c_str());
    return true;
  }
  int osError = 0;
  if (m_nLock < 0 || !CInterruptedSave::PutBack(m_nLock, m_strTarget, osError)) {
    // The backup stays, unlocked now, for whatever opens the file next to try again.
    ReleaseLock();
    return false;
  }
  ::unlink(m_strBackup.c_str());
  m_strBackup.clear();
  ReleaseLock();
  return true;
}

std::string CFileSaver::KeptNote(const std::string& path) const {
  return FillIn(TranslateText("CFileSaver", "The previous contents of %1 are kept in %2."), {path, m_strBackup});
}
