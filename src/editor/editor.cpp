/*
 * Turns mouse gestures and block commands into runs of changed cells for the document core. Press,
 * Move and Release go to the selected tool; Paint, PaintBoxLine and PaintPixel collect its changes
 * in m_pending, which CellAt reads before the grid, so that later dabs build on earlier ones.
 * ApplyPending hands that preview to the core, and what is still pending after a release is
 * dropped. Fill, Paste and most block commands skip the preview and go straight to ApplyRuns. The
 * current colours live in the picture's grid, not here, so without a picture they cannot be set.
 */
#include "editor/editor.h"

#include <algorithm>

#include "base/translation.h"
#include "core/document_core.h"
#include "editor/flood_fill.h"
#include "editor/function_key_sets.h"
#include "editor/half_block_pixels.h"
#include "editor/mirror_characters.h"
#include "editor/shape_geometry.h"
#include "editor/tool_list.h"
#include "model/character_names.h"
#include "model/cell_grid.h"
#include "model/picture.h"

namespace {

// A cell that shows nothing: what a transparent paste leaves out.
bool IsBlank(cell value) {
  // The foreground colour does not matter: a space with attribute 0x07 is blank, one with 0x17 is
  // not, since its background shows.
  const int ch = CellCharacter(value);
  return (ch == 0 || ch == ' ' || ch == 0xFF) && (CellAttribute(value) & 0xF0) == 0;
}

}  // namespace

// Right and bottom lie one past the last cell, and the corners may come in either order: anchorCol
// 5 and endCol 2 give left 2 and right 6. A selection of one cell is thus 1 wide, never empty.
CellRect CSelection::Rect() const {
  return CellRect{std::min(anchorCol, endCol), std::min(anchorRow, endRow), std::max(anchorCol, endCol) + 1,
                  std::max(anchorRow, endRow) + 1};
}

bool CSelection::Contains(int col, int row) const {
  const CellRect r = Rect();
  return active && col >= r.left && col < r.right && row >= r.top && row < r.bottom;
}

// The tools are made in the order of CToolList, so m_nTool indexes both m_tools and the list.
CEditor::CEditor() {
  for (const CToolDef& def : CToolList::Tools()) m_tools.push_back(def.make());
}

CEditor::~CEditor() = default;

CPicture* CEditor::Picture() const { return m_pCore != nullptr ? m_pCore->GetPicture() : nullptr; }

// Null without a core or a picture; the methods here ask again on each call instead of keeping the
// pointer.
CCellGrid* CEditor::Grid() const {
  CPicture* picture = Picture();
  return picture != nullptr ? picture->grid.get() : nullptr;
}

int CEditor::Attribute() const {
  const CCellGrid* grid = Grid();
  return grid != nullptr ? grid->currentAttribute & 0xFF : kBlankAttribute;
}

void CEditor::SetAttribute(int attribute) {
  if (CCellGrid* grid = Grid()) grid->currentAttribute = static_cast<std::uint16_t>(attribute & 0xFF);
}

// The foreground is the low four bits, the background the next four. Background 4 on attribute
// 0x1E keeps 0x0E and adds 0x40, giving 0x4E.
void CEditor::SetColour(bool background, int index) {
  const int shift = background ? 4 : 0;
  SetAttribute((Attribute() & ~(0x0F << shift)) | ((index & 0x0F) << shift));
}

void CEditor::SwapColours() {
  const int attribute = Attribute();
  SetAttribute(((attribute & 0x0F) << 4) | ((attribute >> 4) & 0x0F));
}

std::string CEditor::BrushText() const {
  const int attribute = Attribute();
  return FillIn(TranslateText("CEditor", "Brush: %1 in %2 on %3"),
                {CCharacterNames::Describe(m_nCharacter), std::to_string(attribute & 0x0F),
                 std::to_string((attribute >> 4) & 0x0F)});
}

// The mask makes the colours go round, 15 up to 0 and 0 down to 15, and also drops the background
// bits that an unshifted attribute still carries.
void CEditor::StepColour(bool background, int step) {
  const int shift = background ? 4 : 0;
  SetColour(background, ((Attribute() >> shift) + step) & 0x0F);
}

