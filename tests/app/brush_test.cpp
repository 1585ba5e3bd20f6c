// The brush as an artist meets it: a click in the Characters panel or on the strip of
// the function keys' characters chooses it, the status bar and the toolbar show it in
// the typed colours, the tools draw it, the search finds it by name or code, Alt+S swaps
// its colours; the panel stays readable whatever the colours; the tool's pane of the
// status bar is never cut.

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSet>
#include <QTest>
#include <algorithm>

#include "app/resources.h"
#include "app/shortcut_list.h"
#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "editor/editor.h"
#include "framework/resource_table.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/brush_swatch.h"
#include "view/character_panel.h"
#include "view/character_picker.h"
#include "view/colour_panel.h"

namespace {

class BrushTest : public AppTest {
 protected:
  void Click(QWidget* w, QRect r) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, r.center());
    Idle();
  }
  CEditor& Editor() const { return View()->Editor(); }
  const CCellGrid& Grid() const { return *Doc()->GetPicture()->grid; }
  // The colours of a rectangle of a widget as drawn.
  static QSet<QRgb> Colours(QWidget* w, QRect r) {
    const QImage shot = w->grab().toImage();
    QSet<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) colours.insert(shot.pixel(x, y));
    return colours;
  }
  QRgb Palette(int index) const { return 0xFF000000u | Doc()->GetPicture()->palette->GetPixelValue(index); }
};

TEST_F(BrushTest, AClickChoosesTheBrushWhichTheBarsShowAndThePencilDraws) {
  ASSERT_TRUE(Start());
  CCharacterPanel* chars = Main()->GetCharacterPanel();
  View()->setFocus();
  View()->m_nCursorCol = 5;
  View()->m_nCursorRow = 2;
  Editor().SetAttribute(0x1E);
  Idle();
  Click(chars, chars->CharacterRect(0xB1));
  EXPECT_EQ(Editor().Character(), 0xB1);
  // Chosen, not typed: the picture is as it was.
  EXPECT_EQ(Grid().GetCell(5, 2), kBlankCell);
  EXPECT_EQ(View()->m_nCursorCol, 5);
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(Main()->focusWidget(), View());

  // Every place shows it: the panel and the strip mark it, and both swatches draw the
  // medium shade in yellow on blue and say it in words.
  EXPECT_EQ(chars->Brush(), 0xB1);
  EXPECT_EQ(Main()->GetKeyStrip()->Brush(), 0xB1);
  CBrushSwatch* status = Active()->GetBrushSwatch();
  CBrushSwatch* toolbar = Main()->GetBrushSwatch();
  EXPECT_EQ(status->CodeText(), "177");
  EXPECT_EQ(toolbar->CodeText(), "");
  for (CBrushSwatch* swatch : {status, toolbar}) {
    EXPECT_EQ(swatch->toolTip(), "Brush: 177 (0xB1) medium shade in 14 on 1");
    EXPECT_EQ(Colours(swatch, swatch->GlyphRect()), (QSet<QRgb>{Palette(14), Palette(1)}));
  }
  EXPECT_EQ(Main()->GetCharacterPicker()->InfoLine()->text(), "Brush: 177 (0xB1) medium shade");

  // The pencil draws the brush.
  Command(ID_TOOL_FIRST + 1);
  const QPoint cell(10 * View()->m_nCellWidth + 2, 3 * View()->m_nCellHeight + 2);
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
  EXPECT_EQ(Grid().GetCell(10, 3), MakeCell(0x1E, 0xB1));
}

TEST_F(BrushTest, TheCharactersStayReadableInEveryColourAndShowAllSixteenColumns) {
  ASSERT_TRUE(Start());
  Main()->resize(1024, 768);
  Main()->show();
  CCharacterPanel* chars = Main()->GetCharacterPanel();
  Editor().SetAttribute(0x11);  // blue on blue
  Idle();
  // The lower half block: black above, light grey below, whatever is typed.
  const QRect half = chars->CharacterRect(0xDC);
  EXPECT_EQ(Colours(chars, half.adjusted(0, 0, 0, -half.height() / 2 - 1)), QSet<QRgb>{CCharacterPanel::kPaper});
  EXPECT_EQ(Colours(chars, half.adjusted(0, half.height() / 2 + 1, 0, 0)), QSet<QRgb>{CCharacterPanel::kInk});
  // The characters of F1 to F12 (the shades) stand on their own colour.
  EXPECT_TRUE(Colours(chars, chars->CharacterRect(0xB0)).contains(CCharacterPanel::kKeySetPaper));
  EXPECT_FALSE(Colours(chars, chars->CharacterRect(0xDA)).contains(CCharacterPanel::kKeySetPaper));

  // 16 x 16, each cell a glyph and a gap, and all of it inside the dock.
  EXPECT_EQ(chars->CharacterRect(16).topLeft(), QPoint(2, 2 + 16 + 2));
  EXPECT_EQ(chars->sizeHint(), QSize(2 + 16 * 10, 2 + 16 * 18));
  QApplication::processEvents();
  EXPECT_EQ(chars->size(), chars->sizeHint());
  QDockWidget* dock = Main()->GetCharacterDock();
  const QRect inDock(chars->mapTo(dock, QPoint(0, 0)), chars->size());
  EXPECT_TRUE(dock->rect().contains(inDock));
}

