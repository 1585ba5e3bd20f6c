#pragma once
// A picture as a PNG image: every cell drawn by the canvas renderer with the picture's
// own font, palette and display options (letter spacing, aspect, blinking characters
// shown), no cursor, unzoomed (8 x 16 pixels per cell with the usual font and options),
// indexed with the colours the picture shows. Plain code with zlib, so the editor's File >
// Export as PNG... and the command line's --export-png (which has no display) share it.
//
// The picture is drawn and compressed a band of rows at a time, so even the largest
// picture a file may give needs only a few megabytes while it is written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view_renderer/pixel_rect.h"
#include "view_renderer/png_chunk.h"
#include "view_renderer/render_style.h"

class CCellGrid;
class CGlyphFont;
class CPicture;
class CTextPalette;

class CProgress;

class CPngExport {
 public:
  // Takes the next bytes of the image; false stops the export.
  using Sink = PngSink;

  // Hands the whole image to sink, first byte to last. false, with error set, when the
  // picture has no pixels, zlib fails or sink refuses.
  static bool Write(const CCellGrid& grid, const CGlyphFont& font, const CTextPalette& palette,
                    const RenderStyle& style, const Sink& sink, std::string& error);
  // The pixels the image of picture covers (its size); empty without cells or font.
  static PixelRect ImageArea(const CPicture& picture);
  // The grid of frame index, and how long it shows (thousandths of a second, at most 65535).
  using FrameSource = std::function<const CCellGrid*(std::size_t index, std::uint32_t& delayMs)>;
  // An animated PNG of frames grids of one size, asked for in order, in style; each frame
  // after the first holds only the cells that changed, drawn over the frame before with
  // the others transparent. A viewer without animation shows
  // the first; a single frame is a plain PNG. false, with error set, as Write.
  static bool WriteAnimated(std::size_t frames, const FrameSource& frame, const CGlyphFont& font,
                            const CTextPalette& palette, const RenderStyle& style, const Sink& sink,
                            std::string& error);
  // The same, written to path as WriteFile writes.
  static bool WriteAnimatedFile(std::size_t frames, const FrameSource& frame, const CGlyphFont& font,
                                const CTextPalette& palette, const RenderStyle& style, const std::string& path,
                                std::string& error);
  // The image in memory (for tests and small pictures); empty when Write fails.
  static std::vector<std::uint8_t> Encode(const CPicture& picture);
  // Writes the image to path (created or replaced). false, with error set to a message
  // for the user that names path, when the file cannot be written. progress, when given,
  // is told as the bytes go; cancelled, the previous file stays and error says so.
  static bool WriteFile(const CPicture& picture, const std::string& path, std::string& error,
                        CProgress* progress = nullptr);

 private:
  // What write hands its sink goes to path, replacing an old file only once it is whole.
  static bool ToFile(const std::string& path, const std::function<bool(const Sink&, std::string&)>& write,
                     std::string& error, CProgress* progress = nullptr);
};
