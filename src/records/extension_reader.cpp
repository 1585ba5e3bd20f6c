/*
 * Collects a record word by word: a header gives kind and length, later words bring payload, and
 * Complete judges the whole. The half-read record lives in the members between calls, so words
 * must come in stream order.
 */
#include "records/extension_reader.h"

CExtensionReader::Status CExtensionReader::Take(std::uint32_t word) {
  if (!m_bInRecord) {
    if (!IsExtensionWord(word)) return Status::kSkipped;
    m_nKind = HeaderKind(word);
    m_nLength = HeaderPayload(word);
    m_payload.clear();
    m_bInRecord = true;
    if (m_nLength == 0) return Complete();
    return Status::kPending;
  }
  if (!IsExtensionWord(word)) {
    // The interrupting word is consumed too; the next one is judged as a possible header.
    m_bInRecord = false;
    m_strError = "a record of the extension was cut short by a word without its marker";
    return Status::kError;
  }
  for (unsigned b = 0; b < kPayloadBytesPerWord; ++b) m_payload.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
  if (m_payload.size() < m_nLength) return Status::kPending;
  return Complete();
}

CExtensionReader::Status CExtensionReader::Complete() {
  m_bInRecord = false;
  // Bytes past m_nLength only fill up the last word. They are checked before the kind, so bad
  // padding is an error even in an unknown record.
  for (std::size_t i = m_nLength; i < m_payload.size(); ++i) {
    if (m_payload[i] != 0) {
      m_strError = "the padding of a record of the extension is not zero";
      return Status::kError;
    }
  }
  const CExtensionLayout* layout = FindExtensionLayout(m_nKind);
  if (layout == nullptr) return Status::kSkipped;
  auto record = CExtensionRecord::Parse(m_nKind, m_payload.data(), m_nLength);
  // A large payload's room goes with it.
  if (m_payload.capacity() > 4096) std::vector<std::uint8_t>().swap(m_payload);
  if (!record) {
    m_strError = std::string("a malformed ") + layout->name + " (its fields, a text too long or not UTF-8)";
    return Status::kError;
  }
  // Replaced only on success: after a skip or an error Record() still gives the previous record.
  m_record = std::move(*record);
  return Status::kRecord;
}
