/*
 * Carries changes into the document's first picture and, while a link is set, out to the other
 * copies. A cell edit passes through fixed stages: the history sees the old cells before the grid
 * is written and the new ones after, records are encoded from the grid once it holds the result,
 * and the host repaints last. Undo and Redo let the history write the grid instead, then hand its
 * outcome to Publish for marking, sending and repainting. The host may be null and is tested
 * before each call, while Send relies on its caller having tested the link.
 */
#include "core/document_core.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "base/translation.h"
#include "core/change_link.h"
#include "model/cell_grid.h"
#include "model/font_table.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/row_cell_grid.h"
#include "records/record_encoder.h"
#include "records/records.h"

CDocumentCore::CDocumentCore(Host* host) : m_pHost(host) {}

CDocumentCore::~CDocumentCore() { DeletePictures(); }

// Each pointer leaves the list before its picture is deleted, so the list never holds a deleted
// picture: while a destructor runs, GetPicture already gives the next one, or null.
void CDocumentCore::DeletePictures() {
  while (!m_pictures.empty()) {
    CPicture* p = m_pictures.front();
    m_pictures.erase(m_pictures.begin());
    delete p;
  }
}

// True only for kTyped and kLoaded, and only while a link is set. Callers take a true result as
// leave to use m_pLink without testing it again.
bool CDocumentCore::Sends(Origin origin) const {
  return Marks(origin) && m_pLink != nullptr;
}

// Cuts rect in place; right and bottom are exclusive. On an 80 x 25 grid {-2, 3, 5, 30} becomes
// {0, 3, 5, 25}. rect may have been altered even when the result is false, so callers that still
// need the original pass a copy.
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

bool CDocumentCore::SetDisplayOptions(bool iceColours, bool ninePixelColumns, bool legacyAspect) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || (picture->iceColours == iceColours && picture->ninePixelColumns == ninePixelColumns &&
                             picture->legacyAspect == legacyAspect))
    return false;
  picture->iceColours = iceColours;
  picture->ninePixelColumns = ninePixelColumns;
  picture->legacyAspect = legacyAspect;
  // The kept record says what the next save will, so a choice taken back is written as
  // taken back rather than left unsaid.
  m_sauce.SetNonBlink(iceColours);
  m_sauce.SetNinePixel(ninePixelColumns);
  m_sauce.SetLegacyAspect(legacyAspect);
  // kTyped is used here for the modified flag alone: no history step is recorded, so Undo does not
  // take these options back.
  MarkModified(Origin::kTyped);
  if (m_pHost != nullptr) m_pHost->RepaintAll();
  return true;
}

bool CDocumentCore::SetLook(const CPictureLook& look, Origin origin) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !look.Valid()) return false;
  // The old look has to be copied before ApplyLook overwrites it, because the undo step needs
  // both. An equal look stops here, which keeps empty steps out of the history and needless
  // records off the link.
  CPictureLook before = CPictureLook::Of(*picture);
  if (before == look) return false;
  ApplyLook(look);
  if (Marks(origin)) m_history.RecordLook(std::move(before), look);
  MarkModified(origin);
  if (Sends(origin)) m_pLink->SendLook(look);
  if (m_pHost != nullptr) m_pHost->RepaintAll();
  return true;
}

// Needs a picture: SetLook tests for one, and Publish runs only after Undo or Redo has. A false
// result from ApplyTo leads to a note but does not stop the caller, which still sends and
// repaints.
void CDocumentCore::ApplyLook(const CPictureLook& look) {
  CPicture* picture = GetPicture();
  if (!look.ApplyTo(*picture) && m_pHost != nullptr)
    m_pHost->ShowNote(CFontTable::UnknownNote(look.fontName));
}

void CDocumentCore::PutCells(const CellRect& rect, const cell* cells, Origin origin) {
  PutCellsAs(rect, cells, origin, false);
}

