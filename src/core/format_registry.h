#pragma once
// The picture file formats the program knows, and which one handles a file: each says
// its name, its extensions and whether it reads and writes. A file is read in the format
// its content asks for (an XBin header, or the data type of a SAUCE record when the
// extension says nothing), otherwise in the format of its extension; every extension no
// format claims is the binary cell format, which asks for the width.

#include <memory>
#include <string>
#include <vector>

class CFile;
class CFileFormat;
class CWidthPrompt;

class CFormatRegistry {
 public:
  struct Entry {
    const char* name;                     // as the file dialogs name the type
    std::vector<std::string> extensions;  // lower case, without the dot
    bool reads;
    bool writes;
    // A new format object; the prompt serves the binary format's width question.
    std::unique_ptr<CFileFormat> (*make)(CWidthPrompt* prompt);
  };

  static const std::vector<Entry>& Entries();
  // The binary cell format: bin, obx and everything unknown.
  static const Entry& Binary();
  // The lower-case extension of path's file name, without the dot; empty when none.
  static std::string ExtensionOf(const std::string& path);
  // The format of path's extension; Binary() for an extension no format claims.
  static const Entry& ForExtension(const std::string& path);
  // The format to read file (open at path, positioned at 0; left at 0) with. Lets a
  // CFileException through.
  static const Entry& ForReading(const std::string& path, CFile& file);
  // The format to write path in: that of its extension, or Binary() when that one does
  // not write.
  static const Entry& ForWriting(const std::string& path);
};
