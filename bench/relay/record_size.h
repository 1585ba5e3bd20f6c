#pragma once
// The length of a record on the wire follows from its tag and, for cell records, from
// its rectangle. Shared by the baseline relay and the bench's counting readers, which
// know nothing of the server's own code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wire {

constexpr std::int32_t kTerminate = 0;
constexpr std::int32_t kSize = 1;
constexpr std::int32_t kCells = 2;
constexpr std::int32_t kInsertRow = 4;
constexpr std::size_t kCellsHeader = 20;
constexpr std::size_t kOneCellRecord = kCellsHeader + 2;

// The editor's wire extension: whole 32-bit words whose top byte is kExtension. A record
// is a header word (payload bytes in the low two bytes, the kind in the third) and the
// payload, three bytes to a word, the last one padded with zeros.
constexpr std::uint8_t kExtension = 0xE5;
constexpr std::uint8_t kExtHello = 1;
constexpr std::uint8_t kExtConfirm = 2;
constexpr std::uint8_t kExtCursor = 3;

// The kind of an extension header word; 0 for a word of the original records.
std::uint8_t ExtensionKind(std::int32_t word);

std::int32_t ReadInt(const std::uint8_t* p);
void AppendInt(std::vector<std::uint8_t>& out, std::int32_t value);

// The whole record's size in bytes once enough of its head is there (4 bytes, or 20 for
// a cell record); nothing before that. An inverted rectangle carries no cells.
std::optional<std::uint64_t> RecordSize(const std::uint8_t* head, std::size_t available);

// A one-cell REC_CELLS record at (x, y).
std::vector<std::uint8_t> OneCell(int x, int y, std::uint16_t value);

// An announcement of version 1 with the given alias (at most a few bytes).
std::vector<std::uint8_t> ExtHello(const std::string& alias);
// A cursor move to (column, row) with no selection.
std::vector<std::uint8_t> ExtCursor(int column, int row);

// REC_SIZE and the head of the whole-picture REC_CELLS: the greeting without its cells.
std::vector<std::uint8_t> GreetingHead(int width, int height);

}  // namespace wire
