/*
 * Splits a stream of bytes into fields ended by NUL, whatever the pieces it arrives in: m_field
 * carries an unfinished field from one Feed to the next, and EndField treats each field by its
 * position.
 */
#include "app/instance_request_reader.h"

#include "app/instance_request.h"

CInstanceRequestReader::State CInstanceRequestReader::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && m_state == kMore; ++i) {
    if (++m_nTaken > kMaxBytes) {
      m_state = kBad;
    } else if (data[i] == '\0') {
      EndField();
    } else if (m_field.size() == kMaxField) {
      m_state = kBad;
    } else {
      m_field += data[i];
    }
  }
  return m_state;
}

void CInstanceRequestReader::EndField() {
  const int index = m_nField++;
  std::string field;
  field.swap(m_field);
  if (index == 0) {
    if (field != CInstanceRequest::kTag) m_state = kBad;
  } else if (index == 1) {
    m_workingDir = field;
  } else if (field.empty()) {
    m_state = kDone;
  } else if (field[0] == '/') {
    m_files.push_back(field);
  } else if (!m_workingDir.empty() && m_workingDir[0] == '/') {
    m_files.push_back(m_workingDir + "/" + field);
  }
}
