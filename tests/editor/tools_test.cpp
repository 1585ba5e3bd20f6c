// Each drawing tool against small pictures: the cells before, a gesture, the cells after;
// every gesture is one step of undo and sends exactly the cells it changed, each in a
// one-row record.

#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "model/cell_grid.h"
#include "model/picture.h"

namespace {

CToolPoint P(int col, int row) { return CToolPoint{col, row, false}; }
// The lower half of a cell. In half-block pixels a cell is two rows high, so Lower(2, 1) is pixel
// (2, 3) and P(2, 1) is pixel (2, 2).
CToolPoint Lower(int col, int row) { return CToolPoint{col, row, true}; }

// One gesture with one tool. Both pictures are written in the fixture's letters, where '#' is a
// solid block, '^' its upper half and '_' its lower half.
struct ToolCase {
  const char* name;
  std::vector<std::string> before;
  const char* tool;
  // Null where the tool needs no settings; the test then skips the call.
  std::function<void(CEditor&)> setup;
  std::vector<CToolPoint> gesture;
  int modifiers;
  std::vector<std::string> after;
};

const auto kDrawX = [](CEditor& e) { e.SetCharacter('x'); };

// Built on the first call and kept, so the test can hold a reference to its case while it runs.
const std::vector<ToolCase>& Cases() {
  static const std::vector<ToolCase> cases = {
      {"pencil fills the gaps between the points the mouse reports", {"......"}, "Pencil", kDrawX,
       {P(0, 0), P(5, 0)}, 0, {"xxxxxx"}},
      {"pencil over cells already alike sends only the others", {"x.x.x."}, "Pencil", kDrawX,
       {P(0, 0), P(5, 0)}, 0, {"xxxxxx"}},
      {"pencil diagonal", {"...", "...", "..."}, "Pencil", kDrawX, {P(0, 0), P(2, 2)}, 0, {"x..", ".x.", "..x"}},
      {"character brush", {"ab.", "..."}, "Character Brush", kDrawX, {P(0, 0), P(2, 0)}, 0, {"xxx", "..."}},
      {"shading steps each cell once a stroke", {"..1"}, "Shading Brush", nullptr, {P(0, 0), P(2, 0), P(0, 0)}, 0,
       {"112"}},
      {"shading with Ctrl steps back and stops at blank", {"#3."}, "Shading Brush", nullptr, {P(0, 0), P(2, 0)},
       kToolCtrl, {"32."}},
      {"line", {".....", ".....", "....."}, "Line", kDrawX, {P(0, 0), P(2, 2), P(4, 2)}, 0,
       {"x....", ".xx..", "...xx"}},
      {"rectangle outline", {".....", ".....", "....."}, "Rectangle", kDrawX, {P(0, 0), P(2, 1), P(4, 2)}, 0,
       {"xxxxx", "x...x", "xxxxx"}},
      {"rectangle filled, dragged from the bottom right", {".....", ".....", "....."}, "Rectangle",
       [](CEditor& e) {
         // The drag starts at (4, 2) and ends at (1, 1), so the corners have to be put in order
         // before the area between them is filled.
         e.SetCharacter('x');
         e.filled = true;
       },
       {P(4, 2), P(1, 1)}, 0, {".....", ".xxxx", ".xxxx"}},
      {"ellipse outline", {".....", ".....", "....."}, "Ellipse", kDrawX, {P(0, 0), P(4, 2)}, 0,
       {".xxx.", "x...x", ".xxx."}},
      {"ellipse filled", {".....", ".....", "....."}, "Ellipse",
       [](CEditor& e) {
         e.SetCharacter('x');
         e.filled = true;
       },
       {P(0, 0), P(4, 2)}, 0, {".xxx.", "xxxxx", ".xxx."}},
      {"rectangle in half-block pixels", {"...", "..."}, "Rectangle", [](CEditor& e) { e.pixels = true; },
       {P(0, 0), Lower(2, 1)}, 0, {"#^#", "#_#"}},
      {"line in half-block pixels", {"...", "..."}, "Line", [](CEditor& e) { e.pixels = true; },
       {P(0, 0), Lower(2, 1)}, 0, {"^_.", ".^_"}},
      {"fill stops at other cells", {"..x..", "..x..", "xxx.."}, "Flood Fill",
       [](CEditor& e) { e.SetCharacter('o'); }, {P(0, 0)}, 0, {"oox..", "oox..", "xxx.."}},
      {"fill reaches the picture's far edges and corners", {"..x..", "..x..", "xxx.."}, "Flood Fill",
       [](CEditor& e) { e.SetCharacter('o'); }, {P(4, 2)}, 0, {"..xoo", "..xoo", "xxxoo"}},
      {"fill is 4-connected: a diagonal gap does not let it through", {".x.", "x..", "..."}, "Flood Fill",
       [](CEditor& e) { e.SetCharacter('o'); }, {P(0, 0)}, 0, {"ox.", "x..", "..."}},
      {"fill in half-block pixels", {"._."}, "Flood Fill",
       [](CEditor& e) {
         // The fill starts in the upper half of the first cell and gets past the middle one
         // through its upper half. The lower half there is in colour 7, so it stops the fill and
         // stays.
         e.pixels = true;
         e.SetColour(false, 4);
       },
       {P(0, 0)}, 0, {"#^#"}},
      {"mirror left-right swaps the partner character", {"....."}, "Pencil",
       [](CEditor& e) {
         // In a row of 5, column 0 is mirrored to column 4, and the bracket is turned as well as
         // moved.
         e.SetCharacter('(');
         e.mirrorHorizontal = true;
       },
       {P(0, 0)}, 0, {"(...)"}},
      {"mirror both ways: four corners from one", {"...", "...", "..."}, "Pencil",
       [](CEditor& e) {
         // The top left corner 0xDA becomes 0xBF to the right, 0xC0 below and 0xD9 across: r, 7, L
         // and J in the fixture's letters.
         e.SetCharacter(0xDA);
         e.mirrorHorizontal = e.mirrorVertical = true;
       },
       {P(0, 0)}, 0, {"r.7", "...", "L.J"}},
      {"mirror top-bottom on the centre row draws once", {"...", "...", "..."}, "Pencil",
       [](CEditor& e) {
         // In three rows the middle one is its own mirror image, 2 - 1 = 1, so the stroke may not
         // show up in another row.
         e.SetCharacter('x');
         e.mirrorVertical = true;
       },
       {P(0, 1), P(2, 1)}, 0, {"...", "xxx", "..."}},
      {"mirrored rectangle", {"......"}, "Rectangle",
       [](CEditor& e) {
         e.SetCharacter('x');
         e.mirrorHorizontal = true;
       },
       {P(0, 0), P(1, 0)}, 0, {"xx..xx"}},
      {"mirrored fill fills the mirror image's area too", {".x.x.", ".x.x."}, "Flood Fill",
       [](CEditor& e) {
         // The click at (0, 1) is mirrored to (4, 1), and each starts a fill. The middle column is
         // closed off by the x cells on both sides and stays blank.
         e.SetCharacter('o');
         e.mirrorHorizontal = true;
       },
       {P(0, 1)}, 0, {"ox.xo", "ox.xo"}},
      {"mirrored shading", {"1...."}, "Shading Brush", [](CEditor& e) { e.mirrorHorizontal = true; }, {P(0, 0)}, 0,
       {"2...1"}},
      {"mirrored half-block pixels swap halves top to bottom", {"...", "..."}, "Half-Block Brush",
       [](CEditor& e) { e.mirrorVertical = true; }, {P(0, 0)}, 0, {"^..", "_.."}},
  };
  return cases;
}

class ToolTableTest : public EditorTest, public ::testing::WithParamInterface<std::size_t> {};

// Runs one row of the table. The order matters: the current colours are kept in the picture, so a
// setup that ran before Load would set them in a picture that is then replaced.
TEST_P(ToolTableTest, GivesTheCellsAfterAsOneUndoStepSendingOnlyWhatChanged) {
  const ToolCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.name);
  Load(c.before);
  UseTool(c.tool);
  if (c.setup) c.setup(editor);
  Gesture(c.gesture, c.modifiers);
  EXPECT_EQ(Text(), c.after);
  EXPECT_TRUE(editor.Preview().IsEmpty());
  // Needs the picture as the gesture left it, so it comes before the undo.
  ExpectOnlyChangesSent();
  ASSERT_TRUE(core.CanUndo());
  core.Undo();
  // Compares the characters alone, in the fixture's letters; the colours are not looked at here.
  EXPECT_EQ(Text(), c.before);
  EXPECT_FALSE(core.CanUndo()) << "more than one step";
}

