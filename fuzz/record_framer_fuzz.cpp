// Any bytes as what a participant sends a server, after a 3-byte header (the picture's
// width and height, 0-63 each, and where to split the input). The server's framer, fed in
// two arrivals, must hand on exactly the records a server's decoder delimits in the same
// bytes, fed one byte at a time, each whole and in order: the REC_CELLS and REC_INSERT_ROW
// before the first rectangle off the picture (where the framer refuses and stops) or the
// first REC_TERMINATE; and every word the decoder takes as a tag of no record (the
// extension's, unassigned ones, a REC_SIZE and its fields), in order, as its words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "records/record_decoder.h"
#include "records/record_framer.h"
#include "records/record_handler.h"

namespace {

struct Boundaries : CRecordHandler {
  enum Kind { kNone, kRelayed, kWord, kTerminate, kOffPicture };
  Kind ended = kNone;
  std::int32_t width = 0, height = 0;
  void OnSize(std::int32_t, std::int32_t) override {}
  void OnCellsBegin(const CellRect& r) override {
    if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top || r.right > width || r.bottom > height)
      ended = kOffPicture;
  }
  void OnCell(int, int, cell) override {}
  void OnCellsEnd(const CellRect&) override {
    if (ended != kOffPicture) ended = kRelayed;
  }
  void OnInsertRow(std::int32_t) override { ended = kRelayed; }
  void OnTerminate() override { ended = kTerminate; }
  void OnUnknownTag(std::int32_t) override { ended = kWord; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::int32_t width = data[0] & 63, height = data[1] & 63;
  const std::uint8_t* stream = data + 3;
  const std::size_t length = size - 3;
  const std::size_t split = length == 0 ? 0 : data[2] * length / 256;

  // What the decoder says.
  Boundaries b;
  b.width = width;
  b.height = height;
  CRecordDecoder decoder(b, CRecordDecoder::Role::kServer);
  std::vector<std::uint8_t> relayed, words;
  std::size_t start = 0;
  bool refused = false;
  for (std::size_t at = 0; at < length; ++at) {
    b.ended = Boundaries::kNone;
    const auto result = decoder.Feed(stream + at, 1);
    if (b.ended == Boundaries::kOffPicture) {
      refused = true;
      break;
    }
    if (b.ended == Boundaries::kNone) continue;
    if (b.ended == Boundaries::kRelayed) relayed.insert(relayed.end(), stream + start, stream + at + 1);
    if (b.ended == Boundaries::kWord) words.insert(words.end(), stream + start, stream + at + 1);
    start = at + 1;
    if (result.status == CRecordDecoder::Status::kTerminated) break;
  }

  // What the framer hands on.
  CRecordFramer framer(width, height);
  std::vector<std::uint8_t> whole, passed;
  bool framerRefused = false;
  std::size_t pos = 0;
  for (const std::size_t end : {split, length}) {
    while (pos < end) {
      const auto result = framer.Feed(stream + pos, end - pos, whole, &passed);
      pos += result.consumed;
      if (result.status == CRecordFramer::Status::kRejected) framerRefused = true;
      if (result.status == CRecordFramer::Status::kRejected || result.status == CRecordFramer::Status::kTerminated) {
        pos = length;
        break;
      }
    }
  }
  if (whole != relayed || passed != words || framerRefused != refused) std::abort();
  return 0;
}
