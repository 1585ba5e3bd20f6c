/*
 * Keeps one static table of picture formats and picks an entry from it by a file's first bytes,
 * its extension or its SAUCE record. The entries are built on first use and don't change, so the
 * references and pointers handed out stay valid while the program runs. ReadHead() feeds both
 * checks on content, LooksLike() and ForReading(), and rewinds the file so that they can follow
 * one another. The dialog filters and the help text are built from the same table, so a new format
 * is added in Entries() alone.
 */
#include "core/format_registry.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "base/file.h"
#include "base/translation.h"
#include "formats/ansi_text_format.h"
#include "formats/binary_format.h"
#include "formats/sauce_record.h"
#include "formats/xbin_format.h"

namespace {

// A new Format; only the binary format asks the prompt anything.
template <class Format>
std::unique_ptr<CFileFormat> Make([[maybe_unused]] CWidthPrompt* prompt) {
  // The branch not taken is discarded at compile time, so a format without such a constructor
  // still compiles. Each instance has the same signature and fits Entry::make.
  if constexpr (std::is_constructible_v<Format, CWidthPrompt*>) return std::make_unique<Format>(prompt);
  else return std::make_unique<Format>();
}

constexpr std::int64_t kLargest16Bit = 0xFFFF;

// Files that are plainly something else, by the bytes they begin with.
struct Impostor {
  // Built from a plain literal, so it ends at the first NUL: a magic with a zero byte inside would
  // need its length given.
  std::string_view magic;
  // Marked for translation here, translated only when LooksLike() returns it.
  const char* what;
};
// The ELF literal is in two pieces because E is a hex digit: written as one, the escape would
// swallow it.
constexpr Impostor kImpostors[] = {
    {"\x89PNG\r\n\x1a\n", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a PNG image")},
    {"\xff\xd8\xff", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a JPEG image")},
    {"GIF87a", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a GIF image")},
    {"GIF89a", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a GIF image")},
    {"PK\x03\x04", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a ZIP archive")},
    {"PK\x05\x06", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a ZIP archive")},
    {"%PDF-", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "a PDF document")},
    {"\x7f" "ELF", QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "an ELF program")},
};

// The first bytes of file, as many as the longest magic asks for; file is left at 0.
std::string ReadHead(CFile& file) {
  // The size is taken over both tables, so one read serves either check and a longer magic added
  // later needs no change here.
  std::size_t size = 0;
  for (const Impostor& i : kImpostors) size = std::max(size, i.magic.size());
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries()) size = std::max(size, e.magic.size());
  std::string head(size, '\0');
  file.Seek(0, CFile::begin);
  std::size_t got = 0;
  // A read may give fewer bytes than asked for, so it goes on until the head is full or the file
  // ends. A file shorter than the head gives a shorter string, which simply fails to match a
  // longer magic.
  while (got < size) {
    const unsigned n = file.Read(head.data() + got, static_cast<unsigned>(size - got));
    if (n == 0) break;
    got += n;
  }
  file.Seek(0, CFile::begin);
  head.resize(got);
  return head;
}

// Compares exactly, so extension must already be lower case, as ExtensionOf() returns it. If two
// entries listed the same extension, the earlier would win.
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
    // Each pair ends in a bar so that the next, or AllFiles(), can follow directly: "XBin Files
    // (*.xb)|*.xb|".
    text += TranslateText("CFormatRegistry", e.name) + " (" + patterns + ")|" + patterns + "|";
  }
  return text;
}

}  // namespace

// Order matters: the first entry gives DefaultExtension(), and the first match wins in each
// lookup. Every entry needs at least one extension, and there must be an entry made by
// Make<CBinaryFormat>, since Binary() dereferences what it finds without a check.
const std::vector<CFormatRegistry::Entry>& CFormatRegistry::Entries() {
  static const std::vector<Entry> entries = {
      // The width is read back from SAUCE's 16-bit TInfo1.
      {.name = QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "Ansi Files"), .mimeType = "text/x-ansi",
       .description = "ANSI text picture", .extensions = {"ans", "asc", "nfo", "diz"}, .ownExtensions = 1,
       .described = CAnsiTextFormat::DescribedBy, .make = Make<CAnsiTextFormat>, .largestWidth = kLargest16Bit},
      // The header's width and height are 16-bit.
      {.name = QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "XBin Files"), .mimeType = "image/x-xbin",
       .description = "XBin picture", .extensions = {"xb"}, .ownExtensions = 1, .magic = CXBinFormat::kId,
       .described = CXBinFormat::DescribedBy, .make = Make<CXBinFormat>, .largestWidth = kLargest16Bit,
       .largestHeight = kLargest16Bit},
      {.name = QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "Binary Files"), .mimeType = "image/x-binary-cells",
       .description = "Binary text-mode picture", .extensions = {"bin"}, .make = Make<CBinaryFormat>},
      {.name = QUORVEL_TRANSLATE_NOOP("CFormatRegistry", "OBRX Files"), .mimeType = "image/x-obrx",
       .description = "OBRX text-mode picture", .extensions = {"obx"}, .make = Make<CBinaryFormat>},
  };
  return entries;
}

