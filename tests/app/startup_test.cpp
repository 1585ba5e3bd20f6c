// Start-up: the main window with "Ansi1", the command line, the recent-file list kept
// across runs, the socket layer's failure, the font's absence, and where an install puts
// the font.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "framework/command_ids.h"
#include "framework/recent_file_list.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "support/read_whole_file.h"

namespace {

// Nearly all tests drive a whole application through the AppTest fixture: Start runs it with a
// command line and answers whether it came up, Command sends menu commands, and modal keeps the
// boxes for later checks. What a test expects is read back from window titles, the picture's grid,
// the recent-file list and the recorded messages. Stop followed by Start is a second run that sees
// what the first one saved. Two tests bring their own application class to make start-up go wrong,
// and the last one needs no application, only the build folder and cmake.
TEST_F(AppTest, StartsWithOneBlankPictureTitledAnsi1) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Main()->isVisible());
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(ShownTitle(Active()), "Ansi1");
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - Ansi1");
  EXPECT_EQ(Main()->GetMenuResource(), 132u);
  const CCellGrid& grid = *Doc()->GetPicture()->grid;
  EXPECT_EQ(grid.width, 80);
  EXPECT_EQ(grid.height, 200);
  EXPECT_EQ(grid.GetCell(40, 100), kBlankCell);

  EXPECT_TRUE(Command(ID_FILE_NEW));
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(ShownTitle(Active()), "Ansi2");
}

TEST_F(AppTest, APathOnTheCommandLineOpensThatFileAndHeadsTheRecentList) {
  // The file holds 80 cells, each a character and its attribute, which fill row 0 of an 80-column
  // picture exactly. Cell (79, 0) is therefore the last one read, and a load that stops early
  // shows there.
  const std::string path = MakeFile("given.bin", 80, 0x1F, 'Z');
  ASSERT_TRUE(Start({path}));
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(ShownTitle(Active()), "given.bin");
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(79, 0), MakeCell(0x1F, 'Z'));
  // Stops the test on an empty list, since the next line reads entry 0.
  ASSERT_GE(app->GetRecentFileList()->GetCount(), 1);
  EXPECT_EQ((*app->GetRecentFileList())[0], path);
}

// Opened through a symbolic link, the picture goes by the name the user gave.
TEST_F(AppTest, APathThroughASymbolicLinkKeepsTheLinksName) {
  const std::string real = MakeFile("real.bin", 80, 0x1F, 'Z');
  // QFile::link makes the second path a link that points to the first.
  ASSERT_TRUE(QFile::link(QString::fromStdString(real), QString::fromStdString(Path("shown.bin"))));
  ASSERT_TRUE(Start({Path("shown.bin")}));
  EXPECT_EQ(ShownTitle(Active()), "shown.bin");
  EXPECT_EQ(Doc()->GetPathName(), Path("shown.bin"));
  EXPECT_EQ((*app->GetRecentFileList())[0], Path("shown.bin"));
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(79, 0), MakeCell(0x1F, 'Z'));
  // Under its own name it is still the one open picture.
  EXPECT_EQ(app->OpenDocumentFile(real), Doc());
  // A second window here would mean that link and target were taken for two different files.
  EXPECT_EQ(Children().size(), 1u);
}

TEST_F(AppTest, AMissingFileOnTheCommandLineEndsTheProgramWithItsMessage) {
  const std::string path = Path("absent.bin");
  EXPECT_FALSE(Start({path}));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{path + " was not found."});
  EXPECT_TRUE(Children().empty());
}

// The message names the full path even when the command line gave a relative one.
TEST_F(AppTest, ARelativeMissingPathIsReportedInFull) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const bool started = Start({"absent.bin"});
  // The working directory belongs to the whole process, so it is put back right after Start,
  // before any check and before other tests run.
  QDir::setCurrent(before);
  EXPECT_FALSE(started);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{Path("absent.bin") + " was not found."});
}

