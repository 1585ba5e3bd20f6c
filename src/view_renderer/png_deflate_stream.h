#pragma once
// An image's compressed data, handed on as IDAT chunks whenever a chunk's worth is
// ready; with a sequence counter, as an animation frame's fdAT chunks, each numbered
// from it.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view_renderer/png_chunk.h"

class CPngDeflateStream {
 public:
  // At most this many bytes of compressed data go into one chunk.
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;

  // sink and *sequence must outlive the stream.
  CPngDeflateStream(const PngSink& sink, std::uint32_t* sequence);
  ~CPngDeflateStream();
  CPngDeflateStream(const CPngDeflateStream&) = delete;
  CPngDeflateStream& operator=(const CPngDeflateStream&) = delete;

  bool Ok() const { return m_ok; }
  // Whether it stopped because the sink refused, not zlib.
  bool SinkFailed() const { return m_sinkFailed; }

  bool Add(const std::uint8_t* bytes, std::size_t size) { return Run(bytes, size, Z_NO_FLUSH); }
  bool Finish() { return Run(nullptr, 0, Z_FINISH); }

 private:
  bool Run(const std::uint8_t* bytes, std::size_t size, int flush);
  bool Flush();

  static constexpr std::size_t kRoom = 4;  // for the sequence number of an fdAT
  const PngSink& m_sink;
  std::uint32_t* m_pSequence;
  z_stream m_z{};
  std::vector<std::uint8_t> m_out;
  std::size_t m_used = 0;
  bool m_ok = false;
  bool m_initialised = false;
  bool m_sinkFailed = false;
};
