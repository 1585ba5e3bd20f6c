/*
 * Keeps the undo and redo stacks, whose steps hold changed cells, an inserted row, two whole
 * pictures or two looks. A change is either bracketed by a Begin and a Commit call, which share
 * one pending buffer and so must not interleave, or recorded directly; Push then drops the redo
 * steps and trims the oldest undo steps to the byte limit. Undo and Redo move a step from the back
 * of one stack to the back of the other, and cell steps touch only cells that still hold what the
 * step expects. Rows arriving from others renumber the steps on both stacks.
 */
#include "core/undo_history.h"

#include <algorithm>
#include <chrono>

#include "base/translation.h"
#include "model/cell_grid.h"

namespace {

// A steady clock keeps the typing pause right when the system time is set.
std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<cell> ReadAll(const CCellGrid& grid) {
  std::vector<cell> cells(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
  for (int y = 0; y < grid.height; ++y)
    grid.GetRow(0, y, cells.data() + static_cast<std::size_t>(y) * grid.width, grid.width);
  return cells;
}

// The resize comes first so that the rows fit; cells must hold width * height entries, row after
// row.
void WriteAll(CCellGrid& grid, int width, int height, const std::vector<cell>& cells) {
  grid.Resize(width, height);
  for (int y = 0; y < height; ++y)
    grid.PutRow(0, y, cells.data() + static_cast<std::size_t>(y) * width, width);
}

// Right and bottom are exclusive, and an empty rect is replaced, not widened, so its old corner
// does not count. Cells (3,2) and then (5,2) give {3, 2, 6, 3}.
void Grow(CellRect& rect, int x, int y) {
  if (rect.right <= rect.left) {
    rect = CellRect{x, y, x + 1, y + 1};
    return;
  }
  rect.left = std::min(rect.left, x);
  rect.top = std::min(rect.top, y);
  rect.right = std::max(rect.right, x + 1);
  rect.bottom = std::max(rect.bottom, y + 1);
}

}  // namespace

CUndoHistory::CUndoHistory() : m_clock(SteadyMs) {}

// The share of a step in m_bytes. Code that changes a stored step has to subtract this before the
// change and add it again after, or the total drifts.
std::size_t CUndoHistory::Step::Bytes() const {
  return sizeof(Step) + runs.Bytes() + (lost.size() + beforeAll.size() + afterAll.size()) * sizeof(cell) +
         lookBefore.ownGlyphs.size() + lookAfter.ownGlyphs.size();
}

void CUndoHistory::SetLimitBytes(std::size_t limit) {
  m_limit = limit;
  Trim();
}

void CUndoHistory::Clear() {
  ++m_revision;
  m_undo.clear();
  m_redo.clear();
  m_bytes = 0;
  // The empty history is a state of its own, not the one saved before.
  m_baseState = m_nextId++;
}

// A new change makes the redo steps meaningless, so they go and their bytes with them. Inside a
// group the group's name wins over the name by kind.
void CUndoHistory::Push(Step step) {
  for (const Step& s : m_redo) m_bytes -= s.Bytes();
  m_redo.clear();
  step.id = m_nextId++;
  if (m_groupDepth > 0)
    step.name = m_groupName;
  else
    step.name = step.kind == Step::Kind::kInsertRow ? TranslateText("CUndoHistory", "Insert Row")
                : step.typing                       ? TranslateText("CUndoHistory", "Typing")
                                                    : TranslateText("CUndoHistory", "Edit");
  ++m_revision;
  // Measured before the move below, which empties the step.
  m_bytes += step.Bytes();
  m_undo.push_back(std::move(step));
  Trim();
}

void CUndoHistory::Trim() {
  // The newest step stays whatever its size: the last change can always be taken back.
  while (m_bytes > m_limit && m_undo.size() > 1) {
    // With a limit of 100 and steps of 60, 50 and 30 bytes, only the 60 goes, leaving 80. Redo
    // steps count in the total but are not dropped here.
    m_bytes -= m_undo.front().Bytes();
    // Undoing all that remains now ends at the state right after the dropped step, so its id
    // becomes the base.
    m_baseState = m_undo.front().id;
    m_undo.pop_front();
    ++m_revision;
  }
}

// Call before the change. The cells lie packed by the rect's own width: for columns 4 to 8 and
// three rows, 15 cells are kept and the third row starts at index 10.
void CUndoHistory::BeginCells(const CCellGrid& grid, const CellRect& rect) {
  m_pendingRect = rect;
  const int w = rect.right - rect.left;
  m_pendingBefore.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(rect.bottom - rect.top), 0);
  for (int y = rect.top; y < rect.bottom; ++y)
    grid.GetRow(rect.left, y, m_pendingBefore.data() + static_cast<std::size_t>(y - rect.top) * w, w);
}