TEST_F(AppTest, OpeningAnOpenFileActivatesItsWindow) {
  const std::string path = MakeFile("twice.bin", 10, 7, 'a');
  ASSERT_TRUE(Start({path}));
  // Puts another window in front, so that opening the path again has to switch windows to pass. It
  // is still "Ansi1": the picture opened from a file used up no number.
  Command(ID_FILE_NEW);
  ASSERT_EQ(ShownTitle(Active()), "Ansi1");
  CDocument* first = app->OpenDocumentFile(path);
  QApplication::processEvents();
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_EQ(Active()->GetActiveDocument(), first);
  EXPECT_EQ(ShownTitle(Active()), "twice.bin");
}

TEST_F(AppTest, TheRecentListKeepsFourAndSurvivesARestart) {
  ASSERT_TRUE(Start());
  std::vector<std::string> paths;
  for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}) {
    paths.push_back(MakeFile(name, 1, 7, 'x'));
    ASSERT_NE(app->OpenDocumentFile(paths.back()), nullptr);
  }
  // Newest first: after a, b, c, d, e the list holds e, d, c, b, and a has dropped off the end.
  const std::vector<std::string> expected = {paths[4], paths[3], paths[2], paths[1]};
  EXPECT_EQ(app->GetRecentFileList()->GetEntries(), expected);
  Stop();

  ASSERT_TRUE(Start());
  EXPECT_EQ(app->GetRecentFileList()->GetEntries(), expected);
  // The File menu lists them in place of "Recent File", and they open.
  QMenu* file = Main()->menuBar()->actions().front()->menu();
  // No menu really opens in the test, so the signal an opening menu sends is emitted by hand
  // before the items are looked up.
  emit file->aboutToShow();
  ASSERT_NE(Main()->FindMenuAction(ID_FILE_MRU_FILE1), nullptr);
  ASSERT_NE(Main()->FindMenuAction(ID_FILE_MRU_FILE1 + 3), nullptr);
  EXPECT_EQ(Main()->FindMenuAction(ID_FILE_MRU_FILE1)->text(), "&1 e.bin");
  // The command ids run on from ID_FILE_MRU_FILE1 while the labels count from 1, so + 3 is the
  // item "&4", the oldest entry kept.
  EXPECT_EQ(Main()->FindMenuAction(ID_FILE_MRU_FILE1 + 3)->text(), "&4 b.bin");
  EXPECT_TRUE(Command(ID_FILE_MRU_FILE1 + 3));
  EXPECT_EQ(ShownTitle(Active()), "b.bin");
}

TEST_F(AppTest, WithAnEmptyRecentListTheItemReadsRecentFileAndIsDisabled) {
  ASSERT_TRUE(Start());
  QMenu* file = Main()->menuBar()->actions().front()->menu();
  emit file->aboutToShow();
  QAction* item = Main()->FindMenuAction(ID_FILE_MRU_FILE1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Recent File");
  EXPECT_FALSE(item->isEnabled());
}

class CNoSocketsApp : public CQuorvelApp {
 protected:
  // Zero is the answer for failure, which InitInstance must turn into a message and a false
  // result.
  BOOL InitSockets() override { return 0; }
};

TEST_F(AppTest, WithoutSocketsTheProgramSaysSoAndEndsBeforeAnyWindow) {
  CNoSocketsApp noSockets;
  EXPECT_FALSE(noSockets.InitInstance());
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown()[0].text, "Socket initialization failed!");
  // The whole value is compared, not masked, so any icon flag added to the type would fail here.
  EXPECT_EQ(modal.GetShown()[0].type, MB_OK);  // no icon
  EXPECT_EQ(noSockets.m_pMainWnd, nullptr);
}

