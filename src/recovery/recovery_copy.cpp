/*
 * Keeps a picture's copy on the disk as two files, the picture itself and a small text with its
 * path and title, and reads that text back. Write renews the text only when it differs from the
 * one last written, then writes the picture, and remembers the new state only when both succeed.
 * Adopt sets that same state without writing, and Remove clears it.
 */
#include "recovery/recovery_copy.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "base/file_saver.h"
#include "core/picture_file.h"

namespace {

constexpr char kInfoMagic[] = "Quorvel recovery copy 1";

// One value a line: backslashes and line ends escaped, so any path fits.
std::string Escaped(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string Unescaped(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      // Both characters are consumed together, so an escaped backslash before an n comes back as a
      // backslash and an n, not as a line end. A lone backslash at the very end is kept as it is.
      out += value[i + 1] == 'n' ? '\n' : value[i + 1];
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

CFileResult WriteInfo(const std::string& path, const CRecoveryCopy::Info& info) {
  const std::string text =
      std::string(kInfoMagic) + "\npath=" + Escaped(info.path) + "\ntitle=" + Escaped(info.title) + "\n";
  CFileSaver saver(path);
  CFileException error;
  if (!saver.Open(&error)) return CFileResult::Failed(error, path);
  try {
    saver.GetFile().Write(text.data(), static_cast<unsigned>(text.size()));
    // Closed inside the try and before Commit, so an error that shows only on closing is still
    // reported as a failure.
    saver.GetFile().Close();
  } catch (const CFileException& e) {
    saver.Abandon();
    return CFileResult::Failed(e, path);
  }
  if (!saver.Commit(&error)) return CFileResult::Failed(error, path);
  return {};
}

}  // namespace

bool CRecoveryCopy::ReadInfo(const std::string& infoPath, Info& info) {
  std::ifstream in(infoPath, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kInfoMagic) return false;
  bool path = false, title = false;
  while (std::getline(in, line)) {
    if (line.rfind("path=", 0) == 0) {
      info.path = Unescaped(line.substr(5));
      path = true;
    } else if (line.rfind("title=", 0) == 0) {
      info.title = Unescaped(line.substr(6));
      title = true;
    }
  }
  // Both keys must have appeared, though either value may be empty, as the path of an untitled
  // picture is. Other lines are passed over, and a repeated key keeps its last value. On false,
  // info may already be partly filled.
  return path && title;
}

CFileResult CRecoveryCopy::Write(CPicture& picture, const CSauceRecord& sauce, CScreenMode& screenMode,
                                 const Info& info, std::uint64_t changes) {
  // Set before anything is written, so that Remove also clears up after a write that failed
  // halfway.
  m_bOnDisk = true;
  const bool infoBehind = !m_bWritten || m_written.path != info.path || m_written.title != info.title;
  CFileResult result = infoBehind ? WriteInfo(InfoPath(), info) : CFileResult();
  if (result.Ok()) result = WritePictureFile(PicturePath(), picture, sauce, screenMode);
  if (!result.Ok()) return result;
  m_written = info;
  m_bWritten = true;
  m_nWrittenAt = changes;
  return result;
}

void CRecoveryCopy::Adopt(const Info& info, std::uint64_t changes) {
  m_bOnDisk = true;
  // The next Write with the same path and title then leaves the info file alone and writes only
  // the picture.
  m_written = info;
  m_bWritten = true;
  m_nWrittenAt = changes;
}

void CRecoveryCopy::Remove() {
  if (!m_bOnDisk) return;
  // The info first: a picture without one is never offered.
  ::unlink(InfoPath().c_str());
  ::unlink(PicturePath().c_str());
  // Makes a later Write put the info file back even when path and title are unchanged.
  m_bWritten = false;
  m_bOnDisk = false;
}
