#pragma once
// The layout of a session record file, shared by its writer and its reader.
//
//   header: the 8 bytes 'Q' 'R' 'E' 'C' 0D 0A 1A 0A, then the version, u32 LE
//   entry:  time in milliseconds since the recording began, u64 LE; kind, 1 byte;
//           length, u32 LE; then length bytes
//
// A picture entry (kind 0) holds a REC_SIZE and the REC_CELLS of the whole picture and
// stands for the picture as it was then (a resize is one); a change entry (kind 1)
// holds the records the server applied to its copy, read as a server reads them.
// Version 2 adds two kinds that change no cell: display (kind 2), one byte of the
// picture's display options (kDisplay*; none set when there is no such entry), and
// place (kind 3), the server's place at the entry after it as a u64 LE: the number of
// changes (bursts and resizes) it had applied. An entry without a place entry before it
// is at the place of the entry before plus one, the first at 0.

#include <cstddef>
#include <cstdint>

namespace SessionRecord {

constexpr std::uint8_t kMagic[8] = {'Q', 'R', 'E', 'C', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kOldestVersion = 1;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kEntryHeaderBytes = 13;

enum class Kind : std::uint8_t { picture = 0, change = 1, display = 2, place = 3 };

// The bits of a display entry's byte; the others are written 0 and read as nothing.
constexpr std::uint8_t kDisplayBlink = 1;         // bit 7 of an attribute blinks (8 backgrounds)
constexpr std::uint8_t kDisplayNineColumns = 2;   // a 9th pixel column after each glyph's 8
constexpr std::uint8_t kDisplayLegacyAspect = 4;  // the taller cells of the old 4:3 screens

// No entry is longer: a whole picture of the largest grid a record may hold fits.
constexpr std::uint32_t kMaxEntryBytes = 0x10000000;

}  // namespace SessionRecord

// How the recorded picture is shown: what a picture's own options are (CPicture).
struct SessionDisplay {
  bool iceColours = true;
  bool ninePixelColumns = false;
  bool legacyAspect = false;

  std::uint8_t Bits() const {
    return static_cast<std::uint8_t>((iceColours ? 0 : SessionRecord::kDisplayBlink) |
                                     (ninePixelColumns ? SessionRecord::kDisplayNineColumns : 0) |
                                     (legacyAspect ? SessionRecord::kDisplayLegacyAspect : 0));
  }
  static SessionDisplay FromBits(std::uint8_t bits) {
    return SessionDisplay{(bits & SessionRecord::kDisplayBlink) == 0, (bits & SessionRecord::kDisplayNineColumns) != 0,
                          (bits & SessionRecord::kDisplayLegacyAspect) != 0};
  }
};
