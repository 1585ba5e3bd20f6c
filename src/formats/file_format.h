#pragma once
// A picture file format: saves a document's pictures to an open file and loads them from
// one. The caller opens and closes the file; a format touches it only through a
// CByteStream. The formats whose files may end in a SAUCE record begin and end both the
// same way, in CDescribedFormat.

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_exception.h"
#include "formats/sauce_record.h"
#include "model/cell.h"
#include "model/picture_limits.h"

class CFile;
class CPicture;
class CScreenMode;

class CFileFormat {
 public:
  CFileFormat(const std::string& name, int id);
  CFileFormat(const CFileFormat&) = delete;
  CFileFormat& operator=(const CFileFormat&) = delete;
  virtual ~CFileFormat();

  // pictures is the document's list; its first entry is the current picture.
  virtual BOOL Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) = 0;
  virtual BOOL Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) = 0;

  std::int32_t id;
  std::string name;
  std::vector<std::string> extensions;  // nothing fills it

  // What travels beside the cells: Load fills it from the file (present stays false
  // when the file has none); Save writes it where the format carries one.
  CSauceRecord sauce;
  // Why the last Load or Save returned 0, for the user; empty when it did not.
  std::string error;
  // The file's own error that failed the last Save or ended the last Load's data early
  // (cause none when the file gave none): what a caller names as the cause.
  CFileException fileError;
  // Something the user should know about a successful load (shown in the status bar).
  std::string note;

  // No picture read from a file may hold more cells than the program's limit: beyond it a
  // hostile or mistaken file would ask for gigabytes. The fuzz build sets a smaller cap,
  // so that inputs which reach it cost milliseconds rather than seconds and the search
  // goes on; the code that enforces it is the same.
#ifdef QUORVEL_MAX_CELLS
  static constexpr std::int64_t kMaxCells = QUORVEL_MAX_CELLS;
#else
  static constexpr std::int64_t kMaxCells = kMaxPictureCells;
#endif
  // Sets error to the refusal of a picture of width x height cells from file; false.
  static bool RefuseSize(const CFile& file, std::int64_t width, std::int64_t height, std::string& error);
};
