/*
 * Reads a file byte by byte through a buffered stream and feeds each byte to a small state
 * machine, whose state is local to the Load call.
 */
#include "formats/ansi_format.h"

#include <cstdint>

#include "formats/byte_stream.h"

namespace {

constexpr int kBufferSize = 4096;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBracket = '[';

enum ScanState { plainText = 0, escapeSeen = 1, sequenceIntroduced = 2 };

// ESC then '[' takes the state from 0 through 1 to 2; other pairs leave it as it is, so 2 is
// final.
ScanState Advance(ScanState state, std::uint8_t b) {
  if (state == plainText && b == kEscape) return escapeSeen;
  if (state == escapeSeen && b == kBracket) return sequenceIntroduced;
  return state;
}

}  // namespace

CAnsiFormat::CAnsiFormat() : CFileFormat("Ansi", 4) {}

CAnsiFormat::~CAnsiFormat() = default;

BOOL CAnsiFormat::Save(CFile&, std::vector<CPicture*>&, CScreenMode&) { return 1; }

BOOL CAnsiFormat::Load(CFile& file, std::vector<CPicture*>&, CScreenMode&) {
  // Replaces an exception kept from an earlier call before the stream is given a pointer to it.
  fileError = CFileException();
  CByteStream stream(file, kBufferSize, &fileError);
  ScanState state = plainText;
  for (;;) {
    const std::uint8_t b = stream.ReadByte();
    if (stream.endOfData) break;  // the final byte is not scanned
    state = Advance(state, b);
  }
  return 1;
}
