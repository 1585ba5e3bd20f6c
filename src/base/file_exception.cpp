/*
 * Translates in two steps: an errno value becomes a cause, and a cause becomes a sentence for the
 * user with the path filled in. Failures found without a system call, such as a cancellation,
 * enter at the second step and so share the same wording. Several errno values fold into one
 * cause, so the exception also keeps the original number. Both steps have a default, so a value
 * without a case ends as the generic error.
 */
#include "base/file_exception.h"

#include <cerrno>
#include <utility>

#include "base/translation.h"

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
    // The path itself cannot be followed: opening a.txt/b when a.txt is a plain file gives
    // ENOTDIR, and so badPath.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EBADF:
      return invalidFile;
    // A used-up quota or a file over its size limit also reads as a full disk, even if the disk
    // has room.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    case EIO:
      return hardIO;
    case ESPIPE:
      return badSeek;
    // EINVAL lands here, as its meaning depends on the call; CFile::Open and CFile::Seek choose a
    // cause for it themselves.
    default:
      return genericException;
  }
}

namespace {

// Returns the untranslated template with %1 still in it. FileErrorMessage translates it under the
// same context name and only then fills in the path, so the lookup does not depend on the path.
const char* MessageTemplate(int cause) {
  switch (cause) {
    case CFileException::none:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "No error occurred.");
    case CFileException::fileNotFound:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 was not found.");
    case CFileException::badPath:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 contains an invalid path.");
    case CFileException::tooManyOpenFiles:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 could not be opened because there are too many open files.");
    case CFileException::accessDenied:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "Access to %1 was denied.");
    case CFileException::invalidFile:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "An invalid file handle was associated with %1.");
    case CFileException::removeCurrentDir:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 could not be removed because it is the current directory.");
    case CFileException::directoryFull:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 could not be created because the directory is full.");
    case CFileException::badSeek:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "Seek failed on %1");
    case CFileException::hardIO:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "A hardware I/O error was reported while accessing %1.");
    case CFileException::sharingViolation:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "A sharing violation occurred while accessing %1.");
    case CFileException::lockViolation:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "A locking violation occurred while accessing %1.");
    case CFileException::diskFull:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "Disk full while accessing %1.");
    case CFileException::endOfFile:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "An attempt was made to access %1 past its end.");
    case CFileException::notRegularFile:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 is not a regular file, so it cannot hold a picture.");
    case CFileException::readOnlyFileSystem:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 is on a read-only file system.");
    case CFileException::isFolder:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "%1 is a folder, not a picture file.");
    case CFileException::cancelled:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "The work on %1 was cancelled.");
    case CFileException::genericException:
    default:
      return QUORVEL_TRANSLATE_NOOP("CFileException", "An unknown error occurred while accessing %1.");
  }
}

}  // namespace

std::string FileErrorMessage(int cause, const std::string& path) {
  const std::string name = path.empty() ? TranslateText("CFileException", "an unnamed file") : path;
  return FillIn(TranslateText("CFileException", MessageTemplate(cause)), {name});
}
