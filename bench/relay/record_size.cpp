/*
 * Builds and measures wire records made of little-endian 32-bit words. RecordSize tells a reader
 * where a record ends from its first bytes, and the builders lay their records out to match, so a
 * change to one side needs the same change to the other.
 */
#include "record_size.h"

namespace wire {

std::int32_t ReadInt(const std::uint8_t* p) {
  // Bytes are widened to unsigned before shifting, so a high top byte does not shift into a sign
  // bit, and the host's byte order does not matter.
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                   std::uint32_t{p[3]} << 24);
}

void AppendInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint8_t ExtensionKind(std::int32_t word) {
  const auto w = static_cast<std::uint32_t>(word);
  // The cast drops the marker byte: 0xE5030020 gives kind 3.
  return (w >> 24) == kExtension ? static_cast<std::uint8_t>(w >> 16) : 0;
}

std::optional<std::uint64_t> RecordSize(const std::uint8_t* head, std::size_t available) {
  if (available < 4) return std::nullopt;
  if (head[3] == kExtension) {
    const std::uint64_t payload = std::uint64_t{head[0]} | std::uint64_t{head[1]} << 8;
    // Rounded up to whole words: a payload of 32 bytes takes 11 words, 48 bytes with the header.
    // An empty payload leaves the header's 4.
    return 4 + 4 * ((payload + 2) / 3);
  }
  switch (ReadInt(head)) {
    case kSize:
      return 12;
    case kInsertRow:
      return 8;
    case kCells: {
      if (available < kCellsHeader) return std::nullopt;
      // Subtracted in 64 bits, since corners far apart would overflow 32.
      const std::int64_t width = std::int64_t{ReadInt(head + 12)} - ReadInt(head + 4);
      const std::int64_t height = std::int64_t{ReadInt(head + 16)} - ReadInt(head + 8);
      if (width <= 0 || height <= 0) return kCellsHeader;
      // Two bytes a cell: 80 x 200 gives 20 + 32000 = 32020.
      return kCellsHeader + 2 * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    }
    default:  // REC_TERMINATE and the tags nobody assigned: the tag alone
      return 4;
  }
}

std::vector<std::uint8_t> OneCell(int x, int y, std::uint16_t value) {
  std::vector<std::uint8_t> out;
  out.reserve(kOneCellRecord);
  // The right and bottom edges are exclusive, so x + 1 and y + 1 enclose one cell.
  for (const std::int32_t v : {kCells, x, y, x + 1, y + 1}) AppendInt(out, v);
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));  // attribute first
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  return out;
}

namespace {

// The payload must fit the 16-bit length. That length leaves out the zero padding, so a reader can
// tell padding from data.
std::vector<std::uint8_t> Extension(std::uint8_t kind, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(payload.size() & 0xFF),
                                static_cast<std::uint8_t>(payload.size() >> 8), kind, kExtension};
  for (std::size_t at = 0; at < payload.size(); at += 3) {
    for (std::size_t k = at; k < at + 3; ++k) out.push_back(k < payload.size() ? payload[k] : 0);
    out.push_back(kExtension);
  }
  return out;
}

}  // namespace

// The alias "bench" makes a payload of 4 + 4 + 2 + 5 = 15 bytes, hence 24 on the wire.
std::vector<std::uint8_t> ExtHello(const std::string& alias) {
  std::vector<std::uint8_t> payload;
  AppendInt(payload, 1);  // version
  AppendInt(payload, 0);  // id: the server gives it
  payload.push_back(static_cast<std::uint8_t>(alias.size() & 0xFF));
  payload.push_back(static_cast<std::uint8_t>(alias.size() >> 8));
  payload.insert(payload.end(), alias.begin(), alias.end());
  return Extension(kExtHello, payload);
}

std::vector<std::uint8_t> ExtCursor(int column, int row) {
  std::vector<std::uint8_t> payload;
  // id (the server's to fill), position, an empty selection, not idle
  for (const std::int32_t v : {0, column, row, 0, 0, 0, 0, 0}) AppendInt(payload, v);
  return Extension(kExtCursor, payload);
}

// These 32 bytes promise 2 * width * height bytes of cells, which must follow directly; a reader
// would otherwise take the next record for cells.
std::vector<std::uint8_t> GreetingHead(int width, int height) {
  std::vector<std::uint8_t> out;
  for (const std::int32_t v : {kSize, width, height, kCells, 0, 0, width, height}) AppendInt(out, v);
  return out;
}

}  // namespace wire