// The range follows the size of the table, so a case added there becomes a test by itself.
INSTANTIATE_TEST_SUITE_P(Tools, ToolTableTest, ::testing::Range<std::size_t>(0, Cases().size()));

TEST_F(EditorTest, AShapeIsPreviewedWhileDraggedAndGoesInOnRelease) {
  Load({".....", "....."});
  UseTool("Rectangle");
  editor.SetCharacter('x');
  editor.Press(P(0, 0), 0);
  editor.Move(P(2, 1), 0);
  EXPECT_EQ(Text(), (std::vector<std::string>{".....", "....."}));  // the picture is untouched
  EXPECT_TRUE(host.sent.empty());
  // One run for each of the two rows. A rectangle two rows high has no inside, so each row is
  // unbroken.
  EXPECT_EQ(editor.Preview().Runs().size(), 2u);
  // Had cells of the first, narrower preview been put into the picture, they would have been sent
  // and become part of the undo step.
  editor.Move(P(4, 1), 0);  // the preview follows; the first one leaves nothing behind
  editor.Release(P(4, 1), 0);
  EXPECT_EQ(Text(), (std::vector<std::string>{"xxxxx", "xxxxx"}));
}

TEST_F(EditorTest, AFreehandStrokeTravelsAsItIsDrawnAndIsOneStep) {
  Load({"....."});
  UseTool("Pencil");
  editor.SetCharacter('x');
  editor.Press(P(0, 0), 0);
  EXPECT_EQ(Sent().size(), 1u);
  editor.Move(P(2, 0), 0);
  // The move goes from column 0 to column 2 and adds columns 1 and 2. Column 0 already holds the
  // brush and is not sent again.
  EXPECT_EQ(Sent().size(), 3u);
  editor.Release(P(2, 0), 0);
  UseTool("Line");
  // A single point makes a click, which the Line tool draws as one cell at column 4.
  Gesture({P(4, 0)});  // the next gesture is a step of its own
  // Takes back the line alone; the second undo then removes all three cells of the pencil stroke
  // at once.
  core.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"xxx.."}));
  core.Undo();
  EXPECT_EQ(Text(), (std::vector<std::string>{"....."}));
}

