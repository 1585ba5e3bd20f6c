// Real picture files through the real windows and commands: Open, Save, Save As and Load
// pick the format from the file, File > Properties edits the SAUCE description, File >
// Export as PNG writes the picture as an image, and the command line converts and
// exports without a window.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <cstdio>

#include "app/batch_mode.h"
#include "app/command_line.h"
#include "app/palette_editor.h"
#include "app/properties_dialog.h"
#include "app_ids/resource_ids.h"
#include "base/file.h"
#include "core/picture_file.h"
#include "app_fixture.h"
#include "formats/sauce_record.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "model/text_palette.h"
#include "support/read_whole_file.h"
#include "view/canvas_view.h"

namespace {

QByteArray ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray Encoded(const CSauceRecord& sauce) {
  const std::vector<std::uint8_t> bytes = sauce.Encode();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The SAUCE record that ends bytes, read back through a file.
CSauceRecord SauceOf(const std::string& path) {
  CFile file;
  CSauceRecord sauce;
  if (file.Open(path, CFile::modeRead)) sauce.ReadFrom(file);
  return sauce;
}

// An ANSI picture as printf would make it: 40 columns by SAUCE, two rows, a title.
QByteArray HandMadeAnsi() {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kCharacter;
  sauce.fileType = CSauceRecord::kAnsi;
  sauce.tInfo1 = 40;
  sauce.title = "Printf art";
  sauce.author = "me";
  return QByteArray("\x1b[0;1;33;44mHi\x1b[0m\r\n\x1b[31m\xdb\xdb\x1b[3C\x1b[1;37mX\r\n") + Encoded(sauce);
}

class PictureFilesTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    TheScreenMode().binaryWidth = -1;
  }
  void TearDown() override { TheScreenMode().binaryWidth = -1; }
  const CCellGrid& Grid() const { return *Doc()->GetPicture()->grid; }
};

// File > Open of an .ans, then Save and Save As, all through the commands: the ANSI
// file opens at its SAUCE width without the width question, Save writes ANSI back with
// the description, Save As .xb writes XBin, and both reopen cell for cell.
TEST_F(PictureFilesTest, OpenSaveAndSaveAsKeepEachFilesFormat) {
  const std::string ans = Path("hand.ans");
  WriteAll(ans, HandMadeAnsi());
  modal.QueueFileAnswer(ans);
  ASSERT_TRUE(Command(ID_FILE_OPEN));
  EXPECT_TRUE(modal.MessageTexts().empty());
  for (const auto& shown : modal.GetShown()) EXPECT_NE(shown.kind, CScriptedModalService::Shown::dialog);
  EXPECT_EQ(ShownTitle(Active()), "hand.ans");
  EXPECT_EQ(Grid().width, 40);
  EXPECT_EQ(Grid().height, 2);
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1E, 'H'));
  EXPECT_EQ(Grid().GetCell(1, 1), MakeCell(0x04, 0xDB));
  EXPECT_EQ(Grid().GetCell(5, 1), MakeCell(0x0F, 'X'));

  // An edit, then Save: still ANSI, still described.
  QTest::keyClick(View(), 'Q');
  ASSERT_TRUE(Doc()->IsModified());
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_FALSE(Doc()->IsModified());
  const QByteArray saved = ReadWholeFile<QByteArray>(ans);
  EXPECT_TRUE(saved.startsWith("\x1b[")) << saved.left(8).toHex().toStdString();
  EXPECT_EQ(SauceOf(ans).title, "Printf art");
  EXPECT_EQ(SauceOf(ans).tInfo1, 40);

  // Save As .xb: XBin, and the document keeps its own name.
  const std::string xb = Path("copy.xb");
  modal.QueueFileAnswer(xb);
  ASSERT_TRUE(Command(ID_FILE_SAVE_AS));
  EXPECT_TRUE(ReadWholeFile<QByteArray>(xb).startsWith("XBIN\x1a"));
  EXPECT_EQ(Doc()->GetPathName(), ans);

  for (const std::string& path : {ans, xb}) {
    SCOPED_TRACE(path);
    CDocument* again = app->OpenDocumentFile(path);
    ASSERT_NE(again, nullptr);
    const CCellGrid& grid = *Doc()->GetPicture()->grid;
    EXPECT_EQ(grid.width, 40);
    EXPECT_EQ(grid.height, 2);
    EXPECT_EQ(grid.GetCell(0, 0), MakeCell(0x07, 'Q'));  // typed over the H
    EXPECT_EQ(grid.GetCell(1, 0), MakeCell(0x1E, 'i'));
    EXPECT_EQ(grid.GetCell(5, 1), MakeCell(0x0F, 'X'));
    EXPECT_EQ(Doc()->Core().Sauce().title, "Printf art");
  }
  EXPECT_TRUE(modal.MessageTexts().empty());
}

