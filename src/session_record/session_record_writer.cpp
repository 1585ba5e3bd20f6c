/*
 * Queues session entries from callers and writes them to an append-only file on one background
 * thread. Open writes the header and starts Run; Post then queues a size and a callback, and Run
 * calls it to produce the bytes. m_mutex guards the queue, the flags and the error text, and is
 * released during callbacks and disk work. The first failure is kept in m_strError and makes later
 * posts fail.
 */
#include "session_record/session_record_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

CSessionRecordWriter::CSessionRecordWriter(std::size_t bound) : m_nBound(bound) {}

CSessionRecordWriter::~CSessionRecordWriter() {
  if (m_thread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bStop = true;
    }
    // The join must come before the close, since Run still writes the waiting entries to m_fd.
    m_wake.notify_one();
    m_thread.join();
  }
  if (m_fd >= 0) ::close(m_fd);
}

bool CSessionRecordWriter::Open(const std::string& path, std::string& error) {
  m_strPath = path;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "the session could not be recorded to " + path + ": " + std::strerror(errno);
    return false;
  }
  // Opening without O_TRUNC leaves old contents intact until this check. A path that cannot seek,
  // such as a pipe, gives -1 and is refused too.
  if (::lseek(fd, 0, SEEK_END) != 0) {
    ::close(fd);
    error = "the session could not be recorded to " + path + ": the file already holds something";
    return false;
  }
  m_fd = fd;
  std::vector<std::uint8_t> header(std::begin(SessionRecord::kMagic), std::end(SessionRecord::kMagic));
  PutLittleEndian(header, SessionRecord::kVersion, 4);
  if (!WriteAll(header)) {
    error = "the session could not be recorded to " + path + ": " + std::strerror(errno);
    return false;
  }
  m_start = std::chrono::steady_clock::now();
  // Started last, because Run reads m_fd and m_strPath without the lock and the header must
  // precede the entries.
  m_thread = std::thread([this] { Run(); });
  return true;
}

// A steady clock keeps times from falling when the system clock is set back; the reader treats a
// falling time as damage.
std::uint64_t CSessionRecordWriter::Now() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count());
}

// fill runs later on the writer's thread, so what it captures must stay valid until then, and it
// must append exactly size bytes. With a bound of 100 and 60 bytes waiting in a non-empty queue,
// 40 more are taken and 50 are refused unless always is set.
bool CSessionRecordWriter::Post(std::uint64_t ms, SessionRecord::Kind kind, std::size_t size, bool always, Fill fill) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 || !m_strError.empty() || size > SessionRecord::kMaxEntryBytes) return false;
    // One entry is always taken, however large, so that a whole picture gets through.
    if (!always && !m_queue.empty() && m_nWaiting + size > m_nBound) return false;
    m_queue.push_back(Entry{ms, kind, size, std::move(fill)});
    m_nWaiting += size;
  }
  m_wake.notify_one();
  return true;
}

void CSessionRecordWriter::Flush() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (!m_thread.joinable()) return;
  m_bDirty = m_bDirty || !m_queue.empty();
  m_wake.notify_one();
  // An error ends the wait too, so returning does not by itself mean that everything was written.
  m_idle.wait(lock, [this] { return (m_queue.empty() && !m_bBusy && !m_bDirty) || !m_strError.empty(); });
}

std::string CSessionRecordWriter::Error() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_strError;
}

void CSessionRecordWriter::Run() {
  using namespace std::chrono;
  std::vector<std::uint8_t> bytes;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    // Durable within a second of being written, and at once when asked or stopping.
    m_wake.wait_for(lock, seconds(1), [this] { return m_bStop || !m_queue.empty() || m_bDirty; });
    while (!m_queue.empty()) {
      Entry entry = std::move(m_queue.front());
      m_queue.pop_front();
      // The entry has left the queue but is not yet written; this flag keeps Flush from taking the
      // empty queue as done.
      m_bBusy = true;
      lock.unlock();
      bytes.clear();
      PutLittleEndian(bytes, entry.ms, 8);
      bytes.push_back(static_cast<std::uint8_t>(entry.kind));
      PutLittleEndian(bytes, entry.size, 4);
      entry.fill(bytes);
      // The length was counted when posted; an entry that came out otherwise would
      // spoil every entry after it.
      const bool ok = bytes.size() == SessionRecord::kEntryHeaderBytes + entry.size && WriteAll(bytes);
      // Saved at once, because destroying the callback or taking the lock could change errno.
      const int cause = errno;
      entry.fill = nullptr;
      lock.lock();
      m_bBusy = false;
      m_nWaiting -= entry.size;
      if (!ok && m_strError.empty()) m_strError = "the session could not be recorded to " + m_strPath + ": " + std::strerror(cause);
      m_bDirty = true;
    }
    if (m_bDirty) {
      lock.unlock();
      ::fdatasync(m_fd);
      lock.lock();
      // Entries posted during the sync are not covered by it, so they keep the flag set for
      // another round.
      m_bDirty = !m_queue.empty();
    }
    if (m_queue.empty()) m_idle.notify_all();
    if (m_bStop && m_queue.empty()) return;
  }
}

bool CSessionRecordWriter::WriteAll(const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so the loop carries on from done.
    const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