// A rectangle of one cell, as right and bottom are exclusive. The last argument reaches
// CommitCells and is what sets typing apart from any other put.
void CDocumentCore::TypeCell(int x, int y, cell value) {
  PutCellsAs(CellRect{x, y, x + 1, y + 1}, &value, Origin::kTyped, true);
}

void CDocumentCore::PutCellsAs(const CellRect& rect, const cell* cells, Origin origin, bool typing) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return;
  MarkModified(origin);
  CellRect onGrid = rect;
  if (!ClipToPicture(onGrid)) return;
  CCellGrid& grid = *picture->grid;
  const bool recorded = Marks(origin);
  // The history must read the cells before the loop below overwrites them, and CommitCells must
  // follow the loop to read what replaced them. Both deal with the clipped part only.
  if (recorded) m_history.BeginCells(grid, onGrid);
  // 64-bit: a rectangle from the wire may span any 32-bit range.
  const std::int64_t stride = std::int64_t{rect.right} - rect.left;
  const int count = onGrid.right - onGrid.left;
  for (int y = onGrid.top; y < onGrid.bottom; ++y) {
    // cells is laid out for the whole of rect, not the clipped part, so the row length and both
    // offsets come from rect. With rect {-2, -1, 3, 2} the stride is 5 and the first cell put at
    // (0, 0) is cells[1 * 5 + 2], index 7.
    const cell* row = cells + (std::int64_t{y} - rect.top) * stride + (onGrid.left - rect.left);
    grid.PutRow(onGrid.left, y, row, count);
  }
  if (recorded) m_history.CommitCells(grid, typing);
  if (Sends(origin)) Send(EncodeCells(onGrid));
  if (m_pHost != nullptr) m_pHost->RepaintCells(onGrid);
}

namespace {

// How many of the first count cells of a and b are alike, or differ, from the start on:
// a block at a time while they can (a fill compares every cell of its area), each block
// in a loop of fixed length that the compiler turns into vector compares.
constexpr int kBlock = 32;

// Gathers the differing bits of the whole block without leaving early; one unequal pair is enough
// to make the result nonzero. Both pointers must have kBlock cells left.
bool AnyDifferent(const cell* a, const cell* b) {
  cell any = 0;
  for (int j = 0; j < kBlock; ++j) any |= static_cast<cell>(a[j] ^ b[j]);
  return any != 0;
}

// Not the negation of AnyDifferent: a block with both equal and unequal pairs makes both functions
// return true.
bool AnyAlike(const cell* a, const cell* b) {
  cell any = 0;
  for (int j = 0; j < kBlock; ++j) any |= static_cast<cell>(a[j] == b[j]);
  return any != 0;
}

// Skips whole blocks while they are equal, then walks cell by cell to the exact place. With count
// 70 and the first difference at 40, one block takes i to 32, the second is refused and single
// steps end at 40. With no difference it returns count.
int CountAlike(const cell* a, const cell* b, int count) {
  int i = 0;
  while (i + kBlock <= count && !AnyDifferent(a + i, b + i)) i += kBlock;
  while (i < count && a[i] == b[i]) ++i;
  return i;
}

// The mirror of CountAlike: stops at the first equal pair, and gives 0 when the first pair is
// equal or count is 0.
int CountDifferent(const cell* a, const cell* b, int count) {
  int i = 0;
  while (i + kBlock <= count && !AnyAlike(a + i, b + i)) i += kBlock;
  while (i < count && a[i] != b[i]) ++i;
  return i;
}

}  // namespace

