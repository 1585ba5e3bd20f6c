#pragma once
// A picture file read or written whole: the one path by which Open, Load, Save, Save As,
// the command line's --convert and --export-png and the windowless server read and write
// pictures. The format is the one the registry picks; the SAUCE description travels with
// the picture. Every answer is a CFileResult that names the file and the cause.

#include <memory>
#include <string>

#include "base/file_result.h"
#include "formats/sauce_record.h"

class CFile;
class CProgress;
class CPicture;
class CScreenMode;
class CWidthPrompt;

struct PictureFile {
  std::unique_ptr<CPicture> picture;
  CSauceRecord sauce;  // present is false when the file had none
  std::string note;    // what the format wants the user to know about a good read
};

// Reads a file already open, in the format its content or name asks for, and closes it;
// prompt answers the binary format's width question (null: the width of the previous
// load, 80 at first). A file that is plainly something else (an image, an archive, a
// program) is refused before any question. On any failure out holds no picture: a read
// error part way through loads nothing rather than a picture cut short.
CFileResult ReadPicture(CFile& file, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out);

// Opens path (a regular file) and reads it as ReadPicture does.
CFileResult ReadPictureFile(const std::string& path, CWidthPrompt* prompt, CScreenMode& screenMode,
                            PictureFile& out, CProgress* progress = nullptr);

// Writes picture to path in the format of its extension (binary for one no format
// writes), with sauce where the format carries it, through CFileSaver: a failure leaves
// an old file at path as it was, and a replaced file keeps its owner, group, mode and
// links. note, when given, takes what the user should know about a save that worked (what
// of the picture's look the format could not keep); empty when nothing. progress, when
// given, is told as the bytes go and may cancel the save.
CFileResult WritePictureFile(const std::string& path, CPicture& picture, const CSauceRecord& sauce,
                             CScreenMode& screenMode, std::string* note = nullptr, CProgress* progress = nullptr);

// Whether a save to path could be made: a file there is a regular file this process may
// write, or the folder a new one would go into may be written. Nothing is written.
CFileResult CheckWritable(const std::string& path);
