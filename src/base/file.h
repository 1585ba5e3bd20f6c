#pragma once
// A file opened by path, read and written at a position. Errors are thrown as
// CFileException. The operations are virtual so that tests can stand in a file that
// counts its calls or fails on purpose.

#include <cstdint>
#include <string>

#include "base/file_exception.h"
#include "base/types.h"

class CProgress;

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    modeCreate = 0x1000,  // create, or truncate an existing file to zero length
    // Never wait in the open itself (for the other end of a FIFO, or a device); a
    // regular file reads and writes as always.
    modeNoBlock = 0x4000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();  // closes an open file, swallowing errors

  // Opens path; on failure returns 0 and, when error is given, fills in the cause.
  // A directory is refused (isFolder). An open file is closed first.
  virtual BOOL Open(const std::string& path, unsigned flags, CFileException* error = nullptr);
  // Closes the file; the file counts as closed even when the system reports an error,
  // which is then thrown (it can be the late report of a failed write).
  virtual void Close();

  // Reads up to count bytes at the current position; returns how many (0 at the end).
  // Fewer than count only at the end of the file.
  virtual unsigned Read(void* buffer, unsigned count);
  // Writes all count bytes at the current position, or throws.
  virtual void Write(const void* buffer, unsigned count);

  virtual std::uint64_t GetPosition() const;
  virtual std::uint64_t GetLength() const;
  // Returns the new position; a target before the start throws badSeek.
  virtual std::uint64_t Seek(std::int64_t offset, SeekPosition from);

  bool IsOpen() const { return m_fd >= 0; }
  // The open file is a regular file (not a FIFO, a device or a socket).
  virtual bool IsRegularFile() const;
  const std::string& GetFilePath() const { return m_strFileName; }
  // Told after every read and write from now on; when it answers false the call throws
  // CFileException::cancelled. Null: none. Not owned.
  void SetProgress(CProgress* progress) { m_pProgress = progress; }

 protected:
  [[noreturn]] void ThrowErrno(int osError) const;

  int m_fd = -1;
  std::string m_strFileName;

 private:
  // After a read (the file's length is the total) or a write (no total yet).
  void Report(bool reading) const;
  CProgress* m_pProgress = nullptr;
};