// Call after the change, with the grid BeginCells read. Each row is compared with the pending
// cells, and the result continues the newest typing step, joins the open group or becomes a new
// step.
void CUndoHistory::CommitCells(const CCellGrid& grid, bool typing) {
  const CellRect rect = m_pendingRect;
  const int w = rect.right - rect.left;
  const std::int64_t now = m_clock();
  CChangedRuns runs;
  // Room for every cell of rect, which is what a change usually touches and no more than
  // what Begin read; what goes unused is given back below.
  runs.Reserve(static_cast<std::size_t>(rect.bottom - rect.top), m_pendingBefore.size());
  std::vector<cell> after(static_cast<std::size_t>(w));
  for (int y = rect.top; y < rect.bottom; ++y) {
    const cell* before = m_pendingBefore.data() + static_cast<std::size_t>(y - rect.top) * w;
    grid.GetRow(rect.left, y, after.data(), w);
    // Only the changed span of each row is kept; a typed cell is kept even unchanged, so
    // that the typing that follows still continues its step.
    int first = 0, last = w - 1;
    // The span is cut from both ends only: abcde turned into abXdY keeps columns 2 to 4, the
    // unchanged d included. Swap passes over such equal cells.
    if (!typing) {
      while (first < w && before[first] == after[first]) ++first;
      while (last >= first && before[last] == after[last]) --last;
      // In an unchanged row first runs up to w while last stays at w - 1.
      if (first > last) continue;
    }
    runs.Add(y, rect.left + first, before + first, after.data() + first, last - first + 1);
  }
  m_pendingBefore.clear();
  if (runs.Empty()) return;
  runs.ReleaseSpare();

  // Typing in the last column expects the next cell there again: at width 80 a cell typed in
  // column 79 gives 79, not 80.
  const int nextCol = std::min(rect.right, grid.width - 1);
  // Typing continues a step only with nothing to redo, on the same row, at the expected column and
  // within the pause; otherwise it starts a step of its own.
  if (typing && m_redo.empty() && !m_undo.empty()) {
    const Step& top = m_undo.back();
    if (top.typing && !top.sealed && top.runs.Last().row == rect.top && top.nextCol == rect.left &&
        now - top.lastMs < kTypingPauseMs) {
      ChangeNewest([&](Step& step) {
        const CChangedRuns::Run& tail = step.runs.Last();
        const cell typedBefore = *runs.Before(runs[0]), typedAfter = *runs.After(runs[0]);
        // Only the first cell of the new run is used when the tail is extended or overwritten, so
        // typing is expected to commit one cell at a time. A tail at column 5 with 3 cells is
        // extended by a cell at column 8.
        if (tail.left + tail.count == rect.left) {
          step.runs.Extend(typedBefore, typedAfter);
        } else if (tail.left + tail.count == rect.right) {
          // The last column typed again: the first before stays, the newest after counts.
          step.runs.SetLastAfter(typedAfter);
        } else {
          step.runs.Append(runs);
        }
        step.nextCol = nextCol;
        step.lastMs = now;
      });
      return;
    }
  }
  PushCells(std::move(runs), typing, nextCol, now);
}

// For callers that already have both versions of the cells; no Begin is needed. The zeros passed
// on for column and time matter only to typing.
void CUndoHistory::RecordCells(int row, int left, const cell* before, const cell* after, int count) {
  if (InGroupStep()) {
    ChangeNewest([&](Step& group) { group.runs.Add(row, left, before, after, count); });
    return;
  }
  CChangedRuns runs;
  runs.Add(row, left, before, after, count);
  PushCells(std::move(runs), false, 0, 0);
}

