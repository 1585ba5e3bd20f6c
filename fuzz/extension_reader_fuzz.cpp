// Any bytes as the words a peer's reader of the original records passes over, fed to the
// extension's reader one word at a time. Against an oracle:
//   - every record it completes, encoded again, gives back exactly the words it came
//     from (so nothing is read that was not there, and no field is lost or altered);
//   - its texts are valid UTF-8 within the table's bound;
//   - a record of words that all carry the marker is never refused for its framing, and
//     one cut by a word without the marker always is;
//   - it holds no more than one record's payload.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "records/extension_reader.h"
#include "records/extension_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CExtensionReader reader;
  std::vector<std::uint8_t> current;  // the words of the record being read
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    const std::uint32_t word = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::uint32_t{data[at + 3]} << 24);
    const bool between = reader.IsBetweenRecords();
    if (between) current.clear();
    current.insert(current.end(), data + at, data + at + 4);
    const CExtensionReader::Status status = reader.Take(word);
    // Framing: the payload's words are counted from the header alone.
    if (!between && !IsExtensionWord(word) && status != CExtensionReader::Status::kError) std::abort();
    if (between && !IsExtensionWord(word) && status != CExtensionReader::Status::kSkipped) std::abort();
    if (status == CExtensionReader::Status::kRecord) {
      const CExtensionRecord& record = reader.Record();
      const CExtensionLayout* layout = FindExtensionLayout(record.kind);
      if (layout == nullptr) std::abort();
      for (const std::string& text : record.texts)
        if (text.size() > layout->maxText || !IsValidUtf8(text)) std::abort();
      std::vector<std::uint8_t> again;
      record.AppendTo(again);
      if (again != current) std::abort();
    }
    if (status == CExtensionReader::Status::kRecord || status == CExtensionReader::Status::kSkipped ||
        status == CExtensionReader::Status::kError) {
      if (!reader.IsBetweenRecords()) std::abort();
      // A record's words number what its header says.
      if (status != CExtensionReader::Status::kError && IsExtensionWord(word) && !between) {
        const std::uint32_t header = current[0] | (current[1] << 8) | (current[2] << 16) | (std::uint32_t{current[3]} << 24);
        if (current.size() != ExtensionRecordBytes(HeaderPayload(header))) std::abort();
      }
    }
  }
  return 0;
}
