// The document core: every change marks, stores, sends and repaints in that order, as
// its origin asks, and nothing lands outside the picture.

#include "core/document_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/change_link.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/picture_look.h"
#include "model/screen_mode.h"
#include "records/record_encoder.h"

namespace {

using Origin = CDocumentCore::Origin;

std::string RectText(const CellRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Logs what the core asks of its document, and at each send and repaint what the grid
// holds at a probe cell, so the order of storing against the rest shows.
class CLogHost : public CDocumentCore::Host, public CChangeLink {
 public:
  void SetModified() override { log.push_back("mark"); }
  bool CanRequestSize() const override { return false; }
  void RequestSize(int, int) override {}
  void SendOwn(const std::vector<std::uint8_t>& bytes) override {
    sent.push_back(bytes);
    log.push_back("send" + Probe());
  }
  void RepaintCells(const CellRect& rect) override { log.push_back("repaint " + RectText(rect) + Probe()); }
  void RepaintAll() override { log.push_back("repaint all" + Probe()); }
  void ShowNote(const std::string& text) override { notes.push_back(text); }
  void SendLook(const CPictureLook& look) override {
    looks.push_back(look);
    log.push_back("send look");
  }

  std::string Probe() const {
    if (core == nullptr || core->GetPicture() == nullptr) return "";
    return CellCharacter(core->GetPicture()->grid->GetCell(probeX, probeY)) == 'X' ? " (stored)" : " (old)";
  }

  const CDocumentCore* core = nullptr;
  int probeX = 0, probeY = 0;
  std::vector<std::string> log;
  std::vector<std::vector<std::uint8_t>> sent;
  std::vector<std::string> notes;
  std::vector<CPictureLook> looks;
};

class DocumentCoreTest : public ::testing::Test {
 protected:
  DocumentCoreTest() : core(&host) {
    host.core = &core;
    core.TakePicture(NewPicture(8, 4), Origin::kOpened);
    host.log.clear();
  }

  static std::unique_ptr<CPicture> NewPicture(int w, int h) {
    return std::make_unique<CPicture>(TheScreenMode(), w, h);
  }
  CCellGrid& Grid() { return *core.GetPicture()->grid; }

  CLogHost host;
  CDocumentCore core;
};

const cell kX = MakeCell(0x1E, 'X');

TEST_F(DocumentCoreTest, EachOriginMarksAndSendsAsItShould) {
  struct Case {
    const char* name;
    Origin origin;
    bool connected;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"typed, connected", Origin::kTyped, true, {"mark", "send (stored)", "repaint 2,1,3,2 (stored)"}},
      {"typed, alone", Origin::kTyped, false, {"mark", "repaint 2,1,3,2 (stored)"}},
      {"loaded, connected", Origin::kLoaded, true, {"mark", "send (stored)", "repaint 2,1,3,2 (stored)"}},
      {"arrived, connected", Origin::kArrived, true, {"repaint 2,1,3,2 (stored)"}},
      {"opened", Origin::kOpened, true, {"repaint 2,1,3,2 (stored)"}},
  };
  host.probeX = 2;
  host.probeY = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grid().SetCell(2, 1, kBlankCell);
    host.log.clear();
    host.sent.clear();
    core.SetLink(c.connected ? &host : nullptr);
    core.PutCells(CellRect{2, 1, 3, 2}, &kX, c.origin);
    EXPECT_EQ(host.log, c.log);
    EXPECT_EQ(Grid().GetCell(2, 1), kX);
    if (!host.sent.empty()) {
      std::vector<std::uint8_t> expected;
      CRecordEncoder::AppendCells(expected, CellRect{2, 1, 3, 2}, [](int, int) { return kX; });
      EXPECT_EQ(host.sent[0], expected);
    }
  }
}

TEST_F(DocumentCoreTest, CellsOffThePictureAreDroppedAndWhatIsLeftIsSentAndRepainted) {
  core.SetLink(&host);
  // 3 x 2 cells from (6,3): only (6,3) and (7,3) are on the 8 x 4 picture.
  std::vector<cell> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(MakeCell(7, 'a' + i));
  core.PutCells(CellRect{6, 3, 9, 5}, cells.data(), Origin::kTyped);
  EXPECT_EQ(Grid().GetCell(6, 3), cells[0]);
  EXPECT_EQ(Grid().GetCell(7, 3), cells[1]);
  ASSERT_EQ(host.sent.size(), 1u);
  std::vector<std::uint8_t> expected;
  CRecordEncoder::AppendCells(expected, CellRect{6, 3, 8, 4}, [&](int x, int) { return cells[x - 6]; });
  EXPECT_EQ(host.sent[0], expected);
  EXPECT_EQ(host.log.back(), "repaint 6,3,8,4 (old)");

  // Wholly off the picture (and with negative corners): nothing stored, sent or repainted.
  host.log.clear();
  host.sent.clear();
  core.PutCells(CellRect{-3, -2, -1, 0}, cells.data(), Origin::kTyped);
  core.PutCells(CellRect{8, 0, 9, 1}, cells.data(), Origin::kArrived);
  EXPECT_TRUE(host.sent.empty());
  for (const std::string& entry : host.log) EXPECT_EQ(entry, "mark");
}

