/*
 * Holds what the formats share at this level: the id and name, and the wording that refuses an
 * oversized picture; whether the size is too large is not tested here.
 */
#include "formats/file_format.h"

#include "base/file.h"
#include "base/translation.h"

CFileFormat::CFileFormat(const std::string& theName, int theId) : id(theId), name(theName) {}

CFileFormat::~CFileFormat() = default;

bool CFileFormat::RefuseSize(const CFile& file, std::int64_t width, std::int64_t height,
                             std::string& error) {
  // A file without a path still gets a readable sentence, since a general name then fills %1.
  const std::string name = file.GetFilePath().empty() ? TranslateText("CFileFormat", "The file") : file.GetFilePath();
  error = FillIn(TranslateText("CFileFormat",
                               "%1 (%2 bytes) would make a picture of %3 x %4 cells, more than the %5 cells a picture "
                               "may hold; it was not loaded."),
                 {name, std::to_string(file.GetLength()), std::to_string(width), std::to_string(height),
                  std::to_string(kMaxCells)});
  return false;
}
