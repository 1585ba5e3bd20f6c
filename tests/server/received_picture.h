#pragma once
// What a raw participant of the tests received, as a copy of the original records takes
// it in: the picture it makes of it, fed as it arrives, and the original records alone
// (the extension's words, which such a copy passes over as tags, left out).

#include <cstdint>
#include <vector>

#include "model/row_cell_grid.h"
#include "records/grid_applier.h"
#include "records/record_decoder.h"
#include "records/whole_records.h"
#include "support/loopback_peer.h"

class CReceivedPicture {
 public:
  // Takes what of received (everything so far) it has not taken yet.
  void Take(const Bytes& received) {
    while (m_nFed < received.size() && !m_bEnded) {
      const CRecordDecoder::Result r = m_decoder.Feed(received.data() + m_nFed, received.size() - m_nFed);
      m_nFed += r.consumed;
      m_bEnded = r.status == CRecordDecoder::Status::kTerminated || r.status == CRecordDecoder::Status::kProtocolError;
    }
  }
  const CRowCellGrid& Grid() const { return m_grid; }

 private:
  CRowCellGrid m_grid{1, 1};
  CGridApplier m_applier{&m_grid};
  CRecordDecoder m_decoder{m_applier, CRecordDecoder::Role::kClient};
  std::size_t m_nFed = 0;
  bool m_bEnded = false;
};

// The original records of received, in order, as they travelled.
inline Bytes OriginalRecords(const Bytes& received) {
  Bytes out;
  ForEachWholeRecord(received.data(), received.size(), [&](const CRecordLayout* layout, const std::uint8_t* record,
                                                          std::size_t length) {
    if (layout != nullptr) out.insert(out.end(), record, record + length);
  });
  return out;
}
