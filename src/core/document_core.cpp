#include "core/document_core.h"

#include <algorithm>
#include <new>

#include "model/cell_grid.h"
#include "model/picture.h"
#include "net/record_encoder.h"

CDocumentCore::CDocumentCore(Host* host) : m_pHost(host) {}

CDocumentCore::~CDocumentCore() { DeletePictures(); }

void CDocumentCore::DeletePictures() {
  while (!m_pictures.empty()) {
    CPicture* p = m_pictures.front();
    m_pictures.erase(m_pictures.begin());
    delete p;
  }
}

bool CDocumentCore::Sends(Origin origin) const {
  return Marks(origin) && m_pHost != nullptr && m_pHost->IsConnected();
}

bool CDocumentCore::ClipToPicture(CellRect& rect) const {
  const CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return false;
  const CCellGrid& grid = *picture->grid;
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, grid.width);
  rect.bottom = std::min(rect.bottom, grid.height);
  return rect.right > rect.left && rect.bottom > rect.top;
}

void CDocumentCore::MarkModified(Origin origin) {
  if (Marks(origin) && m_pHost != nullptr) m_pHost->SetModified();
}

void CDocumentCore::PutCells(const CellRect& rect, const cell* cells, Origin origin) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return;
  MarkModified(origin);
  CellRect onGrid = rect;
  if (!ClipToPicture(onGrid)) return;
  CCellGrid& grid = *picture->grid;
  // 64-bit: a rectangle from the wire may span any 32-bit range.
  const std::int64_t stride = std::int64_t{rect.right} - rect.left;
  const int count = onGrid.right - onGrid.left;
  for (int y = onGrid.top; y < onGrid.bottom; ++y) {
    const cell* row = cells + (std::int64_t{y} - rect.top) * stride + (onGrid.left - rect.left);
    grid.PutRow(onGrid.left, y, row, count);
  }
  if (Sends(origin)) m_pHost->SendRecords(EncodeCells(onGrid));
  if (m_pHost != nullptr) m_pHost->RepaintCells(onGrid);
}

void CDocumentCore::StoreArrivingCell(int x, int y, cell value) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return;
  CCellGrid& grid = *picture->grid;
  if (x < 0 || y < 0 || x >= grid.width || y >= grid.height) return;
  grid.SetCell(x, y, value);
}

void CDocumentCore::ArrivedCellsComplete(const CellRect& rect) {
  CellRect onGrid = rect;
  if (m_pHost != nullptr && ClipToPicture(onGrid)) m_pHost->RepaintCells(onGrid);
}

void CDocumentCore::InsertRow(int row, Origin origin) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return;
  CCellGrid& grid = *picture->grid;
  if (row < 0 || row >= grid.height) return;
  MarkModified(origin);
  grid.InsertRow(row);
  if (Sends(origin)) {
    std::vector<std::uint8_t> bytes;
    CRecordEncoder::AppendInsertRow(bytes, row);
    m_pHost->SendRecords(bytes);
  }
  // Everything from the new row down has moved; a row from the wire repaints it all.
  const CellRect moved{0, origin == Origin::kArrived ? 0 : row, grid.width, grid.height};
  if (m_pHost != nullptr) m_pHost->RepaintCells(moved);
}

bool CDocumentCore::Resize(int width, int height, Origin origin) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return true;
  MarkModified(origin);
  try {
    picture->grid->Resize(width, height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CDocumentCore::TakePicture(std::unique_ptr<CPicture> loaded, Origin origin) {
  if (!loaded || !loaded->grid) return;
  MarkModified(origin);
  CPicture* picture = GetPicture();
  if (picture == nullptr) {
    m_pictures.insert(m_pictures.begin(), loaded.release());
    picture = m_pictures.front();
  } else {
    CCellGrid& grid = *picture->grid;
    const std::uint16_t typed = grid.currentAttribute;
    grid.CopyFrom(*loaded->grid);
    grid.currentAttribute = typed;
    // The views fetch both afresh on every paint, so they can be exchanged whole.
    if (loaded->font) picture->font = std::move(loaded->font);
    if (loaded->palette) picture->palette = std::move(loaded->palette);
  }
  const CCellGrid& grid = *picture->grid;
  if (Sends(origin)) m_pHost->SendRecords(EncodeCells(CellRect{0, 0, grid.width, grid.height}));
  if (m_pHost != nullptr) m_pHost->RepaintAll();
}

std::vector<std::uint8_t> CDocumentCore::EncodeCells(const CellRect& rect) const {
  std::vector<std::uint8_t> bytes;
  const CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return bytes;
  const CCellGrid& grid = *picture->grid;
  CRecordEncoder::AppendCells(bytes, rect, [&grid](int x, int y) { return grid.GetCell(x, y); });
  return bytes;
}
