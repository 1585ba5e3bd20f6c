#pragma once
// Byte-by-byte reading for the formats that parse a structure: Next says whether the
// byte it hands out belongs to the data, so a parser never takes the stream's filler
// past the end (or the end of an empty file) for data.

#include <cstdint>

#include "formats/byte_stream.h"

class CByteReader {
 public:
  explicit CByteReader(CByteStream& stream) : m_stream(stream), m_ended(stream.dataEnd <= 0) {}

  bool Next(std::uint8_t& b) {
    if (m_ended) return false;
    b = m_stream.ReadByte();
    // The last byte of the data comes together with endOfData; the next one does not.
    m_ended = m_stream.endOfData != 0;
    return true;
  }
  bool AtEnd() const { return m_ended; }

 private:
  CByteStream& m_stream;
  bool m_ended;
};
