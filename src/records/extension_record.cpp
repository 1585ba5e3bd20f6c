/*
 * Turns extension records into wire bytes and back, both directions driven by the field table that
 * FindExtensionLayout returns for a kind. AppendTo builds the payload first, because the header
 * needs its length, and then cuts it into marked words. Parse takes the bare payload, with header,
 * markers and padding already removed, and checks every length before reading. Texts also have to
 * pass IsValidUtf8 there.
 */
#include "records/extension_record.h"

#include <algorithm>

const std::string& CExtensionRecord::Text(std::size_t i) const {
  static const std::string kEmpty;
  return i < texts.size() ? texts[i] : kEmpty;
}

void CExtensionRecord::AppendTo(std::vector<std::uint8_t>& out) const {
  const CExtensionLayout* layout = FindExtensionLayout(kind);
  // An unknown kind appends nothing at all, not even a header.
  if (layout == nullptr) return;
  std::vector<std::uint8_t> payload;
  std::size_t nInt = 0, nText = 0;
  for (EField field : layout->fields) {
    if (field == EField::kInt || field == EField::kInt64) {
      const auto v = static_cast<std::uint64_t>(Int(nInt++));
      const int bytes = field == EField::kInt ? 4 : 8;
      // Low byte first: 258 as a kInt becomes 02 01 00 00.
      for (int b = 0; b < bytes; ++b) payload.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    } else if (field == EField::kText || field == EField::kBytes) {
      const std::string& text = Text(nText++);
      const std::size_t length = std::min(text.size(), field == EField::kText ? layout->maxText : layout->maxBytes);
      // Two length bytes, low one first: 300 is written as 2C 01.
      payload.push_back(static_cast<std::uint8_t>(length));
      payload.push_back(static_cast<std::uint8_t>(length >> 8));
      payload.insert(payload.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
  }
  // Takes the payload size before padding, which is what tells real bytes from the zeros that fill
  // the last word.
  const std::uint32_t header = ExtensionHeader(kind, payload.size());
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(header >> (8 * b)));
  for (std::size_t at = 0; at < payload.size(); at += kPayloadBytesPerWord) {
    for (std::size_t b = 0; b < kPayloadBytesPerWord; ++b)
      out.push_back(at + b < payload.size() ? payload[at + b] : 0);
    out.push_back(kExtensionMarker);
  }
}

std::optional<CExtensionRecord> CExtensionRecord::Parse(std::uint8_t kind, const std::uint8_t* payload,
                                                         std::size_t size) {
  const CExtensionLayout* layout = FindExtensionLayout(kind);
  if (layout == nullptr) return std::nullopt;
  CExtensionRecord record;
  record.kind = kind;
  std::size_t pos = 0;
  for (EField field : layout->fields) {
    if (field == EField::kInt || field == EField::kInt64) {
      const std::size_t bytes = field == EField::kInt ? 4 : 8;
      // pos never passes size, since each advance is checked first, so this unsigned subtraction
      // cannot wrap.
      if (size - pos < bytes) return std::nullopt;
      std::uint64_t v = 0;
      for (std::size_t b = 0; b < bytes; ++b) v |= std::uint64_t{payload[pos + b]} << (8 * b);
      pos += bytes;
      // Going through int32_t restores the sign of a four-byte field: FF FF FF FF becomes -1, not
      // 4294967295.
      record.ints.push_back(field == EField::kInt ? std::int64_t{static_cast<std::int32_t>(v)}
                                                  : static_cast<std::int64_t>(v));
    } else if (field == EField::kText || field == EField::kBytes) {
      const bool text = field == EField::kText;
      if (size - pos < 2) return std::nullopt;
      const std::size_t length = payload[pos] | (std::size_t{payload[pos + 1]} << 8);
      pos += 2;
      if (length > (text ? layout->maxText : layout->maxBytes) || size - pos < length) return std::nullopt;
      std::string bytes(reinterpret_cast<const char*>(payload + pos), length);
      pos += length;
      if (text && !IsValidUtf8(bytes)) return std::nullopt;
      record.texts.push_back(std::move(bytes));
    }
  }
  // Bytes left over after the last field make the whole record invalid.
  if (pos != size) return std::nullopt;
  return record;
}

bool IsValidUtf8(const std::string& text, std::size_t* characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte and its followers must all be present: with two bytes left, a three-byte form
    // (more = 2) fails here.
    if (text.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the number of following bytes, this refuses overlong forms: C0 80 decodes to 0,
    // below the 0x80 a two-byte form must reach. E2 82 AC gives 0x20AC and passes.
    if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  // Written only on success; after a false result the caller's count is unchanged.
  if (characters != nullptr) *characters = count;
  return true;
}
