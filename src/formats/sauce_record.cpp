/*
 * Turns the SAUCE record at the end of a file into fields, and the fields back into bytes for
 * saving. ReadFrom works backwards from the file's end through the record, the comment block and
 * the end-of-file byte, lowering the data length with each one found; Encode puts the three out in
 * forward order. The text fields keep the file's code page 437 bytes, and only the two description
 * methods convert to and from UTF-8.
 */
#include "formats/sauce_record.h"

#include <algorithm>
#include <cstring>

#include "base/file.h"
#include "model/code_page_437.h"

namespace {

constexpr std::uint8_t kEndOfFile = 26;

std::string Field(const std::uint8_t* p, int size) {
  std::string s(reinterpret_cast<const char*>(p), static_cast<std::size_t>(size));
  // Fields are padded with spaces; some writers pad with zeros instead.
  const std::size_t nul = s.find('\0');
  // The cut at the first zero comes before the trimming, so "AB", two spaces, a zero and leftover
  // bytes give "AB".
  if (nul != std::string::npos) s.resize(nul);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Appends exactly size bytes whatever the text's length, cutting a longer one, because ReadFrom
// finds every field by a fixed offset.
void PutField(std::vector<std::uint8_t>& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
}

// The low byte comes first: 0x50 0x01 reads as 0x0150, 336.
std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void PutWord(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Reads exactly count bytes at offset; false when the file holds fewer.
bool ReadAt(CFile& file, std::uint64_t offset, std::uint8_t* into, unsigned count) {
  file.Seek(static_cast<std::int64_t>(offset), CFile::begin);
  unsigned got = 0;
  // A short read is continued from where it stopped; only a read of 0 bytes counts as the end.
  while (got < count) {
    const unsigned n = file.Read(into + got, count - got);
    if (n == 0) return false;
    got += n;
  }
  return true;
}

}  // namespace

std::uint64_t CSauceRecord::ReadFrom(CFile& file) {
  *this = CSauceRecord();
  const std::uint64_t length = file.GetLength();
  std::uint64_t dataEnd = length;
  std::uint8_t r[kRecordSize];
  // The length is tested first because length - kRecordSize is unsigned and would wrap for a file
  // under 128 bytes.
  if (length >= kRecordSize && ReadAt(file, length - kRecordSize, r, kRecordSize) &&
      std::memcmp(r, "SAUCE", 5) == 0) {
    present = true;
    title = Field(r + 7, 35);
    author = Field(r + 42, 20);
    group = Field(r + 62, 20);
    date = Field(r + 82, 8);
    // The top byte is widened before its shift, since as an int it could run into the sign bit.
    fileSize = static_cast<std::uint32_t>(r[90] | (r[91] << 8) | (r[92] << 16)) |
               (static_cast<std::uint32_t>(r[93]) << 24);
    dataType = r[94];
    fileType = r[95];
    tInfo1 = Word(r + 96);
    tInfo2 = Word(r + 98);
    tInfo3 = Word(r + 100);
    tInfo4 = Word(r + 102);
    const int commentLines = r[104];
    flags = r[105];
    fontName = Field(r + 106, 22);
    dataEnd = length - kRecordSize;

    // The comment block sits right before the record, but only when it is all there and
    // says so: a count that claims more than the file holds keeps the data whole.
    const std::uint64_t block = 5 + std::uint64_t{kCommentLineSize} * static_cast<unsigned>(commentLines);
    // Two comment lines make a block of 5 + 2 * 64 = 133 bytes. In a 1000-byte file the record
    // starts at 872, so the block is looked for at 739. Without the "COMNT" mark there, comments
    // stay empty and those bytes count as data.
    if (commentLines > 0 && dataEnd >= block) {
      std::vector<std::uint8_t> b(static_cast<std::size_t>(block));
      if (ReadAt(file, dataEnd - block, b.data(), static_cast<unsigned>(block)) &&
          std::memcmp(b.data(), "COMNT", 5) == 0) {
        for (int i = 0; i < commentLines; ++i)
          comments.push_back(Field(b.data() + 5 + i * kCommentLineSize, kCommentLineSize));
        dataEnd -= block;
      }
    }
    std::uint8_t eof = 0;
    // At most one such byte is taken off; another 26 before it remains data.
    if (dataEnd > 0 && ReadAt(file, dataEnd - 1, &eof, 1) && eof == kEndOfFile) --dataEnd;
  }
  // CByteStream takes the file's position as its start, and the length returned here counts from
  // 0.
  file.Seek(0, CFile::begin);
  return dataEnd;
}

std::vector<std::uint8_t> CSauceRecord::Encode() const {
  std::vector<std::uint8_t> out;
  out.push_back(kEndOfFile);
  // The count is stored in a single byte, so comments past 255 are left out; the same number is
  // written into the record below, so that ReadFrom can work out the block's size.
  const std::size_t lines = std::min<std::size_t>(comments.size(), kMaxComments);
  if (lines > 0) {
    PutField(out, "COMNT", 5);
    for (std::size_t i = 0; i < lines; ++i) PutField(out, comments[i], kCommentLineSize);
  }
  PutField(out, "SAUCE", 5);
  PutField(out, "00", 2);
  PutField(out, title, 35);
  PutField(out, author, 20);
  PutField(out, group, 20);
  PutField(out, date, 8);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((fileSize >> (8 * i)) & 0xFF));
  out.push_back(dataType);
  out.push_back(fileType);
  PutWord(out, tInfo1);
  PutWord(out, tInfo2);
  PutWord(out, tInfo3);
  PutWord(out, tInfo4);
  out.push_back(static_cast<std::uint8_t>(lines));
  out.push_back(flags);
  // TInfoS is a zero-terminated string, not space padded.
  for (std::size_t i = 0; i < 22; ++i)
    out.push_back(i < fontName.size() ? static_cast<std::uint8_t>(fontName[i]) : 0);
  return out;
}

int CSauceRecord::Width() const {
  if (!present) return 0;
  // A FileType of 80 means 160 columns, so this type can give only even widths, up to 510.
  if (dataType == kBinaryText) return 2 * fileType;
  if (dataType == kCharacter) return tInfo1;
  return 0;
}

namespace {

// Puts value into the bits of mask where wanted, or other where the bits said value.
std::uint8_t Choose(std::uint8_t flags, std::uint8_t mask, std::uint8_t value, std::uint8_t other, bool wanted) {
  if (wanted) return static_cast<std::uint8_t>((flags & ~mask) | value);
  // With the spacing mask and nine false, 0x05 becomes 0x03, bit 0 kept, while 0x01 names no
  // spacing and stays 0x01.
  if ((flags & mask) == value) return static_cast<std::uint8_t>((flags & ~mask) | other);
  return flags;
}

}  // namespace

void CSauceRecord::SetNinePixel(bool nine) { flags = Choose(flags, kSpacingMask, kSpacing9, kSpacing8, nine); }

void CSauceRecord::SetLegacyAspect(bool legacy) {
  flags = Choose(flags, kAspectMask, kAspectLegacy, kAspectSquare, legacy);
}

bool CSauceRecord::HasText() const {
  return !title.empty() || !author.empty() || !group.empty() || !date.empty() || !comments.empty();
}

// The order of the five texts is the one TakeDescriptionTexts reads them back in.
std::vector<std::string> CSauceRecord::DescriptionTexts() const {
  std::string joined;
  for (std::size_t i = 0; i < comments.size(); ++i) joined += (i == 0 ? "" : "\n") + comments[i];
  return {Cp437ToUtf8(title), Cp437ToUtf8(author), Cp437ToUtf8(group), Cp437ToUtf8(date), Cp437ToUtf8(joined)};
}

void CSauceRecord::TakeDescriptionTexts(const std::vector<std::string>& texts) {
  if (texts.size() < 5) return;
  title = Utf8ToCp437(texts[0]);
  author = Utf8ToCp437(texts[1]);
  group = Utf8ToCp437(texts[2]);
  date = Utf8ToCp437(texts[3]);
  comments.clear();
  const std::string joined = Utf8ToCp437(texts[4]);
  // at may equal the size, so that a closing LF yields a last empty line: "a" and LF give "a" and
  // "". An empty text would pass that test too and add one empty comment, hence the separate
  // check. Long lines stay whole here and are cut to 64 bytes by Encode.
  for (std::size_t at = 0; !texts[4].empty() && at <= joined.size();) {
    const std::size_t end = std::min(joined.find('\n', at), joined.size());
    comments.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
}
