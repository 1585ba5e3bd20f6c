#pragma once
// A file held in memory that counts how often it is touched and can be told to fail, so
// tests can see what the byte stream asks of its file.

#include <cstdint>
#include <vector>

#include "base/file.h"

class CMemoryFile : public CFile {
 public:
  explicit CMemoryFile(std::vector<std::uint8_t> bytes = {});

  unsigned Read(void* buffer, unsigned count) override;
  void Write(const void* buffer, unsigned count) override;
  std::uint64_t GetPosition() const override;
  std::uint64_t GetLength() const override;
  std::uint64_t Seek(std::int64_t offset, SeekPosition from) override;

  std::vector<std::uint8_t> data;
  std::uint64_t pos = 0;
  int readCalls = 0;
  int writeCalls = 0;
  int seekCalls = 0;
  std::uint64_t bytesRead = 0;
  // The call (1 = first) that throws; 0 never.
  int failReadAt = 0;
  int failWriteAt = 0;
};
