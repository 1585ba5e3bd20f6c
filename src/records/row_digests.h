#pragma once
// What a returning copy names of the picture it last had from the server, so that the
// server sends only the rows that differ: one 64-bit digest for each band of rows (as
// many rows a band as keep the bands within one record), written as hexadecimal text.
// Both ends digest the cells as they travel, attribute byte then character byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/record_table.h"

class CCellGrid;

class CRowDigests {
 public:
  // The most bands one record names (16 hexadecimal digits each).
  static constexpr std::size_t kMaxBands = 4000;
  static_assert(16 * kMaxBands == kMaxDigestText);

  // Rows a band holds for a picture this tall: every band but the last holds as many.
  static int RowsPerBand(int height);
  static int Bands(int height);

  // Digest of bytes, going on from digest (start from kStart).
  static constexpr std::uint64_t kStart = 0xCBF29CE484222325ull;
  static std::uint64_t Add(std::uint64_t digest, const std::uint8_t* bytes, std::size_t count);

  // The digests of every band of grid, in order.
  static std::vector<std::uint64_t> Of(const CCellGrid& grid);

  static std::string ToText(const std::vector<std::uint64_t>& digests);
  // Exactly bands digests from text; nothing when it holds another number or a character
  // that is no lower-case hexadecimal digit.
  static std::optional<std::vector<std::uint64_t>> FromText(const std::string& text, int bands);
};
