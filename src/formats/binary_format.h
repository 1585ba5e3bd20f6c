#pragma once
// The cells of the current picture as raw bytes, character then attribute per cell, row
// after row, with no header. The file does not record the width, so Load asks for it
// unless the screen mode already holds a width to use.

#include <cstdint>
#include <vector>

#include "formats/described_format.h"

class CByteStream;
class CCellGrid;
class CRowCellGrid;
class CWidthPrompt;

class CBinaryFormat : public CDescribedFormat {
 public:
  // Without a prompt every question is answered with Cancel.
  explicit CBinaryFormat(CWidthPrompt* prompt = nullptr);
  ~CBinaryFormat() override;

  // The width of the previous binary load in this run; it pre-fills the question.
  static std::int32_t lastBinaryWidth;

 protected:
  // Save writes every cell of the first picture, then the SAUCE record when sauce.present
  // (with the picture's size and mode as its width fields and non-blink flag); 0 when a
  // full buffer could not be written.
  BOOL SaveData(CByteStream& out, const CPicture& picture) override;
  // Load reads the file into the first picture (appending a new one when the list is
  // empty), which takes the file's size: W cells per row (SAUCE's width, else the one
  // asked for) and as many rows as the file holds, a last partial row included, and the
  // mode of SAUCE's non-blink flag (blink without a record). A trailing odd byte stores
  // nothing; an empty file gives one blank row. 0, with error set and the pictures
  // untouched, when the picture would pass kMaxCells; otherwise 1.
  BOOL LoadData(CFile& file, CByteStream& stream, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;

 private:
  // Many rows at a time, in large runs that pass the stream's buffer by. SaveRows moves
  // the row bytes of a plain CRowCellGrid directly and gets any other grid's cells
  // through GetRow; LoadRows fills any grid but a plain one through SetCell. The same
  // bytes and cells as a cell at a time. SaveRows is 0 when a write failed.
  static BOOL SaveRows(CByteStream& stream, const CCellGrid& grid);
  static void LoadRows(CByteStream& stream, CCellGrid& grid, int rowLength);
  // The same for a plain grid of the file's row length, whose cells may hold anything
  // before: every one is written, from the file or blank.
  static void LoadPlainRows(CByteStream& stream, CRowCellGrid& grid);

  // Settles lastBinaryWidth (and screenMode.binaryWidth) for one load.
  void ChooseWidth(CScreenMode& screenMode);

  CWidthPrompt* m_pPrompt;
};
