// The records of the wire extension: their bytes, the reader that puts them back
// together from the words a reader of the original records skips, and its refusals.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/extension_reader.h"
#include "records/extension_record.h"
#include "records/look_record.h"
#include "records/record_decoder.h"
#include "records/record_framer.h"
#include "record_log.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const CExtensionRecord& record) {
  Bytes out;
  record.AppendTo(out);
  return out;
}

// Feeds bytes to a reader word by word; the records it completed, or the error.
struct Read {
  std::vector<CExtensionRecord> records;
  // Stays empty unless the reader refuses a word, so the tests compare it with "" to mean no
  // error.
  std::string error;
};
// Each call starts a fresh reader and stops at the first error, keeping the records completed
// before it. Only full words are fed: one to three bytes left at the end are ignored.
Read ReadWords(const Bytes& bytes) {
  CExtensionReader reader;
  Read read;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    // The low byte comes first, so 0D 00 01 E5 becomes 0xE501000D. The top byte is widened to
    // unsigned before its shift, because as a promoted int 0xE5 << 24 would not fit.
    const std::uint32_t word = bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (std::uint32_t{bytes[i + 3]} << 24);
    const CExtensionReader::Status status = reader.Take(word);
    if (status == CExtensionReader::Status::kRecord) read.records.push_back(reader.Record());
    if (status == CExtensionReader::Status::kError) {
      read.error = reader.Error();
      break;
    }
  }
  return read;
}

// The first word holds the length, 0D 00 for 13, then the kind and the marker E5. Each later word
// carries three payload bytes and a marker: version in four bytes, id in four, text length 03 00,
// then 41 6E 6E. That is 4 + 4 + 2 + 3 = 13 bytes; five words hold 15, so the last two are zero
// padding.
TEST(ExtensionRecords, TheWorkedExampleOfTheGuide) {
  // EXT_HELLO of version 1, id 0, alias "Ann": 13 bytes of payload in five words.
  const Bytes expected{0x0D, 0x00, 0x01, 0xE5, 0x01, 0x00, 0x00, 0xE5, 0x00, 0x00, 0x00, 0xE5,
                       0x00, 0x00, 0x03, 0xE5, 0x00, 0x41, 0x6E, 0xE5, 0x6E, 0x00, 0x00, 0xE5};
  EXPECT_EQ(Encode(CExtensionRecord{EXT_HELLO, {1, 0}, {"Ann"}}), expected);
}

// The records are joined into one stream for one reader, so a record that left anything behind
// would spoil the next. Their values include a negative number, one beyond 32 bits, empty texts,
// zero bytes inside a text and payloads of many words.
TEST(ExtensionRecords, EveryKindComesBackAsItWent) {
  const std::vector<CExtensionRecord> records{
      {EXT_HELLO, {1, 7}, {"Ann"}},
      {EXT_CONFIRM, {3}, {}},
      {EXT_CURSOR, {7, 5, -1, 0, 0, 4, 2, 1}, {}},
      {EXT_JOIN, {7, 12, 0}, {"\xC3\xA9l\xC3\xA8ve"}},
      {EXT_LEAVE, {7}, {}},
      {EXT_CHAT, {7, std::int64_t{1} << 40}, {"Ann", std::string(2000, 'x')}},
      {EXT_REFUSED, {}, {"too fast"}},
      {EXT_SIZE, {120, 40}, {}},
      {EXT_DESCRIPTION, {}, {"title", "", "group", "20261225", "one\ntwo"}},
      {EXT_ERROR, {}, {""}},
      {EXT_LOOK, {8, 256}, {"IBM VGA50", std::string(48, '\x80'), std::string(2048, '\0')}},
  };
  Bytes all;
  for (const auto& r : records) {
    const Bytes one = Encode(r);
    ASSERT_EQ(one.size() % 4, 0u);
    // Each fourth byte must be the marker, in the header word and the payload words alike; the
    // test of the original reader below depends on it.
    for (std::size_t i = 3; i < one.size(); i += 4) ASSERT_EQ(one[i], kExtensionMarker);
    all.insert(all.end(), one.begin(), one.end());
  }
  const Read read = ReadWords(all);
  ASSERT_EQ(read.error, "");
  // An assertion and not an expectation, because the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(read.records.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(read.records[i].kind, records[i].kind);
    EXPECT_EQ(read.records[i].ints, records[i].ints);
    EXPECT_EQ(read.records[i].texts, records[i].texts);
  }
}

