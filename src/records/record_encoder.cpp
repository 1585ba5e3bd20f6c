/*
 * Writes records as a tag followed by the fields the layout table lists, all low byte first. The
 * named methods go through AppendRecord, so the table decides each record's length. They add to
 * the end of out and leave earlier content alone, so records can be chained in one buffer.
 */
#include "records/record_encoder.h"

#include <utility>

#include "records/record_table.h"

CellRect CRecordEncoder::Normalize(CellRect rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  return rect;
}

void CRecordEncoder::AppendInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  // Unsigned, so a negative value travels as its two's complement bytes: -2 becomes FE FF FF FF.
  const auto u = static_cast<std::uint32_t>(value);
  out.push_back(static_cast<std::uint8_t>(u));
  out.push_back(static_cast<std::uint8_t>(u >> 8));
  out.push_back(static_cast<std::uint8_t>(u >> 16));
  out.push_back(static_cast<std::uint8_t>(u >> 24));
}

void CRecordEncoder::AppendCell(std::vector<std::uint8_t>& out, cell value) {
  out.push_back(static_cast<std::uint8_t>(value));  // attribute first
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void CRecordEncoder::AppendRecord(std::vector<std::uint8_t>& out, std::int32_t tag,
                                  std::initializer_list<std::int32_t> fields) {
  // An unknown tag is written alone, without fields.
  const CRecordLayout* layout = FindRecordLayout(tag);
  AppendInt(out, tag);
  // Exactly the fields the table gives the record, missing ones as 0.
  const unsigned count = layout != nullptr ? layout->ints : 0;
  auto field = fields.begin();
  for (unsigned i = 0; i < count; ++i) AppendInt(out, field != fields.end() ? *field++ : 0);
}

void CRecordEncoder::AppendTerminate(std::vector<std::uint8_t>& out) { AppendRecord(out, REC_TERMINATE, {}); }

void CRecordEncoder::AppendSize(std::vector<std::uint8_t>& out, std::int32_t width,
                                std::int32_t height) {
  AppendRecord(out, REC_SIZE, {width, height});
}

void CRecordEncoder::AppendInsertRow(std::vector<std::uint8_t>& out, std::int32_t row) {
  AppendRecord(out, REC_INSERT_ROW, {row});
}

CellRect CRecordEncoder::AppendCellsHeader(std::vector<std::uint8_t>& out, CellRect rect) {
  // The caller must send cells for the returned rectangle: (5, 0, 2, 3) is written as (2, 0, 5,
  // 3), three columns by three rows.
  const CellRect r = Normalize(rect);
  AppendRecord(out, REC_CELLS, {r.left, r.top, r.right, r.bottom});
  return r;
}