// Compares each run with the grid as it stands at that moment, so where runs overlap a later one
// is measured against what an earlier one wrote. Records gather in bytes and go out in a single
// Send after the last run.
void CDocumentCore::ApplyRuns(std::vector<CCellRun> runs, const std::string& name) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return;
  CCellGrid& grid = *picture->grid;
  const bool sends = Sends(Origin::kTyped);
  std::vector<std::uint8_t> bytes;
  std::vector<cell> now;
  CellRect touched;
  bool changed = false;
  m_history.BeginGroup(name);
  std::size_t total = 0;
  for (const CCellRun& run : runs) total += run.cells.size();
  // total counts cells before clipping and comparing, so it is never less than the number of cells
  // recorded below.
  m_history.ReserveCells(runs.size(), total);
  for (const CCellRun& run : runs) {
    if (run.y < 0 || run.y >= grid.height) continue;
    const int from = std::max(run.x, 0);
    // The end column is worked out in 64 bits because x plus the length may pass the int range;
    // the grid's width then brings it back.
    const int to = static_cast<int>(std::min<std::int64_t>(std::int64_t{run.x} + static_cast<std::int64_t>(run.cells.size()), grid.width));
    if (to <= from) continue;
    now.resize(static_cast<std::size_t>(to - from));
    grid.GetRow(from, run.y, now.data(), to - from);
    // Skips the cells that lie left of the picture: a run starting at x = -3 begins with its
    // fourth cell, at column 0.
    const cell* want = run.cells.data() + (from - run.x);
    const int n = to - from;
    int i = 0;
    // Alternates between equal and differing stretches. For wanted ABCDEF over AXXDEY, it skips 1
    // cell, writes 2 (BC), skips 2 and writes 1 (F).
    while (i < n) {
      // One stretch of cells that differ from the picture.
      i += CountAlike(want + i, now.data() + i, n - i);
      const int first = i;
      i += CountDifferent(want + i, now.data() + i, n - i);
      // No differing cell after the equal ones means the end of the run was reached, so there is
      // no empty stretch to write.
      if (i == first) break;
      const int left = from + first, x = from + i;
      const CellRect stretch{left, run.y, x, run.y + 1};
      const cell* after = want + first;
      // The grid is written before the record is built, since the encoder reads its cells back
      // from the grid. The old cells for the undo step survive in now, which was filled before the
      // write.
      grid.PutRow(left, run.y, after, x - left);
      if (sends) CRecordEncoder::AppendCellRows(
          bytes, stretch, [&grid](int cx, int cy, cell* cells, int count) { grid.GetRow(cx, cy, cells, count); },
          [&grid](int cx, int cy) { return grid.GetCell(cx, cy); });
      m_history.RecordCells(run.y, left, now.data() + first, after, x - left);
      // Grows to the smallest rectangle around all stretches. The first stretch replaces the
      // initial value rather than being joined with it, or the default rectangle could widen the
      // repaint.
      touched = changed ? CellRect{std::min(touched.left, left), std::min(touched.top, run.y),
                                   std::max(touched.right, x), std::max(touched.bottom, run.y + 1)}
                        : stretch;
      changed = true;
    }
  }
  m_history.EndGroup();
  // When every cell already matched, the document is neither marked, sent nor repainted; the group
  // has been closed by then.
  if (!changed) return;
  MarkModified(Origin::kTyped);
  if (!bytes.empty()) Send(bytes);
  if (m_pHost != nullptr) m_pHost->RepaintCells(touched);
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
  // The history is given the grid before the insert, while the bottom row that is about to be lost
  // can still be read.
  if (Marks(origin)) m_history.RecordInsertRow(grid, row);
  grid.InsertRow(row);
  // A row put back is where this copy's undo history already has it.
  if (origin == Origin::kArrived) m_history.OnRowArrived(row, grid.height);
  if (Sends(origin)) {
    std::vector<std::uint8_t> bytes;
    CRecordEncoder::AppendInsertRow(bytes, row);
    Send(bytes);
  }
  // Everything from the new row down has moved; a row from the wire repaints it all.
  const CellRect moved{0, origin == Origin::kArrived ? 0 : row, grid.width, grid.height};
  if (m_pHost != nullptr) m_pHost->RepaintCells(moved);
}

