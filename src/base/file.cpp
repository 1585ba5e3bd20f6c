/*
 * Wraps one POSIX descriptor, where -1 means closed, and turns failed system calls into
 * CFileException with the path given to Open. Open itself reports failure through its return value
 * and the error argument, while the transfer and position calls throw. Read and Write loop over
 * partial transfers and then go through Report, which can throw a cancellation although the bytes
 * have already moved.
 */
#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/progress.h"

CFile::CFile() = default;

CFile::~CFile() {
  if (m_fd >= 0) ::close(m_fd);
}

BOOL CFile::Open(const std::string& path, unsigned flags, CFileException* error) {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  m_strFileName = path;

  int osFlags = O_CLOEXEC;
  // The low two bits are one value, not separate flags: 3, as from modeWrite | modeReadWrite,
  // reaches default and is refused before the file system is touched.
  switch (flags & 0x3u) {
    case modeRead:
      osFlags |= O_RDONLY;
      break;
    case modeWrite:
      osFlags |= O_WRONLY;
      break;
    case modeReadWrite:
      osFlags |= O_RDWR;
      break;
    default:
      if (error) *error = CFileException(CFileException::genericException, EINVAL, path);
      return 0;
  }
  if (flags & modeCreate) osFlags |= O_CREAT | O_TRUNC;
  if (flags & modeNoBlock) osFlags |= O_NONBLOCK;

  int fd;
  do {
    fd = ::open(path.c_str(), osFlags, 0666);
  } while (fd < 0 && errno == EINTR);

  // Saved at once, since the fstat and close below may overwrite errno.
  int osError = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // Reading a directory would only fail later, at the first Read; refuse it here.
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      osError = EISDIR;
    }
  }
  if (fd < 0) {
    if (error) {
      // A malformed path shows up as EINVAL only here, at open.
      int cause = osError == EINVAL ? CFileException::badPath
                                    : CFileException::CauseFromErrno(osError);
      *error = CFileException(cause, osError, path);
    }
    return 0;
  }
  m_fd = fd;
  return 1;
}

bool CFile::IsRegularFile() const {
  struct stat st{};
  return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
}

void CFile::Close() {
  if (m_fd < 0) return;
  int fd = m_fd;
  // Cleared before the close, so that a throw still leaves the object closed and the destructor
  // cannot close a number the system has since given to another file.
  m_fd = -1;
  // No retry on EINTR: the descriptor is released either way on Linux.
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

unsigned CFile::Read(void* buffer, unsigned count) {
  if (m_fd < 0) ThrowErrno(EBADF);
  auto* out = static_cast<char*>(buffer);
  unsigned done = 0;
  // One read may bring less than asked: for a count of 10, a first read of 6 makes the next ask
  // for 4 at out + 6.
  while (done < count) {
    ssize_t n = ::read(m_fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<unsigned>(n);
  }
  Report(true);
  return done;
}

void CFile::Report(bool reading) const {
  if (m_pProgress == nullptr) return;
  // What is being written has no length yet that says how far it has come.
  if (!m_pProgress->Continue(GetPosition(), reading ? GetLength() : 0))
    throw CFileException(CFileException::cancelled, 0, m_strFileName);
}

void CFile::Write(const void* buffer, unsigned count) {
  if (m_fd < 0) ThrowErrno(EBADF);
  const auto* in = static_cast<const char*>(buffer);
  unsigned done = 0;
  // A failure in a later round leaves the bytes of the earlier rounds in the file, and the
  // exception does not say how many.
  while (done < count) {
    ssize_t n = ::write(m_fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // A regular file that takes no byte has no room left; do not spin on it.
    if (n == 0) ThrowErrno(ENOSPC);
    done += static_cast<unsigned>(n);
  }
  Report(false);
}

std::uint64_t CFile::GetPosition() const {
  if (m_fd < 0) ThrowErrno(EBADF);
  off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<std::uint64_t>(pos);
}

std::uint64_t CFile::GetLength() const {
  if (m_fd < 0) ThrowErrno(EBADF);
  struct stat st{};
  if (::fstat(m_fd, &st) != 0) ThrowErrno(errno);
  return static_cast<std::uint64_t>(st.st_size);
}

// A target past the end is accepted and leaves the length alone: on a 100-byte file, Seek(20, end)
// returns 120.
std::uint64_t CFile::Seek(std::int64_t offset, SeekPosition from) {
  if (m_fd < 0) ThrowErrno(EBADF);
  int whence;
  switch (from) {
    case begin:
      whence = SEEK_SET;
      break;
    case current:
      whence = SEEK_CUR;
      break;
    case end:
      whence = SEEK_END;
      break;
    default:
      throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
  }
  // Negative offsets are refused only from the start; Seek(-10, end) on a 100-byte file returns
  // 90.
  if (from == begin && offset < 0)
    throw CFileException(CFileException::badSeek, EINVAL, m_strFileName);
  off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (pos < 0) {
    // lseek answers EINVAL for a target before the start.
    int osError = errno;
    // Picked here because CauseFromErrno has no case for EINVAL and would give genericException.
    if (osError == EINVAL) throw CFileException(CFileException::badSeek, osError, m_strFileName);
    ThrowErrno(osError);
  }
  return static_cast<std::uint64_t>(pos);
}

void CFile::ThrowErrno(int osError) const {
  throw CFileException(CFileException::CauseFromErrno(osError), osError, m_strFileName);
}
