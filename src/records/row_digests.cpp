/*
 * Reduces a picture to one 64-bit digest for each band of rows and carries the list as hexadecimal
 * text. Of packs each row into bytes and chains the rows of a band through Add; ToText and
 * FromText turn the list into text and back. The cut into bands depends on the height alone, so
 * two pictures of equal height are cut at the same rows.
 */
#include "records/row_digests.h"

#include <algorithm>

#include "model/cell_grid.h"

int CRowDigests::RowsPerBand(int height) {
  const auto bands = static_cast<int>(kMaxBands);
  // Rounded up, so the bands never outnumber kMaxBands: 4000 rows give 1 row a band, 4001 give 2
  // and so 2001 bands. At height 0 the division gives 0, and the floor lifts it to 1.
  return std::max(1, (height + bands - 1) / bands);
}

int CRowDigests::Bands(int height) {
  if (height <= 0) return 0;
  const int rows = RowsPerBand(height);
  return (height + rows - 1) / rows;
}

std::uint64_t CRowDigests::Add(std::uint64_t digest, const std::uint8_t* bytes, std::size_t count) {
  // FNV-1a: a copy that names its picture wrongly harms only what it is sent itself.
  for (std::size_t i = 0; i < count; ++i) digest = (digest ^ bytes[i]) * 0x100000001B3ull;
  return digest;
}

std::vector<std::uint64_t> CRowDigests::Of(const CCellGrid& grid) {
  const int rowsPerBand = RowsPerBand(grid.height);
  std::vector<std::uint64_t> digests;
  std::vector<cell> cells(static_cast<std::size_t>(std::max(grid.width, 0)));
  std::vector<std::uint8_t> bytes(2 * cells.size());
  for (int top = 0; top < grid.height; top += rowsPerBand) {
    // Each band starts afresh, so a changed row leaves the digests of the other bands as they
    // were.
    std::uint64_t digest = kStart;
    for (int y = top; y < std::min(top + rowsPerBand, grid.height); ++y) {
      grid.GetRow(0, y, cells.data(), grid.width);
      for (std::size_t x = 0; x < cells.size(); ++x) {
        bytes[2 * x] = static_cast<std::uint8_t>(CellAttribute(cells[x]));
        bytes[2 * x + 1] = static_cast<std::uint8_t>(CellCharacter(cells[x]));
      }
      digest = Add(digest, bytes.data(), bytes.size());
    }
    digests.push_back(digest);
  }
  return digests;
}

std::string CRowDigests::ToText(const std::vector<std::uint64_t>& digests) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(16 * digests.size());
  for (const std::uint64_t digest : digests)
    for (int shift = 60; shift >= 0; shift -= 4) text.push_back(kDigits[(digest >> shift) & 15]);
  return text;
}

std::optional<std::vector<std::uint64_t>> CRowDigests::FromText(const std::string& text, int bands) {
  // The loop below indexes digests by i / 16, so the length must match first: 2 bands take exactly
  // 32 characters.
  if (bands < 0 || text.size() != 16 * static_cast<std::size_t>(bands)) return std::nullopt;
  std::vector<std::uint64_t> digests(static_cast<std::size_t>(bands));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (value < 0) return std::nullopt;
    // The highest digit comes first, as ToText writes it.
    digests[i / 16] = (digests[i / 16] << 4) | static_cast<std::uint64_t>(value);
  }
  return digests;
}