// Takes colours and character from the picture itself, not from the preview; a point outside the
// picture changes nothing.
void CEditor::PickAt(int col, int row) {
  const CCellGrid* grid = Grid();
  if (grid == nullptr || col < 0 || row < 0 || col >= grid->width || row >= grid->height) return;
  const cell value = grid->GetCell(col, row);
  SetAttribute(CellAttribute(value));
  SetCharacter(CellCharacter(value));
}

const CToolDef& CEditor::Tool() const { return CToolList::Tools()[static_cast<std::size_t>(m_nTool)]; }

void CEditor::SelectTool(int index) {
  // No change of tool while the button is held: the tool that got the press must also get the
  // moves and the release.
  if (index < 0 || index >= static_cast<int>(m_tools.size()) || m_bPressed) return;
  m_nTool = index;
}

void CEditor::SetFunctionKeySet(int set) {
  if (set >= 0 && set < CFunctionKeySets::Count()) m_nKeySet = set;
}

void CEditor::NextFunctionKeySet() { m_nKeySet = (m_nKeySet + 1) % CFunctionKeySets::Count(); }

int CEditor::FunctionKeyCharacter(int key) const { return CFunctionKeySets::Character(m_nKeySet, key); }

std::vector<int> CEditor::FunctionKeyCharacters() const {
  std::vector<int> codes;
  for (int key = 0; key < CFunctionKeySets::kKeys; ++key) codes.push_back(FunctionKeyCharacter(key));
  return codes;
}

std::string CEditor::StatusText() const {
  const CToolDef& tool = Tool();
  std::vector<std::string> options;
  if ((tool.uses & CToolDef::kFilled) != 0)
    options.push_back(filled ? TranslateText("CEditor", "filled") : TranslateText("CEditor", "outline"));
  if ((tool.uses & CToolDef::kPixels) != 0 && pixels) options.push_back(TranslateText("CEditor", "pixels"));
  if ((tool.uses & CToolDef::kColoursOnly) != 0 && coloursOnly)
    options.push_back(TranslateText("CEditor", "colours only"));
  // The pixels setting hides the box weight whether or not the tool itself lists a pixel option.
  if ((tool.uses & CToolDef::kBoxLines) != 0 && boxLines != CBoxJoiner::kNone && !pixels)
    options.push_back(boxLines == CBoxJoiner::kDouble ? TranslateText("CEditor", "double box")
                                                      : TranslateText("CEditor", "single box"));
  std::string text = CToolList::Name(tool);
  for (std::size_t i = 0; i < options.size(); ++i) text += (i == 0 ? ": " : ", ") + options[i];
  if (mirrorHorizontal || mirrorVertical)
    text += mirrorHorizontal && mirrorVertical ? TranslateText("CEditor", "; mirror both")
            : mirrorHorizontal                 ? TranslateText("CEditor", "; mirror left-right")
                                               : TranslateText("CEditor", "; mirror top-bottom");
  return text + FillIn(TranslateText("CEditor", "  F-keys: %1"), {CFunctionKeySets::Name(m_nKeySet)});
}

