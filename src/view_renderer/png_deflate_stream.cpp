/*
 * Runs one zlib stream over the bytes given to Add and cuts its output into chunks. Output gathers
 * in m_out over many calls until it is full or Finish ends the stream, so a call to Add may send
 * nothing. Once anything fails, m_ok stays false and later calls do nothing.
 */
#include "view_renderer/png_deflate_stream.h"

CPngDeflateStream::CPngDeflateStream(const PngSink& sink, std::uint32_t* sequence)
    : m_sink(sink), m_pSequence(sequence), m_out(kChunkBytes + kRoom) {
  m_ok = deflateInit(&m_z, Z_DEFAULT_COMPRESSION) == Z_OK;
  m_initialised = m_ok;
}

CPngDeflateStream::~CPngDeflateStream() {
  if (m_initialised) deflateEnd(&m_z);
}

bool CPngDeflateStream::Run(const std::uint8_t* bytes, std::size_t size, int flush) {
  if (!m_ok) return false;
  m_z.next_in = const_cast<Bytef*>(bytes);
  m_z.avail_in = static_cast<uInt>(size);
  for (;;) {
    m_z.next_out = m_out.data() + kRoom + m_used;
    m_z.avail_out = static_cast<uInt>(kChunkBytes - m_used);
    const int result = deflate(&m_z, flush);
    if (result == Z_STREAM_ERROR) return m_ok = false;
    // m_used is below kChunkBytes whenever the loop starts again, so deflate has room for output
    // each time.
    m_used = kChunkBytes - m_z.avail_out;
    if (m_used == kChunkBytes && !Flush()) return false;
    if (flush == Z_FINISH) {
      if (result == Z_STREAM_END) return m_used == 0 || Flush();
    } else if (m_z.avail_in == 0 && m_z.avail_out != 0) {
      return true;
    }
  }
}

bool CPngDeflateStream::Flush() {
  bool put;
  if (m_pSequence) {
    const std::uint32_t n = (*m_pSequence)++;
    // The number is written into the room kept before the data, so both go out as one block
    // without a copy.
    for (std::size_t i = 0; i < kRoom; ++i) m_out[i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
    put = CPngChunk::Put(m_sink, "fdAT", m_out.data(), m_used + kRoom);
  } else {
    put = CPngChunk::Put(m_sink, "IDAT", m_out.data() + kRoom, m_used);
  }
  if (!put) {
    m_sinkFailed = true;
    return m_ok = false;
  }
  m_used = 0;
  return true;
}
