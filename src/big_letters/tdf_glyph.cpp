/*
 * Decodes one letter's byte stream into a rectangle of cells. Parse gathers rows of uneven length
 * first, because the box is the larger of the declared size and what the rows really use, and then
 * copies them into one flat array. Both limits are enforced while reading, so a long stream is
 * refused early, and once more on the final box.
 */
#include "big_letters/tdf_glyph.h"

#include <algorithm>

#include "base/translation.h"

bool CTdfGlyph::Parse(const std::uint8_t* data, std::size_t size, std::size_t offset, bool colour,
                      CTdfGlyph& glyph, std::string& error) {
  glyph = CTdfGlyph();
  // The first test keeps size - offset from wrapping round; the second makes sure both size bytes
  // are there.
  if (offset >= size || size - offset < 2) {
    error = TranslateText("CTdfGlyph", "its place lies outside the font's data");
    return false;
  }
  glyph.declaredWidth = data[offset];
  glyph.declaredHeight = data[offset + 1];
  // The rows as they come, each cut at its last cell; the box is known at the end.
  std::vector<std::vector<CTdfCell>> rows(1);
  std::size_t at = offset + 2;
  for (;;) {
    if (at >= size) {
      error = TranslateText("CTdfGlyph", "its data runs past the end of the font's data");
      return false;
    }
    const std::uint8_t code = data[at++];
    if (code == kEnd) break;
    if (code == kNewRow) {
      // Empty rows at the bottom count towards this limit too, since they are dropped only after
      // the stream has ended.
      if (rows.size() == kMaxHeight) {
        error = FillIn(TranslateText("CTdfGlyph", "it is more than %1 rows high"), {std::to_string(kMaxHeight)});
        return false;
      }
      rows.emplace_back();
      continue;
    }
    CTdfCell c;
    c.kind = code == kMarkerCode ? CTdfCell::kMarker : CTdfCell::kCode;
    c.code = code;
    if (colour) {
      if (at >= size) {
        error = TranslateText("CTdfGlyph", "its data runs past the end of the font's data");
        return false;
      }
      // Taken together with its character, so an attribute of 0x00 or 0x0D is not mistaken for the
      // end or a new row. A marker in a colour font has one as well.
      c.attribute = data[at++];
    }
    if (rows.back().size() == kMaxWidth) {
      error = FillIn(TranslateText("CTdfGlyph", "it is more than %1 cells wide"), {std::to_string(kMaxWidth)});
      return false;
    }
    rows.back().push_back(c);
  }
  // Rows with nothing in them at the bottom add nothing the declared height does not.
  while (rows.size() > 1 && rows.back().empty()) rows.pop_back();
  std::size_t longest = 0;
  for (const auto& row : rows) longest = std::max(longest, row.size());
  // One empty row is left even when the stream held no cells, and it must not count as a row in
  // use.
  const int usedRows = longest == 0 ? 0 : static_cast<int>(rows.size());
  glyph.width = std::max(glyph.declaredWidth, static_cast<int>(longest));
  glyph.height = std::max(glyph.declaredHeight, usedRows);
  // The rows already fit, but a declared byte can say up to 255.
  if (glyph.width > kMaxWidth || glyph.height > kMaxHeight) {
    error = FillIn(TranslateText("CTdfGlyph", "its size of %1 x %2 cells is more than %3 x %4"),
                   {std::to_string(glyph.width), std::to_string(glyph.height), std::to_string(kMaxWidth),
                    std::to_string(kMaxHeight)});
    return false;
  }
  // Cells start as kNone, so whatever a short row does not reach stays see-through.
  glyph.cells.assign(static_cast<std::size_t>(glyph.width) * glyph.height, CTdfCell());
  for (std::size_t y = 0; y < rows.size() && static_cast<int>(y) < glyph.height; ++y)
    std::copy(rows[y].begin(), rows[y].end(), glyph.cells.begin() + static_cast<std::ptrdiff_t>(y * glyph.width));
  return true;
}