namespace {

// A cell that draws nothing: a space-like character on black.
bool ShowsNothing(cell value) {
  const int ch = CellCharacter(value);
  // The low four attribute bits are not looked at, so a blank with a leftover foreground colour
  // still counts as showing nothing.
  return (ch == 0 || ch == ' ' || ch == 0xFF) && (CellAttribute(value) & 0xF0) == 0;
}

bool RowShowsNothing(const CCellGrid& grid, int row) {
  std::vector<cell> cells(static_cast<std::size_t>(grid.width));
  grid.GetRow(0, row, cells.data(), grid.width);
  return std::all_of(cells.begin(), cells.end(), ShowsNothing);
}

}  // namespace

// Takes one of two paths. If the grid could grow, the insert is recorded and repainted here;
// otherwise it goes through InsertRow, which does its own marking, recording and sending.
CDocumentCore::InsertedRow CDocumentCore::InsertRowBelow(int row) {
  InsertedRow result;
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return result;
  CCellGrid& grid = *picture->grid;
  if (row < 0 || row >= grid.height) return result;
  if (!Sends(Origin::kTyped) && IsAcceptablePictureSize(grid.width, std::int64_t{grid.height} + 1)) {
    try {
      grid.SetHeight(grid.height + 1);
      result.grown = true;
    } catch (const std::bad_alloc&) {
      // No memory for one more row: the insert that keeps the size still works.
    }
  }
  // In a picture of 25 rows, row 10 gives 11 on either path. Row 24 gives 25 if the picture grew,
  // and otherwise stays 24, which is the row that becomes blank.
  result.row = result.grown ? row + 1 : std::min(row + 1, grid.height - 1);
  if (!result.grown) {
    // Must be read before InsertRow pushes the bottom row off.
    result.lostCells = !RowShowsNothing(grid, grid.height - 1);
    InsertRow(result.row, Origin::kTyped);
    return result;
  }
  MarkModified(Origin::kTyped);
  // By now the grid already has its extra row, and the last argument tells the history that this
  // insert came with growth. Nothing is sent, because this path is open only while Sends is false.
  m_history.RecordInsertRow(grid, result.row, true);
  grid.InsertRow(result.row);
  // The views take the new size.
  if (m_pHost != nullptr) m_pHost->RepaintAll();
  return result;
}

