/*
 * Carries decoded records into the document and repeats each change on the sharing session's
 * shadow. The core and the shadow both have a change before Arrived is called, because that may
 * rebuild the picture from the shadow. An expected greeting moves from awaiting its size to
 * awaiting its cells, and ends when those cells are complete or it is given up.
 */
#include "core/record_applier.h"

#include "core/document_core.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "records/records.h"

CRecordApplier::CRecordApplier(CDocumentCore* core) : m_pCore(core) {}

CRecordApplier::~CRecordApplier() { GiveUpGreeting(); }

void CRecordApplier::ExpectGreeting() {
  if (m_pCore == nullptr) return;
  m_greeting = Greeting::kAwaitingSize;
  m_pCore->AwaitGreeting();
}

void CRecordApplier::GiveUpGreeting() {
  if (m_greeting == Greeting::kNone) return;
  m_greeting = Greeting::kNone;
  m_pCore->ForgetGreeting();
}

void CRecordApplier::OnSize(std::int32_t width, std::int32_t height) {
  // The shadow takes each size at once; only the picture's is put off.
  if (m_pCore != nullptr) m_pCore->Sharing().Shadow().OnSize(width, height);
  if (m_greeting == Greeting::kAwaitingSize) m_greeting = Greeting::kAwaitingCells;
  m_bSizePending = true;
  m_nPendingWidth = width;
  m_nPendingHeight = height;
  ++m_nSpent;
}

void CRecordApplier::ApplyPendingSize() {
  if (!m_bSizePending) return;
  // Cleared before the resize, so that a failed one is not tried again by the next caller.
  m_bSizePending = false;
  if (m_pCore == nullptr) return;
  // What holding the new picture costs (records.h), which is what making it costs.
  m_nSpent += PictureCost(m_nPendingWidth, m_nPendingHeight);
  ++m_nResizes;
  if (!m_pCore->Resize(m_nPendingWidth, m_nPendingHeight, CDocumentCore::Origin::kArrived)) m_bSound = false;
}

void CRecordApplier::OnCellsBegin(const CellRect&) {
  if (m_greeting == Greeting::kAwaitingSize) GiveUpGreeting();
  ApplyPendingSize();
  ++m_nSpent;
}

void CRecordApplier::OnCell(int x, int y, cell value) {
  ++m_nSpent;
  if (m_pCore == nullptr) return;
  m_pCore->StoreArrivingCell(x, y, value);
  m_pCore->Sharing().Shadow().OnCell(x, y, value);
}

void CRecordApplier::OnCellRun(int x, int y, const cell* cells, int count) {
  if (m_pCore == nullptr) return;
  m_pCore->StoreArrivingRun(x, y, cells, count);
  m_pCore->Sharing().Shadow().OnCellRun(x, y, cells, count);
}

void CRecordApplier::OnCellRows(const CellRect& rows, const cell* cells) {
  if (m_pCore == nullptr) return;
  m_pCore->StoreArrivingRows(rows, cells);
  m_pCore->Sharing().Shadow().OnCellRows(rows, cells);
}

void CRecordApplier::OnCellsEnd(const CellRect& rect) {
  if (m_pCore != nullptr) {
    m_pCore->ArrivedCellsComplete(rect);
    m_pCore->Sharing().Arrived(rect, false);
  }
  // Past this test the core cannot be null, since ExpectGreeting leaves kNone only with a core.
  // GreetingApplied's result is divided by kCellBytes to count in cells like the rest.
  if (m_greeting != Greeting::kAwaitingCells) return;
  m_greeting = Greeting::kNone;
  // Before whatever the server relays after its greeting, which comes on top of it.
  m_nSpent += static_cast<std::int64_t>(m_pCore->GreetingApplied() / kCellBytes);
}

void CRecordApplier::OnInsertRow(std::int32_t row) {
  GiveUpGreeting();
  ApplyPendingSize();
  if (m_pCore == nullptr) return;
  const CPicture* picture = m_pCore->GetPicture();
  // The pending size is done by now, so this is the new width: on a picture 80 wide the cost is
  // kRowCostCells + 80.
  m_nSpent += kRowCostCells + (picture != nullptr && picture->grid ? picture->grid->width : 0);
  m_pCore->InsertRow(row, CDocumentCore::Origin::kArrived);
  m_pCore->Sharing().Shadow().OnInsertRow(row);
  // An insert moves the rows below it, so the rectangle only carries the row; the flag makes
  // Arrived rebuild everything.
  m_pCore->Sharing().Arrived(CellRect{0, row, 0, 0}, true);
}

// A size that comes last has no cells after it to set it off.
void CRecordApplier::OnTerminate() { ApplyPendingSize(); }

void CRecordApplier::OnUnknownTag(std::int32_t tag) {
  ++m_nSpent;
  if (m_pCore != nullptr) m_pCore->Sharing().Word(static_cast<std::uint32_t>(tag));
}
