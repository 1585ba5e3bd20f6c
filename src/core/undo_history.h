#pragma once
// The personal undo history of one document: the changes this copy made, newest last,
// each with what its cells held before and after. Taking a step back restores only the
// cells that still hold what this copy wrote, so a change another participant made
// since survives; redoing likewise writes only cells that still hold what the undo left.
//
// Plain data over a grid: the core records into it and applies what it answers (marks,
// sends and repaints). Rows inserted from the connection move the recorded cells with
// them. The history is bounded in bytes and drops its oldest steps first.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/changed_runs.h"
#include "model/cell.h"
#include "model/picture_look.h"

class CCellGrid;

class CUndoHistory {
 public:
  // Milliseconds from any fixed point; typing coalesces while steps are less than
  // kTypingPauseMs apart.
  using Clock = std::function<std::int64_t()>;
  static constexpr std::int64_t kTypingPauseMs = 1000;
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{64} << 20;

  CUndoHistory();

  void SetClock(Clock clock) { m_clock = std::move(clock); }
  void SetLimitBytes(std::size_t limit);
  std::size_t Bytes() const { return m_bytes; }

  // What an undo or redo did to the grid, for the core to send and repaint.
  struct Outcome {
    // kResized: a row added or taken away with the picture's size, which only a copy
    // that is not shared does.
    // kLook: the picture's font and palette are to become look; no cell changed.
    enum class Kind { kNothing, kCells, kRowInserted, kPictureReplaced, kResized, kLook };
    Kind kind = Kind::kNothing;
    CellRect rect;  // kCells: the cells restored (bounding); kRowInserted: the row in top
    // kCells from cell steps: each run of restored cells within a row (one-row
    // rectangles), which is all that travels; empty where rect itself is what changed.
    std::vector<CellRect> runs;
    CPictureLook look;  // kLook
  };

  // Every cell change committed between BeginGroup and the matching EndGroup is one step
  // of undo (a stroke, a shape, a fill, a paste), however many cells it touched, named
  // name ("Pencil", "Paste"). Groups nest; the outermost one counts. A step made outside
  // a group is named by its kind: "Typing", "Insert Row", "Edit".
  void BeginGroup(std::string name) {
    if (m_groupDepth++ == 0) m_groupName = std::move(name);
  }
  void EndGroup();

  // A change of rect about to be made: read what the cells hold now. Call Commit after
  // the change with the same grid. typing: the cells came from one typed character,
  // which joins the step before it when it continues the same row in time.
  void BeginCells(const CCellGrid& grid, const CellRect& rect);
  void CommitCells(const CCellGrid& grid, bool typing);
  // count cells of row from column left, changed from before to after (already in the
  // grid): a change of its own, or a part of the open group.
  void RecordCells(int row, int left, const cell* before, const cell* after, int count);
  // Room in the open group's step for this many more runs and cells, so that a large
  // change is copied into it once (nothing outside a group).
  void ReserveCells(std::size_t runs, std::size_t cells);
  // A blank row about to be inserted at row by this copy; grown: the picture has just
  // grown by one row for it, so nothing goes off the bottom.
  void RecordInsertRow(const CCellGrid& grid, int row, bool grown = false);
  // The whole picture about to be replaced (Load); Commit after the replacement.
  void BeginPicture(const CCellGrid& grid);
  void CommitPicture(const CCellGrid& grid);
  // The picture's look changed from before to after (already applied): a step of its own.
  void RecordLook(CPictureLook before, CPictureLook after);

  // The cursor moved by other means than typing: the next typed cell starts a new step,
  // even where it would continue the last one.
  void EndTyping() {
    if (!m_undo.empty()) m_undo.back().sealed = true;
  }

