#pragma once
// Appends entries to a session record file from a thread of its own, so that whoever
// posts (the relay hub, under its lock) never waits for the disk. What waits to be
// written is bounded: a post that would go past the bound is refused, and the poster
// decides what to do instead. Whatever was written is handed to the system at once and
// made durable at least once a second.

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

#include "session_record/session_record_format.h"

class CSessionRecordWriter {
 public:
  // Puts an entry's bytes at the end of out; called on the writer's thread.
  using Fill = std::function<void(std::vector<std::uint8_t>& out)>;

  static constexpr std::size_t kDefaultBound = std::size_t{32} << 20;

  explicit CSessionRecordWriter(std::size_t bound = kDefaultBound);
  // Writes what waits, then closes.
  ~CSessionRecordWriter();
  CSessionRecordWriter(const CSessionRecordWriter&) = delete;
  CSessionRecordWriter& operator=(const CSessionRecordWriter&) = delete;

  // Creates path and writes the header; a file that already holds anything is refused,
  // so an earlier record is never lost. false with error, a message that names path.
  bool Open(const std::string& path, std::string& error);

  // Milliseconds since Open.
  std::uint64_t Now() const;
  // An entry of size bytes at time ms; false (nothing queued) when it would take the
  // waiting bytes past the bound (unless always: the last entry of a recording), or once
  // writing has failed.
  bool Post(std::uint64_t ms, SessionRecord::Kind kind, std::size_t size, bool always, Fill fill);

  // Waits until every entry posted so far is written and durable.
  void Flush();
  // Why writing stopped; empty while it goes well.
  std::string Error() const;

 private:
  struct Entry {
    std::uint64_t ms;
    SessionRecord::Kind kind;
    std::size_t size;
    Fill fill;
  };
  void Run();
  bool WriteAll(const std::vector<std::uint8_t>& bytes);

  const std::size_t m_nBound;
  int m_fd = -1;
  std::string m_strPath;
  std::chrono::steady_clock::time_point m_start;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Entry> m_queue;
  std::size_t m_nWaiting = 0;
  bool m_bBusy = false;
  bool m_bDirty = false;  // written, not yet synced
  bool m_bStop = false;
  std::string m_strError;
  std::thread m_thread;
};