// File > Load of an XBin into the open window: the picture takes the file's size and
// cells, the document is modified, and the view follows the new size.
TEST_F(PictureFilesTest, LoadReadsAnotherFormatIntoTheWindow) {
  const QByteArray xbin("XBIN\x1a\x03\x00\x02\x00\x10\x00"
                        "A\x1f" "B\x2e" "C\x4d"
                        "D\x07" "E\x07" "F\x70", 23);
  const std::string path = Path("small.xb");
  WriteAll(path, xbin);
  modal.QueueFileAnswer(path);
  ASSERT_TRUE(Command(ID_LOAD_PICTURE));
  EXPECT_TRUE(modal.MessageTexts().empty());
  EXPECT_EQ(Grid().width, 3);
  EXPECT_EQ(Grid().height, 2);
  EXPECT_EQ(Grid().GetCell(2, 0), MakeCell(0x4D, 'C'));
  EXPECT_EQ(Grid().GetCell(2, 1), MakeCell(0x70, 'F'));
  EXPECT_TRUE(Doc()->IsModified());
}

// A binary file whose SAUCE record gives the width opens without the width question,
// and a plain one still asks.
TEST_F(PictureFilesTest, TheWidthOfASauceBinIsUsedWithoutAsking) {
  CSauceRecord sauce;
  sauce.present = true;
  sauce.dataType = CSauceRecord::kBinaryText;
  sauce.fileType = 2;  // half the width: 4 cells
  QByteArray cells;
  for (int i = 0; i < 8; ++i) cells.append(char('a' + i)).append('\x1e');
  const std::string path = Path("sauced.bin");
  WriteAll(path, cells + Encoded(sauce));
  ASSERT_NE(app->OpenDocumentFile(path), nullptr);
  for (const auto& shown : modal.GetShown()) EXPECT_NE(shown.kind, CScriptedModalService::Shown::dialog);
  EXPECT_EQ(Grid().width, 4);
  EXPECT_EQ(Grid().height, 2);
  EXPECT_EQ(Grid().GetCell(3, 1), MakeCell(0x1E, 'h'));

  const std::string plain = MakeFile("plain.bin", 8, 0x1E, 'p');
  modal.QueueDialog([](CDialog& d) {
    qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_WIDTH))->setText("2");
    d.ClickButton(IDOK);
    return IDOK;
  });
  ASSERT_NE(app->OpenDocumentFile(plain), nullptr);
  EXPECT_EQ(Grid().width, 2);
  EXPECT_EQ(Grid().height, 4);
}

QLineEdit* Field(CDialog& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }

// File > Properties shows what the file says and the picture's size; what OK changes
// marks the document and goes into the next save, also of a binary file that had no
// record before. A plain binary file never edited stays plain.
TEST_F(PictureFilesTest, PropertiesShowsAndEditsTheDescription) {
  const std::string ans = Path("hand.ans");
  WriteAll(ans, HandMadeAnsi());
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Picture Properties");
    EXPECT_EQ(Field(d, IDC_SAUCE_TITLE)->text(), "Printf art");
    EXPECT_EQ(Field(d, IDC_SAUCE_AUTHOR)->text(), "me");
    EXPECT_EQ(Field(d, IDC_SAUCE_GROUP)->text(), "");
    EXPECT_EQ(Field(d, IDC_SAUCE_SIZE)->text(), "40 x 2 cells");
    EXPECT_EQ(Field(d, IDC_SAUCE_TITLE)->maxLength(), 35);
    d.ClickButton(IDCANCEL);
    return IDCANCEL;
  });
  ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
  EXPECT_FALSE(Doc()->IsModified());  // Cancel changes nothing

  // A binary picture without a record: filled in, it is saved with one.
  const std::string bin = MakeFile("plain.bin", 6, 0x07, 'x');
  TheScreenMode().binaryWidth = 3;
  ASSERT_NE(app->OpenDocumentFile(bin), nullptr);
  EXPECT_FALSE(Doc()->Core().Sauce().present);
  modal.QueueDialog([](CDialog& d) {
    Field(d, IDC_SAUCE_TITLE)->setText("Boxes");
    Field(d, IDC_SAUCE_GROUP)->setText("Quorvel");
    Field(d, IDC_SAUCE_DATE)->setText("20240131");
    qobject_cast<QPlainTextEdit*>(d.GetDlgItem(IDC_SAUCE_COMMENTS))->setPlainText("first line\nsecond \u2591 line\n");
    d.ClickButton(IDOK);
    return IDOK;
  });
  ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(ShownTitle(Active()), "plain.bin*");
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(ShownTitle(Active()), "plain.bin");
  const QByteArray saved = ReadWholeFile<QByteArray>(bin);
  EXPECT_EQ(saved.size(), 12 + 1 + 5 + 2 * 64 + 128);  // cells, byte 26, comments, record
  const CSauceRecord sauce = SauceOf(bin);
  EXPECT_TRUE(sauce.present);
  EXPECT_EQ(sauce.title, "Boxes");
  EXPECT_EQ(sauce.group, "Quorvel");
  EXPECT_EQ(sauce.date, "20240131");
  EXPECT_EQ(sauce.comments, (std::vector<std::string>{"first line", "second \xb0 line"}));
  EXPECT_EQ(sauce.dataType, CSauceRecord::kBinaryText);
  EXPECT_EQ(sauce.Width(), 0);  // an odd width cannot be said

  // Reopened, the description shows again (the comment's shade as itself).
  ASSERT_NE(app->OpenDocumentFile(bin), nullptr);
  EXPECT_EQ(Grid().width, 3);
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(Field(d, IDC_SAUCE_TITLE)->text(), "Boxes");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(d.GetDlgItem(IDC_SAUCE_COMMENTS))->toPlainText(),
              QString::fromUtf8("first line\nsecond \u2591 line"));
    d.ClickButton(IDOK);  // nothing changed: not modified
    return IDOK;
  });
  ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_TRUE(modal.MessageTexts().empty());

  // Saved untouched, a plain file stays the plain cell format.
  const std::string other = MakeFile("other.bin", 6, 0x07, 'y');
  ASSERT_NE(app->OpenDocumentFile(other), nullptr);
  QTest::keyClick(View(), 'z');
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(ReadWholeFile<QByteArray>(other).size(), 12);
}

QCheckBox* Box(CDialog& d, int id) { return qobject_cast<QCheckBox*>(d.GetDlgItem(id)); }

