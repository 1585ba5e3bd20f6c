#include "session_record/session_player.h"

#include "model/row_cell_grid.h"
#include "records/record_decoder.h"
#include "records/grid_applier.h"
#include "session_record/session_record_reader.h"

CSessionPlayer::CSessionPlayer(const CSessionRecordReader& reader)
    : m_reader(reader), m_grid(std::make_unique<CRowCellGrid>(0, 0)) {}

CSessionPlayer::~CSessionPlayer() = default;

std::uint64_t CSessionPlayer::Duration() const {
  const auto& entries = m_reader.Entries();
  return entries.empty() ? 0 : entries.back().ms;
}

std::vector<std::uint64_t> CSessionPlayer::Moments() const {
  std::vector<std::uint64_t> moments;
  // Parsed entry times do not fall, so comparing with the last one kept is enough: 0, 0, 40 gives
  // 0, 40.
  for (const auto& entry : m_reader.Entries())
    if (moments.empty() || moments.back() != entry.ms) moments.push_back(entry.ms);
  return moments;
}

const CCellGrid& CSessionPlayer::At(std::uint64_t ms) {
  const auto& entries = m_reader.Entries();
  // The record begins with its first picture, whatever the time it was written at.
  std::size_t end = entries.empty() ? 0 : 1;
  while (end < entries.size() && entries[end].ms <= ms) ++end;
  if (end < m_nApplied) {
    // Back to the last whole picture at or before the time.
    std::size_t start = end;
    while (start > 0 && entries[start - 1].kind != SessionRecord::Kind::picture) --start;
    m_grid = std::make_unique<CRowCellGrid>(0, 0);
    m_nApplied = start > 0 ? start - 1 : 0;
  }
  while (m_nApplied < end) Apply(m_nApplied++);
  return *m_grid;
}

void CSessionPlayer::Apply(std::size_t index) {
  const CSessionRecordReader::Entry& entry = m_reader.Entries()[index];
  CGridApplier applier(m_grid.get());
  // A change is read as the server read it when it applied it: a size there was a tag alone.
  CRecordDecoder decoder(applier, entry.kind == SessionRecord::Kind::picture ? CRecordDecoder::Role::kClient
                                                                           : CRecordDecoder::Role::kServer);
  std::size_t pos = 0;
  while (pos < entry.size) {
    const CRecordDecoder::Result result = decoder.Feed(entry.records + pos, entry.size - pos);
    pos += result.consumed;
    if (result.status == CRecordDecoder::Status::kProtocolError) break;
    if (result.status == CRecordDecoder::Status::kContinue) break;
  }
}
