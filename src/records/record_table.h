#pragma once
// Every record of the stream, described once: the encoder, the decoder and the server's
// framer all take their lengths and fields from here.
//
// The original records: a tag and whole 32-bit fields, REC_CELLS then its cells.
//
// The extension: whole 32-bit words whose top byte is kExtensionMarker, so that a reader
// of the original records takes each of them as an unassigned tag and skips it. A record
// is a header word (marker, kind, payload length in bytes: bytes 2, 1-0) and then the
// payload, three bytes to a word in the word's low bytes, the last word padded with zeros.
// On the wire a word is its bytes from the lowest: a header "n0 n1 kind E5", a payload
// word "b0 b1 b2 E5". The payload holds the record's fields in order: an int is 4 bytes
// and an int64 8, little-endian; a text is a 2-byte length and that many bytes of UTF-8,
// and bytes are the same without the UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>

#include "records/records.h"

struct CRecordLayout {
  std::int32_t tag;
  const char* name;
  unsigned ints;      // 32-bit fields after the tag
  bool cells;         // the fields are a rectangle and its cells follow
  bool serverSkips;   // a server reads only the tag (the fields are read as tags)
};

inline constexpr std::array<CRecordLayout, 4> kRecordLayouts{{
    {REC_TERMINATE, "REC_TERMINATE", 0, false, false},
    {REC_SIZE, "REC_SIZE", 2, false, true},
    {REC_CELLS, "REC_CELLS", 4, true, false},
    {REC_INSERT_ROW, "REC_INSERT_ROW", 1, false, false},
}};

// The original record with this tag; null for an unassigned tag.
constexpr const CRecordLayout* FindRecordLayout(std::int32_t tag) {
  for (const CRecordLayout& layout : kRecordLayouts)
    if (layout.tag == tag) return &layout;
  return nullptr;
}

constexpr std::uint8_t kExtensionMarker = 0xE5;
// The extension's version this program speaks.
constexpr std::int32_t kExtensionVersion = 1;
// The longest payload a header can announce.
constexpr std::size_t kMaxExtensionPayload = 0xFFFF;
constexpr unsigned kPayloadBytesPerWord = 3;

constexpr bool IsExtensionWord(std::uint32_t word) { return (word >> 24) == kExtensionMarker; }
constexpr std::uint32_t ExtensionHeader(std::uint8_t kind, std::size_t payloadBytes) {
  return (std::uint32_t{kExtensionMarker} << 24) | (std::uint32_t{kind} << 16) |
         static_cast<std::uint32_t>(payloadBytes & 0xFFFF);
}
constexpr std::uint8_t HeaderKind(std::uint32_t word) { return static_cast<std::uint8_t>(word >> 16); }
constexpr std::size_t HeaderPayload(std::uint32_t word) { return word & 0xFFFF; }
// Bytes of a whole extension record whose payload is payloadBytes long, header included.
constexpr std::size_t ExtensionRecordBytes(std::size_t payloadBytes) {
  return kTagBytes * (1 + (payloadBytes + kPayloadBytesPerWord - 1) / kPayloadBytesPerWord);
}

enum class EField : std::uint8_t { kNone, kInt, kInt64, kText, kBytes };

// The extension's records. Who sends what: a copy announces with EXT_HELLO (id 0) before
// anything else and sends nothing more of the extension until the server's EXT_HELLO
// (its version, the copy's id) has arrived; the server answers only an EXT_HELLO.
enum EExtKind : std::uint8_t {
  EXT_HELLO = 1,        // version, id, alias
  EXT_CONFIRM = 2,      // count: the recipient's next count records were applied
  EXT_CURSOR = 3,       // id, column, row, selection left, top, right, bottom, idle
  EXT_JOIN = 4,         // id, colour, guest, alias
  EXT_LEAVE = 5,        // id
  EXT_CHAT = 6,         // id, time (unix seconds), alias, text
  EXT_REFUSED = 7,      // why the server refused what the recipient sent
  EXT_SIZE = 8,         // width, height: a copy asks the server to resize the picture
  EXT_DESCRIPTION = 9,  // title, author, group, date, comments (lines joined by LF)
  EXT_ERROR = 10,       // a protocol error: why, then the server ends the connection
  EXT_ALIVE = 11,       // nothing: either side, after a while of sending nothing
  EXT_RESUME = 12,      // session, token, confirmed, width, height, digests: a returning copy, before its EXT_HELLO
  EXT_SESSION = 13,     // session, token: the server, after its answer: what a returning copy names
  EXT_RESUMED = 14,     // applied: the server, after its answer to a copy it recognised
  EXT_LOST = 15,        // id: the server: that participant's connection was lost; it may return
  EXT_LOOK = 16,        // font name, palette, own glyphs' height and count, own glyphs
  EXT_CHANGED = 17,     // count: the server, in place of a returning copy's greeting: count REC_CELLS follow
};

