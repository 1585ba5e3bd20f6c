#include "session_record/session_record_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/translation.h"

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutEntryHeader(std::vector<std::uint8_t>& out, std::uint64_t ms, SessionRecord::Kind kind, std::size_t size) {
  PutLittleEndian(out, ms, 8);
  out.push_back(static_cast<std::uint8_t>(kind));
  PutLittleEndian(out, size, 4);
}

// Makes a rename in the folder of path durable.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CSessionRecordWriter::CSessionRecordWriter(std::size_t bound) : m_nBound(bound) {}

CSessionRecordWriter::~CSessionRecordWriter() {
  Stop();
  if (m_newFd >= 0) {
    ::close(m_newFd);
    ::unlink((m_strPath + ".new").c_str());
  }
  if (m_fd >= 0) ::close(m_fd);
}

std::vector<std::uint8_t> CSessionRecordWriter::Header() const {
  std::vector<std::uint8_t> header(std::begin(SessionRecord::kMagic), std::end(SessionRecord::kMagic));
  PutLittleEndian(header, SessionRecord::kVersion, 4);
  // Only a picture shown otherwise than a plain one says so: the first entry of a record
  // made with the defaults is its picture.
  if (const std::uint8_t bits = m_display.Bits(); bits != 0) {
    PutEntryHeader(header, 0, SessionRecord::Kind::display, 1);
    header.push_back(bits);
  }
  return header;
}

bool CSessionRecordWriter::Open(const std::string& path, std::string& error, const SessionDisplay& display) {
  m_strPath = path;
  m_strWhat = TranslateText("CSessionRecordWriter", "the session could not be recorded to %1: %2");
  m_display = display;
  // Not blocking: opening a FIFO nobody reads fails instead of waiting for a reader.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    // Exclusive: a symbolic link there, to nothing, fails instead of making its target.
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_CREAT | O_EXCL, 0644);
    struct stat link {};
    if (fd < 0 && errno == EEXIST && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      error = Because(TranslateText("CSessionRecordWriter", "it is a symbolic link to a file that is not there"));
      return false;
    }
  }
  if (fd < 0) {
    error = Because(errno == ENXIO ? TranslateText("CSessionRecordWriter", "it is not a regular file")
                                   : std::strerror(errno));
    return false;
  }
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = TranslateText("CSessionRecordWriter", "it is not a regular file");
  else if (st.st_size != 0)
    why = TranslateText("CSessionRecordWriter", "the file already holds something");
  else if (::fcntl(fd, F_SETFL, O_APPEND) != 0 || !WriteAll(fd, Header())) why = std::strerror(errno);
  if (!why.empty()) {
    ::close(fd);
    error = Because(why);
    return false;
  }
  m_fd = fd;
  Start();
  return true;
}

CSessionRecordWriter::Taken CSessionRecordWriter::OpenJournal(const std::string& path, std::string& error,
                                                              const SessionDisplay& display) {
  m_strPath = path;
  m_strWhat = TranslateText("CSessionRecordWriter", "the session's journal could not be written to %1: %2");
  m_display = display;
  // None there yet: the first entry makes it.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno != ENOENT) {
    error = Because(errno == ELOOP || errno == ENXIO ? TranslateText("CSessionRecordWriter", "it is not a regular file")
                                                     : std::strerror(errno));
    return Taken::failed;
  }
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      error = Because(TranslateText("CSessionRecordWriter", "it is not a regular file"));
      return Taken::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool inUse = errno == EWOULDBLOCK;
      error = inUse
                  ? FillIn(TranslateText("CSessionRecordWriter", "the journal %1 is in use by another server"), {path})
                  : Because(std::strerror(errno));
      ::close(fd);
      return inUse ? Taken::inUse : Taken::failed;
    }
    m_fd = fd;
  }
  Start();
  return Taken::ok;
}

void CSessionRecordWriter::Start() {
  m_start = std::chrono::steady_clock::now();
  m_bOpen = true;
  m_thread = std::thread([this] { Run(); });
}

void CSessionRecordWriter::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStop = true;
  }
  m_wake.notify_one();
  m_thread.join();
}

// A steady clock keeps times from falling when the system clock is set back; the reader treats a
// falling time as damage.
std::uint64_t CSessionRecordWriter::Now() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count());
}

bool CSessionRecordWriter::Post(std::uint64_t ms, SessionRecord::Kind kind, std::size_t size, bool always, Fill fill,
                                bool anew) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bOpen || m_bStop || (!m_strError.empty() && !anew) || size > SessionRecord::kMaxEntryBytes) return false;
    // One entry is always taken, however large, so that a whole picture gets through.
    if (!always && !m_queue.empty() && m_nWaiting + size > m_nBound) return false;
    // A new try: what follows it is taken, and a failure of its own is told again.
    if (anew) m_strError.clear();
    m_queue.push_back(Entry{ms, kind, size, std::move(fill), anew});
    m_nWaiting += size;
  }
  m_wake.notify_one();
  return true;
}

bool CSessionRecordWriter::Room(std::size_t size) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bOpen && m_strError.empty() && (m_queue.empty() || m_nWaiting + size <= m_nBound);
}