bool CDocumentCore::Resize(int width, int height, Origin origin) {
  CPicture* picture = GetPicture();
  // Having no picture to resize counts as success; false is kept for lack of memory.
  if (picture == nullptr || !picture->grid) return true;
  MarkModified(origin);
  try {
    picture->grid->Resize(width, height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Every recorded cell has gone with the old size.
  m_history.Clear();
  return true;
}

// An unchanged size returns true without leaving an undo step. While shared, true means only that
// the size was requested: the grid here is untouched when the call returns.
bool CDocumentCore::ResizeKeeping(int width, int height, const std::string& name) {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid || width < 1 || height < 1 || !IsAcceptablePictureSize(width, height))
    return false;
  CCellGrid& grid = *picture->grid;
  if (width == grid.width && height == grid.height) return true;
  if (m_pLink != nullptr) {
    // Every copy must hold the same size: the server decides and tells everyone.
    if (!m_pLink->CanRequestSize()) return false;
    m_pLink->RequestSize(width, height);
    return true;
  }
  m_history.BeginGroup(name.empty() ? TranslateText("CDocumentCore", "Picture Size") : name);
  try {
    // The result is built in a second grid first, so running out of memory here leaves the picture
    // as it was. Only the overlap is copied: from 80 x 25 to 100 x 20 that is 80 x 20 cells.
    std::unique_ptr<CCellGrid> kept = grid.CreateGrid(width, height);
    kept->CopyBlock(0, 0, grid, 0, 0, std::min(width, grid.width), std::min(height, grid.height));
    m_history.BeginPicture(grid);
    // Put back after CopyFrom, so the colour being typed with does not depend on what the copied
    // grid carries.
    const std::uint16_t typed = grid.currentAttribute;
    grid.CopyFrom(*kept);
    grid.currentAttribute = typed;
    m_history.CommitPicture(grid);
  } catch (const std::bad_alloc&) {
    // The group has to be closed on failure too, or later changes would join this step.
    m_history.EndGroup();
    return false;
  }
  m_history.EndGroup();
  MarkModified(Origin::kTyped);
  if (m_pHost != nullptr) m_pHost->RepaintAll();
  return true;
}

// Scans each row from the right and stops at its first visible cell. Rows run downwards, so the
// latest hit sets the height, while the width needs a maximum. Visible cells at (4, 0) and (2, 6)
// give 5 x 7.
CDocumentCore::Extent CDocumentCore::ContentExtent() const {
  Extent extent;
  const CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return extent;
  const CCellGrid& grid = *picture->grid;
  std::vector<cell> cells(static_cast<std::size_t>(grid.width));
  for (int y = 0; y < grid.height; ++y) {
    grid.GetRow(0, y, cells.data(), grid.width);
    for (int x = grid.width - 1; x >= 0; --x) {
      if (ShowsNothing(cells[static_cast<std::size_t>(x)])) continue;
      extent.width = std::max(extent.width, x + 1);
      extent.height = y + 1;
      break;
    }
  }
  return extent;
}

void CDocumentCore::TakePicture(std::unique_ptr<CPicture> loaded, Origin origin) {
  if (!loaded || !loaded->grid) return;
  MarkModified(origin);
  CPicture* picture = GetPicture();
  // A first picture has no earlier state to go back to, so it is not recorded even when typed or
  // loaded.
  const bool recorded = Marks(origin) && picture != nullptr;
  std::optional<CPictureLook> lookBefore;
  if (picture == nullptr) {
    // The list owns the picture from here on, and DeletePictures deletes it.
    m_pictures.insert(m_pictures.begin(), loaded.release());
    picture = m_pictures.front();
  } else {
    CCellGrid& grid = *picture->grid;
    const CCellGrid* source = loaded->grid.get();
    std::unique_ptr<CCellGrid> fitted;
    const bool otherSize = source->width != grid.width || source->height != grid.height;
    // A server that can resize the shared picture is asked to; the file then goes in
    // whole, as it does alone.
    if (origin == Origin::kLoaded && otherSize && Sends(origin) && m_pLink->CanRequestSize())
      m_pLink->RequestSize(source->width, source->height);
    else if (origin == Origin::kLoaded && otherSize && m_pLink != nullptr) {
      if (m_pHost != nullptr)
        m_pHost->ShowNote(SharedSizeNote(TranslateText("CDocumentCore", "The file"), source->width, source->height,
                                         grid.width, grid.height));
      // The fitted grid has the shared picture's size, so the CopyFrom below leaves that size
      // alone. It is held outside this branch because source points into it until then.
      fitted = source->CreateGrid(grid.width, grid.height);
      fitted->CopyBlock(0, 0, *source, 0, 0, std::min(source->width, grid.width),
                        std::min(source->height, grid.height));
      source = fitted.get();
    }
    if (recorded) {
      m_history.BeginGroup(TranslateText("CDocumentCore", "Load"));
      m_history.BeginPicture(grid);
    }
    // Taken before TakeLook replaces the font and palette. It stays empty for a first picture, and
    // then no look is sent below.
    lookBefore = CPictureLook::Of(*picture);
    const std::uint16_t typed = grid.currentAttribute;
    grid.CopyFrom(*source);
    grid.currentAttribute = typed;
    // The views fetch both afresh on every paint, so they can be exchanged whole.
    picture->TakeLook(*loaded);
    picture->iceColours = loaded->iceColours;
    picture->ninePixelColumns = loaded->ninePixelColumns;
    picture->legacyAspect = loaded->legacyAspect;
    if (recorded) {
      m_history.CommitPicture(grid);
      m_history.EndGroup();
    }
  }
  if (!recorded) {
    // A picture opened or arrived whole starts a history of its own.
    m_history.Clear();
    // Only an opened file is known to match the disk. After an arrived picture, or a load into an
    // empty document, the history is cleared without setting a saved point.
    if (origin == Origin::kOpened) m_history.MarkSaved();
  }
  const CCellGrid& grid = *picture->grid;
  // Encoded after the copy, using the size the grid has now rather than that of the file.
  if (Sends(origin)) Send(EncodeCells(CellRect{0, 0, grid.width, grid.height}));
  // A file loaded into a shared picture brings its look to every copy.
  if (Sends(origin) && lookBefore && !(*lookBefore == CPictureLook::Of(*picture)))
    m_pLink->SendLook(CPictureLook::Of(*picture));
  if (m_pHost != nullptr) m_pHost->RepaintAll();
}

// The encoder reads the grid through the two callbacks, so the bytes show the cells as they are at
// the call: encode after a change, not before. Without a picture the result is empty.
std::vector<std::uint8_t> CDocumentCore::EncodeCells(const CellRect& rect) const {
  std::vector<std::uint8_t> bytes;
  const CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid) return bytes;
  const CCellGrid& grid = *picture->grid;
  CRecordEncoder::AppendCellRows(
      bytes, rect, [&grid](int x, int y, cell* cells, int count) { grid.GetRow(x, y, cells, count); },
      [&grid](int x, int y) { return grid.GetCell(x, y); });
  return bytes;
}

