/*
 * Turns lines of characters into a picture in a document core, drives the editor over it and
 * checks the outcome both in the grid and in the bytes the host caught. Load ends with a snapshot,
 * which copies the cells and empties the caught bytes; a gesture then changes the grid and adds to
 * them. ExpectOnlyChangesSent holds snapshot, grid and decoded records against each other, so it
 * must run before ExpectUndoneInOneStep, whose undo changes the grid again.
 */
#include "editor_fixture.h"

#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "editor/tool_list.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "records/record_decoder.h"
#include "records/record_handler.h"

namespace {

// Used in both directions. A letter listed here cannot be loaded as itself: '1' in a picture is
// the shade 0xB0, not the digit.
constexpr struct {
  char glyph;
  int code;
} kGlyphs[] = {{'#', 0xDB}, {'^', 0xDF}, {'_', 0xDC}, {'1', 0xB0}, {'2', 0xB1}, {'3', 0xB2},
               {'[', 0xDD}, {']', 0xDE}, {'r', 0xDA}, {'7', 0xBF}, {'L', 0xC0}, {'J', 0xD9}};

class CCollector : public CRecordHandler {
 public:
  void OnSize(std::int32_t, std::int32_t) override {}
  // Kept for the cells that follow, as OnCell is not told the rectangle. The bottom is exclusive:
  // 3 to 4 is one row.
  void OnCellsBegin(const CellRect& rect) override { m_oneRow = rect.bottom - rect.top == 1; }
  void OnCell(int x, int y, cell value) override { cells.push_back(CSentCell{x, y, value, m_oneRow}); }
  void OnCellsEnd(const CellRect&) override {}
  void OnInsertRow(std::int32_t) override {}
  void OnTerminate() override {}
  void OnUnknownTag(std::int32_t) override {}
  std::vector<CSentCell> cells;

 private:
  bool m_oneRow = false;
};

}  // namespace

EditorTest::EditorTest() : core(&host) {
  core.SetLink(&host);
  editor.SetCore(&core);
}

char EditorTest::Glyph(int ch) {
  for (const auto& g : kGlyphs)
    if (g.code == ch) return g.glyph;
  return ch == ' ' ? '.' : static_cast<char>(ch);
}

int EditorTest::Code(char glyph) {
  for (const auto& g : kGlyphs)
    if (g.glyph == glyph) return g.code;
  // The cast keeps a byte such as 0xC4 from turning negative where char is signed.
  return glyph == '.' ? ' ' : static_cast<unsigned char>(glyph);
}

void EditorTest::Load(const std::vector<std::string>& lines) {
  // The first line sets the width, so there must be at least one line and the others must be as
  // long.
  auto picture = std::make_unique<CPicture>(TheScreenMode(), static_cast<int>(lines[0].size()),
                                            static_cast<int>(lines.size()));
  for (int y = 0; y < static_cast<int>(lines.size()); ++y)
    for (int x = 0; x < static_cast<int>(lines[y].size()); ++x)
      picture->grid->SetCell(x, y, MakeCell(kBlankAttribute, Code(lines[y][x])));
  core.TakePicture(std::move(picture), CDocumentCore::Origin::kOpened);
  Snapshot();
}

CCellGrid& EditorTest::Grid() const { return *core.GetPicture()->grid; }

std::vector<std::string> EditorTest::Text() const {
  std::vector<std::string> lines;
  for (int y = 0; y < Grid().height; ++y) {
    std::string line;
    for (int x = 0; x < Grid().width; ++x) line += Glyph(CellCharacter(Grid().GetCell(x, y)));
    lines.push_back(line);
  }
  return lines;
}

void EditorTest::Gesture(const std::vector<CToolPoint>& points, int modifiers) {
  editor.Press(points.front(), modifiers);
  // A gesture of one point is a click, with no move; the last of several points is both moved to
  // and released at.
  for (std::size_t i = 1; i < points.size(); ++i) editor.Move(points[i], modifiers);
  editor.Release(points.back(), modifiers);
}

void EditorTest::UseTool(const char* name) {
  const std::vector<CToolDef>& tools = CToolList::Tools();
  for (std::size_t i = 0; i < tools.size(); ++i)
    if (std::strcmp(tools[i].name, name) == 0) {
      editor.SelectTool(static_cast<int>(i));
      return;
    }
  // Marks the test as failed but does not stop it: the gesture that follows uses the tool selected
  // before.
  ADD_FAILURE() << "no tool " << name;
}

std::vector<CSentCell> EditorTest::Sent() const {
  CCollector collector;
  CRecordDecoder decoder(collector, CRecordDecoder::Role::kServer);
  decoder.Feed(host.sent.data(), host.sent.size());
  return collector.cells;
}

void EditorTest::Snapshot() {
  m_before.clear();
  for (int y = 0; y < Grid().height; ++y)
    for (int x = 0; x < Grid().width; ++x) m_before.push_back(Grid().GetCell(x, y));
  host.sent.clear();
}

void EditorTest::ExpectOnlyChangesSent() const {
  // The snapshot is stored row by row: in a picture 5 wide, (2, 1) is entry 7. The width must not
  // have changed since.
  const auto before = [this](int x, int y) { return m_before[static_cast<std::size_t>(y * Grid().width + x)]; };
  std::set<std::pair<int, int>> sent;
  for (const CSentCell& c : Sent()) {
    EXPECT_TRUE(c.oneRow) << c.x << "," << c.y;
    EXPECT_NE(before(c.x, c.y), c.value) << "unchanged cell sent at " << c.x << "," << c.y;
    // Compared with the picture as it is now, so a cell sent twice with different values fails.
    EXPECT_EQ(Grid().GetCell(c.x, c.y), c.value) << c.x << "," << c.y;
    sent.insert({c.x, c.y});
  }
  for (int y = 0; y < Grid().height; ++y)
    for (int x = 0; x < Grid().width; ++x)
      if (Grid().GetCell(x, y) != before(x, y)) {
        EXPECT_TRUE(sent.count({x, y})) << "changed cell not sent at " << x << "," << y;
      }
}

void EditorTest::ExpectUndoneInOneStep() {
  // Leaves this helper alone; the calling test goes on.
  ASSERT_TRUE(core.CanUndo());
  core.Undo();
  for (int y = 0; y < Grid().height; ++y)
    for (int x = 0; x < Grid().width; ++x)
      EXPECT_EQ(Grid().GetCell(x, y), m_before[static_cast<std::size_t>(y * Grid().width + x)]) << x << "," << y;
  EXPECT_FALSE(core.CanUndo()) << "more than one step";
}
