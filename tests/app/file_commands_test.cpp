// The file commands through the real windows: open, save, close, exit, print, send,
// and what a rendered cell and the cursor look like.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QtTest/QTest>

#include "app_fixture.h"
#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "core/format_registry.h"
#include "framework/doc_template.h"
#include "framework/recent_file_list.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/text_palette.h"
#include "support/stand_in_view.h"

namespace {

// Computed during static initialization, before a test body starts an application, so OpenFilter
// has to work without one.
const std::string kFilter = CFormatRegistry::OpenFilter();

TEST_F(AppTest, OpenOffersThePictureTypesAndOpensWhatIsChosen) {
  ASSERT_TRUE(Start());
  const std::string path = MakeFile("chosen.obx", 2, 0x4E, '#');
  // The script stands in for the user: it runs while ID_FILE_OPEN is being handled, fills in the
  // path and returns the button pressed.
  modal.QueueFileScript([&](CFileDialog& dlg) {
    EXPECT_TRUE(dlg.m_bOpenFileDialog);
    EXPECT_EQ(dlg.m_strFilter, kFilter);
    // Without this flag a typed name of a missing file gets past the dialog, and the application
    // itself has to report it, as the second half of the test expects.
    EXPECT_FALSE(dlg.m_nFlags & OFN_FILEMUSTEXIST);
    dlg.m_strPathName = path;
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_FILE_OPEN));
  EXPECT_EQ(ShownTitle(Active()), "chosen.obx");
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(1, 0), MakeCell(0x4E, '#'));

  // A typed path that does not exist: the message, and no window more.
  modal.QueueFileAnswer(Path("typo.bin"));
  Command(ID_FILE_OPEN);
  // Two windows: the untitled picture from Start and chosen.obx. The failed open must not leave an
  // empty third one.
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(modal.MessageTexts().back(), Path("typo.bin") + " was not found.");
}

TEST_F(AppTest, SavingAnUntitledPictureAsksForANameAndTakesIt) {
  ASSERT_TRUE(Start());
  QTest::keyClick(View(), 'Q');
  modal.QueueFileAnswer(Path("named.bin"));
  EXPECT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(QFileInfo(QString::fromStdString(Path("named.bin"))).size(), 32000);
  EXPECT_EQ(ShownTitle(Active()), "named.bin");
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ((*app->GetRecentFileList())[0], Path("named.bin"));

  // Saved cells come back when the file is opened again.
  Command(ID_FILE_CLOSE);
  // The picture was closed first, so the Q found below has to come from the file and not from the
  // picture that was typed into.
  ASSERT_NE(app->OpenDocumentFile(Path("named.bin")), nullptr);
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 0), MakeCell(7, 'Q'));
}

// Save As starts where the picture is; Open and Load start in the folder last chosen.
TEST_F(AppTest, FileDialogsStartInThePicturesFolderOrTheLastOneUsed) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("art"));
  const std::string picture = MakeFile("art/pic.bin", 2, 7, 'p');
  // The last folder is static and outlives a test, so it is cleared here and again at the end;
  // otherwise the result would depend on which test ran before.
  CFileDialog::SetLastFolder({});
  ASSERT_TRUE(Start({picture}));
  std::vector<std::string> startedIn;
  // Each call queues one dialog that notes its starting folder. An empty path means Cancel. The
  // path is captured by value because the script runs after this lambda has returned.
  const auto answer = [&](const std::string& path) {
    modal.QueueFileScript([&startedIn, path](CFileDialog& dlg) {
      startedIn.push_back(dlg.m_strInitialDir);
      EXPECT_EQ(dlg.m_strFileName, "");
      dlg.m_strPathName = path;
      return path.empty() ? IDCANCEL : IDOK;
    });
  };
  answer(Path("copy.bin"));
  Command(ID_FILE_SAVE_AS);
  answer({});
  Command(ID_LOAD_PICTURE);
  answer({});
  Command(ID_FILE_OPEN);
  // Save As starts in art, beside pic.bin. Choosing copy.bin one level up makes that the last
  // folder, so Load and Open both start there, and cancelling Load does not change it.
  EXPECT_EQ(startedIn, (std::vector<std::string>{Path("art"), dir.path().toStdString(),
                                                 dir.path().toStdString()}));
  EXPECT_EQ(Doc()->GetPathName(), picture);
  CFileDialog::SetLastFolder({});
}

