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
  // The rectangle of a REC_CELLS as it came; its cells follow one by one (none when it is
  // empty or the wrong way round), then OnCellsEnd with the same rectangle.
  virtual void OnCellsBegin(const CellRect& rect) = 0;
  virtual void OnCell(int x, int y, cell value) = 0;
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
