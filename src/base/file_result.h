#pragma once
// What became of reading or writing a file, carried unchanged from the file to the one
// place that tells the user: done; the file's own error, with its cause and the path;
// or a refusal in words (a format's, or a check's, naming the file itself).

#include <string>

#include "base/file_exception.h"

class CFileResult {
 public:
  CFileResult() = default;  // done
  // The file's error; a cause of none (a failure that gave no reason) reads as the
  // generic error. path names the file when the error does not.
  static CFileResult Failed(const CFileException& error, const std::string& path);
  static CFileResult Failed(int cause, const std::string& path);
  static CFileResult Refused(const std::string& message);

  bool Ok() const { return m_cause == CFileException::none && m_text.empty(); }
  // The CFileException cause; none when done or refused.
  int Cause() const { return m_cause; }
  const std::string& Path() const { return m_path; }
  // The words for the user; empty when done.
  std::string Message() const;
  // One more sentence after the message (what became of the previous file, say).
  void Add(const std::string& sentence);

 private:
  int m_cause = CFileException::none;
  std::string m_path;
  std::string m_text;  // a refusal
  std::string m_more;
};
