/*
 * Runs a state machine over the arriving bytes: a tag selects a layout, its fields are gathered,
 * and a REC_CELLS then streams its cells before the next tag. Tags, fields and split cells share
 * m_field and m_nHave, which works because only one of them is ever incomplete. Feed wraps Decode
 * so that the handler gets OnFeedEnd after every call, whatever the result.
 */
#include "records/record_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "records/record_handler.h"
#include "records/record_table.h"
#include "records/records.h"
#include "records/whole_records.h"

CRecordDecoder::CRecordDecoder(CRecordHandler& handler, Role role)
    : m_handler(handler), m_role(role) {}

// With need 4 and one byte held, two new bytes make three and give false; the next call takes just
// one more. On completion only the count is reset, so m_field must be read before the next Gather
// overwrites it.
bool CRecordDecoder::Gather(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                            unsigned need) {
  const std::size_t part = std::min<std::size_t>(need - m_nHave, size - pos);
  std::memcpy(m_field + m_nHave, data + pos, part);
  m_nHave += static_cast<unsigned>(part);
  pos += part;
  if (m_nHave < need) return false;
  m_nHave = 0;
  return true;
}

std::int32_t CRecordDecoder::FieldInt(unsigned index) const {
  return RecordInt(m_field + 4 * index);
}

bool CRecordDecoder::StartRecord(std::int32_t tag, Status* stop) {
  const CRecordLayout* layout = FindRecordLayout(tag);
  if (layout != nullptr && layout->tag == REC_TERMINATE) {
    m_handler.OnTerminate();
    *stop = Status::kTerminated;
    return false;
  }
  if (layout == nullptr || (layout->serverSkips && m_role == Role::kServer)) {
    // The state stays kTag, so the four bytes that follow are read as another tag.
    m_handler.OnUnknownTag(tag);
    return true;
  }
  m_pLayout = layout;
  m_state = State::kFields;
  return true;
}

void CRecordDecoder::EndFields() {
  // Set before the handler is called, so the decoder already stands between records then; a
  // rectangle with cells or a refused size changes it again below.
  m_state = State::kTag;
  switch (m_pLayout->tag) {
    case REC_SIZE: {
      const std::int32_t width = FieldInt(0);
      const std::int32_t height = FieldInt(1);
      if (!IsAcceptablePictureSize(width, height)) {
        m_state = State::kFailed;
        return;
      }
      m_handler.OnSize(width, height);
      break;
    }
    case REC_CELLS:
      StartCells();
      break;
    case REC_INSERT_ROW:
      m_handler.OnInsertRow(FieldInt(0));
      break;
    default:
      break;
  }
}

void CRecordDecoder::StartCells() {
  m_rect = CellRect{FieldInt(0), FieldInt(1), FieldInt(2), FieldInt(3)};
  m_handler.OnCellsBegin(m_rect);
  // A rectangle the wrong way round carries no cells, like an empty one.
  if (m_rect.right <= m_rect.left || m_rect.bottom <= m_rect.top) {
    EndCells();
    return;
  }
  m_x = m_rect.left;
  m_y = m_rect.top;
  m_state = State::kCells;
}

void CRecordDecoder::EndCells() {
  // Leaving kCells is also what ends the loop in ReadCells.
  m_state = State::kTag;
  m_handler.OnCellsEnd(m_rect);
}

void CRecordDecoder::DeliverCell(cell value) { DeliverRun(&value, 1); }

// count must not reach past the current row, since the end of the row is found by equality with
// right.
void CRecordDecoder::DeliverRun(const cell* cells, int count) {
  m_handler.OnCellRun(static_cast<int>(m_x), static_cast<int>(m_y), cells, count);
  m_x += count;
  if (m_x == m_rect.right) {
    m_x = m_rect.left;
    if (++m_y == m_rect.bottom) EndCells();
  }
}

void CRecordDecoder::ReadCells(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
  // A cell cut in two by the last arrival is completed first.
  if (m_nHave != 0) {
    if (!Gather(data, size, pos, kCellBytes)) return;
    // This may be the last cell of the rectangle, hence the test of the state in the loop below.
    DeliverCell(static_cast<cell>(m_field[0] | (m_field[1] << 8)));
  }
  // Then the whole cells that have arrived: several whole rows together when they have,
  // otherwise a run of the current row at a time.
  cell run[kRunCells];
  while (m_state == State::kCells && size - pos >= kCellBytes) {
    const std::int64_t arrived = static_cast<std::int64_t>((size - pos) / kCellBytes);
    const std::int64_t width = std::int64_t{m_rect.right} - m_rect.left;
    // Whole rows are taken only from the start of a row, limited by what has arrived, the buffer
    // and the rows left. With width 100, 550 cells arrived and 40 rows left, that is min(5, 20,
    // 40) = 5 rows, 500 cells. A row wider than the buffer gives 0 and goes out in runs.
    const std::int64_t rows =
        m_x != m_rect.left ? 0 : std::min({arrived / width, kRunCells / width, m_rect.bottom - m_y});
    std::int64_t count = std::min<std::int64_t>({m_rect.right - m_x, arrived, kRunCells});
    if (rows >= 2) count = rows * width;
    const std::uint8_t* in = data + pos;
    // Attribute first on the wire: the machine's own cells when it is little-endian.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(run, in, static_cast<std::size_t>(count) * kCellBytes);
    } else {
      for (std::int64_t i = 0; i < count; ++i) run[i] = static_cast<cell>(in[2 * i] | (in[2 * i + 1] << 8));
    }
    pos += static_cast<std::size_t>(count) * kCellBytes;
    if (rows >= 2) {
      const CellRect block{m_rect.left, static_cast<int>(m_y), m_rect.right, static_cast<int>(m_y + rows)};
      m_handler.OnCellRows(block, run);
      // m_x stays at the left edge, as only whole rows were taken.
      m_y += rows;
      if (m_y == m_rect.bottom) EndCells();
    } else {
      DeliverRun(run, static_cast<int>(count));
    }
  }
  // Keeps the first part of a split cell for the next call. Once the rectangle has ended, the
  // remaining bytes belong to the next record and must stay for Decode.
  if (m_state == State::kCells && pos < size) Gather(data, size, pos, kCellBytes);
}

CRecordDecoder::Result CRecordDecoder::Feed(const std::uint8_t* data, std::size_t size) {
  const Result result = Decode(data, size);
  m_handler.OnFeedEnd();
  return result;
}

CRecordDecoder::Result CRecordDecoder::Decode(const std::uint8_t* data, std::size_t size) {
  if (m_state == State::kFailed) return {Status::kProtocolError, 0};
  std::size_t pos = 0;
  while (pos < size) {
    // Asked only while input remains, and before any byte of the next record is taken, so the
    // caller can feed again from pos.
    if (IsBetweenRecords() && m_handler.ShouldPause()) return {Status::kPaused, pos};
    switch (m_state) {
      case State::kTag: {
        if (!Gather(data, size, pos, kTagBytes)) break;
        Status stop = Status::kContinue;
        if (!StartRecord(FieldInt(0), &stop)) return {stop, pos};
        break;
      }
      case State::kFields:
        // m_field has 16 bytes, so a layout may have at most four ints, as the rectangle of
        // REC_CELLS does.
        if (Gather(data, size, pos, m_pLayout->ints * kIntBytes)) {
          EndFields();
          if (m_state == State::kFailed) return {Status::kProtocolError, pos};
        }
        break;
      case State::kCells:
        ReadCells(data, size, pos);
        break;
      case State::kFailed:
        return {Status::kProtocolError, pos};
    }
  }
  return {Status::kContinue, pos};
}