void CDocumentCore::RepaintPicture() {
  if (m_pHost != nullptr) m_pHost->RepaintAll();
}

void CDocumentCore::Undo() {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid || !m_history.CanUndo()) return;
  CCellGrid& grid = *picture->grid;
  // Kept from before the step, because the history may give the grid another size. KeepSharedSize
  // must then run before Publish, which encodes and repaints the grid as it finds it.
  const int width = grid.width, height = grid.height;
  const CUndoHistory::Outcome outcome = m_history.Undo(grid, !Sends(Origin::kTyped));
  KeepSharedSize(grid, width, height);
  Publish(outcome);
}

void CDocumentCore::Redo() {
  CPicture* picture = GetPicture();
  if (picture == nullptr || !picture->grid || !m_history.CanRedo()) return;
  CCellGrid& grid = *picture->grid;
  const int width = grid.width, height = grid.height;
  // The second argument is true only while no link is set, as in Undo.
  const CUndoHistory::Outcome outcome = m_history.Redo(grid, !Sends(Origin::kTyped));
  KeepSharedSize(grid, width, height);
  Publish(outcome);
}

// At most one of the two loops has work to do. With 5 steps done, 2 undoes until the count is down
// to 2; a number beyond the last step simply ends when CanRedo turns false.
void CDocumentCore::StepTo(std::size_t done) {
  while (m_history.DoneCount() > done && m_history.CanUndo()) Undo();
  while (m_history.DoneCount() < done && m_history.CanRedo()) Redo();
}

void CDocumentCore::KeepSharedSize(CCellGrid& grid, int width, int height) {
  if (m_pLink == nullptr || (grid.width == width && grid.height == height)) return;
  if (m_pHost != nullptr)
    m_pHost->ShowNote(SharedSizeNote(TranslateText("CDocumentCore", "The picture brought back"), grid.width,
                                     grid.height, width, height));
  // The cells are copied aside first because Resize leaves the grid blank; the overlap is then
  // laid back from the top-left.
  std::unique_ptr<CCellGrid> brought = grid.CreateGrid(grid.width, grid.height);
  brought->CopyFrom(grid);
  grid.Resize(width, height);
  grid.CopyBlock(0, 0, *brought, 0, 0, std::min(width, brought->width), std::min(height, brought->height));
}

