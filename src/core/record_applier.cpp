/*
 * Passes what arrives both to the grid applier, which changes the document's picture through the
 * hooks defined here, and to the sharing session when there is one. A size and the start of a cell
 * block reach the session first; cells, block ends and inserted rows reach the picture first.
 */
#include "core/record_applier.h"

#include "core/sharing_session.h"
#include "model/picture.h"
#include "records/records.h"

// Without a core the session is dropped as well, so the handlers need only test m_pSession.
CRecordApplier::CRecordApplier(CDocumentCore* core, CSharingSession* session, CDocumentCore::Origin origin)
    : m_pCore(core), m_pSession(core != nullptr ? session : nullptr), m_origin(origin) {
  PutOffSizes();
}

CCellGrid* CRecordApplier::Grid() const {
  CPicture* picture = m_pCore != nullptr ? m_pCore->GetPicture() : nullptr;
  return picture != nullptr ? picture->grid.get() : nullptr;
}

// The size counts as arrived whatever m_origin says; without a core it is reported as done.
bool CRecordApplier::ResizeGrid(std::int32_t width, std::int32_t height) {
  return m_pCore == nullptr || m_pCore->Resize(width, height, CDocumentCore::Origin::kArrived);
}

void CRecordApplier::InsertGridRow(std::int32_t row) { m_pCore->InsertRow(row, m_origin); }

void CRecordApplier::CellsApplied(const CellRect& onGrid) { m_pCore->ArrivedCellsComplete(onGrid); }

void CRecordApplier::OnSize(std::int32_t width, std::int32_t height) {
  if (m_pSession != nullptr) m_pSession->ArrivedSize(width, height);
  CGridApplier::OnSize(width, height);
}

void CRecordApplier::OnCellsBegin(const CellRect& rect) {
  if (m_pSession != nullptr) m_pSession->ArrivedCellsBegin();
  CGridApplier::OnCellsBegin(rect);
}

void CRecordApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  CGridApplier::OnCellRun(x, y, cells, count);
  if (m_pSession != nullptr) m_pSession->ArrivingCells().OnCellRun(x, y, cells, count);
}

void CRecordApplier::OnCellRows(const CellRect& rows, const cell* cells) {
  CGridApplier::OnCellRows(rows, cells);
  if (m_pSession != nullptr) m_pSession->ArrivingCells().OnCellRows(rows, cells);
}

void CRecordApplier::OnCellsEnd(const CellRect& rect) {
  CGridApplier::OnCellsEnd(rect);
  if (m_pSession == nullptr) return;
  // Own records laid back over the greeting cost what their cells do.
  const std::uint64_t before = m_pSession->PutBackBytes();
  m_pSession->ArrivedCellsEnd(rect);
  AddWork(static_cast<std::int64_t>((m_pSession->PutBackBytes() - before) / kCellBytes));
}

// The picture must have its row first: with records pending the session may copy its shadow, row
// included, over the picture, and inserting after that would shift the rows twice.
void CRecordApplier::OnInsertRow(std::int32_t row) {
  CGridApplier::OnInsertRow(row);
  if (m_pSession != nullptr) m_pSession->ArrivedInsertRow(row);
}

void CRecordApplier::OnUnknownTag(std::int32_t tag) {
  CGridApplier::OnUnknownTag(tag);
  if (m_pSession != nullptr) m_pSession->Word(static_cast<std::uint32_t>(tag));
}
