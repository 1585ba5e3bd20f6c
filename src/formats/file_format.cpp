/*
 * Keeps what the formats have in common, their id and name, and the single wording used to refuse
 * a picture that is too large.
 */
#include "formats/file_format.h"

#include "base/file.h"

CFileFormat::CFileFormat(const std::string& theName, int theId) : id(theId), name(theName) {}

CFileFormat::~CFileFormat() = default;

bool CFileFormat::RefuseSize(const CFile& file, std::int64_t width, std::int64_t height,
                             std::string& error) {
  // An empty path would leave the message without a subject.
  const std::string name = file.GetFilePath().empty() ? "The file" : file.GetFilePath();
  error = name + " (" + std::to_string(file.GetLength()) + " bytes) would make a picture of " + std::to_string(width) + " x " +
          std::to_string(height) + " cells, more than the " + std::to_string(kMaxCells) +
          " cells a picture may hold; it was not loaded.";
  return false;
}
