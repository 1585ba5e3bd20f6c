#pragma once
// Records a session as its relay hub applies it: the picture first, then each burst,
// each with its time, handed to a record writer that does the disk work on its own
// thread. A resize is recorded as the whole picture at its new size. When the writer has
// too much waiting (a disk slower than the session), bursts are left out and the next
// entry that gets through is the whole picture instead, so the record skips a stretch of
// the session but never goes wrong. Each entry has the server's place, the number of
// changes applied so far (a place entry says it where it does not follow).
//
// As a journal, the record begins anew from the picture as it stands when asked (the
// picture was saved elsewhere) and when it starts.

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

  // See CSessionRecordWriter: before opening.
  void SetFailed(CSessionRecordWriter::Failed failed) { m_writer.SetFailed(std::move(failed)); }
  // See CSessionRecordWriter::Open and OpenJournal.
  bool Open(const std::string& path, std::string& error, const SessionDisplay& display = {}) {
    return m_writer.Open(path, error, display);
  }
  CSessionRecordWriter::Taken OpenJournal(const std::string& path, std::string& error,
                                          const SessionDisplay& display = {}) {
    m_bJournal = true;
    return m_writer.OpenJournal(path, error, display);
  }
  void Flush() { m_writer.Flush(); }
  // See CSessionRecordWriter::Remove; after the hub has let go of the recorder.
  void Remove() { m_writer.Remove(); }
  std::string Error() const { return m_writer.Error(); }

  void OnStart(CSharedPicture& copy) override;
  void OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) override;
  // The picture as it ends, when bursts were left out since the last one that got through.
  void OnStop(CSharedPicture& copy) override;
  // A journal begins anew from copy as it stands: what came before is in the picture
  // saved. Nothing when nothing changed since it last began. Under the hub's lock, as
  // the observer's calls are.
  void BeginAnew(CSharedPicture& copy);

 private:
  // The whole picture at the place now; false when the writer has no room for it.
  bool PostPicture(CSharedPicture& copy, bool always, bool anew = false);
  std::uint64_t Now() const { return m_clock ? m_clock() : m_writer.Now(); }

  CSessionRecordWriter m_writer;
  Clock m_clock;
  bool m_bJournal = false;
  bool m_bBehind = false;
  std::uint64_t m_nPlace = 0;      // changes applied since the start
  std::uint64_t m_nNext = 0;       // the place the next entry written is at, unless said
  std::uint64_t m_nBegunAt = 0;    // the place the journal last began anew at
  std::int32_t m_nWidth = -1;      // the size last recorded
  std::int32_t m_nHeight = -1;
};
