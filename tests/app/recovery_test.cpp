// Unsaved pictures kept against a crash, through the real windows: the copies a stop
// signal leaves, the question at the next start and what each answer does, which
// copies are written and when they go, and that a copy that cannot be written is said
// once, in the status bar. The state folder is the test's own.

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/recovery_dialog.h"
#include "app/recovery_keeper.h"
#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "recovery/recovery_copy.h"
#include "recovery/recovery_folder.h"

namespace {

namespace fs = std::filesystem;

int g_runsEnded = 0;
void CountEndOfRun() { ++g_runsEnded; }

class RecoveryTest : public AppTest {
 protected:
  RecoveryTest() : m_previousEnd(CRecoveryKeeper::s_pfnEndRun) {
    const char* state = std::getenv("XDG_STATE_HOME");
    m_previousState = state != nullptr ? state : "";
    ::setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
    CRecoveryKeeper::s_pfnEndRun = &CountEndOfRun;
    g_runsEnded = 0;
  }
  ~RecoveryTest() override {
    Stop();
    CRecoveryKeeper::s_pfnEndRun = m_previousEnd;
    ::setenv("XDG_STATE_HOME", m_previousState.c_str(), 1);
  }

  std::string Root() const { return Path("state") + "/Quorvel/recovery"; }
  // The pictures of the copies on the disk, of every run.
  std::vector<std::string> Copies() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(Root(), ec)) {
      if (entry.path().extension() == CRecoveryCopy::kPictureExtension) found.push_back(entry.path().string());
    }
    return found;
  }
  CRecoveryKeeper& Keeper() const { return *app->Recovery(); }
  void Type(char c) const { QTest::keyClick(View(), c); }
  // A stop signal, as a logout or Ctrl+C in the terminal sends it.
  void SendStopSignal() const {
    ::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([] { return g_runsEnded > 0; }, 5000));
  }
  static std::string Question(CDialog& d) { return d.findChildren<QLabel*>().front()->text().toStdString(); }
  static std::vector<std::string> Listed(CDialog& d) {
    std::vector<std::string> rows;
    QTreeWidget* list = static_cast<CRecoveryDialog&>(d).GetList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The next start's question is answered with button, the rows named unticked first.
  void AnswerNextStart(int button, std::vector<std::string> unticked = {}) {
    modal.QueueDialog([button, unticked](CDialog& d) {
      QTreeWidget* list = static_cast<CRecoveryDialog&>(d).GetList();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const std::string name = list->topLevelItem(i)->text(0).toStdString();
        if (std::find(unticked.begin(), unticked.end(), name) != unticked.end())
          list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
      }
      d.ClickButton(button);
      return IDCANCEL;
    });
  }

 private:
  void (*m_previousEnd)();
  std::string m_previousState;
};

// A stop signal writes every unsaved picture and ends the run without a question; the
// next start asks, and Recover opens each as an unsaved untitled window named after
// its file, in place of the untouched blank picture, that undo never makes "saved".
TEST_F(RecoveryTest, AStopSignalKeepsTheUnsavedPicturesAndTheNextStartRecoversThem) {
  const std::string path = MakeFile("given.bin", 80 * 3, 0x07, '.');
  ASSERT_TRUE(Start({path}));
  Type('y');
  ASSERT_TRUE(Command(ID_FILE_NEW));
  Type('x');
  Type('z');
  SendStopSignal();
  EXPECT_TRUE(modal.GetShown().empty()) << "nobody is there to answer";
  EXPECT_EQ(Copies().size(), 2u);
  // Whatever becomes of the windows as the run ends, the copies stay.
  modal.QueueMessageAnswer(IDNO);
  Command(ID_FILE_CLOSE);
  modal.Clear();
  Stop();
  EXPECT_EQ(Copies().size(), 2u);

  modal.QueueDialog([&](CDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Recover Pictures");
    EXPECT_EQ(Question(d), "Recover 2 pictures from a crash?");
    EXPECT_EQ(Listed(d), (std::vector<std::string>{path, "Ansi1 (never saved)"}));
    d.ClickButton(IDOK);
    return IDCANCEL;
  });
  ASSERT_TRUE(Start());
  ASSERT_EQ(modal.GetShown().size(), 1u);
  std::vector<QString> titles;
  for (CMDIChildWnd* child : Children()) titles.push_back(ShownTitle(child));
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<QString>{"Ansi1*", "given.bin*"}));
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - " + ShownTitle(Active()));
  for (CMDIChildWnd* child : Children()) {
    Main()->MDIActivate(child);
    QApplication::processEvents();
    CQuorvelDoc* doc = Doc();
    EXPECT_TRUE(doc->GetPathName().empty());
    const CCellGrid& grid = *doc->GetPicture()->grid;
    if (doc->GetTitle() == "given.bin") {
      EXPECT_EQ(grid.height, 3);
      EXPECT_EQ(CellCharacter(grid.GetCell(0, 0)), 'y');
      EXPECT_EQ(CellCharacter(grid.GetCell(1, 0)), '.');
    } else {
      EXPECT_EQ(CellCharacter(grid.GetCell(1, 0)), 'z');
    }
    Type('w');
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(doc->IsModified()) << doc->GetTitle();
  }
  // Kept on for the windows of this run, and offered to no other start meanwhile.
  EXPECT_EQ(Copies().size(), 2u);
}

