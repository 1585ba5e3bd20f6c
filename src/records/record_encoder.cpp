#include "records/record_encoder.h"

#include <utility>

CellRect CRecordEncoder::Normalize(CellRect rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  return rect;
}

void CRecordEncoder::AppendInt(std::vector<std::uint8_t>& out, std::int32_t value) {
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

void CRecordEncoder::AppendTerminate(std::vector<std::uint8_t>& out) {
  AppendInt(out, REC_TERMINATE);
}

void CRecordEncoder::AppendSize(std::vector<std::uint8_t>& out, std::int32_t width,
                                std::int32_t height) {
  AppendInt(out, REC_SIZE);
  AppendInt(out, width);
  AppendInt(out, height);
}

void CRecordEncoder::AppendInsertRow(std::vector<std::uint8_t>& out, std::int32_t row) {
  AppendInt(out, REC_INSERT_ROW);
  AppendInt(out, row);
}

CellRect CRecordEncoder::AppendCellsHeader(std::vector<std::uint8_t>& out, CellRect rect) {
  const CellRect r = Normalize(rect);
  AppendInt(out, REC_CELLS);
  AppendInt(out, r.left);
  AppendInt(out, r.top);
  AppendInt(out, r.right);
  AppendInt(out, r.bottom);
  return r;
}
