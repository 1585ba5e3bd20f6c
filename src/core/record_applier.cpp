#include "core/record_applier.h"

#include "core/sharing_session.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "records/records.h"

CRecordApplier::CRecordApplier(CDocumentCore* core, CSharingSession* session, CDocumentCore::Origin origin)
    : m_pCore(core), m_pSession(core != nullptr ? session : nullptr), m_origin(origin) {}

void CRecordApplier::OnSize(std::int32_t width, std::int32_t height) {
  if (m_pSession != nullptr) m_pSession->ArrivedSize(width, height);
  m_bSizePending = true;
  m_nPendingWidth = width;
  m_nPendingHeight = height;
  ++m_nSpent;
}

void CRecordApplier::ApplyPendingSize() {
  if (!m_bSizePending) return;
  m_bSizePending = false;
  if (m_pCore == nullptr) return;
  // What holding the new picture costs (records.h), which is what making it costs.
  m_nSpent += PictureCost(m_nPendingWidth, m_nPendingHeight);
  ++m_nResizes;
  if (!m_pCore->Resize(m_nPendingWidth, m_nPendingHeight, CDocumentCore::Origin::kArrived)) m_bSound = false;
}

void CRecordApplier::OnCellsBegin(const CellRect&) {
  if (m_pSession != nullptr) m_pSession->ArrivedCellsBegin();
  ApplyPendingSize();
  ++m_nSpent;
}

void CRecordApplier::OnCell(int x, int y, cell value) {
  ++m_nSpent;
  if (m_pCore == nullptr) return;
  m_pCore->StoreArrivingCell(x, y, value);
  if (m_pSession != nullptr) m_pSession->ArrivingCells().OnCell(x, y, value);
}

void CRecordApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  if (m_pCore == nullptr) return;
  m_pCore->StoreArrivingRun(x, y, cells, count);
  if (m_pSession != nullptr) m_pSession->ArrivingCells().OnCellRun(x, y, cells, count);
}

void CRecordApplier::OnCellRows(const CellRect& rows, const cell* cells) {
  if (m_pCore == nullptr) return;
  m_pCore->StoreArrivingRows(rows, cells);
  if (m_pSession != nullptr) m_pSession->ArrivingCells().OnCellRows(rows, cells);
}

void CRecordApplier::OnCellsEnd(const CellRect& rect) {
  if (m_pCore == nullptr) return;
  m_pCore->ArrivedCellsComplete(rect);
  if (m_pSession == nullptr) return;
  // Own records laid back over the greeting cost what their cells do.
  const std::uint64_t before = m_pSession->PutBackBytes();
  m_pSession->ArrivedCellsEnd(rect);
  m_nSpent += static_cast<std::int64_t>((m_pSession->PutBackBytes() - before) / kCellBytes);
}

void CRecordApplier::OnInsertRow(std::int32_t row) {
  ApplyPendingSize();
  if (m_pCore == nullptr) return;
  const CPicture* picture = m_pCore->GetPicture();
  m_nSpent += kRowCostCells + (picture != nullptr && picture->grid ? picture->grid->width : 0);
  m_pCore->InsertRow(row, m_origin);
  if (m_pSession != nullptr) m_pSession->ArrivedInsertRow(row);
}

void CRecordApplier::OnTerminate() { ApplyPendingSize(); }

void CRecordApplier::OnUnknownTag(std::int32_t tag) {
  ++m_nSpent;
  if (m_pSession != nullptr) m_pSession->Word(static_cast<std::uint32_t>(tag));
}