// Runs an editor of its own through tools, settings and key sets. It needs no core, because
// StatusText reads nothing from the picture.
std::vector<std::string> CEditor::StatusTexts() {
  CEditor editor;
  std::vector<std::string> texts;
  for (int tool = 0; tool < static_cast<int>(CToolList::Tools().size()); ++tool)
    for (int options = 0; options < 32; ++options)
      for (int set = 0; set < CFunctionKeySets::Count(); ++set) {
        editor.SelectTool(tool);
        editor.filled = (options & 1) != 0;
        editor.pixels = (options & 2) != 0;
        editor.coloursOnly = (options & 4) != 0;
        editor.mirrorHorizontal = (options & 8) != 0;
        editor.mirrorVertical = (options & 16) != 0;
        editor.SetFunctionKeySet(set);
        texts.push_back(editor.StatusText());
      }
  // A tool that ignores a setting gives the same text with it on and off. Sorting comes first
  // because std::unique removes only neighbouring duplicates.
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

// A second press before the release is ignored, so one gesture cannot wipe the preview of another.
void CEditor::Press(const CToolPoint& at, int modifiers) {
  if (Grid() == nullptr || m_bPressed) return;
  m_bPressed = true;
  m_pending.Clear();
  m_tools[static_cast<std::size_t>(m_nTool)]->Press(*this, at, modifiers);
}

void CEditor::Move(const CToolPoint& at, int modifiers) {
  if (!m_bPressed || Grid() == nullptr) return;
  m_tools[static_cast<std::size_t>(m_nTool)]->Move(*this, at, modifiers);
}

void CEditor::Release(const CToolPoint& at, int modifiers) {
  if (!m_bPressed) return;
  // The state is reset even when the picture has gone since the press; otherwise each later press
  // would be refused.
  m_bPressed = false;
  if (Grid() != nullptr) m_tools[static_cast<std::size_t>(m_nTool)]->Release(*this, at, modifiers);
  m_pending.Clear();
}

cell CEditor::CellAt(int col, int row) const {
  const cell* pending = m_pending.Find(col, row);
  if (pending != nullptr) return *pending;
  const CCellGrid* grid = Grid();
  return grid != nullptr ? grid->GetCell(col, row) : kBlankCell;
}

// The point itself comes first, then its images. In a width of 80, column 10 is mirrored to 69;
// with both mirrors on there are up to four points. The flags tell the caller which way an image
// is turned. Points are not checked against the picture here.
std::vector<CEditor::Mirrored> CEditor::MirrorPoints(int col, int row, int width, int height) const {
  std::vector<Mirrored> points{{col, row, false, false}};
  if (mirrorHorizontal) points.push_back({width - 1 - col, row, true, false});
  if (mirrorVertical) points.push_back({col, height - 1 - row, false, true});
  if (mirrorHorizontal && mirrorVertical) points.push_back({width - 1 - col, height - 1 - row, true, true});
  // The centre line is its own mirror image: drawn once.
  std::vector<Mirrored> once;
  for (const Mirrored& p : points)
    if (std::none_of(once.begin(), once.end(), [&p](const Mirrored& q) { return q.col == p.col && q.row == p.row; }))
      once.push_back(p);
  return once;
}

// The paint function runs once for each image, on the cell that image covers, so a brush that
// keeps colours or characters keeps those of each place.
void CEditor::Paint(int col, int row, const std::function<cell(cell)>& paint) {
  const CCellGrid* grid = Grid();
  if (grid == nullptr) return;
  for (const Mirrored& p : MirrorPoints(col, row, grid->width, grid->height)) {
    if (p.col < 0 || p.row < 0 || p.col >= grid->width || p.row >= grid->height) continue;
    const cell old = CellAt(p.col, p.row);
    cell value = paint(old);
    // Only a newly drawn character is turned for its image; a change of colour alone must leave
    // the character as it is.
    if (CellCharacter(value) != CellCharacter(old)) {
      int ch = CellCharacter(value);
      if (p.horizontal) ch = CMirrorCharacters::Horizontal(ch);
      if (p.vertical) ch = CMirrorCharacters::Vertical(ch);
      value = MakeCell(CellAttribute(value), ch);
    }
    m_pending.Set(p.col, p.row, value);
  }
}

void CEditor::PaintBoxLine(int col, int row, int sides) {
  const CCellGrid* grid = Grid();
  if (grid == nullptr) return;
  // Exchanges bits a and b and leaves the others: left alone becomes right, while both or neither
  // stay unchanged.
  const auto swap = [](int bits, int a, int b) {
    return (bits & ~(a | b)) | ((bits & a) != 0 ? b : 0) | ((bits & b) != 0 ? a : 0);
  };
  for (const Mirrored& p : MirrorPoints(col, row, grid->width, grid->height)) {
    if (p.col < 0 || p.row < 0 || p.col >= grid->width || p.row >= grid->height) continue;
    int mirrored = sides;
    if (p.horizontal) mirrored = swap(mirrored, CShapeGeometry::kLeft, CShapeGeometry::kRight);
    if (p.vertical) mirrored = swap(mirrored, CShapeGeometry::kUp, CShapeGeometry::kDown);
    // The join sees pending cells as well, so a line connects to the parts of its own gesture
    // already laid down.
    const int ch = CBoxJoiner::Join(CellCharacter(CellAt(p.col, p.row)), mirrored, boxLines);
    m_pending.Set(p.col, p.row, MakeCell(Attribute(), ch));
  }
}

// Here py counts half cells, two to a row. On 25 rows, py 7 is the lower half of row 3, and its
// top-bottom image is 49 - 7 = 42, the upper half of row 21.
void CEditor::PaintPixel(int col, int py, int colour) {
  const CPicture* picture = Picture();
  const CCellGrid* grid = Grid();
  if (grid == nullptr) return;
  for (const Mirrored& p : MirrorPoints(col, py, grid->width, 2 * grid->height)) {
    // This has to precede the division: -1 / 2 is 0 and would land in the top row.
    if (p.col < 0 || p.row < 0 || p.col >= grid->width || p.row >= 2 * grid->height) continue;
    const int row = p.row / 2;
    // Starting from CellAt keeps the other half of the cell if this gesture has already painted
    // it.
    m_pending.Set(p.col, row,
                  CHalfBlockPixels::Write(CellAt(p.col, row), p.row % 2 != 0, colour, picture->iceColours));
  }
}

void CEditor::Fill(int col, int row) {
  const CPicture* picture = Picture();
  const CCellGrid* grid = Grid();
  if (grid == nullptr) return;
  // Each mirror image fills what the fills before it left.
  m_pCore->BeginGroup(CToolList::Name(Tool()));
  // With pixels on, row is a row of half cells, so the mirror axis is taken on the doubled height.
  const int height = pixels ? 2 * grid->height : grid->height;
  for (const Mirrored& p : MirrorPoints(col, row, grid->width, height)) {
    if (pixels)
      ApplyRuns(CFloodFill::Pixels(*grid, p.col, p.row, Attribute() & 0x0F, picture->iceColours),
                CToolList::Name(Tool()));
    else
      ApplyRuns(CFloodFill::Cells(*grid, p.col, p.row, coloursOnly, MakeCell(Attribute(), m_nCharacter)),
                CToolList::Name(Tool()));
  }
  // Closes the group opened above, which holds the fills of all images together; the loop must not
  // be left by a return.
  m_pCore->EndGroup();
}

// An empty list never reaches the core, so a command that changes no cell makes no entry there.
void CEditor::ApplyRuns(std::vector<CCellRun> runs, const std::string& name) {
  if (m_pCore != nullptr && !runs.empty()) m_pCore->ApplyRuns(std::move(runs), name);
}

void CEditor::ApplyPending(const std::string& name) {
  if (m_pending.IsEmpty()) return;
  std::vector<CCellRun> runs = m_pending.Runs();
  // The preview is emptied before the core is called, so that CellAt reads the picture and not the
  // old preview while the change goes in.
  m_pending.Clear();
  ApplyRuns(std::move(runs), name.empty() ? CToolList::Name(Tool()) : name);
}

// One run per row, top to bottom, each as wide as the rectangle. The cells are copies from the
// grid without the preview, and the rectangle is not clipped, so it has to lie inside the picture.
std::vector<CCellRun> CEditor::ReadRect(const CellRect& rect) const {
  std::vector<CCellRun> runs;
  const CCellGrid* grid = Grid();
  if (grid == nullptr) return runs;
  for (int y = rect.top; y < rect.bottom; ++y) {
    CCellRun run{rect.left, y, std::vector<cell>(static_cast<std::size_t>(rect.right - rect.left))};
    grid->GetRow(rect.left, y, run.cells.data(), rect.right - rect.left);
    runs.push_back(std::move(run));
  }
  return runs;
}

void CEditor::FlipSelection(bool horizontal) {
  if (!selection.active) return;
  std::vector<CCellRun> rows = ReadRect(selection.Rect());
  for (CCellRun& run : rows) {
    for (cell& c : run.cells) {
      // Moving the cells is not enough: each character must itself be replaced by its mirror
      // image.
      const int ch = horizontal ? CMirrorCharacters::Horizontal(CellCharacter(c)) : CMirrorCharacters::Vertical(CellCharacter(c));
      c = MakeCell(CellAttribute(c), ch);
    }
    if (horizontal) std::reverse(run.cells.begin(), run.cells.end());
  }
  if (!horizontal) {
    // The rows change places; each keeps its cells.
    const std::size_t n = rows.size();
    // Only the cells are swapped, because each run carries its own y. With an odd number of rows
    // the middle one stays.
    for (std::size_t i = 0; i < n / 2; ++i) std::swap(rows[i].cells, rows[n - 1 - i].cells);
  }
  ApplyRuns(std::move(rows),
            horizontal ? TranslateText("CEditor", "Flip Horizontally") : TranslateText("CEditor", "Flip Vertically"));
}

// Starts anew from the picture on each call, so repeated calls during a drag do not add up; dx and
// dy count from the block's original place.
void CEditor::PreviewMove(const CellRect& block, int dx, int dy) {
  m_pending.Clear();
  const CCellGrid* grid = Grid();
  if (grid == nullptr) return;
  const std::vector<CCellRun> lifted = ReadRect(block);
  // The old place is blanked before the block is laid down, so an overlap comes out right: columns
  // 2 to 5 moved by 1 fill 3 to 6 and leave only 2 blank.
  for (int y = block.top; y < block.bottom; ++y)
    for (int x = block.left; x < block.right; ++x) m_pending.Set(x, y, kBlankCell);
  for (const CCellRun& run : lifted)
    for (std::size_t i = 0; i < run.cells.size(); ++i) {
      const int x = run.x + static_cast<int>(i) + dx, y = run.y + dy;
      if (x >= 0 && y >= 0 && x < grid->width && y < grid->height) m_pending.Set(x, y, run.cells[i]);
    }
}

void CEditor::MoveSelection(int dx, int dy) {
  const CCellGrid* grid = Grid();
  if (!selection.active || grid == nullptr) return;
  // The block stays whole on the picture.
  const CellRect r = selection.Rect();
  // In a width of 80, a block with left 70 and right 76 can move at most 4 to the right and 70 to
  // the left. std::clamp needs the lower bound not above the upper, so the block must fit the
  // picture.
  dx = std::clamp(dx, -r.left, grid->width - r.right);
  dy = std::clamp(dy, -r.top, grid->height - r.bottom);
  if (dx == 0 && dy == 0) return;
  PreviewMove(r, dx, dy);
  ApplyPending(TranslateText("CEditor", "Move Block"));
  // Both corners shift by the clamped distance, so the selection stays on the block and a further
  // move picks up the same cells.
  selection.anchorCol += dx;
  selection.endCol += dx;
  selection.anchorRow += dy;
  selection.endRow += dy;
}

void CEditor::FillSelection() {
  if (!selection.active) return;
  std::vector<CCellRun> rows = ReadRect(selection.Rect());
  for (CCellRun& run : rows) std::fill(run.cells.begin(), run.cells.end(), MakeCell(Attribute(), m_nCharacter));
  ApplyRuns(std::move(rows), TranslateText("CEditor", "Fill Block"));
}

void CEditor::EraseSelection(const std::string& name) {
  if (!selection.active) return;
  std::vector<CCellRun> rows = ReadRect(selection.Rect());
  for (CCellRun& run : rows) std::fill(run.cells.begin(), run.cells.end(), kBlankCell);
  ApplyRuns(std::move(rows), name.empty() ? TranslateText("CEditor", "Delete") : name);
}

// The cells come row by row, width to a row. An empty present means that all of them count;
// otherwise a 0 marks a cell that leaves the picture as it is. What reaches past the right or
// bottom edge is cut off.
void CEditor::Paste(int col, int row, int width, int height, const std::vector<cell>& cells,
                    const std::vector<unsigned char>& present, bool transparent, const std::string& name) {
  const CCellGrid* grid = Grid();
  if (grid == nullptr || width <= 0 || height <= 0) return;
  CCellChange change;
  for (int y = 0; y < height && row + y < grid->height; ++y)
    for (int x = 0; x < width && col + x < grid->width; ++x) {
      // The index uses the full width of the block, also where columns are cut off: x 1, y 2 in a
      // block 4 wide is cell 9.
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if (!present.empty() && present[i] == 0) continue;
      if (transparent && IsBlank(cells[i])) continue;
      change.Set(col + x, row + y, cells[i]);
    }
  // Skipped cells are absent from the change, so Runs leaves gaps there instead of writing the old
  // values back.
  ApplyRuns(change.Runs(), !name.empty() ? name
                           : transparent ? TranslateText("CEditor", "Paste Transparent")
                                         : TranslateText("CEditor", "Paste"));
}