TEST_F(DocumentCoreTest, AnInsertedRowIsSentAndRepaintsWhatMoved) {
  Grid().SetCell(0, 1, kX);
  core.SetLink(&host);
  core.InsertRow(1, Origin::kTyped);
  EXPECT_EQ(Grid().GetCell(0, 2), kX);
  EXPECT_EQ(CellCharacter(Grid().GetCell(0, 1)), CellCharacter(kBlankCell));
  std::vector<std::uint8_t> expected;
  CRecordEncoder::AppendInsertRow(expected, 1);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0], expected);
  EXPECT_EQ(host.log.front(), "mark");
  EXPECT_EQ(host.log.back().rfind("repaint 0,1,8,4", 0), 0u) << host.log.back();

  // From the connection: the whole picture repaints, nothing is marked or sent back.
  host.log.clear();
  host.sent.clear();
  core.InsertRow(0, Origin::kArrived);
  EXPECT_TRUE(host.sent.empty());
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_EQ(host.log[0].rfind("repaint 0,0,8,4", 0), 0u) << host.log[0];

  // A row beyond the picture changes nothing.
  host.log.clear();
  core.InsertRow(4, Origin::kTyped);
  core.InsertRow(-1, Origin::kArrived);
  EXPECT_TRUE(host.log.empty());
}