TEST_F(EditorTest, BrushesChangeColoursOrCharactersAlone) {
  Load({"ab"});
  editor.SetAttribute(0x1E);
  editor.SetCharacter('x');
  UseTool("Colour Brush");
  Gesture({P(0, 0)});
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1E, 'a'));
  UseTool("Character Brush");
  Gesture({P(1, 0)});
  // The cell keeps the colours it was loaded in, though the brush holds 0x1E; the pencil stroke
  // after it changes those too.
  EXPECT_EQ(Grid().GetCell(1, 0), MakeCell(kBlankAttribute, 'x'));
  UseTool("Pencil");
  Gesture({P(1, 0)});
  EXPECT_EQ(Grid().GetCell(1, 0), MakeCell(0x1E, 'x'));
}

// The shading brush shades from the colour the cell shows towards the brush's
// foreground: over a solid block of another colour, or a coloured background, the shades
// lie on that colour, each stroke one step. Where bit 7 blinks, a bright colour is no
// background, so the shade is written the other way round.
TEST_F(EditorTest, ShadingStartsFromTheCellsOwnColour) {
  struct Case {
    const char* name;
    cell before;
    int brush;
    // Whether the high bit of the attribute means a bright background (true) or blinking (false).
    bool ice;
    int strokes;
    int modifiers;
    // Needs at least as many entries as there are strokes, since the loop below reads one after
    // each.
    std::vector<cell> after;  // after each stroke
  };
  // A solid block shows its foreground alone, so the colour the cell shows is 4 and the background
  // 0 is hidden.
  const cell redBlock = MakeCell(0x04, 0xDB);
  // Shows colour 12. As a background that would set bit 7 of the attribute, as 0xC1 does, which is
  // a colour only with iCE colours.
  const cell brightRedBlock = MakeCell(0x0C, 0xDB);
  // Over the red block the shown 4 becomes the background and the brush's foreground 1 the ink:
  // 0x41, from 0xB0 up to 0xDB. Where bit 7 blinks, 12 has to stay the foreground over a ground of
  // 1, so the shades run down from 0xB2 to 0xB0 in 0x1C, before the solid block in 0x41. With
  // brush 9 neither colour can be the ground, and 12 falls back to its dark form, 12 - 8 = 4.
  const std::vector<Case> cases = {
      {"over a red block", redBlock, 0x71, true, 4, 0,
       {MakeCell(0x41, 0xB0), MakeCell(0x41, 0xB1), MakeCell(0x41, 0xB2), MakeCell(0x41, 0xDB)}},
      {"over a blue background", MakeCell(0x17, ' '), 0x0E, true, 2, 0, {MakeCell(0x1E, 0xB0), MakeCell(0x1E, 0xB1)}},
      {"back to the red block's colour", MakeCell(0x41, 0xB1), 0x01, true, 3, kToolCtrl,
       {MakeCell(0x41, 0xB0), MakeCell(0x41, ' '), MakeCell(0x41, ' ')}},
      {"back over a letter of other colours changes nothing", MakeCell(0x2E, 'A'), 0x01, true, 1, kToolCtrl,
       {MakeCell(0x2E, 'A')}},
      {"over a bright block with iCE colours", brightRedBlock, 0x01, true, 1, 0, {MakeCell(0xC1, 0xB0)}},
      {"over a bright block where bit 7 blinks", brightRedBlock, 0x01, false, 4, 0,
       {MakeCell(0x1C, 0xB2), MakeCell(0x1C, 0xB1), MakeCell(0x1C, 0xB0), MakeCell(0x41, 0xDB)}},
      {"back to the bright block where bit 7 blinks", MakeCell(0x1C, 0xB2), 0x01, false, 1, kToolCtrl,
       {brightRedBlock}},
      {"bright over bright where bit 7 blinks: the dark ground", brightRedBlock, 0x09, false, 1, 0,
       {MakeCell(0x49, 0xB0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh picture for each case, so neither cells nor undo steps of the last one carry over.
    Load({"."});
    core.GetPicture()->iceColours = c.ice;
    Grid().SetCell(0, 0, c.before);
    // The cell was set straight in the grid after Load took its snapshot. Without a new one the
    // check on sent cells would compare with the blank cell.
    Snapshot();
    UseTool("Shading Brush");
    editor.SetAttribute(c.brush);
    for (int i = 0; i < c.strokes; ++i) {
      // Each stroke is a gesture of its own, because the brush steps a cell only once while the
      // button is held.
      Gesture({P(0, 0)}, c.modifiers);
      EXPECT_EQ(Grid().GetCell(0, 0), c.after[static_cast<std::size_t>(i)]) << "stroke " << i + 1;
    }
    // After several strokes the bytes also hold the earlier values of the cell, which no longer
    // match the picture, so the check fits a single stroke only.
    if (c.strokes == 1) ExpectOnlyChangesSent();
  }
}

TEST_F(EditorTest, FillByColoursOnlyKeepsTheCharacters) {
  Load({"ab.", "..."});
  Grid().SetCell(2, 0, MakeCell(0x40, 'c'));  // another colour stops it
  // The area is now bounded by colours and not by characters: the fill goes from 'a' on to the
  // blank at (1, 1), which has the same attribute.
  editor.coloursOnly = true;
  editor.SetAttribute(0x2F);
  UseTool("Flood Fill");
  Gesture({P(0, 0)});
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x2F, 'a'));
  EXPECT_EQ(Grid().GetCell(1, 1), MakeCell(0x2F, ' '));
  EXPECT_EQ(Grid().GetCell(2, 0), MakeCell(0x40, 'c'));
}

TEST_F(EditorTest, AFillWithWhatTheAreaHoldsChangesAndSendsNothing) {
  Load({"...", "..."});
  editor.SetCharacter(' ');
  editor.SetAttribute(kBlankAttribute);
  UseTool("Flood Fill");
  Gesture({P(1, 1)});
  // The area already holds the blank character in the blank attribute. A fill that wrote it all
  // the same would send cells and leave an undo step that changes nothing.
  EXPECT_TRUE(host.sent.empty());
  EXPECT_FALSE(core.CanUndo());
}

TEST_F(EditorTest, ALargePictureFillsWithoutDeepRecursion) {
  // A serpentine corridor: the worst case for a fill that recursed once a cell.
  const int w = 2000, h = 2000;
  std::vector<std::string> lines(h, std::string(w, '.'));
  for (int y = 1; y < h; y += 2) {
    lines[static_cast<std::size_t>(y)].assign(w, 'x');
    // The gap in the wall changes sides: row 1 is open at the right end, row 3 at the left. The
    // fill must walk each open row from end to end, about two million cells in a single path.
    lines[static_cast<std::size_t>(y)][static_cast<std::size_t>((y / 2) % 2 ? 0 : w - 1)] = '.';
  }
  Load(lines);
  editor.SetCharacter('o');
  UseTool("Flood Fill");
  Gesture({P(0, 0)});
  EXPECT_EQ(CellCharacter(Grid().GetCell(w - 1, h - 2)), 'o');
  // The gap in the last wall row, 1999, and the far end of the corridor: y / 2 is 999, which is
  // odd, so it lies in column 0.
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, h - 1)), 'o');
  EXPECT_EQ(CellCharacter(Grid().GetCell(1, 1)), 'x');
}

