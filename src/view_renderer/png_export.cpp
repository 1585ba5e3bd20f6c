#include "view_renderer/png_export.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/file.h"
#include "base/file_saver.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/text_palette.h"
#include "view_renderer/canvas_renderer.h"

namespace {

// About this many bytes of pixels are drawn at a time, and at most this many bytes of
// compressed data go into one IDAT chunk.
constexpr std::size_t kBandBytes = std::size_t{4} << 20;
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
bool PutChunk(const CPngExport::Sink& sink, const char type[4], const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> head;
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(type), 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<std::uint8_t> tail;
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  if (!sink(head.data(), head.size())) return false;
  if (size > 0 && !sink(data, size)) return false;
  return sink(tail.data(), tail.size());
}

// The compressed image data, sent on as IDAT chunks whenever a chunk's worth is ready.
// With a sequence counter the chunks are an animation frame's fdAT, each numbered.
class CIdatStream {
 public:
  CIdatStream(const CPngExport::Sink& sink, std::uint32_t* sequence)
      : m_sink(sink), m_pSequence(sequence), m_out(kChunkBytes + 4) {
    m_ok = deflateInit(&m_z, Z_DEFAULT_COMPRESSION) == Z_OK;
    m_initialised = m_ok;
  }
  ~CIdatStream() {
    if (m_initialised) deflateEnd(&m_z);
  }
  CIdatStream(const CIdatStream&) = delete;
  CIdatStream& operator=(const CIdatStream&) = delete;

  bool Ok() const { return m_ok; }
  bool SinkFailed() const { return m_sinkFailed; }

  bool Add(const std::uint8_t* bytes, std::size_t size) { return Run(bytes, size, Z_NO_FLUSH); }
  bool Finish() { return Run(nullptr, 0, Z_FINISH); }

 private:
  bool Run(const std::uint8_t* bytes, std::size_t size, int flush) {
    if (!m_ok) return false;
    m_z.next_in = const_cast<Bytef*>(bytes);
    m_z.avail_in = static_cast<uInt>(size);
    for (;;) {
      m_z.next_out = m_out.data() + kRoom + m_used;
      m_z.avail_out = static_cast<uInt>(kChunkBytes - m_used);
      const int result = deflate(&m_z, flush);
      if (result == Z_STREAM_ERROR) return m_ok = false;
      m_used = kChunkBytes - m_z.avail_out;
      if (m_used == kChunkBytes && !Flush()) return false;
      if (flush == Z_FINISH) {
        if (result == Z_STREAM_END) return m_used == 0 || Flush();
      } else if (m_z.avail_in == 0 && m_z.avail_out != 0) {
        return true;
      }
    }
  }

  bool Flush() {
    bool put;
    if (m_pSequence) {
      const std::uint32_t n = (*m_pSequence)++;
      for (int i = 0; i < 4; ++i) m_out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
      put = PutChunk(m_sink, "fdAT", m_out.data(), m_used + 4);
    } else {
      put = PutChunk(m_sink, "IDAT", m_out.data() + 4, m_used);
    }
    if (!put) {
      m_sinkFailed = true;
      return m_ok = false;
    }
    m_used = 0;
    return true;
  }

  static constexpr std::size_t kRoom = 4;  // for the sequence number of an fdAT
  const CPngExport::Sink& m_sink;
  std::uint32_t* m_pSequence;
  z_stream m_z{};
  std::vector<std::uint8_t> m_out;
  std::size_t m_used = 0;
  bool m_ok = false;
  bool m_initialised = false;
  bool m_sinkFailed = false;
};

}  // namespace