// The original decoder takes each word for a 32-bit tag. The marker E5 is the top byte, which sets
// the sign bit, so the tag is negative whatever the other three bytes hold, and each word costs
// exactly one unknown-tag event in either role.
TEST(ExtensionRecords, AReaderOfTheOriginalRecordsSkipsEveryWord) {
  Bytes bytes = Encode(CExtensionRecord{EXT_CHAT, {1, 2}, {"a", "hello there"}});
  const std::size_t words = bytes.size() / 4;
  for (CRecordDecoder::Role role : {CRecordDecoder::Role::kClient, CRecordDecoder::Role::kServer}) {
    CRecordLog log;
    CRecordDecoder decoder(log, role);
    const auto result = decoder.Feed(bytes.data(), bytes.size());
    EXPECT_EQ(result.status, CRecordDecoder::Status::kContinue);
    EXPECT_EQ(log.events.size(), words);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with "tag -".
    for (const std::string& e : log.events) EXPECT_EQ(e.rfind("tag -", 0), 0u) << e;
  }
  // A server's framer relays none of it and hands every word on as it came.
  CRecordFramer framer(80, 25);
  Bytes whole, extension;
  for (std::size_t at = 0; at < bytes.size();) {
    // Feed returns with kExtension before the stream need be used up, so the loop goes on from
    // what it consumed, while the extension bytes gather in one buffer.
    const auto result = framer.Feed(bytes.data() + at, bytes.size() - at, whole, &extension);
    EXPECT_EQ(result.status, CRecordFramer::Status::kExtension);
    at += result.consumed;
  }
  EXPECT_TRUE(whole.empty());
  EXPECT_EQ(extension, bytes);
}

TEST(ExtensionRecords, BrokenRecordsAreRefusedWithAReason) {
  // The length is written from the payload before the padding is added, as the reader needs the
  // true size to tell fields from filler. A payload of {1, 0} gives length 2 and one payload word,
  // 01 00 00 E5.
  auto withPayload = [](std::uint8_t kind, Bytes payload) {
    Bytes out{static_cast<std::uint8_t>(payload.size()), static_cast<std::uint8_t>(payload.size() >> 8), kind, 0xE5};
    while (payload.size() % 3 != 0) payload.push_back(0);
    for (std::size_t i = 0; i < payload.size(); i += 3) out.insert(out.end(), {payload[i], payload[i + 1], payload[i + 2], 0xE5});
    return out;
  };
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The bytes are written by hand because AppendTo is not meant to yield them. EXT_CONFIRM has one
  // four-byte number, so two bytes are too few and five too many. The text of {9, 0, 'a'} claims
  // nine bytes and has one. C0 80 is an overlong form of zero, and ED A0 80 would be U+D800.
  const std::vector<Case> cases{
      {"a word without the marker", {0x04, 0x00, 0x02, 0xE5, 0x01, 0x00, 0x00, 0x00}},
      {"fields cut short", withPayload(EXT_CONFIRM, {1, 0})},
      {"bytes after the fields", withPayload(EXT_CONFIRM, {1, 0, 0, 0, 9})},
      {"a text longer than it is", withPayload(EXT_REFUSED, {9, 0, 'a'})},
      {"text that is not UTF-8", withPayload(EXT_REFUSED, {2, 0, 0xC0, 0x80})},
      {"a surrogate", withPayload(EXT_REFUSED, {3, 0, 0xED, 0xA0, 0x80})},
      {"padding that is not zero", Bytes{0x01, 0x00, 0x05, 0xE5, 0x01, 0x07, 0x00, 0xE5}},
      {"a font name longer than a look's", [&] {
         Bytes payload{67, 0};
         payload.insert(payload.end(), 67, 'n');
         return withPayload(EXT_LOOK, payload);
       }()},
  };
  // Only the presence of a reason is checked, so its wording may change freely.
  for (const Case& c : cases) EXPECT_NE(ReadWords(c.bytes).error, "") << c.what;
  // A kind this end does not know is passed over by its length.
  const Bytes unknown = withPayload(200, {1, 2, 3, 4});
  Bytes both = unknown;
  const Bytes leave = Encode(CExtensionRecord{EXT_LEAVE, {4}, {}});
  both.insert(both.end(), leave.begin(), leave.end());
  const Read read = ReadWords(both);
  // The four bytes of kind 200 take two payload words. Skipping one too few or too many would lose
  // the start of the record behind them.
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].kind, EXT_LEAVE);
}

