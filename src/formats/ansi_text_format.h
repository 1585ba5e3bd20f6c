#pragma once
// Text pictures in code page 437 with the escape sequences that drawings use: colours
// (SGR), cursor moves, erasing, save and restore. Reading draws the text into a picture
// as wide as SAUCE says (80 otherwise) that grows downward as the text needs; writing
// gives the picture back as text with as few colour changes as it takes, one CR LF per
// row (full rows too, so that a reader of any width breaks the rows where they end), and
// a SAUCE record, so that the file reads back cell for cell.
//
// Conventions of the files this reads: a character in the last column moves to the
// start of the next row at once (a CR LF right after it then ends that new, empty row),
// unless the record's height shows that the file ends every row with a line end, full
// ones too; LF alone also returns to column 0; byte 26 ends the text.

#include <cstdint>
#include <vector>

#include "formats/described_format.h"

class CAnsiTextFormat : public CDescribedFormat {
 public:
  CAnsiTextFormat();
  ~CAnsiTextFormat() override;

  // The glyph each control character is written as; 0 for characters written as they are.
  static std::uint8_t StandIn(std::uint8_t character);
  // True when a SAUCE record says the file is text: character data, ASCII or ANSI.
  static bool DescribedBy(const CSauceRecord& sauce);

 protected:
  // Save writes the first picture with sauce (its width and height, and the non-blink
  // flag set from the picture's mode; every other field as sauce holds it). 0 when a full
  // buffer could not be written. Characters 9, 10, 13, 26 and 27 would act as controls
  // when read back, so they are written as the nearest glyph that does not (StandIn).
  BOOL SaveData(CByteStream& stream, const CPicture& picture) override;
  // Load reads the file into the first picture (appending one when the list is empty),
  // which takes the size the text draws: at least one row, at most kMaxCells cells, in
  // the mode SAUCE's non-blink flag gives (blink without a record). 0, with error saying
  // so, when a character falls below the last row allowed.
  BOOL LoadData(CFile& file, CByteStream& data, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;
};