// Save of a new picture offers the picture types, ANSI first, and proposes its title with
// ANSI's extension; what is chosen is written in the type of its name.
TEST_F(AppTest, SaveOfANewPictureOffersThePictureTypesWithAnExtension) {
  ASSERT_TRUE(Start());
  const std::string title = Doc()->GetTitle();
  modal.QueueFileScript([&](CFileDialog& dlg) {
    EXPECT_FALSE(dlg.m_bOpenFileDialog);
    EXPECT_EQ(dlg.m_strFilter, CFormatRegistry::SaveFilter());
    EXPECT_EQ(dlg.GetFilters().front().first, "Ansi Files (*.ans;*.asc;*.nfo;*.diz)");
    EXPECT_EQ(dlg.m_strDefExt, "ans");
    EXPECT_EQ(dlg.m_strFileName, title + ".ans");
    // The proposed name is a bare file name, so it is put into the test's folder before it is
    // accepted.
    dlg.m_strPathName = Path(dlg.m_strFileName.c_str());
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_FILE_SAVE));
  EXPECT_EQ(Doc()->GetPathName(), Path((title + ".ans").c_str()));
  QFile saved(QString::fromStdString(Doc()->GetPathName()));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Escape and an opening bracket begin an ANSI control sequence, so the .ans name did select the
  // ANSI writer.
  EXPECT_TRUE(saved.read(2) == "\x1b[");
}

TEST_F(AppTest, ClosingAModifiedPictureAsksAndCancelKeepsIt) {
  ASSERT_TRUE(Start());
  QTest::keyClick(View(), 'x');
  modal.QueueMessageAnswer(IDCANCEL);
  Command(ID_FILE_CLOSE);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Save changes to Ansi1?"});
  EXPECT_EQ(Children().size(), 1u);
  // The cancelled close left the picture modified, so the question comes again and needs an answer
  // of its own. No discards the change and lets the window go.
  modal.QueueMessageAnswer(IDNO);
  Command(ID_FILE_CLOSE);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(Main()->GetMenuResource(), 128u);
}

TEST_F(AppTest, ClosingTheLastWindowOfAPictureClosesThePicture) {
  ASSERT_TRUE(Start());
  Command(ID_WINDOW_NEW);
  CQuorvelDoc* doc = Doc();
  QTest::keyClick(View(), 'x');
  // The picture is already modified here, but a second window still shows it, so nothing would be
  // lost and no question is due.
  Active()->GetSubWindow()->close();  // not the last: no question
  QApplication::processEvents();
  EXPECT_TRUE(modal.GetShown().empty());
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Doc(), doc);
  // With one window left the title carries no window number; with two it would read Ansi1:1 or
  // Ansi1:2.
  EXPECT_EQ(ShownTitle(Active()), "Ansi1*");  // typed in: modified
  modal.QueueMessageAnswer(IDNO);
  Active()->GetSubWindow()->close();
  QApplication::processEvents();
  // The list covers the whole test, so a single entry proves that just the second close asked.
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Save changes to Ansi1?"});
  EXPECT_TRUE(Children().empty());
}

TEST_F(AppTest, ExitAsksForEachModifiedPictureAndCancelStopsIt) {
  ASSERT_TRUE(Start());
  QTest::keyClick(View(), 'x');
  modal.QueueMessageAnswer(IDCANCEL);
  Command(ID_APP_EXIT);
  EXPECT_TRUE(Main()->isVisible());
  EXPECT_EQ(Children().size(), 1u);
  // Cancel has to leave both the main window and the picture usable, since the same exit command
  // is run again from that state.
  modal.QueueMessageAnswer(IDNO);
  Command(ID_APP_EXIT);
  EXPECT_FALSE(Main()->isVisible());
  EXPECT_TRUE(Children().empty());
}

