/*
 * Draws a picture and streams it as a PNG to a sink, so the whole image need not be held in
 * memory. Write sends the signature and header, renders the picture in bands, passes each pixel
 * line through CIdatStream, which compresses it and sends it on as IDAT chunks, and closes with
 * IEND. Encode gives it a sink that fills a vector, WriteFile one that fills a file. A sink that
 * answers false stops the work; the output is then incomplete, so Encode clears it and WriteFile
 * abandons the file.
 */
#include "view/png_export.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/file.h"
#include "base/file_saver.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/text_palette.h"
#include "view/canvas_renderer.h"

namespace {

// About this many bytes of pixels are drawn at a time, and at most this many bytes of
// compressed data go into one IDAT chunk.
constexpr std::size_t kBandBytes = std::size_t{4} << 20;
// WriteFile also gathers about this much before it writes to the file.
constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

// PNG stores its integers with the highest byte first: 800 (0x320) goes out as 00 00 03 20.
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
  // IEND comes with a null data pointer, and crc32 given a null buffer returns its starting value,
  // which would throw away the sum over the type.
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<std::uint8_t> tail;
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  if (!sink(head.data(), head.size())) return false;
  if (size > 0 && !sink(data, size)) return false;
  return sink(tail.data(), tail.size());
}

// The compressed image data, sent on as IDAT chunks whenever a chunk's worth is ready.
class CIdatStream {
 public:
  explicit CIdatStream(const CPngExport::Sink& sink) : m_sink(sink), m_out(kChunkBytes) {
    m_ok = deflateInit(&m_z, Z_DEFAULT_COMPRESSION) == Z_OK;
    m_initialised = m_ok;
  }
  ~CIdatStream() {
    if (m_initialised) deflateEnd(&m_z);
  }
  // The z_stream owns memory behind raw pointers, so a copy's destructor would release it a second
  // time.
  CIdatStream(const CIdatStream&) = delete;
  CIdatStream& operator=(const CIdatStream&) = delete;

  bool Ok() const { return m_ok; }
  bool SinkFailed() const { return m_sinkFailed; }

  bool Add(const std::uint8_t* bytes, std::size_t size) { return Run(bytes, size, Z_NO_FLUSH); }
  bool Finish() { return Run(nullptr, 0, Z_FINISH); }

 private:
  // Compresses until the input is used up or, with Z_FINISH, until zlib has ended the stream.
  // Output gathers in m_out across calls, so many short lines share one chunk.
  bool Run(const std::uint8_t* bytes, std::size_t size, int flush) {
    if (!m_ok) return false;
    m_z.next_in = const_cast<Bytef*>(bytes);
    m_z.avail_in = static_cast<uInt>(size);
    for (;;) {
      m_z.next_out = m_out.data() + m_used;
      m_z.avail_out = static_cast<uInt>(m_out.size() - m_used);
      const int result = deflate(&m_z, flush);
      // Z_BUF_ERROR is let through: it only says that no progress was possible, as when the round
      // after a full buffer finds nothing left to do.
      if (result == Z_STREAM_ERROR) return m_ok = false;
      m_used = m_out.size() - m_z.avail_out;
      // A full buffer has to be emptied before the next round, or deflate would have no room to
      // write.
      if (m_used == m_out.size() && !Flush()) return false;
      if (flush == Z_FINISH) {
        // The last chunk may be shorter than the others. When the buffer has just been sent,
        // m_used is 0 and no empty chunk follows.
        if (result == Z_STREAM_END) return m_used == 0 || Flush();
      } else if (m_z.avail_in == 0 && m_z.avail_out != 0) {
        // Room left over means deflate has nothing more to hand out for now. With a buffer that
        // was just filled, avail_out is 0 and the loop goes round again.
        return true;
      }
    }
  }

  bool Flush() {
    if (!PutChunk(m_sink, "IDAT", m_out.data(), m_used)) {
      m_sinkFailed = true;
      // A failure is final: with m_ok false, later calls to Add and Finish fail at once.
      return m_ok = false;
    }
    m_used = 0;
    return true;
  }

