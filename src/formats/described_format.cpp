#include "formats/described_format.h"

#include <cstdint>

#include "base/translation.h"
#include "formats/byte_stream.h"
#include "model/font_table.h"
#include "model/picture.h"
#include "model/picture_look.h"

namespace {

constexpr int kBufferSize = 4096;

// The font the record names, unless the picture has glyphs of its own; what the user is
// told when the name is of no font here.
std::string ChooseNamedFont(CPicture& picture, const CSauceRecord& sauce) {
  picture.fontName = sauce.present ? sauce.fontName : std::string();
  if (picture.ownFont || !picture.font) return {};
  const CFontChoice* choice = CFontTable::Find(picture.fontName);
  const CFontChoice& drawn = choice != nullptr ? *choice : CFontTable::Standard();
  // A new picture has the standard font already.
  if (&drawn != &CFontTable::Standard() || picture.font->glyphHeight != drawn.height || picture.font->glyphCount != 256)
    CFontTable::Load(drawn, *picture.font);
  if (choice != nullptr) return {};
  return CFontTable::UnknownNote(picture.fontName);
}

}  // namespace

BOOL CDescribedFormat::Load(CFile& file, std::vector<CPicture*>& pictures, CScreenMode& screenMode) {
  error.clear();
  note.clear();
  // The record at the end is no part of the cells.
  const std::uint64_t dataBytes = sauce.ReadFrom(file);
  fileError = CFileException();
  CByteStream data(file, kBufferSize, &fileError);
  data.EndDataAt(dataBytes);
  if (!LoadData(file, data, pictures, screenMode)) return 0;
  if (!pictures.empty() && pictures.front() != nullptr) {
    const std::string unknown = ChooseNamedFont(*pictures.front(), sauce);
    if (!unknown.empty()) note = note.empty() ? unknown : note + " " + unknown;
  }
  return 1;
}

BOOL CDescribedFormat::Save(CFile& file, std::vector<CPicture*>& pictures, CScreenMode&) {
  error.clear();
  note.clear();
  fileError = CFileException();
  CByteStream out(file, kBufferSize, &fileError);
  if (pictures.empty() || !pictures.front() || !pictures.front()->grid) return 0;
  const CPicture& picture = *pictures.front();
  sauce.fontName = picture.fontName;
  if (!picture.fontName.empty()) sauce.present = true;
  if (!SaveData(out, picture)) return 0;
  if (!KeepsLook()) {
    const CPictureLook look = CPictureLook::Of(picture);
    // One sentence for each, so that a translation says each its own way.
    if (look.HasOwnFont() && look.StandardPalette())
      note = TranslateText("CDescribedFormat",
                           "The file keeps no palette or font of its own: the picture's own font are not in "
                           "it, and it opens in the standard ones. An XBin file (.xb) keeps them.");
    else if (look.HasOwnFont())
      note = TranslateText("CDescribedFormat",
                           "The file keeps no palette or font of its own: the picture's own colours and font "
                           "are not in it, and it opens in the standard ones. An XBin file (.xb) keeps them.");
    else if (!look.StandardPalette())
      note = TranslateText("CDescribedFormat",
                           "The file keeps no palette or font of its own: the picture's own colours are not "
                           "in it, and it opens in the standard ones. An XBin file (.xb) keeps them.");
  }
  // Written here rather than by the destructor, so that its failure reaches the caller
  // instead of passing for success.
  out.Sync();
  return 1;
}

BOOL CDescribedFormat::WriteRecord(CByteStream& out, const CSauceRecord& record) {
  for (std::uint8_t b : record.Encode())
    if (!out.WriteByte(b)) return 0;
  return 1;
}