TEST_F(BrushTest, TheSearchFindsByNameOrCodeAndEnterChoosesWhatItFoundFirst) {
  ASSERT_TRUE(Start());
  Main()->show();
  CCharacterPicker* picker = Main()->GetCharacterPicker();
  CCharacterPanel* chars = picker->Panel();
  QLineEdit* search = picker->SearchField();
  search->setFocus();
  QTest::keyClicks(search, "light shade");
  EXPECT_EQ(picker->Found(), std::vector<int>{0xB0});
  EXPECT_EQ(picker->InfoLine()->text(), "1 found; Enter takes 176 (0xB0) light shade");
  // What the search left out is dimmed.
  const QRect block = chars->CharacterRect(0xDC);
  EXPECT_EQ(Colours(chars, block.adjusted(0, block.height() - 2, 0, 0)), QSet<QRgb>{CCharacterPanel::kDimInk});
  QTest::keyClick(search, Qt::Key_Return);
  Idle();
  EXPECT_EQ(Editor().Character(), 0xB0);
  EXPECT_EQ(Main()->focusWidget(), View()) << "the picture has the keys again";
  EXPECT_FALSE(Doc()->IsModified());

  for (const char* code : {"B0", "176"}) {
    search->setText(code);
    ASSERT_FALSE(picker->Found().empty()) << code;
    EXPECT_EQ(picker->Found().front(), 0xB0) << code;
  }
  search->setText("no such thing");
  EXPECT_EQ(picker->InfoLine()->text(), "Nothing found");
  QTest::keyClick(search, Qt::Key_Return);  // nothing to take
  EXPECT_EQ(Editor().Character(), 0xB0);
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Escape);
  Idle();
  EXPECT_EQ(search->text(), "");
  EXPECT_EQ(Colours(chars, block.adjusted(0, block.height() - 2, 0, 0)), QSet<QRgb>{CCharacterPanel::kInk});
  EXPECT_EQ(Main()->focusWidget(), View());
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell) << "Escape typed nothing";
}

TEST_F(BrushTest, TheStripShowsTheFunctionKeysSetAndAClickChoosesFromIt) {
  ASSERT_TRUE(Start());
  CCharacterPanel* strip = Main()->GetKeyStrip();
  View()->setFocus();
  Idle();
  EXPECT_EQ(strip->Codes(), Editor().FunctionKeyCharacters());
  EXPECT_EQ(strip->sizeHint(), QSize(2 + 12 * 10, 2 + 16 + 2));
  Command(ID_NEXT_FKEY_SET);
  Idle();
  const std::vector<int> blocks = {0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xFE, 0xF9, 0xFA, 0x20};
  EXPECT_EQ(strip->Codes(), blocks);
  Click(strip, strip->CellRect(2));
  EXPECT_EQ(Editor().Character(), 0xDC);
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
  // A double-click types the character as its key would.
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->CellRect(1).center());
  QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, strip->CellRect(1).center());
  Idle();
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, 0)), 0xDF);
  EXPECT_EQ(Editor().Character(), 0xDF);
  EXPECT_EQ(strip->toolTip(), "");  // no hover yet
  EXPECT_EQ(Main()->focusWidget(), View());
}

TEST_F(BrushTest, AltXSwapsTheColoursFromTheKeysAndTheMenu) {
  ASSERT_TRUE(Start());
  View()->setFocus();
  Editor().SetAttribute(0x1E);
  QTest::keyClick(View(), Qt::Key_S, Qt::AltModifier);
  Idle();
  EXPECT_EQ(Grid().currentAttribute, 0xE1);
  EXPECT_EQ(Main()->GetColourPanel()->GetCurrent(), 0xE1);
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell) << "the key types nothing";
  QAction* item = Main()->FindMenuAction(ID_SWAP_COLOURS);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->text().contains("Alt+S"));
  item->trigger();
  EXPECT_EQ(Grid().currentAttribute, 0x1E);
  const CShortcutList shortcuts(app->GetResources());
  EXPECT_EQ(shortcuts.Matching("Swap the foreground").size(), 1u);
}

// The tool's pane is as wide as its longest text from the start: in a window at its
// narrowest, the longest text still shows whole.
TEST_F(BrushTest, TheToolsPaneHoldsItsLongestTextInTheNarrowestWindow) {
  ASSERT_TRUE(Start());
  Main()->resize(1400, 768);
  Main()->show();
  QMdiSubWindow* sub = Active()->GetSubWindow();
  sub->resize(sub->minimumSizeHint().width(), 500);
  QApplication::processEvents();
  CStatusBar& bar = Active()->m_wndStatusBar;
  QLabel* pane = bar.GetPaneLabel(7);
  int widest = 0;
  for (const std::string& text : CEditor::StatusTexts())
    widest = std::max(widest, pane->fontMetrics().horizontalAdvance(QString::fromStdString(text)));
  EXPECT_GE(bar.GetPaneWidth(7), widest);
  for (unsigned id : {ID_TOOL_FIRST + 9, ID_TOOL_PIXELS, ID_TOOL_COLOURS_ONLY, ID_MIRROR_HORIZONTAL, ID_NEXT_FKEY_SET,
                      ID_NEXT_FKEY_SET, ID_NEXT_FKEY_SET})
    Command(id);
  Idle();
  QApplication::processEvents();
  ASSERT_EQ(bar.GetPaneText(7), "Flood Fill: pixels, colours only; mirror left-right  F-keys: Double lines");
  EXPECT_TRUE(bar.rect().contains(pane->geometry())) << pane->geometry().right() << " in " << bar.width();
  EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text()));
}

}  // namespace
