#pragma once
// Reads the record stream incrementally: it takes whatever bytes have arrived, reports
// each field to the handler as soon as it is complete (the cells of a REC_CELLS in runs
// along a row, as many as have arrived), and keeps its place inside a record until the next arrival. So a receiver never
// waits for the rest of a record, and one call handles every record of a burst.

#include <cstddef>
#include <cstdint>

#include "model/cell.h"

class CRecordHandler;
struct CRecordLayout;

class CRecordDecoder {
 public:
  // A client reads REC_SIZE with its fields; a server acts on no REC_SIZE and so takes
  // only its tag, reading the fields that follow as tags.
  enum class Role { kClient, kServer };

  enum class Status {
    kContinue,       // every byte was taken; the decoder waits for more
    kTerminated,     // a REC_TERMINATE was read; the bytes after it were not taken
    kProtocolError,  // the peer announced an impossible picture; nothing more is read
    kPaused,         // the handler asked for a pause between records; feed the rest later
  };
  struct Result {
    Status status;
    std::size_t consumed;  // bytes taken from this call's input
  };

  CRecordDecoder(CRecordHandler& handler, Role role);

  // After kTerminated the decoder stands at the start of the next record and may be fed
  // again; after kProtocolError every call answers kProtocolError and takes nothing;
  // after kPaused the bytes from consumed on are to be fed again.
  Result Feed(const std::uint8_t* data, std::size_t size);

  // Nothing of a record is pending: the stream stands between records.
  bool IsBetweenRecords() const { return m_state == State::kTag && m_nHave == 0; }

 private:
  enum class State { kTag, kFields, kCells, kFailed };

  Result Decode(const std::uint8_t* data, std::size_t size);
  // Collects need bytes of a field across calls; true once the field is complete.
  bool Gather(const std::uint8_t* data, std::size_t size, std::size_t& pos, unsigned need);
  std::int32_t FieldInt(unsigned index) const;
  // Acts on a complete tag; false when decoding must stop with *stop.
  bool StartRecord(std::int32_t tag, Status* stop);
  // The fixed fields of m_pLayout are complete: acts on them.
  void EndFields();
  void StartCells();
  void ReadCells(const std::uint8_t* data, std::size_t size, std::size_t& pos);
  void DeliverCell(cell value);
  // Hands count cells of the current row to the handler and steps past them.
  void DeliverRun(const cell* cells, int count);
  // The most cells handed over at once, in a run or in whole rows.
  static constexpr int kRunCells = 2048;
  void EndCells();

  CRecordHandler& m_handler;
  Role m_role;
  const CRecordLayout* m_pLayout = nullptr;  // the record whose fields are being read
  State m_state = State::kTag;
  std::uint8_t m_field[16] = {};
  unsigned m_nHave = 0;
  CellRect m_rect;
  // Position of the next cell; 64-bit so that stepping past the last column cannot wrap.
  std::int64_t m_x = 0;
  std::int64_t m_y = 0;
};
