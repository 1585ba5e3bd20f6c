#pragma once
// The one place that changes an open picture. It owns the document's pictures (the first
// is the picture every view shows) and carries out every change the program makes:
// cells put into a rectangle, a row inserted, the picture resized or replaced. Each
// change says where it came from; the core then marks the document modified, stores the
// change, hands it to the link when it was made here and the picture is shared, and
// tells the host which cells to repaint, in that order.
//
// No widgets and no sockets: the host (the framework document, or a server with no
// window) supplies the modified flag and the repaint; the connection's side of the
// document, while there is one, is the link.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cell_run.h"
#include "core/undo_history.h"
#include "formats/sauce_record.h"
#include "model/cell.h"

class CCellGrid;
class CChangeLink;
struct CPictureLook;
class CPicture;
class CScreenMode;

class CDocumentCore {
 public:
  // Where a change came from.
  enum class Origin {
    kTyped,    // made in this copy: marked modified and sent while connected
    kArrived,  // relayed by the server: neither marked nor sent on
    kLoaded,   // a file read into the picture by Load: marked and sent like an edit
    kOpened,   // the file a document was opened from: neither marked nor sent
    kPutBack,  // this copy's own change laid back over what arrived: neither marked, sent
               // nor recorded again (its undo step was recorded when it was made)
  };

