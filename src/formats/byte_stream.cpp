#include "formats/byte_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// File positions beyond what the 32-bit fields hold are pinned to the largest value, so
// a huge file reads as one that ends there instead of wrapping into nonsense.
std::int32_t Clamp32(std::uint64_t value) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(std::min(value, kMax));
}

}  // namespace

CByteStream::CByteStream(CFile& theFile, int size, CFileException* failure)
    : file(&theFile),
      bufferStart(0),
      position(0),
      filled(0),
      bufferSize(std::max(size, 1)),
      startOffset(Clamp32(theFile.GetPosition())),
      dataEnd(0),
      endOfData(0),
      direction(none),
      buffer(new std::uint8_t[static_cast<std::size_t>(bufferSize)]()),
      m_pFailure(failure) {
  std::uint64_t length = theFile.GetLength();
  std::uint64_t start = static_cast<std::uint64_t>(startOffset);
  dataEnd = length > start ? Clamp32(length - start) : 0;
}

CByteStream::~CByteStream() {
  try {
    Sync();
  } catch (const CFileException& e) {
    Keep(e);
  }
}

void CByteStream::Keep(const CFileException& e) {
  if (m_pFailure) *m_pFailure = e;
}

std::uint8_t CByteStream::ReadByteAtBufferEdge() {
  if (direction != reading) {
    Sync();
    direction = reading;
  }
  Refill();
  std::uint8_t b = 0;
  if (position < filled) b = buffer[static_cast<std::size_t>(position++)];
  Refill();  // look ahead, so endOfData rises together with the last byte
  return b;
}

BOOL CByteStream::Refill() {
  if (position < filled) return 1;
  // Once the data have ended the file is not asked again: nothing after the end counts.
  // dataEnd counts from where the stream began; the buffer's place is the file's own.
  const std::int64_t end = std::int64_t{startOffset} + dataEnd;
  if (endOfData || std::int64_t{bufferStart} + position >= end) {
    endOfData = 1;
    filled = 0;
    position = 0;
    return 1;
  }
  try {
    // The file stands just past the buffer handed out (Sync put it there before the
    // first one), so its position is known without asking the file each time.
    bufferStart = Clamp32(static_cast<std::uint64_t>(std::int64_t{bufferStart} + filled));
    // Asking only for what is left of the data spares the file a second read at the
    // end just to learn that nothing follows.
    const std::int64_t room =
        std::clamp<std::int64_t>(end - bufferStart, 0, bufferSize);
    const std::int64_t got = room > 0 ? file->Read(buffer.get(), static_cast<unsigned>(room)) : 0;
    filled = static_cast<std::int32_t>(std::min(got, room));
    position = 0;
    if (filled == 0) endOfData = 1;
    return 1;
  } catch (const CFileException& e) {
    Keep(e);
    // Nothing of this buffer can be trusted, so the data end here.
    endOfData = 1;
    filled = 0;
    position = 0;
    return 0;
  }
}

BOOL CByteStream::WriteByteAtBufferEdge(std::uint8_t byte) {
  if (direction != writing) {
    Sync();
    direction = writing;
  }
  if (position >= bufferSize && !WriteFullBuffer()) return 0;
  buffer[static_cast<std::size_t>(position)] = byte;
  ++position;
  ++filled;
  return 1;
}

BOOL CByteStream::WriteFullBuffer() {
  try {
    file->Write(buffer.get(), static_cast<unsigned>(bufferSize));
    bufferStart = Clamp32(static_cast<std::uint64_t>(std::int64_t{bufferStart} + bufferSize));
    filled = 0;
    position = 0;
    return 1;
  } catch (const CFileException& e) {
    Keep(e);
    // Part of the buffer may be in the file already; writing it again later would
    // repeat those bytes, so the failed buffer is dropped.
    filled = 0;
    position = 0;
    return 0;
  }
}

