#include "core/record_applier.h"

#include "core/document_core.h"

CRecordApplier::CRecordApplier(CDocumentCore* core) : m_pCore(core) {}

void CRecordApplier::OnSize(std::int32_t width, std::int32_t height) {
  if (m_pCore != nullptr && !m_pCore->Resize(width, height, CDocumentCore::Origin::kArrived)) m_bSound = false;
}

void CRecordApplier::OnCellsBegin(const CellRect&) {}

void CRecordApplier::OnCell(int x, int y, cell value) {
  if (m_pCore != nullptr) m_pCore->StoreArrivingCell(x, y, value);
}

void CRecordApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  if (m_pCore != nullptr) m_pCore->StoreArrivingRun(x, y, cells, count);
}

void CRecordApplier::OnCellRows(const CellRect& rows, const cell* cells) {
  if (m_pCore != nullptr) m_pCore->StoreArrivingRows(rows, cells);
}

void CRecordApplier::OnCellsEnd(const CellRect& rect) {
  if (m_pCore != nullptr) m_pCore->ArrivedCellsComplete(rect);
}

void CRecordApplier::OnInsertRow(std::int32_t row) {
  if (m_pCore != nullptr) m_pCore->InsertRow(row, CDocumentCore::Origin::kArrived);
}

void CRecordApplier::OnTerminate() {}

void CRecordApplier::OnUnknownTag(std::int32_t) {}