// Enter in insert mode: alone the picture grows by the new row and loses nothing; while
// connected it keeps its size as every copy's does, and says when the row pushed off
// showed something. Either way one undo step takes it back, and redo brings it again.
TEST_F(DocumentCoreTest, ARowInsertedBelowGrowsThePictureAloneAndKeepsItsSizeShared) {
  const cell kY = MakeCell(0x07, 'Y');
  const cell kShade = MakeCell(0x10, ' ');  // a space on blue shows
  struct Case {
    const char* name;
    bool connected;
    int row;        // the cursor row
    cell bottom;    // what the last row holds
    int newRow;     // where the blank row comes
    int height;     // the height afterwards
    bool lostCells;
  };
  const Case cases[] = {
      {"alone, middle", false, 1, kY, 2, 5, false},
      {"alone, last row", false, 3, kY, 4, 5, false},
      {"shared, middle, art below", true, 1, kY, 2, 4, true},
      {"shared, middle, colour below", true, 1, kShade, 2, 4, true},
      {"shared, middle, blank below", true, 1, MakeCell(0x0F, 0), 2, 4, false},
      {"shared, last row", true, 3, kY, 3, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core.TakePicture(NewPicture(8, 4), Origin::kOpened);
    for (int y = 0; y < 4; ++y) Grid().SetCell(0, y, MakeCell(0x07, 'a' + y));
    Grid().SetCell(0, 3, c.bottom);
    std::vector<cell> before;
    for (int y = 0; y < 4; ++y) before.push_back(Grid().GetCell(0, y));
    core.SetLink(c.connected ? &host : nullptr);
    host.log.clear();
    host.sent.clear();

    const CDocumentCore::InsertedRow inserted = core.InsertRowBelow(c.row);
    EXPECT_EQ(inserted.row, c.newRow);
    EXPECT_EQ(inserted.grown, !c.connected);
    EXPECT_EQ(inserted.lostCells, c.lostCells);
    const auto expectInserted = [&] {
      ASSERT_EQ(Grid().height, c.height);
      for (int y = 0; y < c.height; ++y) {
        const cell want = y < c.newRow ? before[y] : y == c.newRow ? kBlankCell : before[y - 1];
        EXPECT_EQ(Grid().GetCell(0, y), want) << "row " << y;
      }
    };
    expectInserted();
    EXPECT_EQ(host.log.front(), "mark");
    if (c.connected) {
      std::vector<std::uint8_t> expected;
      CRecordEncoder::AppendInsertRow(expected, c.newRow);
      EXPECT_EQ(host.sent, std::vector<std::vector<std::uint8_t>>{expected});
    } else {
      EXPECT_TRUE(host.sent.empty());
      EXPECT_EQ(host.log.back().rfind("repaint all", 0), 0u) << "the views take the new size";
    }

    core.Undo();
    ASSERT_EQ(Grid().height, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Grid().GetCell(0, y), before[y]) << "undone, row " << y;
    core.Redo();
    expectInserted();
  }
}

// A row that grew the picture, taken back once the picture is shared: the others keep
// their size, so this copy keeps its own and the row goes as in an insert that kept it.
TEST_F(DocumentCoreTest, ARowThatGrewThePictureIsTakenBackWithoutResizeOnceShared) {
  Grid().SetCell(0, 3, kX);
  ASSERT_TRUE(core.InsertRowBelow(0).grown);
  core.SetLink(&host);
  host.sent.clear();
  core.Undo();
  EXPECT_EQ(Grid().height, 5);
  EXPECT_EQ(Grid().GetCell(0, 3), kX);
  EXPECT_EQ(Grid().GetCell(0, 4), kBlankCell);
  ASSERT_EQ(host.sent.size(), 1u);
  std::vector<std::uint8_t> expected;
  CRecordEncoder::AppendCells(expected, CellRect{0, 1, 8, 5},
                              [&](int x, int y) { return Grid().GetCell(x, y); });
  EXPECT_EQ(host.sent[0], expected) << "the cells from the row down";
}

TEST_F(DocumentCoreTest, AResizeIsNeitherSentNorRepainted) {
  core.SetLink(&host);
  EXPECT_TRUE(core.Resize(20, 10, Origin::kArrived));
  EXPECT_EQ(Grid().width, 20);
  EXPECT_EQ(Grid().height, 10);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(host.log.empty());
}

TEST_F(DocumentCoreTest, ALoadedPictureReplacesTheCellsButKeepsTheTypedColour) {
  Grid().currentAttribute = 0x4F;
  CPicture* before = core.GetPicture();
  auto loaded = NewPicture(8, 4);
  loaded->grid->SetCell(1, 1, kX);
  loaded->iceColours = false;  // the file's blink mode comes along with its cells
  core.SetLink(&host);
  host.probeX = 1;
  host.probeY = 1;
  core.TakePicture(std::move(loaded), Origin::kLoaded);
  EXPECT_EQ(core.GetPicture(), before) << "the views keep their picture";
  EXPECT_EQ(Grid().GetCell(1, 1), kX);
  EXPECT_EQ(Grid().currentAttribute, 0x4F);
  EXPECT_FALSE(core.GetPicture()->iceColours);
  EXPECT_EQ(host.log, (std::vector<std::string>{"mark", "send (stored)", "repaint all (stored)"}));
  ASSERT_EQ(host.sent.size(), 1u);
  std::vector<std::uint8_t> expected;
  CRecordEncoder::AppendCells(expected, CellRect{0, 0, 8, 4},
                              [](int x, int y) { return x == 1 && y == 1 ? kX : kBlankCell; });
  EXPECT_EQ(host.sent[0], expected);
}

// While connected every copy must keep the picture's size: a Load of another size goes
// in from the top-left, clipped or padded, says what it left out, and sends the whole
// picture of the shared size.
TEST_F(DocumentCoreTest, ALoadWhileConnectedKeepsTheSharedSize) {
  const struct {
    int w, h;
    const char* note;
  } cases[] = {
      {10, 6, "The file is 10 x 6 cells; the shared picture keeps its 8 x 4: columns 8 to 9 and rows 4 to 5 were "
              "left out."},
      {3, 2, "The file is 3 x 2 cells; the shared picture keeps its 8 x 4: the rest is blank."},
      {10, 2, "The file is 10 x 2 cells; the shared picture keeps its 8 x 4: columns 8 to 9 were left out; the "
              "rest is blank."},
      {8, 4, nullptr},
  };
  core.SetLink(&host);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Grid().Fill(0x07, 'o');
    host.sent.clear();
    host.notes.clear();
    auto loaded = NewPicture(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) loaded->grid->SetCell(x, y, MakeCell(0x1E, 'a' + x));
    core.TakePicture(std::move(loaded), Origin::kLoaded);
    ASSERT_EQ(Grid().width, 8);
    ASSERT_EQ(Grid().height, 4);
    EXPECT_EQ(host.notes, c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Grid().GetCell(x, y), x < c.w && y < c.h ? MakeCell(0x1E, 'a' + x) : kBlankCell) << x << "," << y;
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent.back(), core.EncodeCells(CellRect{0, 0, 8, 4}));
  }
  // Undone, it is taken back as cells of the same size.
  core.Undo();
  EXPECT_EQ(Grid().width, 8);
  EXPECT_EQ(Grid().height, 4);
}

