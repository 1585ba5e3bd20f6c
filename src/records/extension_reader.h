#pragma once
// Puts the records of the wire extension back together from the words a reader of the
// original records takes as unassigned tags, one word at a time. So the original decoder
// and framer stay as a reader of the original records has them, and the extension is
// read from what they skip.

#include <cstdint>
#include <string>
#include <vector>

#include "records/extension_record.h"

class CExtensionReader {
 public:
  enum class Status {
    kPending,  // the word belongs to a record not yet whole
    kRecord,   // a record is whole: Record()
    kSkipped,  // an unassigned tag that is no word of the extension, or a record of a
               // kind this end does not know (its length is known, so it is passed over)
    kError,    // the words break the extension's rules: Error() says how
  };

  // A word taken as a tag, as its 32-bit value.
  Status Take(std::uint32_t word);
  const CExtensionRecord& Record() const { return m_record; }
  const std::string& Error() const { return m_strError; }
  // No record is half read.
  bool IsBetweenRecords() const { return !m_bInRecord; }

 private:
  Status Complete();

  bool m_bInRecord = false;
  std::uint8_t m_nKind = 0;
  std::size_t m_nLength = 0;
  std::vector<std::uint8_t> m_payload;
  CExtensionRecord m_record;
  std::string m_strError;
};