// Discard deletes the ticked pictures, Later keeps every one, and an unticked one is
// kept whatever the answer, until it is recovered.
TEST_F(RecoveryTest, EachAnswerKeepsOnlyWhatItShould) {
  ASSERT_TRUE(Start());
  Type('a');
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Command(ID_FILE_NEW));
    Type('b');
  }
  SendStopSignal();
  Stop();
  ASSERT_EQ(Copies().size(), 3u);

  AnswerNextStart(IDC_RECOVERY_DISCARD, {"Ansi2 (never saved)"});
  ASSERT_TRUE(Start());
  EXPECT_EQ(Children().size(), 1u) << "nothing recovered: the blank picture stays";
  Stop();
  EXPECT_EQ(Copies().size(), 1u);

  AnswerNextStart(IDCANCEL);
  ASSERT_TRUE(Start());
  Stop();
  EXPECT_EQ(Copies().size(), 1u);

  modal.QueueDialog([&](CDialog& d) {
    EXPECT_EQ(Question(d), "Recover 1 picture from a crash?");
    EXPECT_EQ(Listed(d), std::vector<std::string>{"Ansi2 (never saved)"});
    d.ClickButton(IDOK);
    return IDCANCEL;
  });
  ASSERT_TRUE(Start());
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(ShownTitle(Active()), "Ansi2*");
}

// A picture's copy goes when the picture is saved, when undo brings back what was
// saved, and when it is closed without saving; a run that ends after that leaves
// nothing, not even its folder.
TEST_F(RecoveryTest, ACopyGoesWhenItsPictureNeedsNoneAnyMore) {
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"saved", [this] { Command(ID_FILE_SAVE); }},
      {"undone", [this] { Command(ID_EDIT_UNDO); }},
      {"closed without saving",
       [this] {
         modal.QueueMessageAnswer(IDNO);
         Command(ID_FILE_CLOSE);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start({MakeFile("kept.bin", 80, 0x07, '.')}));
    Type('q');
    Keeper().Tick();
    ASSERT_EQ(Copies().size(), 1u);
    c.act();
    EXPECT_TRUE(Copies().empty());
    Stop();
    EXPECT_TRUE(fs::is_empty(Root()));
  }
}

// A copy is written again only when its picture changed; one that cannot be written is
// said in its window's status bar once, however often it fails, and never in a box.
TEST_F(RecoveryTest, ACopyIsWrittenWhenBehindAndAFailureIsSaidOnce) {
  ASSERT_TRUE(Start());
  const auto inodeOf = [](const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  Type('a');
  Keeper().Tick();
  ASSERT_EQ(Copies().size(), 1u);
  const std::string copy = Copies().front();
  const ino_t first = inodeOf(copy);
  Keeper().Tick();
  EXPECT_EQ(inodeOf(copy), first) << "unchanged: not written again";
  Type('b');
  Keeper().Tick();
  EXPECT_NE(inodeOf(copy), first);

  // Something that is no picture file stands in the copy's place.
  fs::remove(copy);
  fs::create_directory(copy);
  CStatusBar& bar = Active()->m_wndStatusBar;
  Type('c');
  Keeper().Tick();
  EXPECT_EQ(bar.GetPaneText(0).rfind("This picture cannot be kept against a crash: ", 0), 0u) << bar.GetPaneText(0);
  Doc()->ShowNote("Something else.");
  Type('d');
  Keeper().Tick();
  EXPECT_EQ(bar.GetPaneText(0), "Something else.");
  EXPECT_TRUE(modal.GetShown().empty());

  fs::remove(copy);
  Type('e');
  Keeper().Tick();
  EXPECT_TRUE(fs::is_regular_file(copy));
}

// The copies of an editor that still runs are never offered; once it has let go of
// them (a stop signal ended it), they are.
TEST_F(RecoveryTest, AnotherRunningEditorsCopiesAreNotOffered) {
  CRecoveryFolder running;
  std::string error;
  ASSERT_TRUE(running.Open(Root(), error)) << error;
  CScreenMode mode;
  CPicture picture(mode, 80, 25);
  CRecoveryCopy copy(running.NewCopyBase());
  ASSERT_TRUE(copy.Write(picture, CSauceRecord(), mode, {"/elsewhere/open.ans", "open.ans"}, 1).Ok());

  ASSERT_TRUE(Start());
  EXPECT_TRUE(modal.GetShown().empty());
  Stop();

  running.Leave();
  AnswerNextStart(IDCANCEL);
  ASSERT_TRUE(Start());
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown().front().text, "Recover Pictures");
}

// The copies are written by the clock too, at the interval set.
TEST_F(RecoveryTest, TheClockWritesTheCopies) {
  const int interval = CRecoveryKeeper::s_nIntervalMs;
  CRecoveryKeeper::s_nIntervalMs = 10;
  const bool started = Start();
  CRecoveryKeeper::s_nIntervalMs = interval;
  ASSERT_TRUE(started);
  Type('t');
  EXPECT_TRUE(QTest::qWaitFor([&] { return Copies().size() == 1; }, 5000));
}

}  // namespace
