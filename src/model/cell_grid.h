#pragma once
// The interface through which every layer reads and changes a picture's cells. All
// composite operations are built here on the seven abstract primitives, so a subclass
// that overrides a primitive changes every composite with it.

#include <cstdint>
#include <memory>

#include "model/cell.h"

class CCellGrid {
 public:
  // Stores the sizes and sets currentAttribute to 7; storage is the subclass's job.
  CCellGrid(int width, int height);
  CCellGrid(const CCellGrid&) = delete;
  CCellGrid& operator=(const CCellGrid&) = delete;
  virtual ~CCellGrid();

  // Colour and character arguments are int on purpose: a value whose low 16 bits are
  // 0xFFFF leaves that part alone (the "-1 rule"), and a character whose low 16 bits,
  // read as signed, are 256..32767 cuts the attribute to its intensity bit (0x08).

  // Takes the new size (negative counts as 0) and blanks every cell; always 1.
  virtual BOOL Resize(int width, int height);
  virtual void MirrorHorizontal();
  virtual void FlipVertical();
  // Becomes a blank grid of the exchanged size; content is not carried over.
  virtual void SwapDimensions();
  virtual void Fill(int attr, int ch);
  virtual void SetCellParts(int x, int y, int attr, int ch);
  // Stores both bytes of value as they are; neither rule applies.
  virtual void SetCell(int x, int y, cell value);
  // Copies row by row; each source run is read in full first, so src may be this grid.
  // A width below 1 copies nothing.
  virtual void CopyBlock(int srcX, int srcY, const CCellGrid& src, int dstX, int dstY,
                         int width, int height);
  virtual void CopyRun(int srcX, int srcY, const CCellGrid& src, int dstX, int dstY,
                       int count);
  // Takes src's size and all its cells.
  virtual void CopyFrom(const CCellGrid& src);
  virtual cell GetCell(int x, int y) const;
  virtual void StoreAttribute(int x, int y, int attr) = 0;
  virtual void SetAttribute(int x, int y, int attr);
  virtual void StoreCharacter(int x, int y, int ch) = 0;
  virtual void SetCharacter(int x, int y, int ch);
  virtual void StoreForeground(int x, int y, int fg) = 0;
  virtual void SetForeground(int x, int y, int fg);
  virtual void StoreBackground(int x, int y, int bg) = 0;
  virtual void SetBackground(int x, int y, int bg);
  virtual int GetForeground(int x, int y) const;
  virtual int GetBackground(int x, int y) const;
  virtual std::uint8_t GetAttribute(int x, int y) const = 0;
  virtual std::uint8_t GetCharacter(int x, int y) const = 0;
  // count 0 means the whole width; cells must hold at least that many values.
  virtual void PutRow(int x, int y, const cell* cells, int count);
  virtual void GetRow(int x, int y, cell* cells, int count) const;
  // Row and column operations keep the size: what is pushed off the edge is lost and
  // the opened row or column is blank. An index outside the grid changes nothing.
  virtual void InsertRow(int row);
  virtual void DeleteRow(int row);
  virtual void InsertColumn(int col);
  virtual void DeleteColumn(int col);
  // Takes newHeight rows (negative counts as 0), keeping the cells of the rows that stay;
  // rows added at the bottom are blank.
  virtual void SetHeight(int newHeight);
  // A new blank grid of the same concrete kind.
  virtual std::unique_ptr<CCellGrid> CreateGrid(int width, int height) const = 0;

  // count 0 means the whole width (rows) or height (columns).
  void FillRowRun(int x, int y, int attr, int ch, int count);
  void FillColumnRun(int x, int y, int attr, int ch, int count);

  std::int32_t width;
  std::int32_t height;
  // The editor's colours for typed characters; no grid operation touches it.
  std::uint16_t currentAttribute;

 protected:
  // One unsigned compare per axis also rejects negative coordinates.
  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }
};
