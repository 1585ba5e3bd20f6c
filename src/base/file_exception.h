#pragma once
// File errors as the document's message table knows them. Thrown by CFile.

#include <string>

class CFileException {
 public:
  // The causes, numbered as the document's message table numbers them.
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
    notRegularFile = 15,  // a FIFO, a device or a socket where a file was expected
    readOnlyFileSystem = 16,
    isFolder = 17,  // a folder where a file was expected
    cancelled = 18,  // the user stopped the work (see CProgress)
  };

  CFileException(int cause = none, int osError = 0, std::string fileName = {});
  virtual ~CFileException() = default;

  // The cause that an errno value stands for.
  static int CauseFromErrno(int osError);

  int m_cause;
  int m_lOsError;
  std::string m_strFileName;
};

// The user-visible text for a cause, with the path in place of %1 ("an unnamed file"
// when the path is empty). An unknown cause reads as the generic error.
std::string FileErrorMessage(int cause, const std::string& path);
