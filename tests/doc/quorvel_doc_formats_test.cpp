// The document reads and writes each file in the format its extension (or content)
// asks for, keeps the SAUCE description, and refuses pictures beyond the cap.

#include <unistd.h>

#include <sstream>

#include "base/file.h"
#include "core/format_registry.h"
#include "core/picture_file.h"
#include "doc_fixture.h"
#include "formats/sauce_record.h"
#include "framework/file_dialog.h"

namespace {

// Each type of the dialogs' filter list is saved and read in the format of its name: the
// file starts as that format does, and opens again cell for cell.
TEST_F(DocTest, TheDialogFiltersPickTheirFormats) {
  const CFileDialog dialog(true, {}, {}, 0, CFormatRegistry::OpenFilter());
  int checked = 0;
  for (const auto& [description, patterns] : dialog.GetFilters()) {
    if (description.rfind("All ", 0) == 0) continue;
    std::stringstream list(patterns);
    for (std::string pattern; std::getline(list, pattern, ';');) {
      const std::string extension = pattern.substr(2);
      SCOPED_TRACE(description + " " + pattern);
      const CFormatRegistry::Entry& entry = CFormatRegistry::ForExtension("picture." + extension);
      EXPECT_EQ(description, std::string(entry.name) + " (" + patterns + ")");

      CQuorvelDoc saving;
      saving.m_bAutoDelete = false;
      ASSERT_TRUE(saving.OnNewDocument());
      saving.GetPicture()->grid->SetCell(0, 0, MakeCell(0x1E, 'A'));
      saving.GetPicture()->grid->SetCell(79, 199, MakeCell(0x4F, 'Z'));
      const std::string path = Path(("picture." + extension).c_str());
      ASSERT_TRUE(saving.OnSaveDocument(path));
      const QByteArray bytes = Read(path);
      if (description.rfind("Ansi", 0) == 0) EXPECT_TRUE(bytes.startsWith("\x1b[")) << bytes.left(8).toHex().toStdString();
      else if (extension == "xb") EXPECT_TRUE(bytes.startsWith("XBIN\x1a"));
      else EXPECT_EQ(bytes.size(), 32000);  // the plain cell format: no header, no record

      TheScreenMode().binaryWidth = 80;
      CQuorvelDoc opened;
      opened.m_bAutoDelete = false;
      ASSERT_TRUE(opened.OnOpenDocument(path));
      TheScreenMode().binaryWidth = -1;
      const CCellGrid& grid = *opened.GetPicture()->grid;
      EXPECT_EQ(grid.width, 80);
      EXPECT_EQ(grid.height, 200);
      EXPECT_EQ(grid.GetCell(0, 0), MakeCell(0x1E, 'A'));
      EXPECT_EQ(grid.GetCell(79, 199), MakeCell(0x4F, 'Z'));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 7);  // .ans .asc .nfo .diz .xb .bin .obx
  EXPECT_TRUE(modal.MessageTexts().empty());
}

// A file whose name says nothing is read as what it holds: an XBin header, or a SAUCE
// record of ANSI text; without either it is binary cells.
TEST_F(DocTest, ContentDecidesWhenTheExtensionSaysNothing) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kCharacter;
  sauce.fileType = CSauceRecord::kAnsi;
  const std::vector<std::uint8_t> record = sauce.Encode();
  QByteArray ansi("\x1b[1;31mR");
  ansi.append(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
  Write(Path("art.txt"), ansi);
  ASSERT_TRUE(doc.OnOpenDocument(Path("art.txt")));
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x0C, 'R'));

  const QByteArray xbin("XBIN\x1a\x01\x00\x01\x00\x10\x00Q\x1e", 13);
  Write(Path("art.ans"), xbin);  // the header wins over the extension
  ASSERT_TRUE(doc.LoadPicture(Path("art.ans")).Ok());
  EXPECT_EQ(Grid().width, 1);
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1E, 'Q'));
  EXPECT_TRUE(width.asked.empty());
}

// A picture drawn by hand with escape sequences and a SAUCE record: opens at SAUCE's
// width, keeps the description, and saves back as ANSI with the description.
TEST_F(DocTest, AHandMadeAnsiOpensAndSavesBackAsAnsi) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kCharacter;
  sauce.fileType = CSauceRecord::kAnsi;
  sauce.tInfo1 = 40;
  sauce.title = "By hand";
  sauce.author = "printf";
  const std::vector<std::uint8_t> record = sauce.Encode();
  QByteArray bytes("\x1b[0;1;33;44mHi\x1b[0m\r\n\x1b[5;32;41m\xdb\xdb\x1b[3C\x1b[37;40m!\r\n");
  bytes.append(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
  Write(Path("hand.ans"), bytes);
  ASSERT_TRUE(doc.OnOpenDocument(Path("hand.ans")));
  EXPECT_TRUE(width.asked.empty());
  EXPECT_EQ(Grid().width, 40);
  EXPECT_EQ(Grid().height, 2);
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1E, 'H'));
  EXPECT_EQ(Grid().GetCell(1, 1), MakeCell(0xC2, 0xDB));
  EXPECT_EQ(Grid().GetCell(5, 1), MakeCell(0x87, '!'));
  EXPECT_EQ(doc.Core().Sauce().title, "By hand");

  ASSERT_TRUE(doc.OnSaveDocument(Path("again.ans")));
  CQuorvelDoc back;
  back.m_bAutoDelete = false;
  ASSERT_TRUE(back.OnOpenDocument(Path("again.ans")));
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(back.GetPicture()->grid->GetCell(x, y), Grid().GetCell(x, y));
  EXPECT_EQ(back.Core().Sauce().author, "printf");
  EXPECT_EQ(back.Core().Sauce().tInfo1, 40);
}

