#pragma once
// The server's own copy of the picture, kept as rows shared copy-on-write with the
// greetings being sent: a greeting holds the rows as they were, and a change copies a
// row only while some greeting still holds it. So handing a newcomer the picture costs
// one pointer per row, whatever the picture's size, and the greeting is the same one for
// every newcomer until the next change.
// Fed whole records by a server-side decoder, and applies them as every grid does, its
// rows being its own; not safe for concurrent use (the relay hub's lock guards it).

#include <cstdint>
#include <memory>
#include <vector>

#include "records/grid_applier.h"

class CCellGrid;
class CGreeting;

class CSharedPicture : public CGridApplier {
 public:
  explicit CSharedPicture(const CCellGrid& source);
  ~CSharedPicture() override;

  // The greeting of the picture as it stands; the same object until the next change.
  std::shared_ptr<const CGreeting> Greeting();

  // Takes the new size, its cells kept from the top-left, blank where it grew.
  void Resize(std::int32_t width, std::int32_t height);
  // A REC_CELLS of the cells of rect (inside the picture) as they stand.
  void AppendCells(std::vector<std::uint8_t>& out, const CellRect& rect) const;
  // The digest of rows [top, bottom) (see records/row_digests.h).
  std::uint64_t RowsDigest(std::int32_t top, std::int32_t bottom) const;
  std::int32_t Width() const { return m_nWidth; }
  std::int32_t Height() const { return m_nHeight; }

 protected:
  Size GridSize() const override { return {m_nWidth, m_nHeight}; }
  void StoreRows(CellRect onGrid, const cell* cells, std::int64_t stride) override;
  bool ResizeGrid(std::int32_t width, std::int32_t height) override;
  void InsertGridRow(std::int32_t row) override;

 private:
  using Row = std::shared_ptr<std::uint8_t[]>;
  Row BlankRow() const;
  // Row y, copied first when a greeting still holds it.
  std::uint8_t* Writable(int y);

  std::int32_t m_nWidth;
  std::int32_t m_nHeight;
  std::vector<Row> m_rows;
  std::shared_ptr<const CGreeting> m_greeting;  // null after a change
};
