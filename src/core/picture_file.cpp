#include "core/picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/file.h"
#include "base/regular_file.h"
#include "core/format_registry.h"
#include "formats/file_format.h"
#include "model/picture.h"

namespace {

std::string FailedToRead(const std::string& path, const CFileException& e) {
  return FileErrorMessage(e.m_cause == CFileException::none ? CFileException::genericException : e.m_cause, path);
}

// A name for the temporary file beside path, with mkstemp's six X.
std::string TemporaryBeside(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".XXXXXX";
}

}  // namespace

PictureRead ReadPicture(CFile& file, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out,
                        CFileException& error, std::string& refusal) {
  out = PictureFile();
  refusal.clear();
  const auto closeQuietly = [&file] {
    try {
      file.Close();
    } catch (const CFileException&) {
    }
  };
  // The format fills a picture of its own, of the file's size.
  std::vector<CPicture*> loading;
  std::unique_ptr<CFileFormat> format;
  BOOL loaded = 0;
  try {
    format = CFormatRegistry::ForReading(file.GetFilePath(), file).make(prompt);
    loaded = format->Load(file, loading, screenMode);
  } catch (const CFileException& e) {
    // A read error mid-file ends the data inside the stream and the cells read so far
    // stay; what reaches here came before any cell (a file without a position or a
    // length), so nothing was read and the read fails as a whole.
    for (CPicture* p : loading) delete p;
    closeQuietly();
    error = e;
    if (error.m_cause == CFileException::none) error.m_cause = CFileException::genericException;
    return PictureRead::kFileError;
  }
  closeQuietly();
  std::unique_ptr<CPicture> picture(loading.empty() ? nullptr : loading.front());
  for (std::size_t i = 1; i < loading.size(); ++i) delete loading[i];
  if (!loaded || !picture || !picture->grid) {
    refusal = format->error;
    return PictureRead::kRefused;
  }
  out.picture = std::move(picture);
  out.sauce = format->sauce;
  out.note = format->note;
  return PictureRead::kRead;
}

bool ReadPictureFile(const std::string& path, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out,
                     std::string& error) {
  error.clear();
  out = PictureFile();
  CFile file;
  CFileException fileError;
  if (!OpenRegularFile(file, path, CFile::modeRead, &fileError)) {
    error = FailedToRead(path, fileError);
    return false;
  }
  std::string refusal;
  switch (ReadPicture(file, prompt, screenMode, out, fileError, refusal)) {
    case PictureRead::kRead:
      return true;
    case PictureRead::kFileError:
      error = FailedToRead(path, fileError);
      return false;
    case PictureRead::kRefused:
      break;
  }
  error = refusal.empty() ? path + ": the file could not be read as a picture." : refusal;
  return false;
}

bool WritePictureFile(const std::string& path, CPicture& picture, const CSauceRecord& sauce,
                      CScreenMode& screenMode, std::string& error) {
  error.clear();
  // Through a symbolic link to the file it names, so the link stays a link.
  std::string target = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  std::string temp = TemporaryBeside(target);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = FileErrorMessage(CFileException::CauseFromErrno(errno), path);
    return false;
  }
  ::close(fd);
  // The new file gets the old one's permissions, or what a new file gets from umask.
  struct stat st {};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  CFile file;
  CFileException openError;
  if (!file.Open(temp, CFile::modeWrite | CFile::modeCreate, &openError)) {
    std::remove(temp.c_str());
    error = FileErrorMessage(openError.m_cause, path);
    return false;
  }
  std::unique_ptr<CFileFormat> format = CFormatRegistry::ForWriting(path).make(nullptr);
  format->sauce = sauce;
  std::vector<CPicture*> pictures{&picture};
  BOOL saved = 0;
  try {
    saved = format->Save(file, pictures, screenMode);
    file.Close();
  } catch (const CFileException& e) {
    error = FileErrorMessage(e.m_cause, path);
  }
  if (error.empty() && !saved)
    error = format->error.empty() ? path + ": the picture could not be written." : format->error;
  if (error.empty()) {
    ::chmod(temp.c_str(), mode);
    if (std::rename(temp.c_str(), target.c_str()) != 0)
      error = FileErrorMessage(CFileException::CauseFromErrno(errno), path);
  }
  if (!error.empty()) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
