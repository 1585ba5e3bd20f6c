#pragma once
// Reads or writes an open file one byte at a time through a buffer, so that the file is
// touched once per buffer; a run of a buffer or more (a whole file's cells) goes past the
// buffer, straight between the file and the caller's memory. The stream neither opens
// nor closes the file.
//
// Reading looks one byte ahead: endOfData turns to 1 in the call that hands out the last
// byte, so a reader tests it after each byte. Bytes asked for past the end read as 0.
//
// Writing keeps a full buffer until the next byte arrives. The destructor writes what is
// still waiting, but it cannot report a failure; a writer calls Sync itself before the
// stream goes, and a CFileException thrown by Sync tells it that the last bytes failed.
//
// A read or write that fails inside the stream only ends the data or returns 0; the
// file's error, with its cause and name, is kept for whoever gave a place for it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/file.h"
#include "base/file_exception.h"
#include "model/cell.h"

class CByteStream {
 public:
  enum Direction { none = 0, reading = 1, writing = 2 };

  // failure, when given, receives the file error that ended the data or failed a full
  // buffer's write, or that the destructor's Sync met.
  CByteStream(CFile& file, int bufferSize, CFileException* failure = nullptr);
  CByteStream(const CByteStream&) = delete;
  CByteStream& operator=(const CByteStream&) = delete;
  virtual ~CByteStream();

  // The next byte of the data; 0 once no byte is left. A read error ends the data.
  std::uint8_t ReadByte() {
    // Inside the buffer, with a byte left behind the one taken, neither refill would
    // do anything: the common case stays one compare and an index.
    if (direction == reading && position + 1 < filled)
      return buffer[static_cast<std::size_t>(position++)];
    return ReadByteAtBufferEdge();
  }
  // 1 when the byte is in the buffer, 0 when writing the full buffer failed.
  BOOL WriteByte(std::uint8_t byte) {
    if (direction == writing && position < bufferSize) {
      buffer[static_cast<std::size_t>(position++)] = byte;
      ++filled;
      return 1;
    }
    return WriteByteAtBufferEdge(byte);
  }
  // Runs of bytes. ReadBytes hands out up to count bytes and returns how many it did;
  // fewer only when the data end (endOfData is then 1). WriteBytes is 1 when every byte
  // is in the buffer or the file, 0 when writing failed. A run of at least a buffer's
  // size passes the buffer by: what waits in it goes first, then the run is read or
  // written in one call of the file, so whole files move in a few large calls.
  std::size_t ReadBytes(std::uint8_t* out, std::size_t count);
  BOOL WriteBytes(const std::uint8_t* bytes, std::size_t count);

  // Makes the data end after length bytes from where the stream began, when the file
  // ends later: what follows (a trailing description of the file) is not data.
  void EndDataAt(std::uint64_t length) {
    if (length < static_cast<std::uint64_t>(dataEnd)) dataEnd = static_cast<std::int32_t>(length);
  }

  // Ends the current direction: writes the waiting bytes, or puts the file back just
  // after the last byte handed out. File errors are thrown to the caller.
  BOOL Sync();

  CFile* file;              // not owned
  std::int32_t bufferStart;  // file position of buffer byte 0
  std::int32_t position;     // reading: next byte to hand out; writing: bytes waiting
  std::int32_t filled;       // reading: valid bytes in the buffer; writing: bytes waiting
  std::int32_t bufferSize;
  std::int32_t startOffset;  // the file's position when the stream was made
  std::int32_t dataEnd;      // where the data end, counted from startOffset
  BOOL endOfData;            // 1 once no byte is left to read; never cleared
  int direction;             // a Direction
  std::unique_ptr<std::uint8_t[]> buffer;

 private:
  std::uint8_t ReadByteAtBufferEdge();
  BOOL WriteByteAtBufferEdge(std::uint8_t byte);
  BOOL Refill();
  BOOL WriteFullBuffer();
  void Keep(const CFileException& e);
  // With the buffer drained: up to count bytes of the data straight from the file.
  std::size_t ReadDirect(std::uint8_t* out, std::size_t count);

  CFileException* m_pFailure;
};
