/*
 * Makes PNG images of cell grids and sends them to a sink, to memory or to a file. Everything goes
 * through WriteAnimated, for which a still image is an animation of one frame: it settles the
 * palette, then has CPngCellFrame draw each frame into a CPngEncoder, which passes finished chunks
 * to the sink. Frames after the first cover only the rectangle of cells that changed. The file
 * functions wrap this in ToFile, whose sink gathers bytes and writes them through a CFileSaver.
 */
#include "view_renderer/png_export.h"

#include <memory>

#include "base/file.h"
#include "base/file_saver.h"
#include "base/translation.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/text_palette.h"
#include "view_renderer/canvas_renderer.h"
#include "view_renderer/png_cell_frame.h"
#include "view_renderer/png_deflate_stream.h"
#include "view_renderer/png_encoder.h"
#include "view_renderer/png_palette.h"

namespace {

const char kColoursFailed[] =
    QUORVEL_TRANSLATE_NOOP("CPngExport", "The image could not be made of the picture's colours.");

}  // namespace

bool CPngExport::Write(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                       const RenderStyle& style, const Sink& sink, std::string& error) {
  // The source leaves the delay alone, as a still image has none.
  return WriteAnimated(1, [&grid](std::size_t, std::uint32_t&) -> const CCellGrid* { return &grid; }, font, palette,
                       style, sink, error);
}

bool CPngExport::WriteAnimated(std::size_t frames, const FrameSource& frame, const CGlyphFont& font,
                               const CTextPalette& palette, const RenderStyle& style, const Sink& sink,
                               std::string& error) {
  error.clear();
  // Kept from one frame to the next, so a source that does not set it repeats the delay before.
  std::uint32_t delayMs = 0;
  // This grid must stay valid until the last frame is written, since the size of each later one is
  // checked against it.
  const CCellGrid* first = frames > 0 ? frame(0, delayMs) : nullptr;
  const PixelRect area = first ? CCanvasRenderer::PictureArea(*first, font, style) : PixelRect{};
  const int cellWidth = style.CellWidth(font);
  const int cellHeight = style.CellHeight(font);
  // Also taken when there are no frames or the source gives no first grid.
  if (area.IsEmpty()) {
    error = TranslateText("CPngExport", "The picture has no pixels to export.");
    return false;
  }
  const bool animated = frames > 1;
  CPngCellFrame cells(font, palette, style);
  // A still image needs only the colours its cells show. Each frame of an animation after
  // the first holds only the cells that changed since the one before, the others
  // transparent over it; its palette, written before the first frame, holds every colour
  // a cell can show.
  CPngPalette colours;
  if (animated) {
    // Added before the colours, so it gets entry 0 and a full set of colours cannot crowd it out.
    colours.AddTransparent();
    cells.AddAllColours(colours);
  } else {
    cells.AddColoursOf(*first, colours);
  }
  CPngEncoder encoder(sink, area.Width(), area.Height(), colours, frames);
  auto failed = [&](const std::string& why) {
    // The encoder's own message tells more, so why is used only when the encoder has none, as when
    // a colour is missing from the palette.
    error = encoder.Error().empty() ? why : encoder.Error();
    return false;
  };
  if (!encoder.Begin()) return failed("");
  // A copy, not a pointer to the last grid, so a source may change and return the same grid object
  // for each frame.
  std::unique_ptr<CCellGrid> before = animated ? first->CreateGrid(first->width, first->height) : nullptr;
  for (std::size_t i = 0; i < frames; ++i) {
    const CCellGrid* grid = i == 0 ? first : frame(i, delayMs);
    // Checked before Compare, which needs grids of one size.
    if (grid == nullptr || grid->width != first->width || grid->height != first->height)
      return failed(TranslateText("CPngExport", "The frames of an animation must all be the same size."));
    // When nothing changed, Compare gives the first cell, so the frame is never empty, which APNG
    // does not allow, and its delay still counts.
    const PixelRect changed = i == 0 ? PixelRect{0, 0, grid->width, grid->height} : cells.Compare(*grid, *before);
    // With cells of 8 x 16 pixels, columns 2 to 5 and row 1 to 2 (ends excluded) become the pixels
    // from 16, 16 to 40, 32.
    const PixelRect pixels{changed.left * cellWidth, changed.top * cellHeight, changed.right * cellWidth,
                           changed.bottom * cellHeight};
    if (!encoder.BeginFrame(pixels, delayMs, i > 0) || !cells.Put(encoder, *grid, changed, i > 0) ||
        !encoder.EndFrame())
      return failed(TranslateText("CPngExport", kColoursFailed));
    // Done only after the frame is written, as Compare needs the grid before it until then.
    if (before) before->CopyFrom(*grid);
  }
  return encoder.End() || failed("");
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
  // A failure may come after some chunks are out, and part of an image must not pass for a whole
  // one.
  if (!ok) out.clear();
  return out;
}

bool CPngExport::WriteFile(const CPicture& picture, const std::string& path, std::string& error,
                           CProgress* progress) {
  error.clear();
  if (!picture.grid || !picture.font || !picture.palette) {
    error = TranslateText("CPngExport", "The picture has no pixels to export.");
    return false;
  }
  return ToFile(
      path,
      [&](const Sink& sink, std::string& failed) {
        return Write(*picture.grid, *picture.font, *picture.palette, RenderStyle::Of(picture), sink, failed);
      },
      error, progress);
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
                        std::string& error, CProgress* progress) {
  // The previous image stays until the new one is whole, as a saved picture does.
  CFileSaver saver(path);
  CFileException openError;
  if (!saver.Open(&openError)) {
    error = FileErrorMessage(openError.m_cause, path);
    return false;
  }
  CFile& file = saver.GetFile();
  file.SetProgress(progress);
  // Small writes are gathered, so the file sees few large ones.
  std::vector<std::uint8_t> pending;
  int cause = 0;
  // The exception is caught here, so that it does not pass through the encoder and zlib; its cause
  // is kept for the message below.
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
        // Bytes stay in pending until a chunk's worth is there, so a failed write may show only
        // some calls later.
        return pending.size() < CPngDeflateStream::kChunkBytes || flush();
      },
      writeError);
  // The end of the image, at least its last chunk when that did not fill pending, is still waiting
  // here.
  if (ok) ok = flush();
  try {
    // Closed whether or not the writing went well, and before the saver commits or abandons;
    // closing can itself fail, and then the image does not count as written.
    file.Close();
  } catch (const CFileException& e) {
    // An earlier failure is the one to report, so its cause is not replaced.
    if (ok) cause = e.m_cause;
    ok = false;
  }
  if (!ok) {
    // A cause means that the file failed, and its message wins over the encoder's general one;
    // without a cause, the image itself could not be made.
    error = cause != 0 ? FileErrorMessage(cause, path) : writeError + " (" + path + ")";
    if (!saver.Abandon()) error += " " + saver.KeptNote(path);
    return false;
  }
  if (!saver.Commit(&openError)) {
    error = FileErrorMessage(openError.m_cause, path);
    return false;
  }
  return true;
}
