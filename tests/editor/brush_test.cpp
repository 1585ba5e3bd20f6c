// The brush: the character the tools draw and the colours it is drawn in, as the editor
// keeps them, says them and swaps them; and the texts the tool's status pane can show.

#include <algorithm>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "model/cell_grid.h"

namespace {

TEST_F(EditorTest, SwapColoursExchangesForegroundAndBackgroundInThePicture) {
  Load({"."});
  const struct {
    int before, after;
  } cases[] = {{0x07, 0x70}, {0x1E, 0xE1}, {0xF8, 0x8F}, {0x44, 0x44}, {0x00, 0x00}};
  for (auto [before, after] : cases) {
    SCOPED_TRACE(before);
    editor.SetAttribute(before);
    editor.SwapColours();
    EXPECT_EQ(Grid().currentAttribute, after);
    editor.SwapColours();
    EXPECT_EQ(Grid().currentAttribute, before);
  }
}

TEST_F(EditorTest, TheBrushIsSaidByCodeNameAndColours) {
  Load({"."});
  editor.SetCharacter(0xB0);
  editor.SetAttribute(0x1E);
  EXPECT_EQ(editor.BrushText(), "Brush: 176 (0xB0) light shade in 14 on 1");
  editor.SetCharacter(0x1DB);  // a code is a byte
  EXPECT_EQ(editor.Character(), 0xDB);
  // What a pencil stroke leaves is the brush in the typed colours.
  UseTool("Pencil");
  Gesture({CToolPoint{0, 0, false}});
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1E, 0xDB));
}

TEST_F(EditorTest, StatusTextsHoldEveryTextTheToolPaneCanShow) {
  const std::vector<std::string> texts = CEditor::StatusTexts();
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "each text once";
  auto has = [&texts](const std::string& text) { return std::binary_search(texts.begin(), texts.end(), text); };
  EXPECT_TRUE(has(editor.StatusText()));
  EXPECT_TRUE(has("Flood Fill: pixels, colours only; mirror left-right  F-keys: Double lines"));
  EXPECT_TRUE(has("Ellipse: filled, pixels; mirror both  F-keys: Mixed lines"));
  EXPECT_FALSE(has("Select: filled  F-keys: Shades")) << "an option only where the tool has it";
}

}  // namespace