// The display options in File > Properties: shown as the file says them, changed for the
// view at once, and written into the record's flags by the next save, also of a binary
// file that had no record.
TEST_F(PictureFilesTest, PropertiesChangesTheDisplayOptionsAndTheSaveKeepsThem) {
  const std::string ans = Path("hand.ans");
  WriteAll(ans, HandMadeAnsi());  // flags 0: blink, no spacing and no aspect said
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  struct Boxes {
    bool ice, nine, legacy;
  };
  auto properties = [this](Boxes shown, Boxes set) {
    modal.QueueDialog([shown, set](CDialog& d) {
      EXPECT_EQ(Box(d, IDC_ICE_COLOURS)->isChecked(), shown.ice);
      EXPECT_EQ(Box(d, IDC_NINE_PIXEL_COLUMNS)->isChecked(), shown.nine);
      EXPECT_EQ(Box(d, IDC_LEGACY_ASPECT)->isChecked(), shown.legacy);
      Box(d, IDC_ICE_COLOURS)->setChecked(set.ice);
      Box(d, IDC_NINE_PIXEL_COLUMNS)->setChecked(set.nine);
      Box(d, IDC_LEGACY_ASPECT)->setChecked(set.legacy);
      d.ClickButton(IDOK);
      return IDOK;
    });
    ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
  };
  properties({false, false, false}, {true, true, true});
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(View()->m_nCellWidth, 9);
  EXPECT_EQ(View()->m_nCellHeight, 22);
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(SauceOf(ans).flags, CSauceRecord::kNonBlink | CSauceRecord::kSpacing9 | CSauceRecord::kAspectLegacy);
  EXPECT_EQ(SauceOf(ans).title, "Printf art");  // the rest of the record as it was

  // Reopened it shows them; taken back, the record says 8 pixels and square.
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  properties({true, true, true}, {false, false, false});
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(SauceOf(ans).flags, CSauceRecord::kSpacing8 | CSauceRecord::kAspectSquare);
  EXPECT_EQ(View()->m_nCellWidth, 8);

  // OK with nothing changed changes nothing.
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  properties({false, false, false}, {false, false, false});
  EXPECT_FALSE(Doc()->IsModified());

  // A plain binary file keeps its new options in a record of its own.
  const std::string bin = MakeFile("plain.bin", 6, 0x07, 'x');
  TheScreenMode().binaryWidth = 3;
  ASSERT_NE(app->OpenDocumentFile(bin), nullptr);
  properties({false, false, false}, {false, true, false});
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(ReadWholeFile<QByteArray>(bin).size(), 12 + 1 + 128);
  EXPECT_EQ(SauceOf(bin).flags, CSauceRecord::kSpacing9);
  ASSERT_NE(app->OpenDocumentFile(bin), nullptr);
  EXPECT_TRUE(Doc()->GetPicture()->ninePixelColumns);
  EXPECT_FALSE(Doc()->GetPicture()->iceColours);
}

// The look in File > Properties: the fonts of the era listed, the chosen one and a colour
// edited drawn at once as one step of undo, and kept by the next save: the font's name in
// the record, the colours only where the format holds them, which the save says. A font
// the picture names that is none here is its own entry, which OK keeps.
TEST_F(PictureFilesTest, PropertiesChoosesTheFontAndTheColours) {
  const std::string ans = Path("hand.ans");
  WriteAll(ans, HandMadeAnsi());
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  auto fonts = [](CDialog& d) { return qobject_cast<QComboBox*>(d.GetDlgItem(IDC_FONT_LIST)); };
  modal.QueueDialog([&fonts](CDialog& d) {
    QComboBox* list = fonts(d);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), "IBM VGA (8 x 16)");
    EXPECT_EQ(list->itemText(1), "IBM VGA50 (8 x 8)");
    EXPECT_EQ(list->itemText(2), "IBM EGA (8 x 14)");
    list->setCurrentIndex(1);
    auto* palette = qobject_cast<CPaletteEditor*>(d.GetDlgItem(IDC_PALETTE));
    palette->Swatch(1)->click();
    palette->Component(0)->setValue(200);  // the red of colour 1
    d.ClickButton(IDOK);
    return IDOK;
  });
  ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(View()->m_nCellHeight, 8);
  EXPECT_EQ(Doc()->GetPicture()->palette->entries[3], 200);
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_EQ(View()->m_nCellHeight, 16);
  EXPECT_EQ(Doc()->GetPicture()->palette->entries[3], 0);
  ASSERT_TRUE(Command(ID_EDIT_REDO));
  EXPECT_EQ(View()->m_nCellHeight, 8);

  ASSERT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_TRUE(modal.MessageTexts().empty());
  EXPECT_EQ(SauceOf(ans).fontName, "IBM VGA50");
  EXPECT_NE(Active()->m_wndStatusBar.GetPaneText(0).find("colours are not in it"), std::string::npos)
      << Active()->m_wndStatusBar.GetPaneText(0);
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  EXPECT_EQ(View()->m_nCellHeight, 8);

  // A font of another machine: listed as the picture's own and kept.
  CSauceRecord sauce;
  sauce.present = true;
  sauce.fontName = "Amiga Topaz 1";
  const std::string other = Path("other.bin");
  WriteAll(other, QByteArray("a\x07b\x07", 4) + Encoded(sauce));
  TheScreenMode().binaryWidth = 2;
  ASSERT_NE(app->OpenDocumentFile(other), nullptr);
  modal.QueueDialog([&fonts](CDialog& d) {
    EXPECT_EQ(fonts(d)->count(), 4);
    EXPECT_EQ(fonts(d)->currentIndex(), 0);
    EXPECT_NE(fonts(d)->currentText().toStdString().find("Amiga Topaz 1"), std::string::npos);
    d.ClickButton(IDOK);
    return IDOK;
  });
  ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(Doc()->GetPicture()->fontName, "Amiga Topaz 1");
}

