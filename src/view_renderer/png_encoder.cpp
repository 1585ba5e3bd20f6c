/*
 * Turns lines of pixels into the chunks of a PNG, holding one line and one compressor at a time.
 * The calls must come as Begin, then for each frame BeginFrame, a PutLine for each of its lines
 * and EndFrame, and at last End. BeginFrame sets up the line buffer and a new compressor, PutLine
 * packs or filters into it, and EndFrame flushes and drops it. The first failure stores its
 * message and drops the compressor, which makes the later calls return false.
 */
#include "view_renderer/png_encoder.h"

#include <algorithm>
#include <cstring>

#include "base/translation.h"
#include "view_renderer/png_deflate_stream.h"
#include "view_renderer/png_row_filter.h"

namespace {

const char kWriteFailed[] = QUORVEL_TRANSLATE_NOOP("CPngEncoder", "The image could not be written.");
const char kCompressFailed[] = QUORVEL_TRANSLATE_NOOP("CPngEncoder", "The image could not be compressed.");

constexpr std::uint8_t kRgb = 2;
constexpr std::uint8_t kIndexed = 3;

// Packs count entries of Depth bits into bytes, the leftmost in the high bits; blocks
// of a fixed count first, which the compiler turns into vector instructions.
template <int Depth>
void PackBits(const std::uint8_t* __restrict entries, int count, std::uint8_t* __restrict out) {
  constexpr int kPerByte = 8 / Depth;
  constexpr int kBlock = 16;  // bytes
  int x = 0;
  for (; x + kBlock * kPerByte <= count; x += kBlock * kPerByte, out += kBlock)
    for (int i = 0; i < kBlock; ++i) {
      unsigned byte = 0;
      // At Depth 2 the entries 1, 2, 3, 0 become 01 10 11 00, which is 0x6C.
      for (int k = 0; k < kPerByte; ++k) byte = byte << Depth | entries[x + i * kPerByte + k];
      out[i] = static_cast<std::uint8_t>(byte);
    }
  // What is left after the whole blocks: at Depth 1, 130 entries give one block of 128 and a last
  // byte for two. Missing entries count as 0, so at Depth 4 a lone 5 becomes 0x50.
  for (; x < count; x += kPerByte) {
    unsigned byte = 0;
    for (int k = 0; k < kPerByte; ++k) byte = byte << Depth | (x + k < count ? entries[x + k] : 0);
    *out++ = static_cast<std::uint8_t>(byte);
  }
}

}  // namespace

// The palette is copied, so colours the caller adds later do not reach the image. m_nDepth is
// worked out from m_bIndexed, which must therefore stay declared before it in the class.
CPngEncoder::CPngEncoder(const PngSink& sink, int width, int height, const CPngPalette& palette, std::size_t frames)
    : m_sink(sink),
      m_nWidth(width),
      m_nHeight(height),
      m_palette(palette),
      m_nFrames(frames),
      m_bIndexed(palette.Usable()),
      m_nDepth(m_bIndexed ? palette.BitDepth() : 8) {}

// Defined here, where the filter and the stream are complete types, as their unique_ptr members
// need.
CPngEncoder::~CPngEncoder() = default;

bool CPngEncoder::Failed(const char* why) {
  // The first message is kept, since a later failure is only a result of the first.
  if (m_strError.empty()) m_strError = TranslateText("CPngEncoder", why);
  m_pStream.reset();
  return false;
}

bool CPngEncoder::Put(const char type[4], const std::vector<std::uint8_t>& data) {
  return CPngChunk::Put(m_sink, type, data) || Failed(kWriteFailed);
}

bool CPngEncoder::Begin() {
  std::vector<std::uint8_t> header;
  CPngChunk::Append32(header, static_cast<std::uint32_t>(m_nWidth));
  CPngChunk::Append32(header, static_cast<std::uint32_t>(m_nHeight));
  // Deflate, adaptive filters, no interlace.
  header.insert(header.end(), {static_cast<std::uint8_t>(m_nDepth), m_bIndexed ? kIndexed : kRgb, 0, 0, 0});
  if (!CPngChunk::PutSignature(m_sink)) return Failed(kWriteFailed);
  if (!Put("IHDR", header)) return false;
  if (m_bIndexed) {
    if (!Put("PLTE", m_palette.PlteData())) return false;
    const std::vector<std::uint8_t> alpha = m_palette.TrnsData();
    // PNG wants tRNS after PLTE and before the image data.
    if (!alpha.empty() && !Put("tRNS", alpha)) return false;
  }
  if (m_nFrames > 1) {
    std::vector<std::uint8_t> control;
    CPngChunk::Append32(control, static_cast<std::uint32_t>(m_nFrames));
    CPngChunk::Append32(control, 0);  // plays for ever
    if (!Put("acTL", control)) return false;
  }
  return true;
}

