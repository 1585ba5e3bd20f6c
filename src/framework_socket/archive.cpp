/*
 * Gathers small little-endian fields into one buffer on the way out, and refills that same buffer
 * from the file on the way in. An archive keeps one mode for life, and calls meant for the other
 * mode do nothing or return 0. m_nFilled serves both directions: when storing it marks where the
 * next byte goes, when loading it marks where the buffered bytes end, with m_nReadPos moving
 * towards it.
 */
#include "framework_socket/archive.h"

#include <algorithm>
#include <cstring>

#include "framework_socket/socket_file.h"

// The floor of 16 bytes means a 4-byte field fits once the buffer is emptied, which Put relies on.
CArchive::CArchive(CSocketFile* pFile, Mode mode, unsigned bufferSize)
    : m_pFile(pFile), m_mode(mode), m_buffer(std::max(bufferSize, 16u)) {}

CArchive::~CArchive() {
  // When storing, the file must still be alive here, because Flush writes through it.
  if (m_mode == store) Flush();
}

CArchive& CArchive::operator<<(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                 static_cast<std::uint8_t>(u >> 16),
                                 static_cast<std::uint8_t>(u >> 24)};
  Put(bytes, 4);
  return *this;
}

CArchive& CArchive::operator<<(std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                 static_cast<std::uint8_t>(value >> 8)};
  Put(bytes, 2);
  return *this;
}

void CArchive::Put(const std::uint8_t* bytes, unsigned count) {
  if (m_mode != store) return;
  if (m_buffer.size() - m_nFilled < count) SendBuffer();
  std::memcpy(m_buffer.data() + m_nFilled, bytes, count);
  m_nFilled += count;
}

void CArchive::Write(const void* data, unsigned count) {
  if (m_mode != store) return;
  if (count == 0) return;
  // Bytes that would fill the buffer go to the file whole, after what it holds: copied
  // through the buffer they would only be cut into buffer-sized writes.
  if (std::size_t{m_nFilled} + count >= m_buffer.size()) {
    SendBuffer();
    if (m_pFile != nullptr) m_pFile->Write(data, count);
    return;
  }
  std::memcpy(m_buffer.data() + m_nFilled, data, count);
  m_nFilled += count;
}

void CArchive::SendBuffer() {
  if (m_nFilled > 0 && m_pFile != nullptr) m_pFile->Write(m_buffer.data(), m_nFilled);
  m_nFilled = 0;
}

void CArchive::Flush() {
  if (m_mode != store) return;
  SendBuffer();
  if (m_pFile != nullptr) m_pFile->Flush();
}

unsigned CArchive::Read(void* data, unsigned count) {
  if (m_mode != load) return 0;
  auto* out = static_cast<std::uint8_t*>(data);
  unsigned copied = 0;
  while (copied < count) {
    if (IsBufferEmpty()) {
      m_nReadPos = 0;
      m_nFilled = m_pFile != nullptr
                      ? m_pFile->Read(m_buffer.data(), static_cast<unsigned>(m_buffer.size()))
                      : 0;
      if (m_nFilled == 0) break;
    }
    // Wanting 10 with 4 buffered copies 4, then refills for the other 6; only a refill of 0 bytes
    // ends the loop short.
    const unsigned part = std::min(count - copied, m_nFilled - m_nReadPos);
    std::memcpy(out + copied, m_buffer.data() + m_nReadPos, part);
    m_nReadPos += part;
    copied += part;
  }
  return copied;
}
