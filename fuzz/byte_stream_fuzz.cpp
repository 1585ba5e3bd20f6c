// A script of stream operations on a file that may fail: the first half of the input is
// the file, the rest the script. Checks that bytes read from the start come back in file
// order and that endOfData, once up, stays up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/byte_stream.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t half = size / 2;
  const std::vector<std::uint8_t> original(data, data + half);
  CMemoryFile file(original);
  const std::uint8_t setup = data[half];
  file.failReadAt = setup % 8;
  file.failWriteAt = setup / 32;
  const int bufferSize = 1 + setup % 64;
  try {
    CByteStream stream(file, bufferSize);
    bool onlyReadsSoFar = true;
    std::size_t next = 0;  // index of the byte the next read should give
    for (std::size_t i = half + 1; i < size; ++i) {
      const bool endedBefore = stream.endOfData != 0;
      const std::uint8_t op = data[i];
      if (op < 160) {
        const std::uint8_t b = stream.ReadByte();
        // A byte handed out while data remain is the file's next byte.
        if (onlyReadsSoFar && !stream.endOfData && (next >= original.size() || b != original[next]))
          __builtin_trap();
        ++next;
      } else {
        onlyReadsSoFar = false;
        if (op < 250)
          stream.WriteByte(op);
        else
          stream.Sync();
      }
      if (endedBefore && !stream.endOfData) __builtin_trap();
    }
  } catch (const CFileException&) {
    // Sync lets file errors through; that is its contract.
  }
  return 0;
}