BOOL CByteStream::Sync() {
  // The state is reset before the file is touched, so that a failure here is not met
  // again (and the bytes not written twice) by a later Sync or the destructor.
  const int was = direction;
  const std::int32_t waiting = position;
  // While reading, a loaded buffer means the file stands past the bytes handed out: even
  // with none of it taken yet, when the look-ahead has just loaded it.
  const bool bufferLoaded = filled > 0;
  const std::int64_t handedOut = std::int64_t{bufferStart} + position;
  position = 0;
  filled = 0;
  direction = none;
  if (was == reading && bufferLoaded) file->Seek(handedOut, CFile::begin);
  if (was == writing && waiting > 0) file->Write(buffer.get(), static_cast<unsigned>(waiting));
  bufferStart = Clamp32(file->GetPosition());
  return 1;
}

std::size_t CByteStream::ReadBytes(std::uint8_t* out, std::size_t count) {
  if (count == 0) return 0;
  if (direction != reading) {
    Sync();
    direction = reading;
  }
  std::size_t done = 0;
  for (;;) {
    if (position >= filled && !endOfData && count - done >= static_cast<std::size_t>(bufferSize))
      return done + ReadDirect(out + done, count - done);
    Refill();
    if (position >= filled) return done;
    const std::size_t part = std::min(count - done, static_cast<std::size_t>(filled - position));
    std::memcpy(out + done, buffer.get() + position, part);
    position += static_cast<std::int32_t>(part);
    done += part;
    if (done == count) {
      Refill();  // look ahead, so endOfData rises together with the last byte
      return done;
    }
  }
}

std::size_t CByteStream::ReadDirect(std::uint8_t* out, std::size_t count) {
  // The file stands just past the drained buffer. No look-ahead is needed: the data's
  // end is known, so endOfData can rise with the last byte without asking the file.
  const std::int64_t end = std::int64_t{startOffset} + dataEnd;
  const std::int64_t at = std::int64_t{bufferStart} + filled;
  const auto want = static_cast<std::size_t>(std::clamp<std::int64_t>(end - at, 0, static_cast<std::int64_t>(count)));
  position = 0;
  filled = 0;
  std::size_t got = 0;
  try {
    while (got < want) {
      const auto part = static_cast<unsigned>(std::min<std::size_t>(want - got, std::size_t{1} << 30));
      const unsigned n = file->Read(out + got, part);
      got += n;
      if (n < part) break;
    }
  } catch (const CFileException& e) {
    Keep(e);
    // As in a refill: nothing of this run can be trusted, so the data end before it.
    bufferStart = Clamp32(static_cast<std::uint64_t>(at));
    endOfData = 1;
    return 0;
  }
  bufferStart = Clamp32(static_cast<std::uint64_t>(at) + got);
  if (got < want || std::int64_t{bufferStart} >= end) endOfData = 1;
  return got;
}

BOOL CByteStream::WriteBytes(const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return 1;
  if (direction != writing) {
    Sync();
    direction = writing;
  }
  std::size_t done = 0;
  if (count >= static_cast<std::size_t>(bufferSize)) {
    // What waits is topped up to a full buffer and goes first, so that every call of the
    // file but the last still carries a buffer's worth at least.
    if (position > 0) {
      done = std::min(count, static_cast<std::size_t>(bufferSize - position));
      std::memcpy(buffer.get() + position, bytes, done);
      position += static_cast<std::int32_t>(done);
      filled += static_cast<std::int32_t>(done);
      if (!WriteFullBuffer()) return 0;
    }
    if (count - done >= static_cast<std::size_t>(bufferSize)) {
      try {
        while (done < count) {
          const auto part = static_cast<unsigned>(std::min<std::size_t>(count - done, std::size_t{1} << 30));
          file->Write(bytes + done, part);
          done += part;
          bufferStart = Clamp32(static_cast<std::uint64_t>(std::int64_t{bufferStart} + part));
        }
      } catch (const CFileException& e) {
        Keep(e);
        return 0;  // as with a full buffer: what failed is not written again
      }
      return 1;
    }
  }
  while (done < count) {
    // A full buffer waits until the next byte needs its room, as with WriteByte.
    if (position >= bufferSize && !WriteFullBuffer()) return 0;
    const std::size_t part = std::min(count - done, static_cast<std::size_t>(bufferSize - position));
    std::memcpy(buffer.get() + position, bytes + done, part);
    position += static_cast<std::int32_t>(part);
    filled += static_cast<std::int32_t>(part);
    done += part;
  }
  return 1;
}