TEST_F(AppTest, ACellIsDrawnInItsColoursAndTheCursorInverted) {
  ASSERT_TRUE(Start());
  CCanvasView* view = View();
  QTest::keyClick(view, Qt::Key_F4);  // a full block in light grey on black at (0, 0)
  ASSERT_EQ(view->m_nCursorCol, 1);
  const QImage image = view->RenderClient(view->GetClientRect());
  // QImage::pixel returns an opaque colour, so full alpha is added to the palette's value before
  // comparing.
  const QRgb grey = 0xFF000000u | Doc()->GetPicture()->palette->GetPixelValue(7);
  // Cells are 8 pixels wide, so x = 3, 11 and 19 fall inside columns 0, 1 and 2; y = 7 lies within
  // the first row.
  EXPECT_EQ(image.pixel(3, 7), grey);                     // the block
  EXPECT_EQ(image.pixel(8 + 3, 7), qRgb(255, 255, 255));  // the blank cursor cell, inverted
  EXPECT_EQ(image.pixel(16 + 3, 7), qRgb(0, 0, 0));       // a blank cell
}

TEST_F(AppTest, PrintingDrawsThePictureOnThePrinter) {
  ASSERT_TRUE(Start());
  const QString pdf = QString::fromStdString(Path("out.pdf"));
  modal.QueuePrintAnswer([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_FILE_PRINT));
  EXPECT_GT(QFileInfo(pdf).size(), 0);

  const QString preview = QString::fromStdString(Path("preview.pdf"));
  // Preview also takes a queued printer answer. It writes to a second file, so the output of the
  // first print cannot satisfy this check.
  modal.QueuePrintAnswer([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(preview);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_FILE_PRINT_PREVIEW));
  EXPECT_GT(QFileInfo(preview).size(), 0);
}

// The launcher below captures nothing and reports through this variable, which the test clears
// before use.
std::vector<std::string> g_mailArgs;

TEST_F(AppTest, SendAttachesASavedCopyAndLeavesTheDocumentAsItWas) {
  ASSERT_TRUE(Start());
  g_mailArgs.clear();
  // Replaces the real mail program: it records the call, program name first, and reports success
  // without starting anything.
  CDocument::SetMailLauncher([](const std::string& program, const std::vector<std::string>& args) {
    g_mailArgs = args;
    g_mailArgs.insert(g_mailArgs.begin(), program);
    return true;
  });
  QTest::keyClick(View(), 'x');
  Doc()->OnFileSendMail();
  // Reset before the first ASSERT that follows, because a failing ASSERT leaves the test at once
  // and the fake launcher would stay installed for later tests.
  CDocument::SetMailLauncher(nullptr);
  ASSERT_EQ(g_mailArgs.size(), 3u);
  EXPECT_EQ(g_mailArgs[0], "xdg-email");
  EXPECT_EQ(g_mailArgs[1], "--attach");
  EXPECT_EQ(QFileInfo(QString::fromStdString(g_mailArgs[2])).fileName(), "Ansi1");
  EXPECT_EQ(QFileInfo(QString::fromStdString(g_mailArgs[2])).size(), 32000);
  // Sending must not count as saving: the change is still pending and the picture still has no
  // path.
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_TRUE(Doc()->GetPathName().empty());
  QFile::remove(QString::fromStdString(g_mailArgs[2]));
}

// A view that notes how many pictures its document still has when it goes.
class CWitnessView : public CStandInView {
 public:
  ~CWitnessView() override {
    if (auto* d = dynamic_cast<CQuorvelDoc*>(GetDocument())) seen = int(d->m_pictures.size());
  }
  // Static because the view is gone by the time the test reads it. The value -1 means that no
  // count was recorded.
  static inline int seen = -1;
};

TEST_F(AppTest, ClosingAPictureReleasesItBeforeItsWindowsGo) {
  ASSERT_TRUE(Start());
  auto* tmpl = new CMultiDocTemplate(
      132, [] { return new CQuorvelDoc(); }, [] { return new CChildFrame(); },
      [] { return new CWitnessView(); });
  app->AddDocTemplate(tmpl);
  CDocument* doc = tmpl->OpenDocumentFile({});
  ASSERT_NE(doc, nullptr);
  // Reset just before the close, so that the count can come from this close alone.
  CWitnessView::seen = -1;
  doc->OnCloseDocument();
  // Zero shows that the view was destroyed while it still had its document, and that the document
  // had emptied its picture list by then. Destroying the windows first would give a higher count.
  EXPECT_EQ(CWitnessView::seen, 0);
}

}  // namespace
