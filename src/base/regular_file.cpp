#include "base/regular_file.h"

#include <sys/stat.h>

bool OpenRegularFile(CFile& file, const std::string& path, unsigned flags, CFileException* error) {
  const auto refuse = [&] {
    if (error) *error = CFileException(CFileException::notRegularFile, 0, path);
    return false;
  };
  // A directory keeps the answer CFile::Open gives it; a missing path is its to report
  // too, or to create.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return refuse();
  if (!file.Open(path, flags | CFile::modeNoBlock, error)) {
    // A FIFO put there since the look fails a non-blocking write open with ENXIO.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return refuse();
    return false;
  }
  if (!file.IsRegularFile()) {
    try {
      file.Close();
    } catch (const CFileException&) {
    }
    return refuse();
  }
  return true;
}
