/*
 * Turns cells of a grid into lines of palette entries and hands them to a PNG encoder, either
 * whole or with unchanged cells transparent. Compare finds the rectangle that changed and keeps a
 * flag per cell; Put then draws bands of rows through the 32-bit renderer, using a palette whose
 * colours carry their own entry numbers, and PutLine reduces each drawn line to those numbers. A
 * Put of changed cells reads the flags of the last Compare, so it must follow that call and be
 * given the rectangle it returned.
 */
#include "view_renderer/png_cell_frame.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "model/cell_grid.h"
#include "model/text_palette.h"
#include "view_renderer/canvas_renderer.h"
#include "view_renderer/png_encoder.h"
#include "view_renderer/png_palette.h"

namespace {

// About this many bytes of pixels are drawn at a time, so even the largest picture needs
// only a few megabytes while it is written.
constexpr std::size_t kBandBytes = std::size_t{256} << 10;

// What the renderer's 32-bit pixels hold above an entry (see DrawingPalette): opaque, and
// red and green that a stray colour is unlikely to share.
constexpr std::uint32_t kMark = 0xFF5A3C00;

// Takes the entry from each of count drawn pixels; answers the bits in which any differs
// from kMark, 0 when every one was an entry's.
std::uint32_t TakeEntries(const std::uint32_t* __restrict drawn, std::size_t count, std::uint8_t* __restrict out) {
  // Blocks of a fixed count, which the compiler turns into vector instructions.
  constexpr std::size_t kBlock = 16;
  std::uint32_t stray = 0;
  std::size_t x = 0;
  for (; x + kBlock <= count; x += kBlock)
    for (std::size_t k = 0; k < kBlock; ++k) {
      out[x + k] = static_cast<std::uint8_t>(drawn[x + k]);
      // The entry in the low byte is masked out: 0xFF5A3C07 leaves 0, while 0xFF000000 leaves
      // 0x005A3C00. Collecting the bits instead of stopping at the first keeps the loop free of
      // branches.
      stray |= (drawn[x + k] ^ kMark) & ~std::uint32_t{0xFF};
    }
  for (; x < count; ++x) {
    out[x] = static_cast<std::uint8_t>(drawn[x]);
    stray |= (drawn[x] ^ kMark) & ~std::uint32_t{0xFF};
  }
  return stray;
}

}  // namespace

CPngCellFrame::CPngCellFrame(const CGlyphFont& font, const CTextPalette& palette, const RenderStyle& style)
    : m_font(font), m_palette(palette), m_style(style) {}

void CPngCellFrame::AddColoursOf(const CCellGrid& grid, CPngPalette& out) const {
  // Attributes are gathered first, so colours are worked out at most 256 times however many cells
  // there are.
  std::bitset<256> seen;
  std::vector<cell> row(static_cast<std::size_t>(std::max(grid.width, 0)));
  for (int y = 0; y < grid.height && grid.width > 0; ++y) {
    grid.GetRow(0, y, row.data(), grid.width);
    for (const cell value : row) seen.set(static_cast<std::size_t>(CellAttribute(value)));
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (!seen.test(static_cast<std::size_t>(attribute))) continue;
    int foreground = 0, background = 0;
    m_style.Colours(attribute, foreground, background);
    out.Add(m_palette.GetPixelValue(background));
    out.Add(m_palette.GetPixelValue(foreground));
  }
}

void CPngCellFrame::AddAllColours(CPngPalette& out) const {
  for (int index = 0; index < 16; ++index) out.Add(m_palette.GetPixelValue(index));
}

