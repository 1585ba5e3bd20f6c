/*
 * Keeps a growing byte vector and one position shared by reading, writing and seeking; each of
 * those calls is counted, and a chosen read or write throws before it changes data or position.
 */
#include "support/memory_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

CMemoryFile::CMemoryFile(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}

unsigned CMemoryFile::Read(void* buffer, unsigned count) {
  if (++readCalls == failReadAt) throw CFileException(CFileException::hardIO, 5);
  // A position past the end, which Seek allows, leaves 0 bytes to read instead of wrapping around.
  const std::uint64_t left = pos < data.size() ? data.size() - pos : 0;
  const auto n = static_cast<unsigned>(std::min<std::uint64_t>(count, left));
  if (n > 0) std::memcpy(buffer, data.data() + pos, n);
  pos += n;
  bytesRead += n;
  return n;
}

void CMemoryFile::Write(const void* buffer, unsigned count) {
  if (++writeCalls == failWriteAt) throw CFileException(CFileException::diskFull, 28);
  // Writing 2 bytes at position 5 of a 3-byte file grows it to 7, with zeros at 3 and 4.
  if (data.size() < pos + count) data.resize(pos + count);
  if (count > 0) std::memcpy(data.data() + pos, buffer, count);
  pos += count;
}

std::uint64_t CMemoryFile::GetPosition() const { return pos; }

std::uint64_t CMemoryFile::GetLength() const { return data.size(); }

std::uint64_t CMemoryFile::Seek(std::int64_t offset, SeekPosition from) {
  ++seekCalls;
  std::int64_t base = from == begin ? 0 : from == current ? static_cast<std::int64_t>(pos)
                                                          : static_cast<std::int64_t>(data.size());
  if (base + offset < 0) throw CFileException(CFileException::badSeek);
  pos = static_cast<std::uint64_t>(base + offset);
  return pos;
}