  // Held by reference, so the sink has to outlive the stream.
  const CPngExport::Sink& m_sink;
  z_stream m_z{};
  std::vector<std::uint8_t> m_out;
  std::size_t m_used = 0;
  bool m_ok = false;
  // Kept apart from m_ok, which also turns false later on, when deflateEnd is still due.
  bool m_initialised = false;
  bool m_sinkFailed = false;
};

}  // namespace

bool CPngExport::Write(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                       const RenderStyle& style, const Sink& sink, std::string& error) {
  error.clear();
  const PixelRect area = CCanvasRenderer::PictureArea(grid, font, style);
  if (area.IsEmpty()) {
    error = "The picture has no pixels to export.";
    return false;
  }
  const int width = area.Width();
  const int height = area.Height();

  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  const std::string writeFailed = "The image could not be written.";
  if (!sink(kSignature, sizeof kSignature) || !PutChunk(sink, "IHDR", header.data(), header.size())) {
    error = writeFailed;
    return false;
  }

  CIdatStream idat(sink);
  if (!idat.Ok()) {
    error = "The image could not be compressed.";
    return false;
  }
  // Whole rows of cells at a time, each pixel line a filter byte (0: none) and red,
  // green, blue for every pixel.
  const std::size_t lineBytes = 1 + 3 * static_cast<std::size_t>(width);
  const int cellRows = grid.height;
  const int cellHeight = style.CellHeight(font);
  // For an image 640 pixels wide with cells 16 high, a line takes 1921 bytes and a row of cells
  // 30736, so a band holds 136 rows. The lower limit of 1 keeps the loop moving when a single row
  // exceeds kBandBytes.
  const int bandRows = static_cast<int>(
      std::clamp<std::size_t>(kBandBytes / (lineBytes * static_cast<std::size_t>(cellHeight)), 1, cellRows));
  std::vector<std::uint8_t> line(lineBytes);
  for (int row = 0; row < cellRows; row += bandRows) {
    // The last band may be shorter: 300 rows in bands of 136 end at 136, 272 and 300.
    const int last = std::min(cellRows, row + bandRows);
    const PixelRect band{0, row * cellHeight, width, last * cellHeight};
    const CRenderBuffer pixels = CCanvasRenderer::Render(grid, font, palette, style, band);
    for (int j = 0; j < pixels.Height(); ++j) {
      const std::uint8_t* in = pixels.Line(j);
      line[0] = 0;
      for (int x = 0; x < width; ++x) {
        // The rendered pixels lie as blue, green, red and PNG wants red first, so the outer two
        // change places; the 1 skips the filter byte.
        line[1 + 3 * x] = in[3 * x + 2];
        line[2 + 3 * x] = in[3 * x + 1];
        line[3 + 3 * x] = in[3 * x];
      }
      if (!idat.Add(line.data(), line.size())) {
        error = idat.SinkFailed() ? writeFailed : "The image could not be compressed.";
        return false;
      }
    }
  }
  if (!idat.Finish()) {
    error = idat.SinkFailed() ? writeFailed : "The image could not be compressed.";
    return false;
  }
  if (!PutChunk(sink, "IEND", nullptr, 0)) {
    error = writeFailed;
    return false;
  }
  return true;
}

PixelRect CPngExport::ImageArea(const CPicture& picture) {
  if (!picture.grid || !picture.font) return {};
  return CCanvasRenderer::PictureArea(*picture.grid, *picture.font, RenderStyle::Of(picture));
}

// An empty result stands for any failure, and the error text is dropped.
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
  // Write learns of failure by a false answer, so the file's exception is caught here and its
  // cause kept for the message.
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
  bool ok = Write(
      *picture.grid, *picture.font, *picture.palette, RenderStyle::Of(picture),
      [&](const std::uint8_t* bytes, std::size_t count) {
        pending.insert(pending.end(), bytes, bytes + count);
        return pending.size() < kChunkBytes || flush();
      },
      writeError);
  // What stayed below the threshold is still in memory after Write, so it has to go out before the
  // file is closed.
  if (ok) ok = flush();
  try {
    file.Close();
  } catch (const CFileException& e) {
    // An error on closing counts as a failed export, but it does not replace the cause of an
    // earlier one.
    if (ok) cause = e.m_cause;
    ok = false;
  }
  if (!ok) {
    // A cause other than 0 came from the file and says more than Write's general message, which is
    // used when there is none.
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