bool CPngEncoder::BeginFrame(const PixelRect& area, std::uint32_t delayMs, bool over) {
  if (!m_strError.empty()) return false;
  if (m_nFrames > 1) {
    std::vector<std::uint8_t> control;
    // fcTL and fdAT chunks share one counter without gaps: with one data chunk a frame, the first
    // frame's fcTL is 0, the second's is 1 and its fdAT 2.
    CPngChunk::Append32(control, m_nSequence++);
    CPngChunk::Append32(control, static_cast<std::uint32_t>(area.Width()));
    CPngChunk::Append32(control, static_cast<std::uint32_t>(area.Height()));
    CPngChunk::Append32(control, static_cast<std::uint32_t>(area.left));
    CPngChunk::Append32(control, static_cast<std::uint32_t>(area.top));
    // The delay is a fraction of two 16-bit numbers, here thousandths of a second; a longer delay
    // is cut to 65535 rather than wrapping round to a short one.
    CPngChunk::Append16(control, static_cast<std::uint16_t>(std::min<std::uint32_t>(delayMs, 65535)));
    CPngChunk::Append16(control, 1000);
    control.push_back(0);  // no disposal: the next frame goes over this one
    control.push_back(over ? 1 : 0);
    if (!Put("fcTL", control)) return false;
  }
  m_nFrameWidth = m_nFrames > 1 ? area.Width() : m_nWidth;
  // Rounded up to whole bytes: 9 entries of 1 bit take (9 + 7) / 8 = 2 bytes.
  const std::size_t lineBytes = m_bIndexed ? (static_cast<std::size_t>(m_nFrameWidth) * m_nDepth + 7) / 8
                                           : 3 * static_cast<std::size_t>(m_nFrameWidth);
  // A filter byte, then the line. Indexed lines go unfiltered: the entries are no
  // quantities, so differences between them only hide the repeats that compress (the
  // filters made the pictures tried a fifth larger); RGB lines are filtered line by line.
  m_line.assign(lineBytes + 1, 0);
  m_pFilter = m_bIndexed ? nullptr : std::make_unique<CPngRowFilter>(lineBytes, 3);
  // The first frame's data is the still image's IDAT; the others' are numbered fdAT.
  m_pStream = std::make_unique<CPngDeflateStream>(m_sink, m_nFrame == 0 ? nullptr : &m_nSequence);
  ++m_nFrame;
  return m_pStream->Ok() || Failed(kCompressFailed);
}

bool CPngEncoder::PutLine(const std::uint8_t* pixels) {
  if (!m_pStream) return false;
  // In an indexed line the first byte of m_line stays 0, the filter type for none; the entries go
  // in after it.
  const std::uint8_t* filtered = m_line.data();
  if (!m_bIndexed) {
    filtered = m_pFilter->Filter(pixels);
  } else if (m_nDepth == 8) {
    std::memcpy(m_line.data() + 1, pixels, static_cast<std::size_t>(m_nFrameWidth));
  } else {
    Pack(pixels);
  }
  if (!m_pStream->Add(filtered, m_line.size()))
    return Failed(m_pStream->SinkFailed() ? kWriteFailed : kCompressFailed);
  return true;
}

void CPngEncoder::Pack(const std::uint8_t* entries) {
  switch (m_nDepth) {
    case 1: return PackBits<1>(entries, m_nFrameWidth, m_line.data() + 1);
    case 2: return PackBits<2>(entries, m_nFrameWidth, m_line.data() + 1);
    // Only depth 4 gets here, as PutLine copies lines of depth 8 itself.
    default: return PackBits<4>(entries, m_nFrameWidth, m_line.data() + 1);
  }
}

bool CPngEncoder::EndFrame() {
  if (!m_pStream) return false;
  if (!m_pStream->Finish()) return Failed(m_pStream->SinkFailed() ? kWriteFailed : kCompressFailed);
  m_pStream.reset();
  return true;
}

bool CPngEncoder::End() {
  return m_strError.empty() && Put("IEND", {});
}
