#pragma once
// The one list of the picture file formats the program knows. Each is described once:
// its name, its type for the desktop, its extensions, how a file shows that it is one,
// whether it reads and writes, and how to make one. Reading, writing, the file dialogs'
// filters, the command line's help and the files that tell the desktop which types the
// program opens (made from here by tools/format_files) all come from here.
//
// A file is read in the format its content asks for (an XBin header), otherwise in that
// of its extension, otherwise in the one its SAUCE record's data type names; every
// extension no format claims is the binary cell format, which asks for the width.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/picture_limits.h"

class CFile;
class CFileFormat;
class CSauceRecord;
class CWidthPrompt;

class CFormatRegistry {
 public:
  struct Entry {
    const char* name;         // as the file dialogs name the type
    const char* mimeType;     // as the desktop names it; one type to each entry
    const char* description;  // what a file manager calls a file of the type
    std::vector<std::string> extensions;  // lower case, without the dot; the first is proposed
    // How many of extensions, from the first, no other kind of file is known by; file
    // managers weigh the others below the kinds that share them.
    std::size_t ownExtensions = 0;
    // What a file of this format begins with, whatever its name; empty: nothing tells.
    std::string_view magic = {};
    // Its SAUCE record says so, for a name no format claims; null: never.
    bool (*described)(const CSauceRecord& sauce) = nullptr;
    bool reads = true;
    bool writes = true;
    // A new format object; the prompt serves the binary format's width question.
    std::unique_ptr<CFileFormat> (*make)(CWidthPrompt* prompt) = nullptr;
    // The widest and tallest picture a file of the format holds (and reads back at that
    // size), cells aside: a server of such a file resizes no further.
    std::int64_t largestWidth = kMaxPictureCells;
    std::int64_t largestHeight = kMaxPictureCells;
  };

  // In the order the file dialogs list them; ANSI first.
  static const std::vector<Entry>& Entries();
  // The binary cell format: bin and everything unknown.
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

  // What the first bytes of file (left at 0) show it to be when it is plainly no picture
  // ("a PNG image"); empty when it may be one.
  static std::string LooksLike(CFile& file);

  // The filter list of the dialogs that read a picture: every known type, then each
  // type, then every file.
  static std::string OpenFilter();
  // The filter list of the dialogs that write one: each type, ANSI first (and so
  // preselected), then every file.
  static std::string SaveFilter();
  // The pair that ends every filter list: every file ("All Files (*.*)|*.*||").
  static std::string AllFiles();
  // The extension a new file gets when its name has none: ANSI's.
  static std::string DefaultExtension();
  // A line for each format, for --help: its name, extensions and what it does.
  static std::string HelpLines();
};