PixelRect CPngCellFrame::Compare(const CCellGrid& grid, const CCellGrid& before) {
  const std::size_t width = static_cast<std::size_t>(grid.width);
  std::vector<cell> now(width), then(width);
  // Starts inside out, so that the first differing row sets every edge through min and max; with
  // no such row it stays empty.
  PixelRect cells{grid.width, grid.height, 0, 0};
  for (int y = 0; y < grid.height; ++y) {
    grid.GetRow(0, y, now.data(), grid.width);
    before.GetRow(0, y, then.data(), grid.width);
    if (std::memcmp(now.data(), then.data(), width * sizeof(cell)) == 0) continue;
    // The two scans need no bounds because the row is known to differ. With differences in columns
    // 3 and 6 they stop at first 3 and last 7, last being exclusive.
    int first = 0, last = grid.width;
    while (now[static_cast<std::size_t>(first)] == then[static_cast<std::size_t>(first)]) ++first;
    while (now[static_cast<std::size_t>(last - 1)] == then[static_cast<std::size_t>(last - 1)]) --last;
    cells = {std::min(cells.left, first), std::min(cells.top, y), std::max(cells.right, last), y + 1};
  }
  const bool none = cells.IsEmpty();
  // A PNG image cannot have zero width or height, so equal grids still answer one cell. Its flag
  // stays 0, and a Put of changed cells makes it wholly transparent.
  if (none) cells = {0, 0, 1, 1};
  m_cells = cells;
  m_changed.assign(static_cast<std::size_t>(cells.Width()) * static_cast<std::size_t>(cells.Height()), 0);
  if (none) return cells;
  for (int y = cells.top; y < cells.bottom; ++y) {
    grid.GetRow(cells.left, y, now.data(), cells.Width());
    before.GetRow(cells.left, y, then.data(), cells.Width());
    std::uint8_t* flags = &m_changed[static_cast<std::size_t>(y - cells.top) * static_cast<std::size_t>(cells.Width())];
    for (int x = 0; x < cells.Width(); ++x) flags[x] = now[static_cast<std::size_t>(x)] != then[static_cast<std::size_t>(x)];
  }
  return cells;
}

// row counts from the top of m_cells, and last is exclusive. Flags 0 1 0 1 0 give first 1 and last
// 4: the unchanged cell between is drawn too, and PutLine blanks it afterwards. A row without
// changes gives 0 and 0.
void CPngCellFrame::SpanOf(int row, bool changedOnly, int& first, int& last) const {
  const int width = m_cells.Width();
  first = 0;
  last = changedOnly ? 0 : width;
  if (!changedOnly) return;
  const std::uint8_t* flags = &m_changed[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)];
  for (int x = 0; x < width; ++x)
    if (flags[x]) {
      if (last == 0) first = x;
      last = x + 1;
    }
}

