// Text > Big Letters... in a real picture window, headless: a picture, a folder of fonts
// made by the test, the dialog driven as a user would (the folder chosen, a font, a word,
// the preview looked at), and the picture after OK, after undo and after redo; what was
// sent while shared; and the choices the next run starts from.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "app/big_letters_command.h"
#include "app/big_letters_dialog.h"
#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "core/change_link.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "records/record_decoder.h"
#include "records/record_handler.h"
#include "support/tdf_writer.h"

namespace {

using Kind = CTdfFont::Kind;

// What a shared picture would send: the cells of every REC_CELLS record.
class CSentCells : public CChangeLink, public CRecordHandler {
 public:
  void SendOwn(const std::vector<std::uint8_t>& bytes) override {
    CRecordDecoder decoder(*this, CRecordDecoder::Role::kServer);
    decoder.Feed(bytes.data(), bytes.size());
  }
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}
  void OnSize(std::int32_t, std::int32_t) override {}
  void OnCellsBegin(const CellRect&) override {}
  void OnCell(int x, int y, cell value) override { cells.push_back({x, y, value}); }
  void OnCellsEnd(const CellRect&) override {}
  void OnInsertRow(std::int32_t) override {}
  void OnTerminate() override {}
  void OnUnknownTag(std::int32_t) override {}
  struct Sent {
    int x, y;
    cell value;
  };
  std::vector<Sent> cells;
};

class BigLettersTest : public AppTest {
 protected:
  // A folder of two font files (a block, a colour and an outline font) and a damaged one.
  std::string MakeFonts() {
    const std::string folder = Path("fonts");
    std::filesystem::create_directory(folder);
    const CTdfWriter::Font brick{"BRICK", Kind::kBlock, 2,
                                 {{'H', {"\xDB&\xDB", "\xDB\xDB\xDB", "\xDB \xDB"}}, {'I', {"\xDB", "\xDB", "\xDB"}}}};
    const CTdfWriter::Font flame{"FLAME", Kind::kColour, 1, {{'H', {"\xB2\xB2"}, {{0x4C, 0x0E}}}}};
    const CTdfWriter::Font lines{"LINES", Kind::kOutline, 1, {{'H', {"EAF", "IBJ"}}}};
    Write(folder + "/set.tdf", CTdfWriter::Write({brick, flame}));
    Write(folder + "/lines.TDF", CTdfWriter::Write({lines}));
    Write(folder + "/bad.tdf", {'n', 'o', 'p', 'e'});
    return folder;
  }
  static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // The picture's cells of rows top..top+rows, columns 0..width, as text: a full block
  // '#', others as themselves.
  std::vector<std::string> Rows(int top, int rows, int width) const {
    const CCellGrid& grid = *Doc()->GetPicture()->grid;
    std::vector<std::string> text;
    for (int y = top; y < top + rows; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) {
        const int ch = CellCharacter(grid.GetCell(x, y));
        row += ch == 0xDB ? '#' : static_cast<char>(ch);
      }
      text.push_back(row);
    }
    return text;
  }
  static QLineEdit* WordField(CDialog& dlg) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_BIG_WORD)); }
  static QString ListedFont(CDialog& dlg, int row) {
    return qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_BIG_FONTS))->item(row)->text();
  }
};

TEST_F(BigLettersTest, AWordGoesInAtTheCursorInTheCurrentColoursAsOneStepAndOnlyItsCellsAreSent) {
  ASSERT_TRUE(Start());
  // Before: a picture of dots, the cursor at (2, 1), yellow on blue.
  CCellGrid& grid = *Doc()->GetPicture()->grid;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) grid.SetCell(x, y, MakeCell(0x08, '.'));
  View()->m_nCursorCol = 2;
  View()->m_nCursorRow = 1;
  View()->Editor().SetAttribute(0x1E);
  const std::vector<std::string> before = Rows(0, 5, 9);
  const std::string folder = MakeFonts();
  CSentCells sent;
  Doc()->Core().SetLink(&sent);

  modal.QueueFileAnswer(folder);
  modal.QueueDialog([&](CDialog& d) {
    auto& dlg = static_cast<CBigLettersDialog&>(d);
    EXPECT_EQ(dlg.windowTitle(), "Big Letters");
    EXPECT_TRUE(dlg.NoteText().contains("Choose the folder")) << dlg.NoteText().toStdString();
    dlg.ClickButton(IDC_BIG_BROWSE);
    // Every font of every file, by name; the damaged file said.
    EXPECT_EQ(ListedFont(dlg, 0), "BRICK  (block, set.tdf)");
    EXPECT_EQ(ListedFont(dlg, 1), "FLAME  (colour, set.tdf)");
    EXPECT_EQ(ListedFont(dlg, 2), "LINES  (outline, lines.TDF)");
    EXPECT_TRUE(dlg.NoteText().contains("bad.tdf: it is not a TheDraw font file")) << dlg.NoteText().toStdString();
    dlg.SelectFont(0);
    WordField(dlg)->setText("hi?");
    // The preview: the word as it goes in (5 x 3 cells of 8 x 16 pixels), the letter it
    // lacks named.
    EXPECT_EQ(dlg.PreviewImage().size(), QSize(5 * 8, 3 * 16));
    EXPECT_EQ(dlg.Block().width, 5);
    EXPECT_TRUE(dlg.NoteText().contains("Left out, not in this font: ?.")) << dlg.NoteText().toStdString();
    // A full block of H is yellow; the hole of its top row shows the picture's dark grey dot cell.
    const CTextPalette& palette = *Doc()->GetPicture()->palette;
    const auto rgb = [&](int i) { return static_cast<QRgb>(0xFF000000u | palette.GetPixelValue(i)); };
    EXPECT_EQ(dlg.PreviewImage().pixel(4, 8), rgb(0x0E));
    EXPECT_EQ(dlg.PreviewImage().pixel(8, 0), rgb(0x00));
    dlg.ClickButton(IDOK);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_TEXT_BIG_LETTERS));
  ASSERT_FALSE(modal.GetShown().empty());
  EXPECT_EQ(modal.GetShown()[0].kind, CScriptedModalService::Shown::fileDialog);
  EXPECT_TRUE(modal.GetShown()[0].type & OFN_PICKFOLDERS);

  // After: H and I from (2, 1), the picture kept in H's marker and the gaps.
  const std::vector<std::string> after = {".........", "..#.#.#..", "..###.#..", "..# #.#..", "........."};
  EXPECT_EQ(Rows(0, 5, 9), after);
  EXPECT_EQ(grid.GetCell(3, 3), MakeCell(0x1E, ' '));
  EXPECT_EQ(grid.GetCell(6, 2), MakeCell(0x1E, 0xDB));
  EXPECT_EQ(grid.GetCell(3, 1), MakeCell(0x08, '.'));
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0), "Big letters: \"hi?\" in BRICK, 5 x 3 cells.");
  // Sent: the eleven cells the word changed, none it let through.
  EXPECT_EQ(sent.cells.size(), 11u);
  for (const auto& c : sent.cells) EXPECT_EQ(c.value, grid.GetCell(c.x, c.y)) << c.x << "," << c.y;

  // One step of undo, named for what made it, takes it all back; redo puts it in again.
  EXPECT_EQ(Doc()->Core().History().StepNames().back(), "Big Letters");
  EXPECT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_EQ(Rows(0, 5, 9), before);
  EXPECT_FALSE(Doc()->Core().CanUndo());
  EXPECT_TRUE(Command(ID_EDIT_REDO));
  EXPECT_EQ(Rows(0, 5, 9), after);
  Doc()->Core().SetLink(nullptr);
}