TEST_F(EditorTest, ShiftClickWithTheHalfBlockBrushDrawsALineFromTheLastPoint) {
  Load({"....", "...."});
  UseTool("Half-Block Brush");
  // This click sets the point from which the Shift click draws.
  Gesture({P(0, 0)});
  Gesture({Lower(3, 1)}, kToolShift);
  // Pixels (0,0) (1,1) (2,2) (3,3): down one half cell a column.
  EXPECT_EQ(Text(), (std::vector<std::string>{"^_..", "..^_"}));
  core.Undo();  // the line alone
  // The first click is a step of its own and stays.
  EXPECT_EQ(Text(), (std::vector<std::string>{"^...", "...."}));
}

TEST_F(EditorTest, AltClickAndThePickerTakeTheCellsCharacterAndColours) {
  Load({"a."});
  Grid().SetCell(0, 0, MakeCell(0x4E, 'a'));
  UseTool("Colour Picker");
  Gesture({P(0, 0)});
  EXPECT_EQ(editor.Attribute(), 0x4E);
  EXPECT_EQ(editor.Character(), 'a');
  // Picking changes the brush and not the picture, so there is nothing to send or to undo.
  EXPECT_TRUE(host.sent.empty());
  EXPECT_FALSE(core.CanUndo());
}

