/*
 * Moves whole pictures between files and memory, with the format chosen by CFormatRegistry doing
 * the encoding. Reading refuses foreign files first, lets the format load, then checks for a read
 * error before it accepts any picture. Writing goes to the file of a CFileSaver, and path is
 * replaced only by the Commit() at the end, after the format has saved and the file has closed
 * without error. A format reports trouble in two ways, by throwing CFileException or by leaving it
 * in fileError or error, and both are turned into a CFileResult.
 */
#include "core/picture_file.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include "base/file.h"
#include "base/file_saver.h"
#include "base/interrupted_save.h"
#include "base/regular_file.h"
#include "base/translation.h"
#include "core/format_registry.h"
#include "formats/file_format.h"
#include "model/picture.h"

namespace {

// For files that were only read, or whose failure is already being reported: an error on closing
// must not replace the result.
void CloseQuietly(CFile& file) {
  try {
    file.Close();
  } catch (const CFileException&) {
  }
}

// "pic.ans" gives ".", "/pic.ans" gives "/" and "/a/pic.ans" gives "/a".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

CFileResult ReadPicture(CFile& file, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out) {
  // Emptied first, so that each early return leaves no picture in out.
  out = PictureFile();
  const std::string path = file.GetFilePath();
  // A save of this file killed half-way is put right (and said) before it is read.
  const std::string recovered = CInterruptedSave::Recover(path);
  // The format fills a picture of its own, of the file's size.
  std::vector<CPicture*> loading;
  // loading owns its pictures through raw pointers, and Load() may have added some before it
  // failed.
  const auto dropLoading = [&loading] {
    for (CPicture* p : loading) delete p;
    loading.clear();
  };
  std::unique_ptr<CFileFormat> format;
  BOOL loaded = 0;
  try {
    // Inside the try because these first reads can throw as well.
    const std::string looksLike = CFormatRegistry::LooksLike(file);
    if (!looksLike.empty()) {
      CloseQuietly(file);
      return CFileResult::Refused(
          FillIn(TranslateText("PictureFile", "%1 looks like %2, not a text-mode picture; it was not loaded."),
                 {path.empty() ? TranslateText("PictureFile", "The file") : path, looksLike}));
    }
    format = CFormatRegistry::ForReading(path, file).make(prompt);
    loaded = format->Load(file, loading, screenMode);
  } catch (const CFileException& e) {
    // What reaches here came before any cell (a file without a position or a length).
    dropLoading();
    CloseQuietly(file);
    return CFileResult::Failed(e, path);
  }
  CloseQuietly(file);
  // Load() can also keep a read error here instead of throwing it. This is tested before loaded,
  // so that cells read before the error don't pass for a whole picture.
  if (format->fileError.m_cause != CFileException::none) {
    dropLoading();
    return CFileResult::Failed(format->fileError, path);
  }
  // Only the first picture is kept. From here dropLoading() must not be called: loading still
  // holds pointers that are now freed or owned by picture.
  std::unique_ptr<CPicture> picture(loading.empty() ? nullptr : loading.front());
  for (std::size_t i = 1; i < loading.size(); ++i) delete loading[i];
  if (!loaded || !picture || !picture->grid)
    return CFileResult::Refused(
        format->error.empty()
            ? FillIn(TranslateText("PictureFile", "%1: the file could not be read as a picture."), {path})
            : format->error);
  // The letter spacing and the aspect live only in the description, whatever the format.
  picture->ninePixelColumns = format->sauce.present && format->sauce.NinePixel();
  picture->legacyAspect = format->sauce.present && format->sauce.LegacyAspect();
  out.picture = std::move(picture);
  out.sauce = format->sauce;
  // If either note is empty, joining them gives the other one alone; the space is added only
  // between two.
  out.note = recovered.empty() || format->note.empty() ? recovered + format->note : recovered + " " + format->note;
  return {};
}

CFileResult ReadPictureFile(const std::string& path, CWidthPrompt* prompt, CScreenMode& screenMode,
                            PictureFile& out, CProgress* progress) {
  // Cleared here too, since a file that won't open returns before ReadPicture() can do it.
  out = PictureFile();
  CFile file;
  CFileException error;
  if (!OpenRegularFile(file, path, CFile::modeRead, &error)) return CFileResult::Failed(error, path);
  file.SetProgress(progress);
  return ReadPicture(file, prompt, screenMode, out);
}

CFileResult WritePictureFile(const std::string& path, CPicture& picture, const CSauceRecord& sauce,
                             CScreenMode& screenMode, std::string* note, CProgress* progress) {
  if (note != nullptr) note->clear();
  CFileSaver saver(path);
  CFileException fileError;
  if (!saver.Open(&fileError)) return CFileResult::Failed(fileError, path);
  // Cancelled, the save fails like any other: the previous file stays.
  saver.GetFile().SetProgress(progress);
  // No prompt: a save asks nobody for a width.
  std::unique_ptr<CFileFormat> format = CFormatRegistry::ForWriting(path).make(nullptr);
  format->sauce = sauce;
  // Set after the record is copied, so that the picture's present look wins over what sauce says.
  format->sauce.SetNinePixel(picture.ninePixelColumns);
  format->sauce.SetLegacyAspect(picture.legacyAspect);
  // Only borrowed: the caller keeps the picture.
  std::vector<CPicture*> pictures{&picture};
  CFileResult result;
  try {
    const BOOL saved = format->Save(saver.GetFile(), pictures, screenMode);
    // Closed inside the try and before the commit, so that an error which shows only on closing
    // fails the save while the old file is still there.
    saver.GetFile().Close();
    if (!saved) {
      // A full buffer the file refused leaves its error with the format.
      result = format->fileError.m_cause != CFileException::none
                   ? CFileResult::Failed(format->fileError, path)
                   : CFileResult::Refused(
                         format->error.empty()
                             ? FillIn(TranslateText("PictureFile", "%1: the picture could not be written."), {path})
                             : format->error);
    }
  } catch (const CFileException& e) {
    result = CFileResult::Failed(e, path);
  }
  if (!result.Ok()) {
    // When the saver's file could not be dropped, its note is added to the cause.
    if (!saver.Abandon()) result.Add(saver.KeptNote(path));
    return result;
  }
  if (!saver.Commit(&fileError)) return CFileResult::Failed(fileError, path);
  if (note != nullptr) *note = format->note;
  return {};
}

// The answer holds for this moment only; a later save can still fail and reports that itself.
CFileResult CheckWritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return CFileResult::Failed(CFileException::isFolder, path);
    if (!S_ISREG(st.st_mode)) return CFileResult::Failed(CFileException::notRegularFile, path);
    if (::access(path.c_str(), W_OK) != 0) return CFileResult::Failed(CFileException::CauseFromErrno(errno), path);
    return {};
  }
  // Only a missing name can mean a new file. Any other error, such as a folder that may not be
  // searched, is reported for path.
  if (errno != ENOENT) return CFileResult::Failed(CFileException::CauseFromErrno(errno), path);
  // A new file: its folder must take it.
  const std::string folder = FolderOf(path);
  // Adding a name to a folder needs both write and search permission. A folder that doesn't exist
  // fails here too, and the result names the folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return CFileResult::Failed(CFileException::CauseFromErrno(errno), folder);
  return {};
}
