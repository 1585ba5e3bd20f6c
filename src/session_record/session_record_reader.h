#pragma once
// Reads a session record file (session_record_format.h) into memory and lists its
// entries. A file cut off inside an entry (the recording machine lost power, say) gives
// every whole entry before the cut, with a note, and so does one damaged further on; a
// file that is no record, one of a later version, or one that does not begin with a
// picture at a time of the record is refused with a message and gives nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "session_record/session_record_format.h"

class CSessionRecordReader {
 public:
  // A picture or a change; the entries that change no cell are read into what they say.
  struct Entry {
    std::uint64_t ms;
    SessionRecord::Kind kind;
    const std::uint8_t* records;
    std::size_t size;
    std::uint64_t place;  // the server's place once the entry is applied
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
  // How the picture is shown; a record without a display entry is shown as a picture
  // with no options set.
  const SessionDisplay& Display() const { return m_display; }
  // The bytes taken, which the entries point into.
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  // Why the bytes were refused.
  const std::string& Error() const { return m_strError; }
  // What was left out of bytes that were taken (an entry cut off at the end); or empty.
  const std::string& Note() const { return m_strNote; }

 private:
  // Reads the entries after the header; false when one is damaged (the rest is left out).
  bool ReadEntries(std::uint32_t version);
  bool Refuse(std::string why);

  std::vector<std::uint8_t> m_bytes;
  std::vector<Entry> m_entries;
  SessionDisplay m_display;
  std::size_t m_nRead = 0;  // bytes of whole entries read
  std::string m_strError;
  std::string m_strNote;
};
