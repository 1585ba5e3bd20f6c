#include "core/format_registry.h"

#include <algorithm>
#include <cctype>

#include "base/file.h"
#include "formats/ansi_text_format.h"
#include "formats/binary_format.h"
#include "formats/sauce_record.h"
#include "formats/xbin_format.h"

namespace {

std::unique_ptr<CFileFormat> MakeAnsi(CWidthPrompt*) { return std::make_unique<CAnsiTextFormat>(); }
std::unique_ptr<CFileFormat> MakeXBin(CWidthPrompt*) { return std::make_unique<CXBinFormat>(); }
std::unique_ptr<CFileFormat> MakeBinary(CWidthPrompt* prompt) { return std::make_unique<CBinaryFormat>(prompt); }

// Index of the binary entry in the table below.
constexpr std::size_t kBinary = 2;

const CFormatRegistry::Entry* Claiming(const std::string& extension) {
  if (extension.empty()) return nullptr;
  for (const CFormatRegistry::Entry& e : CFormatRegistry::Entries())
    if (std::find(e.extensions.begin(), e.extensions.end(), extension) != e.extensions.end()) return &e;
  return nullptr;
}

}  // namespace

const std::vector<CFormatRegistry::Entry>& CFormatRegistry::Entries() {
  // In the order of the file dialogs' filter list.
  static const std::vector<Entry> entries = {
      {"Ansi Files", {"ans", "asc", "nfo", "diz"}, true, true, MakeAnsi},
      {"XBin Files", {"xb"}, true, true, MakeXBin},
      {"Binary Files", {"bin"}, true, true, MakeBinary},
      {"OBRX Files", {"obx"}, true, true, MakeBinary},
  };
  return entries;
}

const CFormatRegistry::Entry& CFormatRegistry::Binary() { return Entries()[kBinary]; }

std::string CFormatRegistry::ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return {};
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

const CFormatRegistry::Entry& CFormatRegistry::ForExtension(const std::string& path) {
  const Entry* e = Claiming(ExtensionOf(path));
  return e ? *e : Binary();
}

const CFormatRegistry::Entry& CFormatRegistry::ForReading(const std::string& path, CFile& file) {
  std::uint8_t head[5] = {};
  file.Seek(0, CFile::begin);
  unsigned got = 0;
  while (got < sizeof head) {
    const unsigned n = file.Read(head + got, sizeof head - got);
    if (n == 0) break;
    got += n;
  }
  file.Seek(0, CFile::begin);
  if (CXBinFormat::HasHeader(head, got)) return Entries()[1];
  if (const Entry* e = Claiming(ExtensionOf(path))) return *e;
  // An extension nobody claims: a SAUCE record may say what the data are.
  CSauceRecord sauce;
  sauce.ReadFrom(file);
  if (sauce.present) {
    if (sauce.dataType == CSauceRecord::kCharacter &&
        (sauce.fileType == CSauceRecord::kAscii || sauce.fileType == CSauceRecord::kAnsi))
      return Entries()[0];
    if (sauce.dataType == CSauceRecord::kXBin) return Entries()[1];
  }
  return Binary();
}

const CFormatRegistry::Entry& CFormatRegistry::ForWriting(const std::string& path) {
  const Entry& e = ForExtension(path);
  return e.writes ? e : Binary();
}