// Only a hint, ignored outside a group. Before the group has its step the requests add up: 10 runs
// and then 5 reserve 15 when PushCells opens it.
void CUndoHistory::ReserveCells(std::size_t runs, std::size_t cells) {
  if (m_groupDepth == 0) return;
  if (InGroupStep()) {
    ChangeNewest([&](Step& group) { group.runs.Reserve(runs, cells); });
    return;
  }
  m_reservedRuns += runs;
  m_reservedCells += cells;
}

void CUndoHistory::PushCells(CChangedRuns runs, bool typing, int nextCol, std::int64_t now) {
  // Typing stays out of groups, so that its step can be continued by column and time.
  if (!typing && InGroupStep()) {
    ChangeNewest([&](Step& group) { group.runs.Append(runs); });
    return;
  }
  const bool opensGroup = !typing && m_groupDepth > 0;
  Step step;
  step.kind = Step::Kind::kCells;
  step.runs = std::move(runs);
  if (opensGroup) {
    step.runs.Reserve(m_reservedRuns, m_reservedCells);
    m_reservedRuns = m_reservedCells = 0;
  }
  step.typing = typing;
  step.nextCol = nextCol;
  step.lastMs = now;
  Push(std::move(step));
  // The id exists only after Push has assigned it. Trim leaves the newest step in place, so back()
  // is the one just pushed.
  if (opensGroup) m_groupStep = m_undo.back().id;
}

// Groups nest, and only the outermost end closes the step; an end without a begin is ignored.
void CUndoHistory::EndGroup() {
  if (m_groupDepth == 0) return;
  if (--m_groupDepth > 0) return;
  // If another step was pushed after the group's, the newest one is not the group's and is left
  // alone.
  if (!m_undo.empty() && m_undo.back().id == m_groupStep) {
    ChangeNewest([](Step& group) {
      group.runs.ReleaseSpare();
      group.sealed = true;
    });
  }
  m_groupStep = 0;
  m_reservedRuns = m_reservedCells = 0;
}

// Call before the row goes in: the bottom row read here is the one the insertion pushes out, and
// Undo puts it back.
void CUndoHistory::RecordInsertRow(const CCellGrid& grid, int row, bool grown) {
  Step step;
  step.kind = Step::Kind::kInsertRow;
  step.row = row;
  step.grown = grown;
  // A grown picture loses nothing: its new bottom row is blank.
  step.lost.assign(static_cast<std::size_t>(grid.width), kBlankCell);
  if (!grown) grid.GetRow(0, grid.height - 1, step.lost.data(), grid.width);
  Push(std::move(step));
}

void CUndoHistory::BeginPicture(const CCellGrid& grid) {
  m_pendingW = grid.width;
  m_pendingH = grid.height;
  m_pendingBefore = ReadAll(grid);
}

// BeginPicture stores full rows, the layout CommitCells expects for a rect covering the whole
// grid, so the same buffer serves both. With a new size cells no longer correspond, and both
// pictures are kept whole.
void CUndoHistory::CommitPicture(const CCellGrid& grid) {
  if (grid.width == m_pendingW && grid.height == m_pendingH) {
    // Same size: cells like any other change, so undo keeps what others wrote since.
    m_pendingRect = CellRect{0, 0, grid.width, grid.height};
    CommitCells(grid, false);
    return;
  }
  Step step;
  step.kind = Step::Kind::kPicture;
  step.beforeW = m_pendingW;
  step.beforeH = m_pendingH;
  step.afterW = grid.width;
  step.afterH = grid.height;
  step.beforeAll = std::move(m_pendingBefore);
  step.afterAll = ReadAll(grid);
  m_pendingBefore.clear();
  Push(std::move(step));
}

void CUndoHistory::RecordLook(CPictureLook before, CPictureLook after) {
  Step step;
  step.kind = Step::Kind::kLook;
  step.lookBefore = std::move(before);
  step.lookAfter = std::move(after);
  Push(std::move(step));
}

