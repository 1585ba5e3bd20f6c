// The canvas document: new, open, load, save as, close, the cell refresh and the
// connection pointers.

#include "app_ids/resource_ids.h"
#include "core/format_registry.h"
#include "doc_fixture.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "support/stand_in_view.h"

namespace {

// A new picture is 80 columns by 200 rows, so the checks on (0, 0) and (79, 199) cover its first
// and last cells.
TEST_F(DocTest, ANewDocumentHoldsOneBlankPictureAndNoConnection) {
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_EQ(doc.m_pictures.size(), 1u);
  EXPECT_EQ(Grid().width, 80);
  EXPECT_EQ(Grid().height, 200);
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
  EXPECT_EQ(Grid().GetCell(79, 199), kBlankCell);
  EXPECT_EQ(doc.m_pClientSocket, nullptr);
  EXPECT_EQ(doc.m_pListeningSocket, nullptr);
  EXPECT_EQ(doc.m_formats.size(), 1u);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, OpenReadsTheFileIntoAFreshPictureWithTheWidthAsked) {
  // 40 cells per file row, two rows: fills columns 0..39 of rows 0 and 1 only.
  QByteArray bytes;
  // Each cell is a character byte and then its attribute byte, so 80 cells make 160 bytes: two
  // file rows at width 40.
  for (int i = 0; i < 80; ++i) bytes.append(char('A' + i % 26)).append(char(0x1F));
  Write(Path("forty.bin"), bytes);
  // The answer must be queued before the open asks. The question comes once, with 80, and the 40
  // given here is what cuts the file into rows.
  width.answers.push_back({true, 40, false});
  ASSERT_TRUE(doc.OnOpenDocument(Path("forty.bin")));
  EXPECT_EQ(width.asked, std::vector<int>{80});
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(0x1F, 'A'));
  EXPECT_EQ(Grid().GetCell(39, 0), MakeCell(0x1F, 'A' + 39 % 26));
  EXPECT_EQ(Grid().GetCell(40, 0), kBlankCell);
  // Cell 40 of the file starts the second row: 40 % 26 is 14, so it holds 'O'.
  EXPECT_EQ(Grid().GetCell(0, 1), MakeCell(0x1F, 'A' + 40 % 26));
  EXPECT_EQ(Grid().GetCell(0, 2), kBlankCell);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, OpeningAMissingFileNamesItAndFails) {
  const std::string path = Path("nowhere.bin");
  EXPECT_FALSE(doc.OnOpenDocument(path));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{path + " was not found."});
  EXPECT_EQ(modal.GetShown()[0].caption, "Quorvel");
  EXPECT_TRUE(doc.m_pictures.empty());
}

TEST_F(DocTest, LoadPictureOfAnUnopenableFileChangesNothing) {
  doc.OnNewDocument();
  Grid().SetCell(3, 3, MakeCell(0x4E, '#'));
  CStandInView view;
  doc.AddView(&view);
  // The failure comes back as the result's cause, and the picture may not be touched before the
  // file is known to open.
  EXPECT_EQ(doc.LoadPicture(Path("nowhere.bin")).Cause(), CFileException::fileNotFound);
  EXPECT_EQ(Grid().GetCell(3, 3), MakeCell(0x4E, '#'));
  EXPECT_EQ(view.updates, 0);
  EXPECT_TRUE(modal.GetShown().empty());  // the caller shows its own message
  // The document holds the view's address and outlives this local, so the view is taken out before
  // it goes out of scope.
  doc.RemoveView(&view);
}

TEST_F(DocTest, LoadPictureReplacesThePictureWithTheFilesAndRepaintsTheViews) {
  doc.OnNewDocument();
  Grid().SetCell(5, 0, MakeCell(0x4E, '#'));
  // Two cells, x and y in attribute 7. A hex escape takes in every hex digit that follows, so a
  // letter from a to f in place of y would become part of it.
  Write(Path("two.bin"), QByteArray("x\x07y\x07", 4));
  TheScreenMode().binaryWidth = 80;  // no question
  CStandInView view;
  doc.AddView(&view);
  EXPECT_TRUE(doc.LoadPicture(Path("two.bin")).Ok());
  EXPECT_EQ(Grid().width, 80);  // the file's size: one partial row of 80
  EXPECT_EQ(Grid().height, 1);
  EXPECT_EQ(Grid().GetCell(0, 0), MakeCell(7, 'x'));
  EXPECT_EQ(Grid().GetCell(5, 0), kBlankCell);  // nothing of the old picture stays
  EXPECT_EQ(view.updates, 1);
  EXPECT_TRUE(width.asked.empty());
  EXPECT_FALSE(doc.IsModified());  // the Load command marks it, not LoadPicture
  doc.RemoveView(&view);
}

TEST_F(DocTest, SaveAsWritesACopyAndKeepsTheDocumentsNameAndPath) {
  doc.OnNewDocument();
  doc.SetTitle("Ansi1");
  doc.SetModifiedFlag(true);
  // The script plays the user and has to be queued first: it runs when the command opens its
  // dialog, checks how the dialog was set up, then picks a path.
  modal.QueueFileScript([&](CFileDialog& dlg) {
    EXPECT_FALSE(dlg.m_bOpenFileDialog);
    EXPECT_EQ(dlg.m_strFilter, CFormatRegistry::SaveFilter());
    EXPECT_EQ(dlg.m_strDefExt, "ans");
    EXPECT_TRUE(dlg.m_nFlags & OFN_OVERWRITEPROMPT);
    dlg.m_strPathName = Path("copy.bin");
    return IDOK;
  });
  // With a null second argument the command is carried out; with a CCmdUI, as in the Break
  // Connection test, its state is asked for.
  EXPECT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_AS, nullptr));
  // 80 x 200 cells of two bytes each.
  EXPECT_EQ(Read(Path("copy.bin")).size(), 32000);
  EXPECT_EQ(doc.GetTitle(), "Ansi1");
  EXPECT_TRUE(doc.GetPathName().empty());
  EXPECT_FALSE(doc.IsModified());

  // A cancelled dialog saves nothing, so the flag set after this must survive the command.
  modal.QueueFileCancel();
  doc.SetModifiedFlag(true);
  doc.OnFileSaveAs();
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocTest, InvalidateCellsReachesEveryViewWithTheSameRectangle) {
  doc.OnNewDocument();
  CStandInView a, b;
  doc.AddView(&a);
  doc.AddView(&b);
  CellRect r{2, 3, 10, 4};
  doc.InvalidateCells(r);
  ASSERT_EQ(a.invalidated.size(), 1u);
  ASSERT_EQ(b.invalidated.size(), 1u);
  EXPECT_EQ(a.invalidated[0].left, 2);
  EXPECT_EQ(b.invalidated[0].right, 10);
  doc.RemoveView(&a);
  doc.RemoveView(&b);
}

TEST_F(DocTest, BreakConnectionIsEnabledOnlyWhileConnected) {
  doc.OnNewDocument();
  CCmdUI ui(ID_BREAK_CONNECTION);
  EXPECT_TRUE(doc.OnCmdMsg(ID_BREAK_CONNECTION, &ui));
  EXPECT_FALSE(ui.IsEnabled());
  doc.OnBreakConnection();  // nothing to release
  doc.CloseClientSocket();
  EXPECT_EQ(doc.m_pClientSocket, nullptr);
}

}  // namespace
