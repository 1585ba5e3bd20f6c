#pragma once
// Applies the records a server relays to a document's picture, as changes that arrived
// from the connection: cells as they come, the repaint when a record is whole, a size put
// off until something needs the picture. The grid applier clips and stores; this class
// plugs in the document's picture (through its core, which marks, repaints and keeps the
// undo history in step) and then hands each record to the connection's sharing session,
// which follows what arrives (the greeting, the shadow, this copy's own records laid back
// on top, the extension's records). The same applier lays this copy's own records back,
// with no session.

#include <cstdint>

#include "core/document_core.h"
#include "model/cell.h"
#include "records/grid_applier.h"

class CSharingSession;

class CRecordApplier : public CGridApplier {
 public:
  // A null core drops every record (the stream is still read in full); a null session
  // follows nothing. Rows are inserted as origin says: arrived, or put back.
  explicit CRecordApplier(CDocumentCore* core, CSharingSession* session = nullptr,
                          CDocumentCore::Origin origin = CDocumentCore::Origin::kArrived);
  CRecordApplier(const CRecordApplier&) = delete;
  CRecordApplier& operator=(const CRecordApplier&) = delete;

  void OnSize(std::int32_t width, std::int32_t height) override;
  void OnCellsBegin(const CellRect& rect) override;
  void OnCellRun(int x, int y, const cell* cells, int count) override;
  void OnCellRows(const CellRect& rows, const cell* cells) override;
  void OnCellsEnd(const CellRect& rect) override;
  void OnInsertRow(std::int32_t row) override;
  void OnUnknownTag(std::int32_t tag) override;

 protected:
  CCellGrid* Grid() const override;
  bool ResizeGrid(std::int32_t width, std::int32_t height) override;
  void InsertGridRow(std::int32_t row) override;
  void CellsApplied(const CellRect& onGrid) override;

 private:
  CDocumentCore* m_pCore;
  CSharingSession* m_pSession;
  CDocumentCore::Origin m_origin;
};