// A row arriving at or above ours pushes ours down. In a picture 25 high, our row 24 becomes 25,
// has left the picture, and the step turns inert.
void CUndoHistory::ShiftForArrivedRow(Step& step, int row, int height) {
  step.runs.ShiftForInsertedRow(row, height);
  if (step.kind == Step::Kind::kInsertRow && row <= step.row) {
    ++step.row;
    if (step.row >= height) step.inert = true;
  }
}

void CUndoHistory::OnRowArrived(int row, int height) {
  // Each step's rows are those of the picture as it stood right after it (undo) or right
  // before it (redo); an inserted row of ours in between moves the arrived row by one.
  int q = row;
  // From newest to oldest, q is restated for the picture before each step. With our row inserted
  // at 4, a row arriving at 10 lies at 9 for the older steps.
  for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
    const bool below = it->kind == Step::Kind::kInsertRow && q > it->row;
    ShiftForArrivedRow(*it, q, height);
    if (below) --q;
  }
  q = row;
  // The back of m_redo is redone next, so this walks forward in time: past our insertion at 4, an
  // arrived row at 10 lies at 11.
  for (auto it = m_redo.rbegin(); it != m_redo.rend(); ++it) {
    const bool below = it->kind == Step::Kind::kInsertRow && q > it->row;
    ShiftForArrivedRow(*it, q, height);
    if (below) ++q;
  }
  // Typing does not continue into a step whose row moved away under it.
  if (!m_undo.empty()) m_undo.back().sealed = true;
}

bool CUndoHistory::Swap(CCellGrid& grid, Step& step, bool undo, Outcome& out) {
  const CChangedRuns& runs = step.runs;
  const std::size_t n = runs.Size();
  for (std::size_t k = 0; k < n; ++k) {
    // One step may hold the same cell twice, so undo runs backwards. For A to B and then B to C,
    // it finds C, restores B, then A; forwards, the first run would expect B, find C and skip.
    const CChangedRuns::Run& run = runs[undo ? n - 1 - k : k];
    if (run.row < 0 || run.row >= grid.height) continue;
    const cell* from = undo ? runs.After(run) : runs.Before(run);
    const cell* to = undo ? runs.Before(run) : runs.After(run);
    int spanLeft = -1;
    // Spans hold only cells really changed, while out.rect bounds them all. A run over columns 10
    // to 14 with 12 skipped gives spans 10 to 12 and 13 to 15, right ends exclusive.
    const auto closeSpan = [&](int x) {
      if (spanLeft >= 0) out.runs.push_back(CellRect{spanLeft, run.row, x, run.row + 1});
      spanLeft = -1;
    };
    for (int i = 0; i < run.count; ++i) {
      const int x = run.left + i;
      // Someone else's later change of this cell is theirs to keep.
      if (x < 0 || x >= grid.width || from[i] == to[i] || grid.GetCell(x, run.row) != from[i]) {
        closeSpan(x);
        continue;
      }
      grid.SetCell(x, run.row, to[i]);
      Grow(out.rect, x, run.row);
      if (spanLeft < 0) spanLeft = x;
    }
    closeSpan(run.left + run.count);
  }
  // False when no cell changed; the callers then leave the outcome's kind alone but still move the
  // step to the other stack.
  return out.rect.right > out.rect.left;
}

std::vector<std::string> CUndoHistory::StepNames() const {
  std::vector<std::string> names;
  names.reserve(m_undo.size() + m_redo.size());
  for (const Step& step : m_undo) names.push_back(step.name);
  // Read from the back, the redo steps follow in the order they would be redone: undo A, B and
  // redo stack D, C list as A, B, C, D.
  for (auto it = m_redo.rbegin(); it != m_redo.rend(); ++it) names.push_back(it->name);
  return names;
}

