#pragma once
// A buffered record writer or reader over a CSocketFile. Fields are little-endian and
// nothing is added to the stream: the bytes on the wire are exactly the fields written.
// Neither direction ever waits on the peer: a store archive hands full buffers and
// flushes to the file, which queues them; a load archive gives out what has arrived and
// leaves it to the caller (an incremental decoder) to keep its place in a record.

#include <cstdint>
#include <vector>

#include "base/types.h"

class CSocketFile;

class CArchive {
 public:
  enum Mode { load = 1, store = 0 };
  static constexpr unsigned kDefaultBufferSize = 4096;

  CArchive(CSocketFile* pFile, Mode mode, unsigned bufferSize = kDefaultBufferSize);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  // A store archive flushes what it still holds.
  virtual ~CArchive();

  bool IsLoading() const { return m_mode == load; }
  bool IsStoring() const { return m_mode == store; }

  // Store: a field that does not fit into the room left sends the buffer first.
  CArchive& operator<<(std::int32_t value);
  CArchive& operator<<(std::uint16_t value);
  // Store: small writes gather in the buffer; one that would fill it is sent whole,
  // after what the buffer held.
  void Write(const void* data, unsigned count);
  // Store: sends whatever the buffer holds and pushes it towards the peer.
  void Flush();

  // Load: up to count bytes, first those buffered, then what has arrived since; never
  // waits. Returns how many were copied (0 when nothing is there).
  unsigned Read(void* data, unsigned count);
  // Load: no unread byte is buffered.
  bool IsBufferEmpty() const { return m_nReadPos == m_nFilled; }
  // Load: how many unread bytes are buffered.
  unsigned BufferedBytes() const { return m_nFilled - m_nReadPos; }

  CSocketFile* GetFile() const { return m_pFile; }

 private:
  void Put(const std::uint8_t* bytes, unsigned count);
  void SendBuffer();

  CSocketFile* m_pFile;
  Mode m_mode;
  std::vector<std::uint8_t> m_buffer;
  unsigned m_nFilled = 0;   // store: bytes waiting; load: bytes buffered
  unsigned m_nReadPos = 0;  // load: the next unread byte
};