// What the dialog refuses: a date that is not CCYYMMDD, a comment line past 64
// characters, a character code page 437 lacks. The dialog stays open on the field.
TEST_F(PictureFilesTest, PropertiesRefusesWhatSauceCannotHold) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {IDC_SAUCE_DATE, "2024-1-3", "Enter the date as CCYYMMDD (20240131 for 31 January 2024), or leave it empty."},
      {IDC_SAUCE_DATE, "20241350", "Enter the date as CCYYMMDD (20240131 for 31 January 2024), or leave it empty."},
      {IDC_SAUCE_AUTHOR, "\u4e2d", "The author holds a character that code page 437 does not have."},
      {IDC_SAUCE_COMMENTS, nullptr, "Comment line 2 is longer than 64 characters."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    modal.Clear();
    modal.QueueDialog([&](CDialog& d) {
      if (c.text) {
        Field(d, c.id)->setText(QString::fromUtf8(c.text));
      } else {
        qobject_cast<QPlainTextEdit*>(d.GetDlgItem(c.id))->setPlainText("short\n" + QString(65, 'x'));
      }
      d.ClickButton(IDOK);
      EXPECT_FALSE(d.IsEnded());
      d.ClickButton(IDCANCEL);
      return IDCANCEL;
    });
    ASSERT_TRUE(Command(ID_FILE_PROPERTIES));
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_FALSE(Doc()->IsModified());
  }
}