CUndoHistory::Outcome CUndoHistory::Undo(CCellGrid& grid, bool resizable) {
  Outcome out;
  if (m_undo.empty()) return out;
  ++m_revision;
  Step step = std::move(m_undo.back());
  m_undo.pop_back();
  m_bytes -= step.Bytes();
  switch (step.kind) {
    case Step::Kind::kCells:
      if (Swap(grid, step, true, out)) out.kind = Outcome::Kind::kCells;
      break;
    case Step::Kind::kInsertRow: {
      // The row goes again only while it is as blank as we left it.
      bool blank = !step.inert && step.row < grid.height && grid.width == static_cast<int>(step.lost.size());
      for (int x = 0; blank && x < grid.width; ++x) blank = grid.GetCell(x, step.row) == kBlankCell;
      // Tells Redo that the row was left in place, so that it does not insert a second one.
      step.inert = !blank;
      if (blank) {
        // Where the picture may not be resized, the height stays and the blank row kept in lost
        // fills the bottom.
        step.grown = step.grown && resizable;
        // Taken before the height changes, so it reaches the old bottom row.
        out.rect = CellRect{0, step.row, grid.width, grid.height};
        grid.DeleteRow(step.row);
        if (step.grown) {
          grid.SetHeight(grid.height - 1);
          out.kind = Outcome::Kind::kResized;
        } else {
          grid.PutRow(0, grid.height - 1, step.lost.data(), grid.width);
          out.kind = Outcome::Kind::kCells;
        }
      }
      break;
    }
    case Step::Kind::kPicture:
      // A picture of any other size is left as it is, though the step still moves to the redo
      // stack.
      if (grid.width == step.afterW && grid.height == step.afterH) {
        WriteAll(grid, step.beforeW, step.beforeH, step.beforeAll);
        out.kind = Outcome::Kind::kPictureReplaced;
      }
      break;
    case Step::Kind::kLook:
      out.kind = Outcome::Kind::kLook;
      out.look = step.lookBefore;
      break;
  }
  step.sealed = true;
  m_bytes += step.Bytes();
  m_redo.push_back(std::move(step));
  // The step that is newest now is closed as well, so later typing starts afresh instead of
  // extending it.
  if (!m_undo.empty()) m_undo.back().sealed = true;
  return out;
}

CUndoHistory::Outcome CUndoHistory::Redo(CCellGrid& grid, bool resizable) {
  Outcome out;
  if (m_redo.empty()) return out;
  ++m_revision;
  Step step = std::move(m_redo.back());
  m_redo.pop_back();
  m_bytes -= step.Bytes();
  switch (step.kind) {
    case Step::Kind::kCells:
      if (Swap(grid, step, false, out)) out.kind = Outcome::Kind::kCells;
      break;
    case Step::Kind::kInsertRow: {
      // A row that grew the picture may have been the one below its last.
      const bool grows = step.grown && resizable;
      // At height 25 a row 25 fits only if the picture grows to 26; without growth it must lie
      // above 25.
      if (!step.inert && step.row < grid.height + (grows ? 1 : 0)) {
        step.grown = grows;
        // Taken anew, since the bottom row or the width may have changed since the step was
        // recorded.
        step.lost.assign(static_cast<std::size_t>(grid.width), kBlankCell);
        // The height grows before the insertion, so the bottom row has somewhere to move.
        if (grows)
          grid.SetHeight(grid.height + 1);
        else
          grid.GetRow(0, grid.height - 1, step.lost.data(), grid.width);
        grid.InsertRow(step.row);
        out.kind = grows ? Outcome::Kind::kResized : Outcome::Kind::kRowInserted;
        out.rect = CellRect{0, step.row, grid.width, grid.height};
      }
      // The next undo judges the row afresh by whether it is blank.
      step.inert = false;
      break;
    }
    case Step::Kind::kPicture:
      if (grid.width == step.beforeW && grid.height == step.beforeH) {
        WriteAll(grid, step.afterW, step.afterH, step.afterAll);
        out.kind = Outcome::Kind::kPictureReplaced;
      }
      break;
    case Step::Kind::kLook:
      out.kind = Outcome::Kind::kLook;
      out.look = step.lookAfter;
      break;
  }
  step.sealed = true;
  // Measured again because lost may have a new size.
  m_bytes += step.Bytes();
  m_undo.push_back(std::move(step));
  return out;
}
