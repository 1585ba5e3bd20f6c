/*
 * Hands a sink the pieces of a PNG in file order, the signature in one call and each chunk in two
 * or three, and stops at the first refusal, by when part of a chunk may already have gone out.
 */
#include "view_renderer/png_chunk.h"

#include <zlib.h>

bool CPngChunk::PutSignature(const PngSink& sink) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return sink(kSignature, sizeof kSignature);
}

bool CPngChunk::Put(const PngSink& sink, const char type[4], const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> head;
  Append32(head, static_cast<std::uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(type), 4);
  // An empty vector's data() may be null, and crc32 given a null buffer returns its starting
  // value, which would lose the CRC of the type; IEND is such a chunk.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<std::uint8_t> tail;
  Append32(tail, static_cast<std::uint32_t>(crc));
  if (!sink(head.data(), head.size())) return false;
  if (size > 0 && !sink(data, size)) return false;
  return sink(tail.data(), tail.size());
}

void CPngChunk::Append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void CPngChunk::Append16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
