#pragma once
// What a record decoder reports, field by field, as soon as each field is complete. A
// handler must not destroy the decoder from inside a callback; the decoder's Feed result
// says when to stop.

#include <cstdint>

#include "model/cell.h"

class CRecordHandler {
 public:
  virtual ~CRecordHandler() = default;

  // REC_SIZE with a width and height already checked against the bound of records.h.
  virtual void OnSize(std::int32_t width, std::int32_t height) = 0;
  // The rectangle of a REC_CELLS as it came; its cells follow in order (none when it is
  // empty or the wrong way round), then OnCellsEnd with the same rectangle.
  virtual void OnCellsBegin(const CellRect& rect) = 0;
  virtual void OnCell(int x, int y, cell value) = 0;
  // The decoder hands the cells over as runs: count cells (at least 1) from (x, y) to the
  // right, all on row y and inside the rectangle. By default each goes to OnCell in turn;
  // a handler that can take a run at once overrides this.
  virtual void OnCellRun(int x, int y, const cell* cells, int count) {
    for (int i = 0; i < count; ++i) OnCell(x + i, y, cells[i]);
  }
  // Whole rows of the rectangle at once, when several have arrived together: rows spans
  // the rectangle's width, and cells holds its rows one after another. By default each
  // row goes to OnCellRun in turn.
  virtual void OnCellRows(const CellRect& rows, const cell* cells) {
    const int width = rows.right - rows.left;
    for (int y = rows.top; y < rows.bottom; ++y, cells += width) OnCellRun(rows.left, y, cells, width);
  }
  virtual void OnCellsEnd(const CellRect& rect) = 0;
  virtual void OnInsertRow(std::int32_t row) = 0;
  virtual void OnTerminate() = 0;
  // A tag this end does not act on: 3, anything above 4, or REC_SIZE at a server. It
  // costs its 4 bytes and nothing else.
  virtual void OnUnknownTag(std::int32_t tag) = 0;

  // Asked between records: true makes Feed return kPaused there, so that a receiver can
  // let other work run before it decodes more.
  virtual bool ShouldPause() const { return false; }
  // Every call of Feed ends with this (whatever it returns): what the handler put off
  // within the call must be done by now.
  virtual void OnFeedEnd() {}
};
