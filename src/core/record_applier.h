#pragma once
// Applies the records a server relays to a document, through its core, as changes that
// arrived from the connection: cells as they come, the repaint when a record is whole.
// Whatever lies outside the picture is dropped: the stream has to be read in full to stay
// in step, but nothing may be written past its edges. Each record then goes to the
// connection's sharing session, which follows what arrives (the greeting, the shadow,
// this copy's own records laid back on top, the extension's records). The same applier
// lays this copy's own records back, with no session.
//
// A size is put off until something needs the picture (cells, an inserted row, the end
// of a Feed): a resize blanks every cell, so of sizes that follow one another only the
// last is done. The applier also keeps count of the work it did, in cells, so that a
// receiver can decode in slices of bounded work.

#include <cstdint>

#include "core/document_core.h"
#include "model/cell.h"
#include "records/record_handler.h"

class CSharingSession;

class CRecordApplier : public CRecordHandler {
 public:
  // A null core drops every record (the stream is still read in full); a null session
  // follows nothing. Rows are inserted as origin says: arrived, or put back.
  explicit CRecordApplier(CDocumentCore* core, CSharingSession* session = nullptr,
                          CDocumentCore::Origin origin = CDocumentCore::Origin::kArrived);
  CRecordApplier(const CRecordApplier&) = delete;
  CRecordApplier& operator=(const CRecordApplier&) = delete;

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
  bool ShouldPause() const override { return m_nSpent >= m_nBudget; }
  void OnFeedEnd() override { ApplyPendingSize(); }

  // Starts a slice: ShouldPause turns true once this much work (in cells) is done. Without
  // a slice the applier never asks for a pause.
  void BeginSlice(std::int64_t budget) {
    m_nBudget = budget;
    m_nSpent = 0;
  }
  // Work done in the current slice, in cells.
  std::int64_t WorkSpent() const { return m_nSpent; }
  // Picture sizes actually applied so far.
  std::int64_t ResizesDone() const { return m_nResizes; }

 private:
  void ApplyPendingSize();

  CDocumentCore* m_pCore;
  CSharingSession* m_pSession;
  CDocumentCore::Origin m_origin;
  bool m_bSound = true;
  bool m_bSizePending = false;
  std::int32_t m_nPendingWidth = 0;
  std::int32_t m_nPendingHeight = 0;
  std::int64_t m_nBudget = INT64_MAX;
  std::int64_t m_nSpent = 0;
  std::int64_t m_nResizes = 0;
};
