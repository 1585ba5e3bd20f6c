/*
 * Chooses which format object reads or writes a picture file, and builds the dialogs' filters and
 * the help text from the same static table. For reading, the first bytes are tried, then the
 * extension, then the SAUCE record, with the binary entry as the last resort; for writing only the
 * extension counts. The order of the table matters: a lookup returns the first entry that matches,
 * Binary() finds its entry by position, and the default extension is the first one of the first
 * entry. Callers get references into the table and call an entry's make for an object of their
 * own.
 */
#include "core/format_registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/file.h"
#include "formats/ansi_text_format.h"
#include "formats/binary_format.h"
#include "formats/sauce_record.h"
#include "formats/xbin_format.h"

namespace {

std::unique_ptr<CFileFormat> MakeAnsi(CWidthPrompt*) { return std::make_unique<CAnsiTextFormat>(); }
std::unique_ptr<CFileFormat> MakeXBin(CWidthPrompt*) { return std::make_unique<CXBinFormat>(); }
std::unique_ptr<CFileFormat> MakeBinary(CWidthPrompt* prompt) { return std::make_unique<CBinaryFormat>(prompt); }

// In SAUCE the file type has a meaning only within its data type, so both are tested. A character
// file of another type is not claimed here and ends up as Binary().
bool SaysText(const CSauceRecord& s) {
  return s.dataType == CSauceRecord::kCharacter &&
         (s.fileType == CSauceRecord::kAscii || s.fileType == CSauceRecord::kAnsi);
}
bool SaysXBin(const CSauceRecord& s) { return s.dataType == CSauceRecord::kXBin; }

// Index of the binary entry in the table below.
constexpr std::size_t kBinary = 2;

// Files that are plainly something else, by the bytes they begin with.
struct Impostor {
  // Compared as size raw bytes, not as a C string.
  const char* magic;
  std::size_t size;
  const char* what;
};
// The ELF entry is two literals because a hex escape takes in every hex digit that follows:
// written as one, the E would become part of the escape.
constexpr Impostor kImpostors[] = {
    {"\x89PNG\r\n\x1a\n", 8, "a PNG image"},
    {"\xff\xd8\xff", 3, "a JPEG image"},
    {"GIF87a", 6, "a GIF image"},
    {"GIF89a", 6, "a GIF image"},
    {"PK\x03\x04", 4, "a ZIP archive"},
    {"PK\x05\x06", 4, "a ZIP archive"},
    {"%PDF-", 5, "a PDF document"},
    {"\x7f" "ELF", 4, "an ELF program"},
};
// At least the longest magic above, PNG's 8 bytes: a longer one could never match, since ReadHead
// returns no more than this.
constexpr std::size_t kHeadSize = 8;

// Up to kHeadSize bytes from the start of file, which is left at 0.
std::size_t ReadHead(CFile& file, std::uint8_t (&head)[kHeadSize]) {
  file.Seek(0, CFile::begin);
  std::size_t got = 0;
  // One Read may give fewer bytes than asked, so it goes on until the buffer is full or the file
  // ends. A 3-byte file gives 3, then 0, and the result is 3.
  while (got < kHeadSize) {
    const unsigned n = file.Read(head + got, static_cast<unsigned>(kHeadSize - got));
    if (n == 0) break;
    got += n;
  }
  file.Seek(0, CFile::begin);
  return got;
}

const CFormatRegistry::Entry* Claiming(const std::string& extension) {
  if (extension.empty()) return nullptr;
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries())
    if (std::find(e.extensions.begin(), e.extensions.end(), extension) != e.extensions.end()) return &e;
  return nullptr;
}

// "*.ans;*.asc" for the given extensions.
std::string Patterns(const std::vector<std::string>& extensions) {
  std::string text;
  for (const std::string& x : extensions) text += (text.empty() ? "*." : ";*.") + x;
  return text;
}

// A pair for each format that reads (or writes).
std::string TypeFilters(bool writing) {
  std::string text;
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries()) {
    if (!(writing ? e.writes : e.reads)) continue;
    const std::string patterns = Patterns(e.extensions);
    // For XBin this adds "XBin Files (*.xb)|*.xb|". The closing bar lets the next pair follow
    // directly.
    text += std::string(e.name) + " (" + patterns + ")|" + patterns + "|";
  }
  return text;
}

}  // namespace