const CFormatRegistry::Entry& CFormatRegistry::Binary() {
  // The first entry of the binary cell format; later ones read the same cells under names
  // of their own.
  static const Entry& binary = *std::find_if(Entries().begin(), Entries().end(),
                                             [](const Entry& e) { return e.make == Make<CBinaryFormat>; });
  return binary;
}

std::string CFormatRegistry::ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A dot that starts the name marks a hidden file, not an extension: ".ans" has none, while
  // "a.b/PIC.ANS" gives "ans". The folder is cut off first so that a dot in it doesn't count.
  if (dot == std::string::npos || dot == 0) return {};
  std::string ext = name.substr(dot + 1);
  // Taken as unsigned char because tolower() is undefined for negative values other than EOF,
  // which bytes above 0x7F would be where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

const CFormatRegistry::Entry& CFormatRegistry::ForExtension(const std::string& path) {
  const Entry* e = Claiming(ExtensionOf(path));
  return e ? *e : Binary();
}

const CFormatRegistry::Entry& CFormatRegistry::ForReading(const std::string& path, CFile& file) {
  const std::string head = ReadHead(file);
  // An empty magic must be skipped: every string starts with the empty one, so the first entry
  // without a magic would claim every file.
  for (const Entry& e : Entries())
    if (e.reads && !e.magic.empty() && head.starts_with(e.magic)) return e;
  // The extension comes before SAUCE: a .bin file is read as binary cells even if its record would
  // suit another format.
  if (const Entry* e = Claiming(ExtensionOf(path))) return *e;
  CSauceRecord sauce;
  sauce.ReadFrom(file);
  // Reading the record moves the position, and the format's Load() is to start at the first byte.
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
  const std::string head = ReadHead(file);
  for (const Impostor& i : kImpostors)
    if (head.starts_with(i.magic)) return TranslateText("CFormatRegistry", i.what);
  return {};
}

std::string CFormatRegistry::OpenFilter() {
  std::string known;
  // Joins the patterns of the readable formats with semicolons into one pattern list:
  // "*.ans;*.asc;*.nfo;*.diz;*.xb" and so on.
  for (const Entry& e : Entries())
    if (e.reads) known += (known.empty() ? "" : ";") + Patterns(e.extensions);
  return TranslateText("CFormatRegistry", "All Known Types") + "|" + known + "|" + TypeFilters(false) + AllFiles();
}

std::string CFormatRegistry::SaveFilter() { return TypeFilters(true) + AllFiles(); }

std::string CFormatRegistry::AllFiles() { return TranslateText("CFormatRegistry", "All Files (*.*)") + "|*.*||"; }

std::string CFormatRegistry::DefaultExtension() { return Entries().front().extensions.front(); }

std::string CFormatRegistry::HelpLines() {
  std::string text;
  for (const Entry& e : Entries()) {
    std::string line = std::string("  ") + e.name;
    std::string extensions;
    for (const std::string& x : e.extensions) extensions += " ." + x;
    // Pads to column 16, or by one space if the name is too long. "  Ansi Files" is 12 characters
    // and gets 4 more. substr(1) drops the leading space and would throw for an entry without
    // extensions.
    line += std::string(line.size() < 16 ? 16 - line.size() : 1, ' ') + extensions.substr(1);
    const char* does = e.reads && e.writes ? "read and written" : e.reads ? "read" : "written";
    // The same to column 38: the ANSI line is 16 + 19 = 35 characters long here and gets 3 spaces.
    line += std::string(line.size() < 38 ? 38 - line.size() : 1, ' ') + does;
    text += line + "\n";
  }
  text += "  any other extension is read and written as " + std::string(Binary().name) + "\n";
  return text;
}
