#include "server/session_recorder.h"

#include "records/records.h"
#include "records/whole_records.h"
#include "server/greeting.h"
#include "server/shared_picture.h"

namespace {

std::size_t PictureBytes(const CSharedPicture& copy) {
  return kSizeRecordBytes + kCellsHeaderBytes +
         std::size_t{kCellBytes} * static_cast<std::size_t>(copy.Width()) * static_cast<std::size_t>(copy.Height());
}

// The hub's own resize: its size and every cell, which a player would read as a tag alone
// and misplaced fields in a change. A burst of the same bytes from a participant leaves
// the copy the same whole picture, so taking it for one is right either way.
bool IsWholePicture(const CRelayTarget::Block& records, const CSharedPicture& copy) {
  return records->size() == PictureBytes(copy) && RecordInt(records->data()) == REC_SIZE &&
         RecordInt(records->data() + kTagBytes) == copy.Width() &&
         RecordInt(records->data() + kTagBytes + kIntBytes) == copy.Height();
}

}  // namespace

void CSessionRecorder::OnStart(CSharedPicture& copy) {
  // A journal's first picture begins its file anew, and must get through.
  m_bBehind = !PostPicture(copy, m_bJournal, m_bJournal);
  m_nBegunAt = m_nPlace;
}

void CSessionRecorder::OnStop(CSharedPicture& copy) {
  if (m_bBehind) m_bBehind = !PostPicture(copy, true);
}

void CSessionRecorder::BeginAnew(CSharedPicture& copy) {
  if (!m_bJournal || (m_nPlace == m_nBegunAt && !m_bBehind)) return;
  m_bBehind = !PostPicture(copy, true, true);
  m_nBegunAt = m_nPlace;
}

void CSessionRecorder::OnApplied(const CRelayTarget::Block& records, CSharedPicture& copy) {
  ++m_nPlace;
  const bool resized = copy.Width() != m_nWidth || copy.Height() != m_nHeight;
  if (m_bBehind || resized || m_nNext != m_nPlace || IsWholePicture(records, copy)) {
    m_bBehind = !PostPicture(copy, false);
    return;
  }
  const bool posted = m_writer.Post(Now(), SessionRecord::Kind::change, records->size(), false,
                                    [records](std::vector<std::uint8_t>& out) {
                                      out.insert(out.end(), records->begin(), records->end());
                                    });
  if (posted) ++m_nNext;
  m_bBehind = !posted;
}

bool CSessionRecorder::PostPicture(CSharedPicture& copy, bool always, bool anew) {
  // Asked before the greeting is made: one made for nothing would cost every row it holds
  // a copy at its next change.
  if (!always && !m_writer.Room(PictureBytes(copy))) return false;
  const std::uint64_t ms = Now();
  // A file begun anew numbers from 0 again.
  if (anew) m_nNext = 0;
  if (m_nNext != m_nPlace) {
    const std::uint64_t place = m_nPlace;
    if (!m_writer.Post(ms, SessionRecord::Kind::place, 8, true,
                       [place](std::vector<std::uint8_t>& out) {
                         for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(place >> (8 * i)));
                       },
                       anew))
      return false;
    anew = false;
  }
  // The greeting holds the copy's rows as they are now, without copying them.
  std::shared_ptr<const CGreeting> picture = copy.Greeting();
  const std::size_t size = picture->Size();
  if (!m_writer.Post(ms, SessionRecord::Kind::picture, size, true,
                     [picture](std::vector<std::uint8_t>& out) {
                       const std::size_t at = out.size();
                       out.resize(at + picture->Size());
                       picture->CopyBytes(out.data() + at);
                     },
                     anew))
    return false;
  m_nNext = m_nPlace + 1;
  m_nWidth = copy.Width();
  m_nHeight = copy.Height();
  return true;
}