TEST_F(BigLettersTest, TheNextRunStartsFromTheFolderSetAndFontChosenAndCancelPutsNothingIn) {
  ASSERT_TRUE(Start());
  const std::string folder = MakeFonts();
  modal.QueueFileAnswer(folder);
  modal.QueueDialog([&](CDialog& d) {
    auto& dlg = static_cast<CBigLettersDialog&>(d);
    dlg.ClickButton(IDC_BIG_BROWSE);
    dlg.SelectFont(2);  // LINES, an outline font: its set can be chosen
    auto* sets = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_BIG_OUTLINE));
    EXPECT_TRUE(sets->isEnabled());
    sets->setCurrentIndex(1);
    WordField(dlg)->setText("H");
    // Double lines: the corner slot E is drawn as the double top-left corner.
    EXPECT_EQ(CellCharacter(dlg.Block().At(0, 0)), 0xC9);
    dlg.ClickButton(IDOK);
    return IDOK;
  });
  Command(ID_TEXT_BIG_LETTERS);
  const cell drawn = Doc()->GetPicture()->grid->GetCell(0, 0);
  EXPECT_EQ(CellCharacter(drawn), 0xC9);
  QSettings settings("Quorvel", "Quorvel");
  EXPECT_EQ(settings.value(CBigLettersCommand::kFolderKey).toString().toStdString(), folder);
  EXPECT_EQ(settings.value(CBigLettersCommand::kOutlineKey).toInt(), 1);

  // The next run: the folder read at once, LINES chosen again in the same set.
  modal.Clear();
  modal.QueueDialog([&](CDialog& d) {
    auto& dlg = static_cast<CBigLettersDialog&>(d);
    EXPECT_EQ(dlg.folder, folder);
    EXPECT_EQ(dlg.SelectedFont(), 2);
    EXPECT_EQ(qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_BIG_OUTLINE))->currentIndex(), 1);
    dlg.SelectFont(0);  // BRICK: a block font has no outline set to choose
    EXPECT_FALSE(dlg.GetDlgItem(IDC_BIG_OUTLINE)->isEnabled());
    WordField(dlg)->setText("HHHH");
    dlg.ClickButton(IDCANCEL);
    return IDCANCEL;
  });
  Command(ID_TEXT_BIG_LETTERS);
  ASSERT_EQ(modal.GetShown().size(), 1u);  // no file dialog: the folder was known
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 0), drawn);
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(4, 0), kBlankCell);
}

TEST_F(BigLettersTest, OKWithNothingToPutInSaysWhyAndKeepsTheDialogOpen) {
  ASSERT_TRUE(Start());
  const std::string folder = MakeFonts();
  modal.QueueFileAnswer(folder);
  modal.QueueDialog([&](CDialog& d) {
    auto& dlg = static_cast<CBigLettersDialog&>(d);
    dlg.ClickButton(IDOK);  // no folder yet
    EXPECT_FALSE(dlg.IsEnded());
    dlg.ClickButton(IDC_BIG_BROWSE);
    dlg.SelectFont(1);
    WordField(dlg)->setText("zz");
    EXPECT_TRUE(dlg.PreviewImage().isNull());
    dlg.ClickButton(IDOK);  // FLAME has no Z
    EXPECT_FALSE(dlg.IsEnded());
    dlg.ClickButton(IDCANCEL);
    return IDCANCEL;
  });
  Command(ID_TEXT_BIG_LETTERS);
  EXPECT_EQ(modal.MessageTexts(),
            (std::vector<std::string>{"Choose a font first: Browse... to the folder that holds your .tdf files.",
                                      "There is nothing to put in: the font has none of the word's letters."}));
  EXPECT_FALSE(Doc()->Core().CanUndo());
}

}  // namespace
