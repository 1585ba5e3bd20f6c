#pragma once
// What every PNG is made of: the signature, then chunks, each its data's length, a
// four-letter type, the data and the CRC of type and data. Numbers are big-endian.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Takes the next bytes of an image; false stops the writing.
using PngSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;

class CPngChunk {
 public:
  static bool PutSignature(const PngSink& sink);
  static bool Put(const PngSink& sink, const char type[4], const std::uint8_t* data, std::size_t size);
  static bool Put(const PngSink& sink, const char type[4], const std::vector<std::uint8_t>& data) {
    return Put(sink, type, data.data(), data.size());
  }
  static void Append32(std::vector<std::uint8_t>& out, std::uint32_t value);
  static void Append16(std::vector<std::uint8_t>& out, std::uint16_t value);
};