const CTextPalette& CPngCellFrame::DrawingPalette(const CPngPalette& palette) {
  // Each colour the renderer paints with becomes kMark with its entry in the low byte,
  // so a drawn pixel is its entry. A colour without one, and any other pixel, fails the
  // check in PutLine instead of passing for an entry.
  for (int i = 0; i < 16; ++i) {
    const int entry = palette.IndexOf(m_palette.GetPixelValue(i));
    // Entry 5 becomes 0x5A3C05; the opaque top byte is dropped here because the renderer sets it
    // again. A colour without an entry becomes 0, which lacks the mark.
    const std::uint32_t value = entry < 0 ? 0 : (kMark | static_cast<std::uint32_t>(entry)) & 0xFFFFFF;
    m_entries.entries[3 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> 16);
    m_entries.entries[3 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(value >> 8);
    m_entries.entries[3 * static_cast<std::size_t>(i) + 2] = static_cast<std::uint8_t>(value);
  }
  return m_entries;
}

// cells are in grid cells and must lie within the grid, since Fill32 writes nothing for an area
// outside the picture. On false, earlier lines may already have gone to the encoder, so the image
// is incomplete.
bool CPngCellFrame::Put(CPngEncoder& encoder, const CCellGrid& grid, const PixelRect& cells, bool changedOnly) {
  const int cellWidth = m_style.CellWidth(m_font);
  const int cellHeight = m_style.CellHeight(m_font);
  if (!encoder.Indexed()) return false;
  m_nTransparent = encoder.Palette().Transparent();
  // Without a transparent entry nothing can stand for an unchanged cell, so the whole rectangle is
  // drawn.
  changedOnly = changedOnly && m_nTransparent >= 0;
  // SpanOf and PutLine take their width from m_cells; the flags are not read in this case.
  if (!changedOnly) m_cells = cells;
  const CTextPalette& drawing = DrawingPalette(encoder.Palette());
  m_line.assign(static_cast<std::size_t>(cells.Width()) * static_cast<std::size_t>(cellWidth), 0);
  for (int row = 0; row < cells.Height();) {
    int first = 0, last = 0;
    SpanOf(row, changedOnly, first, last);
    // Nothing to draw in this row, but the encoder still needs its lines. PutLine gets a null
    // source with a count of 0, so it reads no pixels and sends a transparent line.
    if (first == last) {
      for (int line = 0; line < cellHeight; ++line)
        if (!PutLine(encoder, nullptr, row, 0, 0, changedOnly)) return false;
      ++row;
      continue;
    }
    // The rows after it that draw the same columns are drawn with it, as far as a band holds.
    const std::size_t lineWidth = static_cast<std::size_t>(last - first) * static_cast<std::size_t>(cellWidth);
    const std::size_t rowBytes = sizeof(std::uint32_t) * lineWidth * static_cast<std::size_t>(cellHeight);
    // 80 columns of 8 x 16 pixels take 40960 bytes a row, so a band holds 6 rows. At least one is
    // drawn even when a single row exceeds the band.
    const int most = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
    int end = row + 1;
    for (int a = 0, b = 0; end < cells.Height() && end - row < most; ++end) {
      SpanOf(end, changedOnly, a, b);
      // A band is one rectangle, so a row with another span ends it and starts the next.
      if (a != first || b != last) break;
    }
    const PixelRect band{(cells.left + first) * cellWidth, (cells.top + row) * cellHeight,
                         (cells.left + last) * cellWidth, (cells.top + end) * cellHeight};
    // Only the span's columns are stored, so lines here are lineWidth pixels apart, while m_line
    // covers the full width of cells.
    m_pixels.resize(lineWidth * static_cast<std::size_t>(band.Height()));
    CCanvasRenderer::Fill32(grid, m_font, drawing, m_style, band, reinterpret_cast<std::uint8_t*>(m_pixels.data()),
                            sizeof(std::uint32_t) * lineWidth);
    for (int j = 0; j < band.Height(); ++j)
      if (!PutLine(encoder, &m_pixels[lineWidth * static_cast<std::size_t>(j)], row + j / cellHeight, first, last,
                   changedOnly))
        return false;
    row = end;
  }
  return true;
}

// row counts from the top of m_cells, and first and last are columns within it; drawn holds just
// the pixels of that span.
bool CPngCellFrame::PutLine(CPngEncoder& encoder, const std::uint32_t* drawn, int row, int first, int last,
                            bool changedOnly) {
  const std::size_t cellWidth = static_cast<std::size_t>(m_style.CellWidth(m_font));
  const std::size_t count = cellWidth * static_cast<std::size_t>(last - first);
  const auto transparent = static_cast<std::uint8_t>(std::max(m_nTransparent, 0));
  // m_line still holds the previous line, so everything outside the span has to be made
  // transparent again.
  if (changedOnly) std::memset(m_line.data(), transparent, m_line.size());
  std::uint8_t* out = m_line.data() + cellWidth * static_cast<std::size_t>(first);
  // Checked before the encoder sees the line, so a pixel that is no entry is never written as one.
  if (TakeEntries(drawn, count, out) != 0) return false;
  if (changedOnly) {
    // Unchanged cells inside the span were drawn with their neighbours and are blanked here, a
    // cell's width at a time.
    const std::uint8_t* flags = &m_changed[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cells.Width())];
    for (int x = first; x < last; ++x)
      if (!flags[x]) std::memset(m_line.data() + cellWidth * static_cast<std::size_t>(x), transparent, cellWidth);
  }
  return encoder.PutLine(m_line.data());
}
