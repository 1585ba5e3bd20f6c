// Any bytes as the end of a picture file: the SAUCE reader says where the picture's data
// end (never past the file) and reads whatever record and comments are whole; the record
// it read, encoded and read again, gives the same fields.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/sauce_record.h"
#include "support/memory_file.h"

namespace {

bool Same(const CSauceRecord& a, const CSauceRecord& b) {
  return a.present == b.present && a.title == b.title && a.author == b.author && a.group == b.group &&
         a.date == b.date && a.fileSize == b.fileSize && a.dataType == b.dataType && a.fileType == b.fileType &&
         a.tInfo1 == b.tInfo1 && a.tInfo2 == b.tInfo2 && a.tInfo3 == b.tInfo3 && a.tInfo4 == b.tInfo4 &&
         a.flags == b.flags && a.fontName == b.fontName && a.comments == b.comments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMemoryFile file(std::vector<std::uint8_t>(data, data + size));
  CSauceRecord sauce;
  const std::uint64_t dataEnd = sauce.ReadFrom(file);
  if (dataEnd > size || file.pos != 0) __builtin_trap();
  if (!sauce.present) {
    if (dataEnd != size) __builtin_trap();
    return 0;
  }
  if (size - dataEnd < CSauceRecord::kRecordSize) __builtin_trap();
  if (sauce.comments.size() > CSauceRecord::kMaxComments) __builtin_trap();

  // Written after the data it described, the record reads back the same.
  std::vector<std::uint8_t> bytes(data, data + dataEnd);
  const std::vector<std::uint8_t> record = sauce.Encode();
  bytes.insert(bytes.end(), record.begin(), record.end());
  CMemoryFile again(bytes);
  CSauceRecord back;
  const std::uint64_t backEnd = back.ReadFrom(again);
  if (!Same(sauce, back)) __builtin_trap();
  // The data before it are the same bytes: the encoded record brings its own byte 26.
  if (backEnd != dataEnd) __builtin_trap();
  return 0;
}