// File > Export as PNG offers the picture's name with .png and writes the picture's
// pixels, 8 x 16 a cell, with no cursor.
TEST_F(PictureFilesTest, ExportAsPngWritesThePicturesPixels) {
  const std::string ans = Path("hand.ans");
  WriteAll(ans, HandMadeAnsi());
  ASSERT_NE(app->OpenDocumentFile(ans), nullptr);
  const std::string png = Path("hand.png");
  modal.QueueFileScript([&](CFileDialog& dlg) {
    EXPECT_FALSE(dlg.m_bOpenFileDialog);
    EXPECT_EQ(dlg.m_strFileName, Path("hand.png"));
    EXPECT_EQ(dlg.m_strDefExt, "png");
    EXPECT_TRUE(dlg.m_nFlags & OFN_OVERWRITEPROMPT);
    dlg.m_strPathName = png;
    return IDOK;
  });
  ASSERT_TRUE(Command(ID_FILE_EXPORT_PNG));
  EXPECT_TRUE(modal.MessageTexts().empty());
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG"));
  EXPECT_EQ(image.width(), 40 * 8);
  EXPECT_EQ(image.height(), 2 * 16);
  const CTextPalette& palette = *Doc()->GetPicture()->palette;
  // Cell (0, 0) is 'H' in yellow on blue: a pixel of each; the cursor cell is not inverted.
  bool fore = false;
  bool back = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const QRgb p = image.pixel(x, y) & 0xFFFFFF;
      fore = fore || p == palette.GetPixelValue(0x0E);
      back = back || p == palette.GetPixelValue(0x01);
      EXPECT_TRUE(p == palette.GetPixelValue(0x0E) || p == palette.GetPixelValue(0x01)) << x << "," << y;
    }
  EXPECT_TRUE(back);
  EXPECT_TRUE(fore);  // the tests find font.fnt beside them
  // A blank cell at the right: black.
  EXPECT_EQ(image.pixel(39 * 8 + 3, 20) & 0xFFFFFF, 0u);

  // Cancelled while it is written: the image already there stays, and no box is shown.
  const QByteArray exported = ReadAll(png);
  modal.QueueFileAnswer(png);
  modal.CancelProgressAfter(0);
  ASSERT_TRUE(Command(ID_FILE_EXPORT_PNG));
  EXPECT_EQ(ReadAll(png), exported);
  EXPECT_TRUE(modal.MessageTexts().empty());
  EXPECT_EQ(modal.ProgressTexts().back(), "Exporting " + png + "...");

  // A folder that does not exist: the dialog says so, and nothing is written.
  modal.QueueFileAnswer(Path("no/such/folder/x.png"));
  ASSERT_TRUE(Command(ID_FILE_EXPORT_PNG));
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  EXPECT_NE(modal.MessageTexts()[0].find("no/such/folder does not exist"), std::string::npos)
      << modal.MessageTexts()[0];
}

// The command line, run as main runs it: --convert between formats (SAUCE kept), and
// --export-png; bad arguments give exit code 2, unreadable files 1, with a message.
class BatchModeTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "quorvel");
    CCommandLine line;
    if (line.Parse(args) != CCommandLine::kRun) {
      messages = line.Error();
      return 2;
    }
    std::FILE* err = std::tmpfile();
    const int code = RunBatchMode(line, err);
    std::rewind(err);
    messages.clear();
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, err)) messages += buffer;
    std::fclose(err);
    return code;
  }
  void TearDown() override { TheScreenMode().binaryWidth = -1; }
  QTemporaryDir dir;
  std::string messages;
};

TEST_F(BatchModeTest, ConvertGoesBetweenEveryFormatAndKeepsTheDescription) {
  WriteAll(Path("hand.ans"), HandMadeAnsi());
  EXPECT_EQ(Run({"--convert", Path("hand.ans"), Path("hand.xb")}), 0) << messages;
  EXPECT_TRUE(ReadWholeFile<QByteArray>(Path("hand.xb")).startsWith("XBIN\x1a"));
  EXPECT_EQ(Run({"--convert", Path("hand.xb"), Path("hand.bin")}), 0) << messages;
  EXPECT_EQ(Run({"--convert", Path("hand.bin"), Path("back.ans")}), 0) << messages;
  EXPECT_TRUE(messages.empty()) << messages;  // the .bin kept its SAUCE: no width assumed

  PictureFile first;
  PictureFile last;
  ASSERT_TRUE(ReadPictureFile(Path("hand.ans"), nullptr, TheScreenMode(), first).Ok());
  ASSERT_TRUE(ReadPictureFile(Path("back.ans"), nullptr, TheScreenMode(), last).Ok());
  const CCellGrid& a = *first.picture->grid;
  const CCellGrid& b = *last.picture->grid;
  ASSERT_EQ(b.width, a.width);
  ASSERT_EQ(b.height, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) EXPECT_EQ(b.GetCell(x, y), a.GetCell(x, y)) << x << "," << y;
  EXPECT_EQ(last.sauce.title, "Printf art");
  EXPECT_EQ(last.sauce.author, "me");
}

