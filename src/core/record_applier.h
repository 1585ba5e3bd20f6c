#pragma once
// Applies the records a server relays to a document, through its core, as changes that
// arrived from the connection: cells as they come, the repaint when a record is whole.
// Whatever lies outside the picture is dropped: the stream has to be read in full to stay
// in step, but nothing may be written past its edges.

#include "model/cell.h"
#include "net/record_handler.h"

class CDocumentCore;

class CRecordApplier : public CRecordHandler {
 public:
  // A null core drops every record (the stream is still read in full).
  explicit CRecordApplier(CDocumentCore* core);

  // false once a size could not be taken (no memory): the caller ends the connection.
  bool IsSound() const { return m_bSound; }

  void OnSize(std::int32_t width, std::int32_t height) override;
  void OnCellsBegin(const CellRect& rect) override;
  void OnCell(int x, int y, cell value) override;
  void OnCellRun(int x, int y, const cell* cells, int count) override;
  void OnCellRows(const CellRect& rows, const cell* cells) override;
  void OnCellsEnd(const CellRect& rect) override;
  void OnInsertRow(std::int32_t row) override;
  void OnTerminate() override;
  void OnUnknownTag(std::int32_t tag) override;

 private:
  CDocumentCore* m_pCore;
  bool m_bSound = true;
};