const std::vector<CFormatRegistry::Entry>& CFormatRegistry::Entries() {
  // Built on the first call and kept until the program ends, so references and pointers to entries
  // stay valid. kBinary counts from 0: a row put in above "Binary Files" means changing it too.
  static const std::vector<Entry> entries = {
      {"Ansi Files", {"ans", "asc", "nfo", "diz"}, nullptr, SaysText, true, true, MakeAnsi},
      {"XBin Files", {"xb"}, CXBinFormat::HasHeader, SaysXBin, true, true, MakeXBin},
      {"Binary Files", {"bin"}, nullptr, nullptr, true, true, MakeBinary},
      {"OBRX Files", {"obx"}, nullptr, nullptr, true, true, MakeBinary},
  };
  return entries;
}

const CFormatRegistry::Entry& CFormatRegistry::Binary() { return Entries()[kBinary]; }

std::string CFormatRegistry::ExtensionOf(const std::string& path) {
  // The folders are cut off first, so that a dot in one is not taken for an extension: "/a.b/file"
  // has none, "/a.b/Art.ANS" gives "ans".
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A dot at the start marks a hidden file, not an extension: ".ans" gives an empty string.
  if (dot == std::string::npos || dot == 0) return {};
  std::string ext = name.substr(dot + 1);
  // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
  // above 127 are where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

const CFormatRegistry::Entry& CFormatRegistry::ForExtension(const std::string& path) {
  const Entry* e = Claiming(ExtensionOf(path));
  return e ? *e : Binary();
}

const CFormatRegistry::Entry& CFormatRegistry::ForReading(const std::string& path, CFile& file) {
  std::uint8_t head[kHeadSize] = {};
  const std::size_t got = ReadHead(file, head);
  // Content goes before the name, so an XBin file called "x.ans" is still read as XBin.
  for (const Entry& e : Entries())
    if (e.reads && e.recognises && e.recognises(head, got)) return e;
  if (const Entry* e = Claiming(ExtensionOf(path))) return *e;
  CSauceRecord sauce;
  // Reached only for an extension no entry lists. A file "art.txt" whose record says ANSI gets the
  // ANSI entry; without a record it gets Binary().
  sauce.ReadFrom(file);
  file.Seek(0, CFile::begin);
  if (sauce.present) {
    for (const Entry& e : Entries())
      if (e.reads && e.described && e.described(sauce)) return e;
  }
  return Binary();
}

const CFormatRegistry::Entry& CFormatRegistry::ForWriting(const std::string& path) {
  const Entry& e = ForExtension(path);
  return e.writes ? e : Binary();
}

std::string CFormatRegistry::LooksLike(CFile& file) {
  std::uint8_t head[kHeadSize] = {};
  const std::size_t got = ReadHead(file, head);
  // A file shorter than a magic is not compared with it: of 3 bytes, only the JPEG entry can
  // match.
  for (const Impostor& i : kImpostors)
    if (got >= i.size && std::memcmp(head, i.magic, i.size) == 0) return i.what;
  return {};
}

std::string CFormatRegistry::OpenFilter() {
  std::string known;
  for (const Entry& e : Entries())
    if (e.reads) known += (known.empty() ? "" : ";") + Patterns(e.extensions);
  return "All Known Types|" + known + "|" + TypeFilters(false) + "All Files (*.*)|*.*||";
}

std::string CFormatRegistry::SaveFilter() { return TypeFilters(true) + "All Files (*.*)|*.*||"; }

std::string CFormatRegistry::DefaultExtension() { return Entries().front().extensions.front(); }

std::string CFormatRegistry::HelpLines() {
  std::string text;
  for (const Entry& e : Entries()) {
    std::string line = std::string("  ") + e.name;
    std::string extensions;
    for (const std::string& x : e.extensions) extensions += " ." + x;
    // Pads the name to column 16: "  Ansi Files" has 12 characters and gets 4 spaces, and a name
    // too long still gets one. The substr drops the leading space and needs an entry to have at
    // least one extension, as it would throw on an empty string.
    line += std::string(line.size() < 16 ? 16 - line.size() : 1, ' ') + extensions.substr(1);
    const char* does = e.reads && e.writes ? "read and written" : e.reads ? "read" : "written";
    line += std::string(line.size() < 38 ? 38 - line.size() : 1, ' ') + does;
    text += line + "\n";
  }
  text += "  any other extension is read and written as " + std::string(Binary().name) + "\n";
  return text;
}
