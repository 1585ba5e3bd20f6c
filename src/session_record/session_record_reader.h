#pragma once
// Reads a session record file (session_record_format.h) into memory and lists its
// entries. A file cut off inside an entry (the recording machine lost power, say) gives
// every whole entry before the cut, with a note; a file that is no record, or one of a
// later version, is refused with a message and gives nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "session_record/session_record_format.h"

class CSessionRecordReader {
 public:
  struct Entry {
    std::uint64_t ms;
    SessionRecord::Kind kind;
    const std::uint8_t* records;
    std::size_t size;
  };

  CSessionRecordReader() = default;
  // The entries point into the reader's own bytes.
  CSessionRecordReader(const CSessionRecordReader&) = delete;
  CSessionRecordReader& operator=(const CSessionRecordReader&) = delete;

  // false, with Error() set, when the bytes are refused. name is what messages call them.
  bool Parse(std::vector<std::uint8_t> bytes, const std::string& name);
  // The same for a file; its read failing is refused too.
  bool ReadFile(const std::string& path);

  const std::vector<Entry>& Entries() const { return m_entries; }
  // The bytes taken, which the entries point into.
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  // Why the bytes were refused.
  const std::string& Error() const { return m_strError; }
  // What was left out of bytes that were taken (an entry cut off at the end); or empty.
  const std::string& Note() const { return m_strNote; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::vector<Entry> m_entries;
  std::string m_strError;
  std::string m_strNote;
};
