#pragma once
// The layout of a session record file, shared by its writer and its reader.
//
//   header: the 8 bytes 'Q' 'R' 'E' 'C' 0D 0A 1A 0A, then the version, u32 LE
//   entry:  time in milliseconds since the recording began, u64 LE; kind, 1 byte;
//           length, u32 LE; then length bytes of wire records
//
// A picture entry (kind 0) holds a REC_SIZE and the REC_CELLS of the whole picture and
// stands for the picture as it was then; a change entry (kind 1) holds the records the
// server applied to its copy, read as a server reads them.

#include <cstddef>
#include <cstdint>

namespace SessionRecord {

constexpr std::uint8_t kMagic[8] = {'Q', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kEntryHeaderBytes = 13;

enum class Kind : std::uint8_t { picture = 0, change = 1 };

// No entry is longer: a whole picture of the largest grid a record may hold fits.
constexpr std::uint32_t kMaxEntryBytes = 0x10000000;

}  // namespace SessionRecord