TEST_F(EditorTest, TheTypedColourChangesInTheEditorAndLivesInThePicture) {
  Load({"."});
  editor.SetAttribute(0xF7);
  // True steps the background: 15 + 1 goes round to 0, and the step back goes from 0 to 15. The
  // foreground 7 is left alone both times.
  editor.StepColour(true, 1);
  EXPECT_EQ(Grid().currentAttribute, 0x07);
  editor.StepColour(true, -1);
  EXPECT_EQ(Grid().currentAttribute, 0xF7);
  // False sets the foreground, and only the low four bits of the value count: 0x1E gives 14, and
  // the background 15 stays.
  editor.SetColour(false, 0x1E);
  EXPECT_EQ(Grid().currentAttribute, 0xFE);
}

TEST_F(EditorTest, TheFunctionKeySetsKeepTheFirstSetAndStepThroughTheOthers) {
  // Keys are counted from 0, so entry 0 belongs to the first of the twelve.
  const int first[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDB, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0};
  for (int key = 0; key < 12; ++key) EXPECT_EQ(editor.FunctionKeyCharacter(key), first[key]) << key;
  editor.NextFunctionKeySet();
  EXPECT_EQ(editor.FunctionKeyCharacter(1), 0xDF);
  EXPECT_NE(editor.StatusText().find("Blocks"), std::string::npos);
  editor.SetFunctionKeySet(99);  // no such set: stays
  EXPECT_EQ(editor.FunctionKeySet(), 1);
  // Ten steps end on set 1 again only if the length of the round divides ten, so a change in the
  // number of sets may need another count here.
  for (int i = 0; i < 10; ++i) editor.NextFunctionKeySet();
  EXPECT_EQ(editor.FunctionKeySet(), 1);  // round again after the last
}

}  // namespace
