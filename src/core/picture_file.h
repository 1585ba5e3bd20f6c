#pragma once
// A picture file read or written whole, outside any document: what the command line's
// --convert and --export-png do, with no window and no display. The format is the one
// the registry picks, as for the document's Open, Load and Save; the SAUCE description
// travels with the picture.

#include <memory>
#include <string>

#include "formats/sauce_record.h"

class CFile;
class CFileException;
class CPicture;
class CScreenMode;
class CWidthPrompt;

struct PictureFile {
  std::unique_ptr<CPicture> picture;
  CSauceRecord sauce;  // present is false when the file had none
  std::string note;    // what the format wants the user to know about a good read
};

enum class PictureRead {
  kRead,       // out holds the picture
  kFileError,  // the file's position or length could not be read: nothing was read
  kRefused,    // the format refused the file
};

// Reads a file already open, in the format its content or name asks for, and closes it;
// prompt answers the binary format's width question. With kFileError, error holds the
// cause; with kRefused, refusal holds the format's words (empty when it gave none).
PictureRead ReadPicture(CFile& file, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out,
                        CFileException& error, std::string& refusal);

// Reads path in the format its content or extension asks for; prompt answers the binary
// format's width question (null: the width of the previous load, 80 at first). false,
// with error set to a message that names path, when the file cannot be opened or read or
// the format refuses it.
bool ReadPictureFile(const std::string& path, CWidthPrompt* prompt, CScreenMode& screenMode, PictureFile& out,
                     std::string& error);

// Writes picture to path in the format of its extension (binary for one no format
// writes), with sauce where the format carries it, as the document saves (CFileSaver):
// a failure leaves an old file at path as it was, and a replaced file keeps its owner,
// group, mode and links. false, with error set, when anything fails.
bool WritePictureFile(const std::string& path, CPicture& picture, const CSauceRecord& sauce,
                      CScreenMode& screenMode, std::string& error);
