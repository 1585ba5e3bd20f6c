#pragma once
// Draws ANSI text into cells as a terminal would, a byte at a time: code page 437
// glyphs, CR, LF, tab, byte 26 as the end, and the escape sequences drawings use
// (colours, cursor moves, erasing, save and restore). Rows are added as the cursor
// reaches them, never more than a picture may have.
//
// A character in the last column leaves the cursor on its row until the next thing
// moves it; what a line end does then is the one thing files disagree on, so the reader
// is told (LastColumn). Everything else moves to the start of the next row first.

#include <array>
#include <cstdint>
#include <vector>

#include "model/cell.h"

class CAnsiTextReader {
 public:
  // What a CR or LF right after a character in the last column (colour changes between
  // them aside) does.
  enum class LastColumn {
    kWrapsAtOnce,  // the character went on to the next row, which the line end ends, as
                   // DOS drew: a full row followed by CR LF is followed by an empty one
    kEndsTheRow,   // the line end ends the full row, as in files that end every row so
  };

  // ANSI colour order (red before blue) against the PC's attribute order; the exchange
  // is its own inverse.
  static constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

  CAnsiTextReader(int width, LastColumn lastColumn);

  // Draws the next byte; false once byte 26 has ended the text (what follows is not
  // drawn).
  bool Take(std::uint8_t b);
  // Whether b, taken next, is drawn differently by the two LastColumn rules.
  bool Differs(std::uint8_t b) const;
  void SetLastColumn(LastColumn lastColumn) { m_lastColumn = lastColumn; }
  // How many full rows went on to the next row by anything but a line end.
  int RowsCarriedOn() const { return m_rowsCarriedOn; }

  int Width() const { return m_width; }
  int MaxRows() const { return m_maxRows; }
  // Down to the last row the text drew on (line ends after it add nothing); at least one.
  int Height() const;
  // The rows drawn on, width cells each; rows the text never reached are not there.
  const std::vector<cell>& Cells() const { return m_cells; }
  // A character fell below the last row a picture may have: the text is no picture.
  bool DrewPastLimit() const { return m_pastLimit; }

 private:
  enum class State { kText, kEscape, kSequence, kEnded };
  static constexpr int kMaxParams = 16;

  // The colours a terminal keeps while it draws.
  struct Pen {
    int fg = 7;  // 0-15: 30-37 give 0-7, 90-97 give 8-15
    int bg = 0;
    bool bold = false;
    bool blink = false;  // drawn as a bright background (iCE colours)
    bool inverse = false;
    int Attribute() const;
    void Select(int p);
  };

  bool Text(std::uint8_t b);
  // One byte after ESC [; false when it is no part of a sequence and breaks it off.
  bool SequenceByte(std::uint8_t b);
  void Execute(std::uint8_t final);
  int Param(int i, int fallback) const;
  void Byte(std::uint8_t b);
  // The cursor leaves a full row for the next.
  void CarryOn();
  void NextRow();
  void Put(int x, int y, cell value);
  // Blanks the cells from (x0, y0) up to but not including (x1, y1), in reading order;
  // only rows that exist are touched.
  void Erase(int x0, int y0, int x1, int y1, cell value);

  int m_width;
  int m_maxRows;
  LastColumn m_lastColumn;
  int m_height = 0;
  std::vector<cell> m_cells;
  Pen m_pen;
  int m_col = 0;
  int m_row = 0;
  int m_savedCol = 0;
  int m_savedRow = 0;
  bool m_fullRow = false;  // the last character went into the last column of m_row
  int m_rowsCarriedOn = 0;
  bool m_pastLimit = false;
  State m_state = State::kText;
  // The sequence being read.
  int m_params[kMaxParams] = {};
  int m_count = 0;
  bool m_any = false;  // a digit or separator was seen
  int m_value = 0;
  bool m_hasValue = false;
};