TEST_F(DocumentCoreTest, UndoingALoadOfAnotherSizeWhileConnectedKeepsTheSharedSize) {
  // Loaded alone, the picture took the file's size; then the copy joined a session.
  Grid().Fill(0x07, 'o');
  core.TakePicture(NewPicture(12, 6), Origin::kLoaded);
  ASSERT_EQ(Grid().width, 12);
  core.SetLink(&host);
  host.sent.clear();
  core.Undo();  // brings back the 8 x 4 picture of 'o'
  EXPECT_EQ(Grid().width, 12);
  EXPECT_EQ(Grid().height, 6);
  EXPECT_EQ(host.notes, std::vector<std::string>{"The picture brought back is 8 x 4 cells; the shared picture keeps "
                                                 "its 12 x 6: the rest is blank."});
  EXPECT_EQ(Grid().GetCell(7, 3), MakeCell(0x07, 'o'));
  EXPECT_EQ(Grid().GetCell(8, 3), kBlankCell);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent.back(), core.EncodeCells(CellRect{0, 0, 12, 6}));
}

TEST(DocumentCoreWithoutPictureTest, ChangesDoNothingUntilAPictureIsTaken) {
  CLogHost host;
  CDocumentCore core(&host);
  host.core = &core;
  core.PutCells(CellRect{0, 0, 1, 1}, &kX, Origin::kTyped);
  core.InsertRow(0, Origin::kTyped);
  EXPECT_TRUE(core.Resize(4, 4, Origin::kArrived));
  EXPECT_TRUE(host.log.empty());
  core.TakePicture(std::make_unique<CPicture>(TheScreenMode(), 2, 2), Origin::kOpened);
  ASSERT_NE(core.GetPicture(), nullptr);
  EXPECT_EQ(host.log, std::vector<std::string>{"repaint all (old)"});
}

// A look made here is drawn, marked, sent while shared and is a step of undo of its own;
// one that arrived is only drawn. Both repaint everything: the cells may change height.
TEST_F(DocumentCoreTest, ALookIsOneStepOfUndoAndTravelsAsItsOriginSays) {
  core.SetLink(&host);
  CPictureLook vga50 = CPictureLook::Of(*core.GetPicture());
  vga50.fontName = "IBM VGA50";
  vga50.palette[3 * 4] = 200;
  ASSERT_TRUE(core.SetLook(vga50, Origin::kTyped));
  EXPECT_EQ(host.log, (std::vector<std::string>{"mark", "send look", "repaint all (old)"}));
  EXPECT_EQ(core.GetPicture()->font->glyphHeight, 8);
  EXPECT_EQ(core.GetPicture()->palette->entries[3 * 4], 200);
  EXPECT_FALSE(core.SetLook(vga50, Origin::kTyped));  // already so

  core.Undo();
  EXPECT_EQ(CPictureLook::Of(*core.GetPicture()), CPictureLook::Standard());
  EXPECT_EQ(core.GetPicture()->font->glyphHeight, 16);
  ASSERT_EQ(host.looks.size(), 2u);
  EXPECT_EQ(host.looks.back(), CPictureLook::Standard());
  core.Redo();
  EXPECT_EQ(CPictureLook::Of(*core.GetPicture()), vga50);
  EXPECT_EQ(host.looks.back(), vga50);

  host.log.clear();
  CPictureLook ega = vga50;
  ega.fontName = "IBM EGA 437";
  ASSERT_TRUE(core.SetLook(ega, Origin::kArrived));
  EXPECT_EQ(host.log, (std::vector<std::string>{"repaint all (old)"}));
  EXPECT_EQ(core.GetPicture()->font->glyphHeight, 14);
  // An arrived look is no step of this copy's: undo takes back the look this copy made.
  core.Undo();
  EXPECT_EQ(CPictureLook::Of(*core.GetPicture()), CPictureLook::Standard());

  // A name of no font here: drawn in the standard font, kept, and the user told.
  CPictureLook unknown = CPictureLook::Standard();
  unknown.fontName = "Amiga Topaz 1";
  ASSERT_TRUE(core.SetLook(unknown, Origin::kArrived));
  EXPECT_EQ(core.GetPicture()->fontName, "Amiga Topaz 1");
  EXPECT_EQ(core.GetPicture()->font->glyphHeight, 16);
  ASSERT_FALSE(host.notes.empty());
  EXPECT_NE(host.notes.back().find("Amiga Topaz 1"), std::string::npos);
  // What is no look changes nothing.
  CPictureLook broken = CPictureLook::Standard();
  broken.ownHeight = 8;
  EXPECT_FALSE(core.SetLook(broken, Origin::kTyped));
}

}  // namespace
