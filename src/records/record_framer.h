#pragma once
// Cuts a participant's stream into whole records, as a server relays them: a record is
// handed on only once its last byte has arrived, so a participant that vanishes in the
// middle of one leaves nobody else's stream out of step. What a server does not relay
// (REC_SIZE and unassigned tags) costs its 4 tag bytes and nothing else, exactly as a
// server reads it. A REC_CELLS rectangle must lie inside the server's picture: anything
// else (including one the wrong way round) is refused before a single cell is kept, so
// a record never makes the server hold more than the picture.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/cell.h"

class CRecordFramer {
 public:
  enum class Status {
    kContinue,    // every byte was taken; a record may be pending
    kTerminated,  // a REC_TERMINATE was read; the bytes after it were not taken
    kRejected,    // a rectangle outside the picture; nothing more is taken
    kExtension,   // a word passed over was appended to extension; feed the rest again
  };
  struct Result {
    Status status;
    std::size_t consumed;
  };

  // width x height: the picture the records must fit.
  CRecordFramer(std::int32_t width, std::int32_t height);

  // The picture the records must fit from now on.
  void SetBounds(std::int32_t width, std::int32_t height) {
    m_width = width;
    m_height = height;
  }

  // Appends every record completed by these bytes to whole, as it travelled. With
  // extension given, a word passed over (a word of the wire extension, any unassigned
  // tag, a REC_SIZE and its fields) is appended there, and Feed returns after it, so
  // that the caller sees it in its place.
  Result Feed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& whole,
              std::vector<std::uint8_t>* extension = nullptr);

  // Nothing of a record is pending.
  bool IsBetweenRecords() const { return m_pending.empty(); }

 private:
  // Bytes the pending record still needs before the framer can decide what comes next.
  std::size_t Needed() const { return m_need - m_pending.size(); }
  // The pending bytes reached m_need: decides, grows the record or completes it.
  Status Advance(std::vector<std::uint8_t>& whole, std::vector<std::uint8_t>* extension);
  std::int32_t PendingInt(std::size_t offset) const;

  std::int32_t m_width;
  std::int32_t m_height;
  std::vector<std::uint8_t> m_pending;  // the record so far, from its tag
  std::size_t m_need = 4;               // the length m_pending must reach next
  bool m_bHeaderDone = false;           // the tag (and rectangle) have been judged
  bool m_bRejected = false;
};
