/*
 * Builds failures as either a cause with a path or a refusal text, and leaves the wording of a
 * cause until Message is called.
 */
#include "base/file_result.h"

#include "base/translation.h"

CFileResult CFileResult::Failed(const CFileException& error, const std::string& path) {
  // A given path wins over the error's own.
  return Failed(error.m_cause, path.empty() ? error.m_strFileName : path);
}

CFileResult CFileResult::Failed(int cause, const std::string& path) {
  CFileResult result;
  // A cause of none would make Ok() answer true for a failure.
  result.m_cause = cause == CFileException::none ? CFileException::genericException : cause;
  result.m_path = path;
  return result;
}

CFileResult CFileResult::Refused(const std::string& message) {
  CFileResult result;
  // Likewise, an empty text would count as done.
  result.m_text = message.empty() ? TranslateText("CFileResult", "The file could not be read as a picture.") : message;
  return result;
}

std::string CFileResult::Message() const {
  // Sentences added to a done result are not shown.
  if (Ok()) return {};
  const std::string text = m_cause != CFileException::none ? FileErrorMessage(m_cause, m_path) : m_text;
  return m_more.empty() ? text : text + " " + m_more;
}

void CFileResult::Add(const std::string& sentence) { m_more = m_more.empty() ? sentence : m_more + " " + sentence; }
