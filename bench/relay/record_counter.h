#pragma once
// Counts what a participant receives, record by record, without keeping the cells: the
// greeting (REC_SIZE, then the first REC_CELLS), every REC_CELLS after it (a delivery),
// and a REC_TERMINATE (the server ended this connection). Records of the wire extension
// are passed over whole and no delivery; the server's answer to an announcement and the
// cursor moves among them are noted.

#include <cstddef>
#include <cstdint>

class CRecordCounter {
 public:
  void Feed(const std::uint8_t* data, std::size_t size);

  bool Greeted() const { return m_bGreeted; }
  bool Terminated() const { return m_bTerminated; }
  bool Answered() const { return m_bAnswered; }  // the server's EXT_HELLO came
  std::uint64_t Deliveries() const { return m_nDeliveries; }
  std::uint64_t Cursors() const { return m_nCursors; }
  std::uint64_t Extensions() const { return m_nExtensions; }  // records of the extension
  std::uint64_t Bytes() const { return m_nBytes; }

 private:
  void Finish();               // the split record is whole
  void Count(std::int32_t tag);  // a whole record of this tag

  std::uint8_t m_head[20] = {};  // of a record split between reads
  std::size_t m_nHead = 0;
  std::uint64_t m_nSkip = 0;  // bytes of that record still to come
  bool m_bSawSize = false;
  bool m_bGreeted = false;
  bool m_bTerminated = false;
  bool m_bAnswered = false;
  std::uint64_t m_nCursors = 0;
  std::uint64_t m_nExtensions = 0;
  std::uint64_t m_nDeliveries = 0;
  std::uint64_t m_nBytes = 0;
};
