/*
 * Sizes one canvas from the record's picture entries, then plays the record to each planned moment
 * and copies the picture as it stands there onto that canvas.
 */
#include "session_record/session_timelapse.h"

#include <algorithm>

#include "model/row_cell_grid.h"
#include "records/records.h"
#include "records/whole_records.h"
#include "session_record/session_record_reader.h"

CSessionTimelapse::CSessionTimelapse(const CSessionRecordReader& reader, unsigned speed, std::size_t maxFrames)
    : m_player(reader), m_frames(CSessionFrames::Plan(m_player.Moments(), speed, maxFrames)) {
  // The two maxima are taken apart, so pictures of 80 x 50 and 132 x 25 give a canvas of 132 x 50.
  for (const CSessionRecordReader::Entry& entry : reader.Entries()) {
    if (entry.kind != SessionRecord::Kind::picture || entry.size < kSizeRecordBytes ||
        RecordInt(entry.records) != REC_SIZE)
      continue;
    m_nWidth = std::max(m_nWidth, RecordInt(entry.records + kTagBytes));
    m_nHeight = std::max(m_nHeight, RecordInt(entry.records + kTagBytes + kIntBytes));
  }
}

CSessionTimelapse::~CSessionTimelapse() = default;

const CCellGrid& CSessionTimelapse::Frame(std::size_t index, std::uint32_t& delayMs) {
  if (!m_grid) m_grid = std::make_unique<CRowCellGrid>(std::max(m_nWidth, 1), std::max(m_nHeight, 1));
  const CCellGrid& now = m_player.At(m_frames[index].ms);
  // One grid serves every frame; without this fill the edges of a larger earlier picture would
  // show around a smaller one.
  m_grid->Fill(kBlankAttribute, kBlankCharacter);
  m_grid->CopyBlock(0, 0, now, 0, 0, std::min(now.width, m_grid->width), std::min(now.height, m_grid->height));
  delayMs = m_frames[index].delayMs;
  return *m_grid;
}
