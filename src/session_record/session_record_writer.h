#pragma once
// Appends entries to a session record file from a thread of its own, so that whoever
// posts (the relay hub, under its lock) never waits for the disk. What waits to be
// written is bounded: a post that would go past the bound is refused, and the poster
// decides what to do instead. Whatever was written is handed to the system at once and
// made durable within a second, with at most one fdatasync a second.
//
// The same writer keeps a journal, a record that begins anew from time to time: an
// entry posted to begin anew starts a new file beside the old one, which takes the old
// one's place once its first picture is on the disk, so that at every moment the path
// holds a whole record.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/translation.h"
#include "session_record/session_record_format.h"

class CSessionRecordWriter {
 public:
  // Puts an entry's bytes at the end of out; called on the writer's thread.
  using Fill = std::function<void(std::vector<std::uint8_t>& out)>;
  // Told, on the writer's thread, when writing stops working: a message naming the file.
  using Failed = std::function<void(const std::string& message)>;

  static constexpr std::size_t kDefaultBound = std::size_t{32} << 20;
  static constexpr std::chrono::milliseconds kSyncEvery{1000};

  explicit CSessionRecordWriter(std::size_t bound = kDefaultBound);
  // Writes what waits, then closes.
  ~CSessionRecordWriter();
  CSessionRecordWriter(const CSessionRecordWriter&) = delete;
  CSessionRecordWriter& operator=(const CSessionRecordWriter&) = delete;

  // Before Open or OpenJournal.
  void SetFailed(Failed failed) { m_failed = std::move(failed); }

  // A record: creates path and writes the header. A file that already holds anything is
  // refused, so an earlier record is never lost, and so is whatever is no regular file
  // (a FIFO would stop the caller until somebody reads it) or a symbolic link to nothing
  // (writing would create a file where the link points). false with error, a message
  // that names path.
  bool Open(const std::string& path, std::string& error, const SessionDisplay& display = {});

  enum class Taken { ok, inUse, failed };
  // A journal at path: a file there is locked against every other writer (inUse while
  // another one holds it), and is read by nobody but the caller until the first entry
  // posted, which begins anew. failed, with error, when it cannot be opened.
  Taken OpenJournal(const std::string& path, std::string& error, const SessionDisplay& display = {});

  // Milliseconds since Open.
  std::uint64_t Now() const;
  // An entry of size bytes at time ms; false (nothing queued) when it would take the
  // waiting bytes past the bound (unless always: an entry that must get through), or once
  // writing has failed. anew: the entry begins the file anew (see above); taken after a
  // failure too, as a new try, with what follows it.
  bool Post(std::uint64_t ms, SessionRecord::Kind kind, std::size_t size, bool always, Fill fill, bool anew = false);
  // Whether an entry of size bytes would be taken now.
  bool Room(std::size_t size) const;

  // Waits until every entry posted so far is written and durable, or writing failed.
  void Flush();
  // Writes what waits, then removes the file and stops: the journal of a session whose
  // picture is safe elsewhere.
  void Remove();
  // Why writing stopped; empty while it goes well.
  std::string Error() const;

 private:
  struct Entry {
    std::uint64_t ms;
    SessionRecord::Kind kind;
    std::size_t size;
    Fill fill;
    bool anew;
  };
  void Start();
  void Stop();
  void Run();
  // On the writer's thread: writes one entry; answers why it failed, or empty.
  std::string Write(Entry& entry, std::vector<std::uint8_t>& bytes);
  std::string BeginFile();
  std::string TakeNewFile();
  std::vector<std::uint8_t> Header() const;
  std::string Because(const std::string& why) const { return FillIn(m_strWhat, {m_strPath, why}); }
  static bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes);

  const std::size_t m_nBound;
  std::string m_strPath;
  std::string m_strWhat;  // how a message goes: %1 the path, %2 why
  SessionDisplay m_display;
  Failed m_failed;
  std::chrono::steady_clock::time_point m_start;
  // The writer's thread alone, once started.
  int m_fd = -1;     // the file entries go to, or -1 (a journal not made yet)
  int m_newFd = -1;  // the file begun anew, until it takes the path
  bool m_bSpoilt = false;  // a write failed: nothing more until the file begins anew

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Entry> m_queue;
  std::size_t m_nWaiting = 0;
  bool m_bOpen = false;
  bool m_bBusy = false;
  bool m_bDirty = false;  // written, not yet synced
  bool m_bFlush = false;  // synced at once, asked by Flush
  bool m_bStop = false;
  std::string m_strError;
  std::thread m_thread;
};