namespace {

const char kWriteFailed[] = "The image could not be written.";
const char kCompressFailed[] = "The image could not be compressed.";

// The cells of grid that differ from those of before (a grid of the same size), as the
// smallest rectangle that holds them; the first cell when none differs.
PixelRect ChangedCells(const CCellGrid& grid, const CCellGrid& before) {
  PixelRect cells{grid.width, grid.height, 0, 0};
  for (int y = 0; y < grid.height; ++y)
    for (int x = 0; x < grid.width; ++x) {
      if (grid.GetCell(x, y) == before.GetCell(x, y)) continue;
      cells = {std::min(cells.left, x), std::min(cells.top, y), std::max(cells.right, x + 1),
               std::max(cells.bottom, y + 1)};
    }
  return cells.IsEmpty() ? PixelRect{0, 0, 1, 1} : cells;
}

// The pixels of the cells of grid in cells, compressed into IDAT chunks, or fdAT chunks
// numbered from *sequence.
bool PutImageData(const CCellGrid& grid, const PixelRect& cells, const CGlyphFont& font, const CTextPalette& palette,
                  const RenderStyle& style, const CPngExport::Sink& sink, std::uint32_t* sequence,
                  std::string& error) {
  const int cellWidth = style.CellWidth(font);
  const int cellHeight = style.CellHeight(font);
  const int width = cells.Width() * cellWidth;
  CIdatStream idat(sink, sequence);
  if (!idat.Ok()) {
    error = kCompressFailed;
    return false;
  }
  // Whole rows of cells at a time, each pixel line a filter byte (0: none) and red,
  // green, blue for every pixel.
  const std::size_t lineBytes = 1 + 3 * static_cast<std::size_t>(width);
  const int cellRows = cells.Height();
  const int bandRows = static_cast<int>(
      std::clamp<std::size_t>(kBandBytes / (lineBytes * static_cast<std::size_t>(cellHeight)), 1, cellRows));
  std::vector<std::uint8_t> line(lineBytes);
  for (int row = cells.top; row < cells.bottom; row += bandRows) {
    const int last = std::min(cells.bottom, row + bandRows);
    const PixelRect band{cells.left * cellWidth, row * cellHeight, cells.right * cellWidth, last * cellHeight};
    const CRenderBuffer pixels = CCanvasRenderer::Render(grid, font, palette, style, band);
    for (int j = 0; j < pixels.Height(); ++j) {
      const std::uint8_t* in = pixels.Line(j);
      line[0] = 0;
      for (int x = 0; x < width; ++x) {
        line[1 + 3 * x] = in[3 * x + 2];
        line[2 + 3 * x] = in[3 * x + 1];
        line[3 + 3 * x] = in[3 * x];
      }
      if (!idat.Add(line.data(), line.size())) {
        error = idat.SinkFailed() ? kWriteFailed : kCompressFailed;
        return false;
      }
    }
  }
  if (!idat.Finish()) {
    error = idat.SinkFailed() ? kWriteFailed : kCompressFailed;
    return false;
  }
  return true;
}

void PutBigEndian16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

bool CPngExport::Write(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                       const RenderStyle& style, const Sink& sink, std::string& error) {
  return WriteAnimated(1, [&grid](std::size_t, std::uint32_t&) -> const CCellGrid* { return &grid; }, font, palette,
                       style, sink, error);
}

bool CPngExport::WriteAnimated(std::size_t frames, const FrameSource& frame, const CGlyphFont& font,
                               const CTextPalette& palette, const RenderStyle& style, const Sink& sink,
                               std::string& error) {
  error.clear();
  std::uint32_t delayMs = 0;
  const CCellGrid* first = frames > 0 ? frame(0, delayMs) : nullptr;
  const PixelRect area = first ? CCanvasRenderer::PictureArea(*first, font, style) : PixelRect{};
  const int cellWidth = style.CellWidth(font);
  const int cellHeight = style.CellHeight(font);
  if (area.IsEmpty()) {
    error = "The picture has no pixels to export.";
    return false;
  }
  const int width = area.Width();
  const int height = area.Height();
  const bool animated = frames > 1;

  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  if (!sink(kSignature, sizeof kSignature) || !PutChunk(sink, "IHDR", header.data(), header.size())) {
    error = kWriteFailed;
    return false;
  }
  std::uint32_t sequence = 0;
  if (animated) {
    std::vector<std::uint8_t> control;
    PutBigEndian(control, static_cast<std::uint32_t>(frames));
    PutBigEndian(control, 0);  // plays for ever
    if (!PutChunk(sink, "acTL", control.data(), control.size())) {
      error = kWriteFailed;
      return false;
    }
  }
  // Each frame after the first holds only the cells that changed since the one before,
  // drawn over it.
  std::unique_ptr<CCellGrid> before = animated ? first->CreateGrid(first->width, first->height) : nullptr;
  for (std::size_t i = 0; i < frames; ++i) {
    const CCellGrid* grid = i == 0 ? first : frame(i, delayMs);
    if (grid == nullptr || grid->width != first->width || grid->height != first->height) {
      error = "The frames of an animation must all be the same size.";
      return false;
    }
    const PixelRect cells = i == 0 ? PixelRect{0, 0, grid->width, grid->height} : ChangedCells(*grid, *before);
    if (animated) {
      // Shown for its delay in thousandths of a second.
      std::vector<std::uint8_t> control;
      PutBigEndian(control, sequence++);
      PutBigEndian(control, static_cast<std::uint32_t>(cells.Width() * cellWidth));
      PutBigEndian(control, static_cast<std::uint32_t>(cells.Height() * cellHeight));
      PutBigEndian(control, static_cast<std::uint32_t>(cells.left * cellWidth));
      PutBigEndian(control, static_cast<std::uint32_t>(cells.top * cellHeight));
      PutBigEndian16(control, static_cast<std::uint16_t>(std::min<std::uint32_t>(delayMs, 65535)));
      PutBigEndian16(control, 1000);
      control.insert(control.end(), {0, 0});  // no disposal; its pixels replace those under it
      if (!PutChunk(sink, "fcTL", control.data(), control.size())) {
        error = kWriteFailed;
        return false;
      }
    }
    if (!PutImageData(*grid, cells, font, palette, style, sink, i == 0 ? nullptr : &sequence, error)) return false;
    if (before) before->CopyFrom(*grid);
  }
  if (!PutChunk(sink, "IEND", nullptr, 0)) {
    error = kWriteFailed;
    return false;
  }
  return true;
}

PixelRect CPngExport::ImageArea(const CPicture& picture) {
  if (!picture.grid || !picture.font) return {};
  return CCanvasRenderer::PictureArea(*picture.grid, *picture.font, RenderStyle::Of(picture));
}

std::vector<std::uint8_t> CPngExport::Encode(const CPicture& picture) {
  std::vector<std::uint8_t> out;
  std::string error;
  if (!picture.grid || !picture.font || !picture.palette) return out;
  const bool ok = Write(
      *picture.grid, *picture.font, *picture.palette, RenderStyle::Of(picture),
      [&out](const std::uint8_t* bytes, std::size_t count) {
        out.insert(out.end(), bytes, bytes + count);
        return true;
      },
      error);
  if (!ok) out.clear();
  return out;
}

bool CPngExport::WriteFile(const CPicture& picture, const std::string& path, std::string& error) {
  error.clear();
  if (!picture.grid || !picture.font || !picture.palette) {
    error = "The picture has no pixels to export.";
    return false;
  }
  return ToFile(
      path,
      [&](const Sink& sink, std::string& failed) {
        return Write(*picture.grid, *picture.font, *picture.palette, RenderStyle::Of(picture), sink, failed);
      },
      error);
}

bool CPngExport::WriteAnimatedFile(std::size_t frames, const FrameSource& frame, const CGlyphFont& font,
                                   const CTextPalette& palette, const RenderStyle& style, const std::string& path,
                                   std::string& error) {
  error.clear();
  return ToFile(
      path,
      [&](const Sink& sink, std::string& failed) {
        return WriteAnimated(frames, frame, font, palette, style, sink, failed);
      },
      error);
}

bool CPngExport::ToFile(const std::string& path, const std::function<bool(const Sink&, std::string&)>& write,
                        std::string& error) {
  // The previous image stays until the new one is whole, as a saved picture does.
  CFileSaver saver(path);
  CFileException openError;
  if (!saver.Open(&openError)) {
    error = FileErrorMessage(openError.m_cause, path);
    return false;
  }
  CFile& file = saver.GetFile();
  // Small writes are gathered, so the file sees few large ones.
  std::vector<std::uint8_t> pending;
  int cause = 0;
  auto flush = [&]() {
    try {
      if (!pending.empty()) file.Write(pending.data(), static_cast<unsigned>(pending.size()));
      pending.clear();
      return true;
    } catch (const CFileException& e) {
      cause = e.m_cause;
      return false;
    }
  };
  std::string writeError;
  bool ok = write(
      [&](const std::uint8_t* bytes, std::size_t count) {
        pending.insert(pending.end(), bytes, bytes + count);
        return pending.size() < kChunkBytes || flush();
      },
      writeError);
  if (ok) ok = flush();
  try {
    file.Close();
  } catch (const CFileException& e) {
    if (ok) cause = e.m_cause;
    ok = false;
  }
  if (!ok) {
    error = cause != 0 ? FileErrorMessage(cause, path) : writeError + " (" + path + ")";
    if (!saver.Abandon()) error += " The previous contents of " + path + " are kept in " + saver.GetBackupPath() + ".";
    return false;
  }
  if (!saver.Commit(&openError)) {
    error = FileErrorMessage(openError.m_cause, path);
    return false;
  }
  return true;
}
