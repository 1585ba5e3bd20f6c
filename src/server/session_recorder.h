#pragma once
// Records a session as its relay hub applies it: the picture first, then each burst,
// each with its time, handed to a record writer that does the disk work on its own
// thread. When the writer has too much waiting (a disk slower than the session), bursts
// are left out and the next entry that gets through is the whole picture instead, so the
// record skips a stretch of the session but never goes wrong.

#include <cstdint>
#include <functional>
#include <string>

#include "server/relay_observer.h"
#include "session_record/session_record_writer.h"

class CSessionRecorder : public CRelayObserver {
 public:
  // Milliseconds since the recording began.
  using Clock = std::function<std::uint64_t()>;

  // Times come from clock, or the writer's own when it is empty.
  explicit CSessionRecorder(std::size_t bound = CSessionRecordWriter::kDefaultBound, Clock clock = {})
      : m_writer(bound), m_clock(std::move(clock)) {}

  // See CSessionRecordWriter::Open.
  bool Open(const std::string& path, std::string& error) { return m_writer.Open(path, error); }
  void Flush() { m_writer.Flush(); }
  std::string Error() const { return m_writer.Error(); }

  void OnStart(CSharedPicture& copy) override;
  void OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) override;
  // The picture as it ends, when bursts were left out since the last one that got through.
  void OnStop(CSharedPicture& copy) override;

 private:
  bool PostPicture(CSharedPicture& copy, bool always = false);
  std::uint64_t Now() const { return m_clock ? m_clock() : m_writer.Now(); }

  CSessionRecordWriter m_writer;
  Clock m_clock;
  bool m_bBehind = false;
};
