#pragma once
// What one window edits with, apart from the window: the cursor, the selected block, the current
// tool with its options, the character it draws, the typed colour (which lives in the
// picture, shared by every window on it, and is changed here alone), mirror mode and the
// characters of the function keys. Gestures and block operations are carried out
// through the document core as single changes; the view maps the mouse and the keys to
// cells and paints the preview.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cell_run.h"
#include "editor/box_joiner.h"
#include "editor/cell_change.h"
#include "editor/draw_tool.h"
#include "model/cell.h"

class CCellGrid;
class CDocumentCore;
class CPicture;
struct CToolDef;

// The block: from the cell it started at to the opposite corner, both included.
struct CSelection {
  bool active = false;
  int anchorCol = 0, anchorRow = 0;
  int endCol = 0, endRow = 0;
  // Right and bottom exclusive.
  CellRect Rect() const;
  bool Contains(int col, int row) const;
};

class CEditor {
 public:
  CEditor();
  ~CEditor();
  CEditor(const CEditor&) = delete;
  CEditor& operator=(const CEditor&) = delete;

  void SetCore(CDocumentCore* core) { m_pCore = core; }
  CDocumentCore* Core() const { return m_pCore; }
  CPicture* Picture() const;
  CCellGrid* Grid() const;

  // --- Colours and the drawn character ---------------------------------------------
  int Attribute() const;
  void SetColour(bool background, int index);
  // One step through the 16 colours, wrapping.
  void StepColour(bool background, int step);
  void SetAttribute(int attribute);
  // Foreground and background change places.
  void SwapColours();
  // The brush: the character every tool but the half-block ones draws.
  int Character() const { return m_nCharacter; }
  void SetCharacter(int ch) { m_nCharacter = ch & 0xFF; }
  // "Brush: 176 (0xB0) light shade in 14 on 1" (foreground on background).
  std::string BrushText() const;
  // The cell's character and colours become the current ones (the colour picker).
  void PickAt(int col, int row);

  // --- Tools and their options ----------------------------------------------------
  int ToolIndex() const { return m_nTool; }
  const CToolDef& Tool() const;
  void SelectTool(int index);
  bool filled = false;       // rectangles and ellipses
  bool pixels = false;       // shapes and fills in half-block pixels
  bool coloursOnly = false;  // fills match and paint colours only
  // Lines and rectangles in cells drawn in single or double box lines that join the box
  // lines they meet, rather than in the current character.
  CBoxJoiner::Weight boxLines = CBoxJoiner::kNone;
  bool mirrorHorizontal = false;
  bool mirrorVertical = false;
  int FunctionKeySet() const { return m_nKeySet; }
  void SetFunctionKeySet(int set);
  void NextFunctionKeySet();
  int FunctionKeyCharacter(int key) const;
  // The set's twelve characters, F1 first.
  std::vector<int> FunctionKeyCharacters() const;
  // The tool, its options, mirror mode and the function keys' set, for the status bar.
  std::string StatusText() const;
  // Every text StatusText can give, so that its pane can be made wide enough for all.
  static std::vector<std::string> StatusTexts();

  // The cell that typing and the editing commands act on (the view moves it) and the block.
  std::int32_t cursorCol = 0;
  std::int32_t cursorRow = 0;
  CSelection selection;

  // --- Gestures (the view passes the cell under the mouse) ---------------------------
  void Press(const CToolPoint& at, int modifiers);
  void Move(const CToolPoint& at, int modifiers);
  void Release(const CToolPoint& at, int modifiers);
  bool IsPressed() const { return m_bPressed; }
  // What the gesture would change, shown over the picture until it is applied.
  const CCellChange& Preview() const { return m_pending; }

  // --- What tools draw with --------------------------------------------------------
  // The cell as the gesture has it so far.
  cell CellAt(int col, int row) const;
  // paint(old) becomes the cell, and in mirror mode the mirrored cells too, with the
  // character mirrored where paint changed it.
  void Paint(int col, int row, const std::function<cell(cell)>& paint);
  // A cell of a box line that joins its neighbours along the line on sides (the side
  // bits of CShapeGeometry), joined to the box lines the cell shows, in the current
  // colours; mirrored likewise, the sides with it.
  void PaintBoxLine(int col, int row, int sides);
  // A half-block pixel (py counts half cells) in colour, mirrored likewise.
  void PaintPixel(int col, int py, int colour);
  // The flood fill from (col, row) (a pixel row with pixels), and its mirror images.
  void Fill(int col, int row);
  // The change so far goes into the picture as one change (or one part of the open
  // group), and the preview is empty again. Its step of undo is named after the tool,
  // or name when one is given.
  void ApplyPending(const std::string& name = {});
  void ClearPending() { m_pending.Clear(); }

  // --- Block operations, each one change -------------------------------------------
  void FlipSelection(bool horizontal);
  // The block moves by (dx, dy), cut at the picture; the cells it leaves become blank
  // and the selection follows.
  void MoveSelection(int dx, int dy);
  // The block's cells as a move by (dx, dy) would leave the picture, as the preview.
  void PreviewMove(const CellRect& block, int dx, int dy);
  void FillSelection();
  // name: the command's, for the undo history ("Cut"; empty: "Delete").
  void EraseSelection(const std::string& name = {});
  // A block of width x height cells (present: empty, or 0 where the block has nothing)
  // at (col, row), cut at the picture's edges. Transparent: its blank cells leave the
  // picture's cells as they are. name: the step's in the undo history (the paste's own
  // when empty).
  void Paste(int col, int row, int width, int height, const std::vector<cell>& cells,
             const std::vector<unsigned char>& present, bool transparent, const std::string& name = {});

 private:
  // (col, row) and its mirror images in a field of width x height points, each once,
  // with which axes mirrored it.
  struct Mirrored {
    int col, row;
    bool horizontal, vertical;
  };
  std::vector<Mirrored> MirrorPoints(int col, int row, int width, int height) const;
  void ApplyRuns(std::vector<CCellRun> runs, const std::string& name);
  std::vector<CCellRun> ReadRect(const CellRect& rect) const;

  CDocumentCore* m_pCore = nullptr;
  std::vector<std::unique_ptr<CDrawTool>> m_tools;
  int m_nTool = 0;
  int m_nCharacter = 0xDB;
  int m_nKeySet = 0;
  bool m_bPressed = false;
  CCellChange m_pending;
};
