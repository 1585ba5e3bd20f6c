#include "core/picture_file.h"

#include <memory>
#include <vector>

#include "base/file.h"
#include "base/file_saver.h"
#include "base/interrupted_save.h"
#include "base/regular_file.h"
#include "core/format_registry.h"
#include "formats/file_format.h"
#include "model/picture.h"

namespace {

std::string FailedToRead(const std::string& path, const CFileException& e) {
  return FileErrorMessage(e.m_cause == CFileException::none ? CFileException::genericException : e.m_cause, path);
}

}  // namespace

PictureRead ReadPicture(CFile& file, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out,
                        CFileException& error, std::string& refusal) {
  out = PictureFile();
  refusal.clear();
  // A save of this file killed half-way is put right (and said) before it is read.
  const std::string recovered = CInterruptedSave::Recover(file.GetFilePath());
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
  out.note = recovered.empty() || format->note.empty() ? recovered + format->note : recovered + " " + format->note;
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
  CFileSaver saver(path);
  CFileException fileError;
  if (!saver.Open(&fileError)) {
    error = FileErrorMessage(fileError.m_cause, path);
    return false;
  }
  std::unique_ptr<CFileFormat> format = CFormatRegistry::ForWriting(path).make(nullptr);
  format->sauce = sauce;
  std::vector<CPicture*> pictures{&picture};
  BOOL saved = 0;
  try {
    saved = format->Save(saver.GetFile(), pictures, screenMode);
    saver.GetFile().Close();
  } catch (const CFileException& e) {
    error = FileErrorMessage(e.m_cause, path);
  }
  if (error.empty() && !saved)
    error = format->error.empty() ? path + ": the picture could not be written." : format->error;
  if (!error.empty()) {
    if (!saver.Abandon()) error += " The previous contents of " + path + " are kept in " + saver.GetBackupPath() + ".";
    return false;
  }
  if (!saver.Commit(&fileError)) {
    error = FileErrorMessage(fileError.m_cause, path);
    return false;
  }
  return true;
}
