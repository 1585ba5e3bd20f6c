#include "base/file_exception.h"

#include <cerrno>
#include <utility>

CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

int CFileException::CauseFromErrno(int osError) {
  switch (osError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case EACCES:
    case EPERM:
      return accessDenied;
    case EROFS:
      return readOnlyFileSystem;
    case EISDIR:
      return isFolder;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EBADF:
      return invalidFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    case EIO:
      return hardIO;
    case ESPIPE:
      return badSeek;
    default:
      return genericException;
  }
}

namespace {

const char* MessageTemplate(int cause) {
  switch (cause) {
    case CFileException::none:
      return "No error occurred.";
    case CFileException::fileNotFound:
      return "%1 was not found.";
    case CFileException::badPath:
      return "%1 contains an invalid path.";
    case CFileException::tooManyOpenFiles:
      return "%1 could not be opened because there are too many open files.";
    case CFileException::accessDenied:
      return "Access to %1 was denied.";
    case CFileException::invalidFile:
      return "An invalid file handle was associated with %1.";
    case CFileException::removeCurrentDir:
      return "%1 could not be removed because it is the current directory.";
    case CFileException::directoryFull:
      return "%1 could not be created because the directory is full.";
    case CFileException::badSeek:
      return "Seek failed on %1";
    case CFileException::hardIO:
      return "A hardware I/O error was reported while accessing %1.";
    case CFileException::sharingViolation:
      return "A sharing violation occurred while accessing %1.";
    case CFileException::lockViolation:
      return "A locking violation occurred while accessing %1.";
    case CFileException::diskFull:
      return "Disk full while accessing %1.";
    case CFileException::endOfFile:
      return "An attempt was made to access %1 past its end.";
    case CFileException::notRegularFile:
      return "%1 is not a regular file, so it cannot hold a picture.";
    case CFileException::readOnlyFileSystem:
      return "%1 is on a read-only file system.";
    case CFileException::isFolder:
      return "%1 is a folder, not a picture file.";
    case CFileException::cancelled:
      return "The work on %1 was cancelled.";
    case CFileException::genericException:
    default:
      return "An unknown error occurred while accessing %1.";
  }
}

}  // namespace

std::string FileErrorMessage(int cause, const std::string& path) {
  std::string text = MessageTemplate(cause);
  const std::string name = path.empty() ? std::string("an unnamed file") : path;
  // Replace in one pass so that a path containing "%1" is not expanded again.
  std::string result;
  result.reserve(text.size() + name.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
      result += name;
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}