TEST_F(BatchModeTest, AWidthlessBinaryFileTakesTheWidthGivenOrEighty) {
  QByteArray cells;
  for (int i = 0; i < 12; ++i) cells.append('c').append('\x07');
  WriteAll(Path("plain.bin"), cells);
  EXPECT_EQ(Run({"--convert", "--width", "3", Path("plain.bin"), Path("three.xb")}), 0) << messages;
  EXPECT_TRUE(messages.empty()) << messages;
  EXPECT_EQ(ReadWholeFile<QByteArray>(Path("three.xb")).mid(5, 4), QByteArray("\x03\x00\x04\x00", 4));
  EXPECT_EQ(Run({"--convert", Path("plain.bin"), "--width=6", Path("six.xb")}), 0) << messages;
  EXPECT_EQ(ReadWholeFile<QByteArray>(Path("six.xb")).mid(5, 4), QByteArray("\x06\x00\x02\x00", 4));
  EXPECT_EQ(Run({"--export-png", Path("plain.bin"), Path("eighty.png")}), 0);
  EXPECT_NE(messages.find("does not say how wide it is; read 80 cells wide"), std::string::npos) << messages;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(Path("eighty.png")), "PNG"));
  EXPECT_EQ(image.width(), 80 * 8);
  EXPECT_EQ(image.height(), 16);
}

TEST_F(BatchModeTest, ConvertToPngExportsAndOtherExtensionsAreBinary) {
  WriteAll(Path("hand.ans"), HandMadeAnsi());
  EXPECT_EQ(Run({"--convert", Path("hand.ans"), Path("hand.png")}), 0) << messages;
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(Path("hand.png")), "PNG"));
  EXPECT_EQ(image.size(), QSize(320, 32));
  EXPECT_EQ(Run({"--convert", Path("hand.ans"), Path("hand.cells")}), 0) << messages;
  // Cells, then the description it came with (binary text cannot say an odd width, 40 is even).
  EXPECT_EQ(SauceOf(Path("hand.cells")).Width(), 40);
  EXPECT_EQ(ReadWholeFile<QByteArray>(Path("hand.cells")).size(), 2 * 40 * 2 + 1 + 128);
}

TEST_F(BatchModeTest, BadArgumentsAndFilesGiveAMessageAndACode) {
  EXPECT_EQ(Run({"--convert", Path("a.ans")}), 2);
  EXPECT_NE(messages.find("--convert takes INPUT OUTPUT; 1 file was given"), std::string::npos) << messages;
  EXPECT_EQ(Run({"--convert", "a", "b", "c"}), 2);
  EXPECT_EQ(Run({"--convert", "--width", "0", "a", "b"}), 2);
  EXPECT_NE(messages.find("invalid value '0' for --width (1 to 65535)"), std::string::npos) << messages;
  EXPECT_EQ(Run({"--convert", "--width"}), 2);
  EXPECT_EQ(Run({"--convert", "--export-png", "a", "b"}), 2);
  EXPECT_EQ(Run({"--convert", "--frobnicate", "a", "b"}), 2);
  EXPECT_NE(messages.find("unrecognized option '--frobnicate'"), std::string::npos) << messages;

  EXPECT_EQ(Run({"--convert", Path("missing.ans"), Path("out.xb")}), 1);
  EXPECT_EQ(messages, "quorvel: " + Path("missing.ans") + " was not found.\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.xb"))));

  // A failed write (XBin holds at most 65535 rows) leaves the old file as it was and no
  // temporary file beside it.
  WriteAll(Path("tall.ans"), "\x1b[70000;1HX");
  WriteAll(Path("old.xb"), "old");
  EXPECT_EQ(Run({"--convert", Path("tall.ans"), Path("old.xb")}), 1);
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(ReadWholeFile<QByteArray>(Path("old.xb")), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".old.xb").size(), 0);
  EXPECT_EQ(Run({"--export-png", Path("tall.ans"), Path("no/folder/x.png")}), 1);
  EXPECT_NE(messages.find("no/folder/x.png"), std::string::npos) << messages;
}

}  // namespace