// Save As .bin of a picture whose description the user filled in and that was cropped
// to an odd width: the record says the width as a conversion of the same picture from
// ANSI does, and the file opens again at that size without the width question.
TEST_F(DocTest, ABinarySaveSaysAnOddWidthAsAConversionDoes) {
  ASSERT_TRUE(doc.OnNewDocument());
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 79; ++x) Grid().SetCell(x, y, MakeCell(0x1E, 'a' + (x + y) % 26));
  doc.Core().Sauce().present = true;
  doc.Core().Sauce().title = "Face";
  const CDocumentCore::Extent extent = doc.Core().ContentExtent();
  ASSERT_TRUE(doc.Core().ResizeKeeping(extent.width, extent.height));
  ASSERT_EQ(Grid().width, 79);
  ASSERT_TRUE(doc.OnSaveDocument(Path("face.ans")));
  ASSERT_TRUE(doc.OnSaveDocument(Path("face.bin")));

  // What --convert face.ans converted.bin does: the picture and record read, written.
  PictureFile read;
  ASSERT_TRUE(ReadPictureFile(Path("face.ans"), nullptr, TheScreenMode(), read).Ok());
  ASSERT_TRUE(WritePictureFile(Path("converted.bin"), *read.picture, read.sauce, TheScreenMode()).Ok());

  const auto sauceOf = [this](const char* name) {
    CFile file;
    CSauceRecord sauce;
    EXPECT_TRUE(file.Open(Path(name), CFile::modeRead));
    sauce.ReadFrom(file);
    return sauce;
  };
  const CSauceRecord saved = sauceOf("face.bin");
  const CSauceRecord converted = sauceOf("converted.bin");
  EXPECT_EQ(saved.tInfo1, 79);
  EXPECT_EQ(saved.tInfo2, 29);
  EXPECT_EQ(converted.tInfo1, 79);
  EXPECT_EQ(saved.Encode(), converted.Encode());

  CQuorvelDoc back;
  back.m_bAutoDelete = false;
  ASSERT_TRUE(back.OnOpenDocument(Path("face.bin")));
  EXPECT_TRUE(width.asked.empty());
  EXPECT_EQ(back.GetPicture()->grid->width, 79);
  EXPECT_EQ(back.GetPicture()->grid->height, 29);
  EXPECT_EQ(back.GetPicture()->grid->GetCell(78, 28), Grid().GetCell(78, 28));
  EXPECT_EQ(back.Core().Sauce().title, "Face");
}

// Beyond 64 Mi cells: a message naming the file and its size, no document on Open, and
// the picture untouched on Load.
TEST_F(DocTest, APictureBeyondTheCapIsRefusedWholly) {
  const std::string path = Path("huge.bin");
  Write(path, QByteArray());
  ASSERT_EQ(::truncate(path.c_str(), 2 * CFileFormat::kMaxCells + 2), 0);
  TheScreenMode().binaryWidth = 1;
  EXPECT_FALSE(doc.OnOpenDocument(path));
  EXPECT_TRUE(doc.m_pictures.empty());
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_NE(modal.MessageTexts()[0].find(path + " (" + std::to_string(2 * CFileFormat::kMaxCells + 2) + " bytes)"),
            std::string::npos)
      << modal.MessageTexts()[0];

  CQuorvelDoc other;
  other.m_bAutoDelete = false;
  ASSERT_TRUE(other.OnNewDocument());
  other.GetPicture()->grid->SetCell(1, 1, MakeCell(0x4E, '#'));
  const CFileResult loaded = other.LoadPicture(path, CDocumentCore::Origin::kLoaded);
  EXPECT_EQ(loaded.Cause(), CFileException::none);
  EXPECT_EQ(loaded.Message(), modal.MessageTexts()[0]);
  EXPECT_EQ(other.GetPicture()->grid->height, 200);
  EXPECT_EQ(other.GetPicture()->grid->GetCell(1, 1), MakeCell(0x4E, '#'));
  EXPECT_FALSE(other.IsModified());
  TheScreenMode().binaryWidth = -1;
}

}  // namespace
