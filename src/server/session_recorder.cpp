/*
 * Turns the hub's start, applied and stop callbacks into entries for the record writer. m_bBehind
 * links them: it is set when a post is refused, and while it is set a whole picture is tried
 * instead of the burst.
 */
#include "server/session_recorder.h"

#include "server/greeting.h"
#include "server/shared_picture.h"

void CSessionRecorder::OnStart(CSharedPicture& copy) { m_bBehind = !PostPicture(copy); }

void CSessionRecorder::OnStop(CSharedPicture& copy) {
  if (m_bBehind) m_bBehind = !PostPicture(copy, true);
}

void CSessionRecorder::OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) {
  if (m_bBehind) {
    m_bBehind = !PostPicture(copy);
    return;
  }
  // The lambda keeps its own reference to the shared block, so the bytes stay valid whenever it is
  // called.
  const bool posted = m_writer.Post(Now(), SessionRecord::Kind::change, records->size(), false,
                                    [records](std::vector<std::uint8_t>& out) {
                                      out.insert(out.end(), records->begin(), records->end());
                                    });
  m_bBehind = !posted;
}

bool CSessionRecorder::PostPicture(CSharedPicture& copy, bool always) {
  // The greeting holds the copy's rows as they are now, without copying them.
  std::shared_ptr<const CGreeting> picture = copy.Greeting();
  const std::size_t size = picture->Size();
  return m_writer.Post(Now(), SessionRecord::Kind::picture, size, always, [picture](std::vector<std::uint8_t>& out) {
    const std::size_t at = out.size();
    out.resize(at + picture->Size());
    picture->CopyBytes(out.data() + at);
  });
}