// Columns and rows are counted from 0. A file of 100 x 30 in a picture of 80 x 25 reports columns
// 80 to 99 and rows 25 to 29 as left out. One of 60 x 30 reports rows 25 to 29, then adds that the
// rest is blank.
std::string CDocumentCore::SharedSizeNote(const std::string& what, int fileWidth, int fileHeight, int width,
                                          int height) {
  std::string text = FillIn(
      TranslateText("CDocumentCore", "%1 is %2 x %3 cells; the shared picture keeps its %4 x %5"),
      {what, std::to_string(fileWidth), std::to_string(fileHeight), std::to_string(width), std::to_string(height)});
  const std::string columns = fileWidth <= width ? std::string()
                                                 : FillIn(TranslateText("CDocumentCore", "columns %1 to %2"),
                                                          {std::to_string(width), std::to_string(fileWidth - 1)});
  const std::string rows = fileHeight <= height ? std::string()
                                                : FillIn(TranslateText("CDocumentCore", "rows %1 to %2"),
                                                         {std::to_string(height), std::to_string(fileHeight - 1)});
  // With at most one part filled, joining the strings gives that part, or nothing when all of it
  // fitted.
  const std::string cut = columns.empty() || rows.empty()
                              ? columns + rows
                              : FillIn(TranslateText("CDocumentCore", "%1 and %2"), {columns, rows});
  if (!cut.empty()) text += FillIn(TranslateText("CDocumentCore", ": %1 were left out"), {cut});
  if (fileWidth < width || fileHeight < height)
    text += cut.empty() ? TranslateText("CDocumentCore", ": the rest is blank")
                        : TranslateText("CDocumentCore", "; the rest is blank");
  return text + ".";
}

// Needs a picture with a grid, which Undo and Redo check before the step. Cell and row outcomes
// repaint their rectangle and return; the kinds that break out of the switch reach the full
// repaint at the end.
void CDocumentCore::Publish(const CUndoHistory::Outcome& outcome) {
  if (m_pHost != nullptr && m_history.IsAtSaved())
    m_pHost->ClearModified();
  else if (m_pHost != nullptr)
    m_pHost->SetModified();
  const CCellGrid& grid = *GetPicture()->grid;
  const bool sends = m_pLink != nullptr;
  using Kind = CUndoHistory::Outcome::Kind;
  switch (outcome.kind) {
    case Kind::kNothing:
      return;
    case Kind::kCells:
      // A row taken back comes here too, as the cells from that row down: the protocol
      // has no record that deletes a row.
      if (sends && outcome.runs.empty()) Send(EncodeCells(outcome.rect));
      if (sends && !outcome.runs.empty()) {
        // Only the cells undo or redo wrote: the others may hold a peer's newer change.
        std::vector<std::uint8_t> bytes;
        // Each run becomes a record of its own, but they are joined so that the whole step leaves
        // in one Send.
        for (const CellRect& run : outcome.runs) {
          const std::vector<std::uint8_t> one = EncodeCells(run);
          bytes.insert(bytes.end(), one.begin(), one.end());
        }
        Send(bytes);
      }
      if (m_pHost != nullptr) m_pHost->RepaintCells(outcome.rect);
      return;
    case Kind::kRowInserted:
      if (sends) {
        std::vector<std::uint8_t> bytes;
        CRecordEncoder::AppendInsertRow(bytes, outcome.rect.top);
        Send(bytes);
      }
      if (m_pHost != nullptr) m_pHost->RepaintCells(outcome.rect);
      return;
    case Kind::kPictureReplaced:
      if (sends) Send(EncodeCells(CellRect{0, 0, grid.width, grid.height}));
      break;
    case Kind::kResized:
      break;
    case Kind::kLook:
      // The history was handed only the grid, so the look it brings back is put into the picture
      // here.
      ApplyLook(outcome.look);
      if (sends) m_pLink->SendLook(outcome.look);
      break;
  }
  if (m_pHost != nullptr) m_pHost->RepaintAll();
}

// The link must be set; callers establish that through Sends or their own test.
void CDocumentCore::Send(const std::vector<std::uint8_t>& bytes) { m_pLink->SendOwn(bytes); }
