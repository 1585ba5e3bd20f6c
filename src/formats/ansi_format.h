#pragma once
// Text with escape sequences. Only a scanner so far: Load walks the file and notices
// where a control sequence starts, but builds nothing; Save writes nothing.

#include <vector>

#include "formats/file_format.h"

class CAnsiFormat : public CFileFormat {
 public:
  CAnsiFormat();
  ~CAnsiFormat() override;

  // Writes nothing; always 1.
  BOOL Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;
  // Reads the file to its end; changes neither the pictures nor the screen mode. Always 1.
  BOOL Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) override;
};
