#pragma once
// Writes one PNG image, or an animated one (APNG), line by line: the header chunks, then
// each frame's lines filtered and compressed as they come, then the end. Indexed with the
// palette's entries when it is usable (at the smallest bit depth that holds them, with
// its transparent entry in tRNS, lines unfiltered), 8-bit RGB otherwise (each line's
// filter chosen by CPngRowFilter). An animation's first frame covers
// the whole image and is the still image a viewer without animation shows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "view_renderer/pixel_rect.h"
#include "view_renderer/png_chunk.h"
#include "view_renderer/png_palette.h"

class CPngDeflateStream;
class CPngRowFilter;

class CPngEncoder {
 public:
  // frames above 1 make an animation. sink must outlive the encoder.
  CPngEncoder(const PngSink& sink, int width, int height, const CPngPalette& palette, std::size_t frames);
  ~CPngEncoder();
  CPngEncoder(const CPngEncoder&) = delete;
  CPngEncoder& operator=(const CPngEncoder&) = delete;

  // Whether PutLine takes palette entries (else red, green, blue bytes).
  bool Indexed() const { return m_bIndexed; }
  const CPngPalette& Palette() const { return m_palette; }

  // Each false (with Error set) once anything fails; nothing more is written then.
  // The signature and the chunks before the first frame.
  bool Begin();
  // The next frame: area (within the image), shown for delayMs thousandths of a second;
  // over: its transparent pixels show what the frames before left there, else they
  // replace it. A still image's one frame ignores both.
  bool BeginFrame(const PixelRect& area, std::uint32_t delayMs, bool over);
  // The next of the frame's lines, top to bottom: its width in entries (one byte each) or
  // in red, green, blue pixels.
  bool PutLine(const std::uint8_t* pixels);
  bool EndFrame();
  // The last chunk, after the last frame.
  bool End();
  const std::string& Error() const { return m_strError; }

 private:
  bool Failed(const char* why);
  // Packs a line of entries of fewer than 8 bits into m_line.
  void Pack(const std::uint8_t* entries);
  bool Put(const char type[4], const std::vector<std::uint8_t>& data);

  const PngSink& m_sink;
  const int m_nWidth;
  const int m_nHeight;
  const CPngPalette m_palette;
  const std::size_t m_nFrames;
  const bool m_bIndexed;
  const int m_nDepth;  // bits a sample
  std::uint32_t m_nSequence = 0;
  std::size_t m_nFrame = 0;  // frames begun
  int m_nFrameWidth = 0;
  std::vector<std::uint8_t> m_line;  // a filter byte and the packed line
  std::unique_ptr<CPngRowFilter> m_pFilter;
  std::unique_ptr<CPngDeflateStream> m_pStream;
  std::string m_strError;
};