void CSessionRecordWriter::Flush() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_thread.joinable()) return;
  m_bFlush = true;
  m_wake.notify_one();
  m_idle.wait(lock, [this] { return !m_bFlush || !m_strError.empty(); });
}

void CSessionRecordWriter::Remove() {
  Stop();
  if (m_newFd >= 0) {
    ::close(m_newFd);
    ::unlink((m_strPath + ".new").c_str());
    m_newFd = -1;
  }
  if (m_fd < 0) return;
  // Removed while still locked: no other server takes it meanwhile.
  ::unlink(m_strPath.c_str());
  ::close(m_fd);
  m_fd = -1;
}

std::string CSessionRecordWriter::Error() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_strError;
}

void CSessionRecordWriter::Run() {
  using Clock = std::chrono::steady_clock;
  std::vector<std::uint8_t> bytes;
  Clock::time_point lastSync = Clock::now() - kSyncEvery;
  std::unique_lock<std::mutex> lock(m_mutex);
  const auto ready = [this] { return m_bStop || !m_queue.empty() || m_bFlush; };
  for (;;) {
    // Written at once; synced at once when nothing was for a second, else a second after
    // the last sync, so that a busy session costs one sync a second.
    if (m_bDirty) m_wake.wait_until(lock, lastSync + kSyncEvery, ready);
    else m_wake.wait(lock, ready);
    while (!m_queue.empty()) {
      Entry entry = std::move(m_queue.front());
      m_queue.pop_front();
      m_bBusy = true;
      lock.unlock();
      const std::string failure = Write(entry, bytes);
      entry.fill = nullptr;
      lock.lock();
      m_bBusy = false;
      m_nWaiting -= entry.size;
      m_bDirty = m_bDirty || m_fd >= 0;
      if (failure.empty() || !m_strError.empty()) continue;
      m_strError = failure;
      if (m_failed) {
        lock.unlock();
        m_failed(failure);
        lock.lock();
      }
    }
    if (m_bDirty && (m_bFlush || m_bStop || Clock::now() >= lastSync + kSyncEvery)) {
      const int fd = m_fd;
      lock.unlock();
      if (fd >= 0) ::fdatasync(fd);
      lock.lock();
      lastSync = Clock::now();
      m_bDirty = false;
    }
    if (m_queue.empty() && !m_bBusy && !m_bDirty) {
      m_bFlush = false;
      m_idle.notify_all();
    }
    if (m_bStop && m_queue.empty() && !m_bDirty) return;
  }
}

std::string CSessionRecordWriter::Write(Entry& entry, std::vector<std::uint8_t>& bytes) {
  if (entry.anew) {
    if (std::string failure = BeginFile(); !failure.empty()) return failure;
    m_bSpoilt = false;
  } else if (m_bSpoilt || (m_fd < 0 && m_newFd < 0)) {
    return {};  // what follows a failed write would be read as a part of it
  }
  bytes.clear();
  PutEntryHeader(bytes, entry.ms, entry.kind, entry.size);
  entry.fill(bytes);
  const int fd = m_newFd >= 0 ? m_newFd : m_fd;
  // The length was counted when posted; an entry that came out otherwise would spoil
  // every entry after it.
  if (bytes.size() != SessionRecord::kEntryHeaderBytes + entry.size) {
    m_bSpoilt = true;
    return Because(TranslateText("CSessionRecordWriter", "an entry came out longer or shorter than it was counted"));
  }
  if (!WriteAll(fd, bytes)) {
    m_bSpoilt = true;
    return Because(std::strerror(errno));
  }
  if (m_newFd >= 0 && entry.kind == SessionRecord::Kind::picture) return TakeNewFile();
  return {};
}

std::string CSessionRecordWriter::BeginFile() {
  const std::string next = m_strPath + ".new";
  if (m_newFd >= 0) ::close(m_newFd);  // begun anew again before its picture came
  m_newFd = -1;
  const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Because(std::strerror(errno));
  // Locked before it takes the path, so that the path is never without its lock; emptied
  // only once locked, so that a server starting at the same moment spoils nothing.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const std::string failure =
        Because(errno == EWOULDBLOCK ? TranslateText("CSessionRecordWriter", "it is in use by another server")
                                     : std::strerror(errno));
    ::close(fd);
    return failure;
  }
  if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, Header())) {
    const std::string failure = Because(std::strerror(errno));
    ::close(fd);
    ::unlink(next.c_str());
    return failure;
  }
  m_newFd = fd;
  return {};
}

std::string CSessionRecordWriter::TakeNewFile() {
  const std::string next = m_strPath + ".new";
  if (::fdatasync(m_newFd) != 0 || ::rename(next.c_str(), m_strPath.c_str()) != 0) {
    const std::string failure = Because(std::strerror(errno));
    ::close(m_newFd);
    ::unlink(next.c_str());
    m_newFd = -1;
    // The old file still holds a whole record, but not what came after this picture.
    m_bSpoilt = true;
    return failure;
  }
  SyncFolderOf(m_strPath);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = m_newFd;
  m_newFd = -1;
  return {};
}

bool CSessionRecordWriter::WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