struct CExtensionLayout {
  std::uint8_t kind;
  const char* name;
  std::array<EField, 8> fields;  // kNone ends the list
  // The longest text any field may hold, in bytes.
  std::size_t maxText;
  // The longest kBytes field, in bytes.
  std::size_t maxBytes = 0;
};

inline constexpr std::size_t kMaxAliasBytes = 200;
// The longest chat line, in characters (code points): a copy does not send a longer one
// and the server refuses it.
inline constexpr std::size_t kMaxChatChars = 500;
inline constexpr std::size_t kMaxChatBytes = 4 * kMaxChatChars;  // characters of up to 4 bytes
// A look's font name is a SAUCE record's (22 characters of code page 437, 3 bytes each in
// UTF-8); its own glyphs are at most 512 of 32 rows.
inline constexpr std::size_t kMaxFontNameBytes = 3 * 22;
inline constexpr std::size_t kMaxLookGlyphBytes = 512 * 32;

// The digests of the bands of rows a returning copy names (see records/row_digests.h).
inline constexpr std::size_t kMaxDigestText = 16 * 4000;

inline constexpr std::array<CExtensionLayout, 17> kExtensionLayouts{{
    {EXT_HELLO, "EXT_HELLO", {EField::kInt, EField::kInt, EField::kText}, kMaxAliasBytes},
    {EXT_CONFIRM, "EXT_CONFIRM", {EField::kInt}, 0},
    {EXT_CURSOR,
     "EXT_CURSOR",
     {EField::kInt, EField::kInt, EField::kInt, EField::kInt, EField::kInt, EField::kInt, EField::kInt,
      EField::kInt},
     0},
    {EXT_JOIN, "EXT_JOIN", {EField::kInt, EField::kInt, EField::kInt, EField::kText}, kMaxAliasBytes},
    {EXT_LEAVE, "EXT_LEAVE", {EField::kInt}, 0},
    {EXT_CHAT, "EXT_CHAT", {EField::kInt, EField::kInt64, EField::kText, EField::kText}, kMaxChatBytes},
    {EXT_REFUSED, "EXT_REFUSED", {EField::kText}, 1000},
    {EXT_SIZE, "EXT_SIZE", {EField::kInt, EField::kInt}, 0},
    {EXT_DESCRIPTION,
     "EXT_DESCRIPTION",
     {EField::kText, EField::kText, EField::kText, EField::kText, EField::kText},
     255 * 65},
    {EXT_ERROR, "EXT_ERROR", {EField::kText}, 1000},
    {EXT_ALIVE, "EXT_ALIVE", {}, 0},
    {EXT_RESUME,
     "EXT_RESUME",
     {EField::kInt64, EField::kInt64, EField::kInt64, EField::kInt, EField::kInt, EField::kText},
     kMaxDigestText},
    {EXT_SESSION, "EXT_SESSION", {EField::kInt64, EField::kInt64}, 0},
    {EXT_RESUMED, "EXT_RESUMED", {EField::kInt64}, 0},
    {EXT_LOST, "EXT_LOST", {EField::kInt}, 0},
    {EXT_LOOK,
     "EXT_LOOK",
     {EField::kText, EField::kBytes, EField::kInt, EField::kInt, EField::kBytes},
     kMaxFontNameBytes,
     kMaxLookGlyphBytes},
    {EXT_CHANGED, "EXT_CHANGED", {EField::kInt}, 0},
}};

constexpr const CExtensionLayout* FindExtensionLayout(std::uint8_t kind) {
  for (const CExtensionLayout& layout : kExtensionLayouts)
    if (layout.kind == kind) return &layout;
  return nullptr;
}
