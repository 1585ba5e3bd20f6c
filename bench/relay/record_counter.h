#pragma once
// Counts what a participant receives, record by record, without keeping the cells: the
// greeting (REC_SIZE, then the first REC_CELLS), every REC_CELLS after it (a delivery),
// and a REC_TERMINATE (the server ended this connection).

#include <cstddef>
#include <cstdint>

class CRecordCounter {
 public:
  void Feed(const std::uint8_t* data, std::size_t size);

  bool Greeted() const { return m_bGreeted; }
  bool Terminated() const { return m_bTerminated; }
  std::uint64_t Deliveries() const { return m_nDeliveries; }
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
  std::uint64_t m_nDeliveries = 0;
  std::uint64_t m_nBytes = 0;
};
