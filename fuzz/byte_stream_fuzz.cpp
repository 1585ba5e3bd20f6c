// A script of stream operations on a file: the first half of the input is the file, the
// rest the script (a setup byte, then one byte per operation). A plain model of the file
// and of the stream's place in it says what every read gives, when endOfData rises, and
// what the file holds once the stream is gone. When the setup makes the file fail, the
// model no longer knows the bytes, and the checks are that nothing is handed out past
// the data, that endOfData never falls, and that failures are only ever CFileException.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/byte_stream.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t half = size / 2;
  const std::vector<std::uint8_t> original(data, data + half);
  CMemoryFile file(original);
  const std::uint8_t setup = data[half];
  file.failReadAt = setup % 8 < 6 ? 0 : setup % 8 - 5;
  file.failWriteAt = setup / 64;
  const bool failing = file.failReadAt != 0 || file.failWriteAt != 0;
  const int bufferSize = 1 + (setup * 7) % 64;

  // The model: the file's bytes and the place of the next byte read or written. The data
  // a reader may see end where the file ended when the stream was made.
  std::vector<std::uint8_t> model = original;
  const std::size_t dataEnd = original.size();
  std::size_t place = 0;
  bool ended = false;
  bool threw = false;
  try {
    auto stream = std::make_unique<CByteStream>(file, bufferSize);
    for (std::size_t i = half + 1; i < size; ++i) {
      const bool endedBefore = stream->endOfData != 0;
      const std::uint8_t op = data[i];
      if (op < 160) {
        const std::uint8_t b = stream->ReadByte();
        std::uint8_t want = 0;
        if (!ended && place < dataEnd) {
          want = model[place++];
          if (place >= dataEnd) ended = true;
        } else {
          ended = true;
        }
        if (!failing && (b != want || (stream->endOfData != 0) != ended)) __builtin_trap();
        // Past the data nothing but 0 comes, failing file or not.
        if (endedBefore && b != 0) __builtin_trap();
      } else if (op < 250) {
        const BOOL stored = stream->WriteByte(op);
        if (!failing && stored != 1) __builtin_trap();
        if (place == model.size()) model.push_back(op);
        else model[place] = op;
        ++place;
      } else {
        stream->Sync();
      }
      if (endedBefore && !stream->endOfData) __builtin_trap();
    }
    if (!failing) {
      stream->Sync();
      // Every byte written is in the file, at its place, and nothing else changed.
      if (file.data != model) __builtin_trap();
    }
    stream.reset();
  } catch (const CFileException&) {
    // Sync lets file errors through; that is its contract.
    threw = true;
  }
  if (!failing && threw) __builtin_trap();
  if (!failing && file.data != model) __builtin_trap();
  return 0;
}