  // What the core needs of the document that holds it.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void SetModified() = 0;
    // Undo or redo brought the picture back to what was last saved.
    virtual void ClearModified() {}
    // Every view of the document repaints these cells (already clipped to the picture).
    virtual void RepaintCells(const CellRect& rect) = 0;
    // Every view repaints everything and follows the picture's size.
    virtual void RepaintAll() = 0;
    // A line for the status bar: something the user should know about a change.
    virtual void ShowNote(const std::string& /*text*/) {}
  };

  explicit CDocumentCore(Host* host = nullptr);
  CDocumentCore(const CDocumentCore&) = delete;
  CDocumentCore& operator=(const CDocumentCore&) = delete;
  // Deletes every picture still in the list.
  ~CDocumentCore();

  void SetHost(Host* host) { m_pHost = host; }
  // While the picture is shared, where this copy's own changes go; null when alone.
  void SetLink(CChangeLink* link) { m_pLink = link; }
  bool IsShared() const { return m_pLink != nullptr; }

  // The document's picture, the first of the list; null before one exists.
  CPicture* GetPicture() const { return m_pictures.empty() ? nullptr : m_pictures.front(); }
  // The list the file formats read and write; the core owns its pictures.
  std::vector<CPicture*>& Pictures() { return m_pictures; }
  // Deletes every picture, first to last.
  void DeletePictures();

  // Puts the cells of rect (row after row, left to right, rect's width times its height
  // of them) into the picture. Cells outside the picture are dropped; what is sent and
  // repainted is the part on the picture. Nothing happens without a picture.
  void PutCells(const CellRect& rect, const cell* cells, Origin origin);
  // A record from the connection is whole: the views repaint its rectangle (cut to the
  // picture). Its cells were stored as they came, through the record applier.
  void ArrivedCellsComplete(const CellRect& rect);
  // A blank row at row; the rows below move down and the last one is lost.
  void InsertRow(int row, Origin origin);
  // What Enter in insert mode did.
  struct InsertedRow {
    int row = -1;            // the new blank row; -1 when nothing was inserted
    bool grown = false;      // the picture grew by it
    bool lostCells = false;  // a row that showed something went off the bottom
  };
  // Enter in insert mode on row: a blank row below it, the rows under it moving down,
  // as one change of this copy. Alone the picture grows by that row, so nothing is lost.
  // While connected every copy must make the same change and the records carry no size,
  // so the last row goes as in InsertRow (on the last row that row itself becomes
  // blank); Undo brings it back. The size also stays where one more row would make a
  // picture no peer may announce.
  InsertedRow InsertRowBelow(int row);
  // The picture takes the new size, all cells blank. Nothing is repainted (the cells
  // that follow a new size bring their own repaint) and nothing is sent: a server reads
  // no size from a participant. false, with the picture as it was, when the memory
  // cannot be had.
  bool Resize(int width, int height, Origin origin);
  // A picture read from a file becomes the document's: the first picture when there is
  // none yet, otherwise its cells and size are copied into the document's picture (the
  // views keep theirs, and the typed colour stays) and its font and palette replace the
  // document's. A file Loaded while connected keeps the shared picture's size, which
  // every copy must agree on: its cells go in from the top-left, clipped or padded with
  // blanks, and the host is told what was left out.
  void TakePicture(std::unique_ptr<CPicture> loaded, Origin origin);
  // The description kept with the picture (title, author, group, date, comments): read
  // from the file it came from, shown and edited in File > Properties, written back
  // where the format carries one. present is false while the document has none.
  CSauceRecord& Sauce() { return m_sauce; }
  const CSauceRecord& Sauce() const { return m_sauce; }
  // The picture's display options (bit 7 as a bright background or a blinking
  // foreground, 9-pixel letter spacing, the legacy aspect), as File > Properties sets
  // them: the document is marked modified and every view redraws. Nothing is sent: the
  // records carry cells only, and each copy shows the picture as it chooses. False, with
  // nothing done, when they are the picture's already or there is no picture.
  bool SetDisplayOptions(bool iceColours, bool ninePixelColumns, bool legacyAspect);
  // The picture's font and palette (CPictureLook). Made here (kTyped), a step of undo of
  // its own, marked and, while shared, sent to every copy; arrived (kArrived), drawn as
  // the others draw it, neither marked nor sent. The views repaint everything (the cells
  // may have another height) and the next save writes it. False, with nothing done, when
  // it is the picture's look already, is no valid look or there is no picture; a font
  // name of no font here is drawn in the standard font, and the host is told.
  bool SetLook(const CPictureLook& look, Origin origin);
  // A drawing or block change of this copy: each run's cells go into the picture (cut to
  // it), but only the cells that differ from what the picture holds count. Of those,
  // each stretch within a row is recorded, sent as a REC_CELLS record of one row and
  // repainted, so a cell another participant changed meanwhile and this change left as
  // it was is never sent back over theirs. The whole change is one step of undo, named
  // name (what the undo history lists: "Pencil", "Paste").
  void ApplyRuns(std::vector<CCellRun> runs, const std::string& name);
  // Changes between BeginGroup and EndGroup (a freehand stroke as it is drawn) are one
  // step of undo named name; each still travels as it is made.
  void BeginGroup(const std::string& name) { m_history.BeginGroup(name); }
  void EndGroup() { m_history.EndGroup(); }
  // The picture becomes width x height, its cells kept from the top-left, as one change
  // of this copy (an undo step). While shared the server is asked instead, when it can
  // be (the link's CanRequestSize), and every copy takes the size it answers with.
  // false when nothing was done: no picture, a size no picture may have, no memory, or a
  // server that cannot be asked.
  // name: the step's in the undo history (empty: "Picture Size").
  bool ResizeKeeping(int width, int height, const std::string& name = {});
  // The columns and rows up to the last cell that shows something (at least 1 x 1).
  struct Extent {
    int width = 1, height = 1;
  };
  Extent ContentExtent() const;

  // Marks the document modified without changing a cell (Delete at the last column).
  void MarkModified(Origin origin);

  // One typed character at (x, y): a change of this copy like PutCells, and typing that
  // continues the same row within a second is taken back as one step.
  void TypeCell(int x, int y, cell value);
  // A view's cursor moved, not by typing: the typing step so far is closed.
  void EndTyping() { m_history.EndTyping(); }

  // Personal undo and redo: this copy's own changes only, and of their cells only those
  // that still hold what this copy wrote. Marked, sent and repainted like any change;
  // back at the saved state the document is no longer modified. While connected a
  // picture brought back keeps the shared size, as a Load does.
  bool CanUndo() const { return m_history.CanUndo(); }
  bool CanRedo() const { return m_history.CanRedo(); }
  void Undo();
  void Redo();
  // As many undos or redos as bring the history to done steps done (of its DoneCount and
  // the steps redo has), each marked, sent and repainted as it is taken.
  void StepTo(std::size_t done);
  // The picture as it stands is the one on disk (after open and save).
  void MarkSaved() { m_history.MarkSaved(); }
  CUndoHistory& History() { return m_history; }

  // Every view repaints the whole picture: it was laid anew from outside.
  void RepaintPicture();

  // The cells of rect on the picture as one REC_CELLS record (rect is not clipped).
  std::vector<std::uint8_t> EncodeCells(const CellRect& rect) const;

 private:
  static bool Marks(Origin origin) { return origin == Origin::kTyped || origin == Origin::kLoaded; }
  bool Sends(Origin origin) const;
  // rect clipped to the picture; false when nothing of it is on the picture.
  bool ClipToPicture(CellRect& rect) const;
  void PutCellsAs(const CellRect& rect, const cell* cells, Origin origin, bool typing);
  // While connected, grid (which an undo or redo may just have resized) goes back to
  // width x height, its cells kept from the top-left; the host is told what was cut.
  void KeepSharedSize(CCellGrid& grid, int width, int height);
  // The note for cells of fileWidth x fileHeight fitted into width x height.
  static std::string SharedSizeNote(const std::string& what, int fileWidth, int fileHeight, int width,
                                    int height);
  // look into the picture, told to the host when its font name is of none here.
  void ApplyLook(const CPictureLook& look);
  // Marks or clears the modified flag, sends and repaints what an undo or redo did.
  void Publish(const CUndoHistory::Outcome& outcome);
  // Hands whole records of this copy's own changes to the link.
  void Send(const std::vector<std::uint8_t>& bytes);

  Host* m_pHost;
  CChangeLink* m_pLink = nullptr;
  std::vector<CPicture*> m_pictures;
  CUndoHistory m_history;
  CSauceRecord m_sauce;
};