TEST_F(AppTest, WithoutItsFontTheProgramSaysSoOnceAndNamesWhereItLooked) {
  // bin and share/quorvel under one prefix have the layout of an installed program; the
  // application below is told that it lives in bin.
  ASSERT_TRUE(QDir(dir.path()).mkpath("prefix/bin"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("prefix/share/quorvel"));
  const std::string beside = Path("prefix/bin/font.fnt");
  const std::string data = Path("prefix/share/quorvel/font.fnt");
  // Three rounds: no font at all, a font beside the program only, and a font in the data folder
  // only.
  for (const std::string& where : {std::string(), beside, data}) {
    SCOPED_TRACE(where.empty() ? "no font" : where);
    if (!where.empty()) {
      QFile f(QString::fromStdString(where));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // 4096 bytes are 256 glyphs of 16 rows with one byte for the 8 pixels of a row, the size of
      // the CGlyphFont(8, 16, 256) used further down.
      f.write(QByteArray(4096, '\x18'));
    }
    app = std::make_unique<CDataElsewhereApp>(Path("prefix/bin"));
    ASSERT_TRUE(app->InitInstance());
    QApplication::processEvents();
    // Two more pictures give the message a chance to come again; the count of one box below shows
    // that it does not.
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    if (where.empty()) {
      ASSERT_EQ(modal.GetShown().size(), 1u);
      const std::string& text = modal.GetShown()[0].text;
      EXPECT_NE(text.find("font.fnt was not found"), std::string::npos) << text;
      EXPECT_NE(text.find(beside), std::string::npos) << text;
      EXPECT_NE(text.find(data), std::string::npos) << text;
      EXPECT_LT(text.find(beside), text.find(data)) << "in the order looked in";
      // The program goes on with blank glyphs.
      EXPECT_EQ(Children().size(), 3u);
    } else {
      EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{});
    }
    Stop();
    // Messages of the first round would otherwise be counted in the second, which expects none.
    modal.Clear();
    // The font beside the program has to go before the last round, or that round would not show
    // that the data folder is searched.
    if (!where.empty()) QFile::remove(QString::fromStdString(where));
  }
}

// The build folder this test binary was built in: its bin/ holds the binary.
std::filesystem::path BuildFolder() {
  // On Linux /proc/self/exe links to the running binary. The first parent_path drops its name, the
  // second drops bin: /b/bin/tests becomes /b.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The cmake that configured that folder, else the one on the path.
QString CMakeOfBuild(const std::filesystem::path& build) {
  // A cache file that cannot be opened yields no lines, and the search falls through to the path.
  std::ifstream cache(build / "CMakeCache.txt");
  const std::string key = "CMAKE_COMMAND:INTERNAL=";
  for (std::string line; std::getline(cache, line);) {
    // Matches only at the start of a line; "CMAKE_COMMAND:INTERNAL=/usr/bin/cmake" gives
    // "/usr/bin/cmake".
    if (line.rfind(key, 0) == 0) return QString::fromStdString(line.substr(key.size()));
  }
  // Empty when no cmake is found, which the caller checks.
  return QStandardPaths::findExecutable("cmake");
}

TEST(InstallTest, AnInstallToAnyPrefixPutsTheFontWhereTheProgramLooks) {
  const std::filesystem::path build = BuildFolder();
  ASSERT_TRUE(std::filesystem::exists(build / "cmake_install.cmake")) << build;
  const QString cmake = CMakeOfBuild(build);
  ASSERT_FALSE(cmake.isEmpty());
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());

  QProcess install;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DESTDIR");  // the prefix alone decides where files go
  install.setProcessEnvironment(env);
  install.start(cmake, {"--install", QString::fromStdString(build.string()), "--prefix", prefix.path()});
  // Waits up to two minutes without needing an event loop; false also when cmake could not be
  // started.
  ASSERT_TRUE(install.waitForFinished(120000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

  const std::filesystem::path root = prefix.path().toStdString();
  const std::filesystem::path font = root / "share" / "quorvel" / "font.fnt";
  ASSERT_TRUE(std::filesystem::exists(root / "bin" / "quorvel"));
  ASSERT_TRUE(std::filesystem::exists(font));
  EXPECT_EQ(ReadWholeFile(font), ReadWholeFile(build / "bin" / "font.fnt"));
  // The installed program, looking from its own folder, reaches it.
  CGlyphFont glyphs(8, 16, 256);
  EXPECT_EQ(glyphs.LoadFromFirstOf(CGlyphFont::FileCandidates((root / "bin").string())), 1);
}

}  // namespace