  // A row inserted from the connection: the recorded cells below it move down with it.
  void OnRowArrived(int row, int height);

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // The names of the steps, oldest first: the DoneCount() that undo takes back, then
  // those that redo brings again, the next first.
  std::vector<std::string> StepNames() const;
  std::size_t DoneCount() const { return m_undo.size(); }
  // Counts every change of the list of steps, for whoever shows it.
  std::uint64_t Revision() const { return m_revision; }
  // resizable: the picture may change its size, as a row that grew it is taken back or
  // inserted again. A shared picture may not (the others would keep theirs): the row
  // then goes and comes as an insert of the same size does.
  Outcome Undo(CCellGrid& grid, bool resizable = true);
  Outcome Redo(CCellGrid& grid, bool resizable = true);

  // The picture as it is now is the saved one; IsAtSaved answers whether undo and redo
  // have brought it back there.
  void MarkSaved() { m_savedState = State(); }
  bool IsAtSaved() const { return m_savedState == State(); }
  // Forgets every step (a new picture from a file or from the server).
  void Clear();

 private:
  struct Step {
    enum class Kind { kCells, kInsertRow, kPicture, kLook };
    Kind kind = Kind::kCells;
    std::uint64_t id = 0;
    std::string name;
    CChangedRuns runs;      // kCells
    int row = 0;            // kInsertRow: the inserted row
    std::vector<cell> lost; // kInsertRow: the bottom row it pushed off
    bool grown = false;     // kInsertRow: the picture grew by the row instead
    bool inert = false;     // kInsertRow: an undo found the row taken and left it
    int beforeW = 0, beforeH = 0, afterW = 0, afterH = 0;  // kPicture
    std::vector<cell> beforeAll, afterAll;
    CPictureLook lookBefore, lookAfter;  // kLook
    bool typing = false;    // joins following typed cells while open
    bool sealed = false;    // undone, redone or the cursor moved: no longer takes typing
    int nextCol = 0;        // where the next typed cell continues the step
    std::int64_t lastMs = 0;
    std::size_t Bytes() const;
  };

  std::uint64_t State() const { return m_undo.empty() ? m_baseState : m_undo.back().id; }
  void Push(Step step);
  // A group is open and has its step on top, for the next cells to join.
  bool InGroupStep() const {
    return m_groupDepth > 0 && m_groupStep != 0 && !m_undo.empty() && m_undo.back().id == m_groupStep;
  }
  // Runs of cells as a new step, or into the open group's step.
  void PushCells(CChangedRuns runs, bool typing, int nextCol, std::int64_t now);
  // Changes the newest step, keeping the count of bytes and the limit.
  template <typename Change>
  void ChangeNewest(Change change) {
    Step& newest = m_undo.back();
    m_bytes -= newest.Bytes();
    change(newest);
    m_bytes += newest.Bytes();
    Trim();
  }
  void Trim();
  static void ShiftForArrivedRow(Step& step, int row, int height);
  // Writes to when the cell holds from; grows rect over what was written and lists the
  // runs of written cells. Undo walks the runs backwards, so a cell a group changed twice
  // ends as it was before the first change.
  static bool Swap(CCellGrid& grid, Step& step, bool undo, Outcome& out);

  Clock m_clock;
  std::size_t m_limit = kDefaultLimitBytes;
  std::size_t m_bytes = 0;
  std::uint64_t m_nextId = 1;
  std::uint64_t m_savedState = 0;
  std::uint64_t m_baseState = 0;  // the state with no step to undo
  std::deque<Step> m_undo;  // oldest first
  std::vector<Step> m_redo; // next to redo last
  int m_groupDepth = 0;
  std::string m_groupName;
  std::uint64_t m_revision = 0;
  std::uint64_t m_groupStep = 0;  // the step the open group adds to; 0 before its first
  // Reserved before the open group had a step, for the step it makes.
  std::size_t m_reservedRuns = 0, m_reservedCells = 0;
  // Between Begin and Commit.
  CellRect m_pendingRect;
  std::vector<cell> m_pendingBefore;
  int m_pendingW = 0, m_pendingH = 0;
};