// The string has characters of one, two, three and four bytes: ten bytes, but a count of 4. E2 82
// is refused because E2 opens a sequence of three.
TEST(ExtensionRecords, Utf8CountsCharacters) {
  std::size_t n = 0;
  EXPECT_TRUE(IsValidUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", &n));
  EXPECT_EQ(n, 4u);
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

// A look travels whole, its name as code page 437 comes back, and fields that are no look
// are refused when read back as one: the record's bounds hold at the reader.
TEST(ExtensionRecords, ALookComesBackAsItWentAndWhatIsNoLookIsRefused) {
  CPictureLook look = CPictureLook::Standard();
  look.fontName = "IBM EGA \x9B";  // a code-page-437 character: UTF-8 on the wire
  look.palette[5] = 1;
  look.ownHeight = 12;
  look.ownCount = 512;
  // One byte for each row of each glyph, so the size must equal ownCount times ownHeight, here
  // 6144.
  look.ownGlyphs.assign(512 * 12, 0x3C);
  const Read read = ReadWords(Encode(LookRecord(look)));
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.records.size(), 1u);
  // Byte 9B is the cent sign in code page 437, U+00A2, which UTF-8 writes as C2 A2. The comparison
  // below shows that it is turned back.
  EXPECT_EQ(read.records[0].Text(0), "IBM EGA \xC2\xA2");
  EXPECT_EQ(LookOfRecord(read.records[0]), look);

  struct Case {
    const char* what;
    CExtensionRecord record;
  };
  // Most cases break one bound and keep the rest in step: 33 * 256 and 8 * 300 are the very sizes
  // of their glyph texts, so only the height or the count is at fault. 2047 is one short of 8 *
  // 256, and -8 * -256 has a positive product, so checking the product alone would not do.
  const std::vector<Case> noLooks{
      {"a palette of 47 bytes", {EXT_LOOK, {0, 0}, {"", std::string(47, 'a'), ""}}},
      {"glyphs without a height", {EXT_LOOK, {0, 0}, {"", std::string(48, 'a'), "x"}}},
      {"glyphs fewer than they should be", {EXT_LOOK, {8, 256}, {"", std::string(48, 'a'), std::string(2047, 'x')}}},
      {"glyphs 33 rows high", {EXT_LOOK, {33, 256}, {"", std::string(48, 'a'), std::string(33 * 256, 'x')}}},
      {"300 glyphs", {EXT_LOOK, {8, 300}, {"", std::string(48, 'a'), std::string(2400, 'x')}}},
      {"a height below zero", {EXT_LOOK, {-8, -256}, {"", std::string(48, 'a'), ""}}},
  };
  for (const Case& c : noLooks) {
    const Read back = ReadWords(Encode(c.record));
    // The reader must accept these, as their fields are well formed on the wire; the refusal
    // belongs to LookOfRecord.
    ASSERT_EQ(back.records.size(), 1u) << c.what;
    EXPECT_FALSE(LookOfRecord(back.records[0])) << c.what;
  }
}

}  // namespace
