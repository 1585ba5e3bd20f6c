// The picture windows as a user handles them: minimising, maximising, cascading, and a
// window that refuses to be created.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest/QTest>

#include "app_fixture.h"
#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "model/cell_grid.h"
#include "model/picture.h"

namespace {

// Where a key the user types goes: the focus widget, or the active window when none.
QWidget* KeyTarget(QWidget* fallback) {
  QWidget* w = QApplication::focusWidget();
  return w ? w : fallback;
}

cell CellOf(CMDIChildWnd* frame, int col, int row) {
  auto* view = static_cast<CCanvasView*>(frame->GetActiveView());
  return view->GetDocument()->GetPicture()->grid->GetCell(col, row);
}

class MdiWindowsTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    Main()->resize(1280, 800);
    Main()->show();
    QApplication::processEvents();
  }
};

TEST_F(MdiWindowsTest, MinimisingTheActiveWindowLeavesTypingWithAVisibleOne) {
  CChildFrame* first = Active();
  Command(ID_FILE_NEW);
  CChildFrame* second = Active();
  ASSERT_NE(first, second);

  second->GetSubWindow()->showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(Active(), first);
  EXPECT_EQ(Main()->GetMdiArea()->activeSubWindow(), first->GetSubWindow());
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - Ansi1");

  QTest::keyClick(KeyTarget(Main()), 'x');
  EXPECT_EQ(CellOf(first, 0, 0), MakeCell(7, 'x'));
  EXPECT_EQ(CellOf(second, 0, 0), kBlankCell);

  // Exit asks about the picture that was typed into.
  modal.QueueMessageAnswer(IDNO);
  Command(ID_APP_EXIT);
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Save changes to Ansi1?"});
}

TEST_F(MdiWindowsTest, AMinimisedWindowLeftActiveStillTakesTheKeys) {
  CChildFrame* only = Active();
  only->GetSubWindow()->showMinimized();
  QApplication::processEvents();
  ASSERT_EQ(Active(), only);
  // A character, then a key of the picture's own table (not a scroll of the area).
  QTest::keyClick(KeyTarget(Main()), 'y');
  QTest::keyClick(KeyTarget(Main()), Qt::Key_Down);
  QTest::keyClick(KeyTarget(Main()), 'z');
  EXPECT_EQ(CellOf(only, 0, 0), MakeCell(7, 'y'));
  EXPECT_EQ(CellOf(only, 1, 1), MakeCell(7, 'z'));

  // Restored, it takes the keys in its view again.
  only->GetSubWindow()->showNormal();
  QApplication::processEvents();
  QTest::keyClick(KeyTarget(Main()), 'w');
  EXPECT_EQ(CellOf(only, 2, 1), MakeCell(7, 'w'));
}

int Occurrences(const QString& text, const QString& part) { return int(text.count(part)); }

TEST_F(MdiWindowsTest, AMaximisedWindowIsNamedOnceInTheMainTitle) {
  Active()->GetSubWindow()->showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(ShownTitle(Main()).startsWith("Quorvel")) << ShownTitle(Main()).toStdString();
  EXPECT_EQ(Occurrences(ShownTitle(Main()), "Ansi1"), 1) << ShownTitle(Main()).toStdString();

  // Another window comes up maximised too; the title follows it.
  Command(ID_FILE_NEW);
  EXPECT_EQ(Occurrences(ShownTitle(Main()), "Ansi1"), 0) << ShownTitle(Main()).toStdString();
  EXPECT_EQ(Occurrences(ShownTitle(Main()), "Ansi2"), 1) << ShownTitle(Main()).toStdString();

  Active()->GetSubWindow()->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - Ansi2");
}

// Every picture window opens as the others: maximised, the first at start included, until
// the user restores one; then new ones open beside it in the cascade.
TEST_F(MdiWindowsTest, ANewWindowOpensAsTheOthersDo) {
  CChildFrame* first = Active();
  EXPECT_TRUE(first->GetSubWindow()->isMaximized());
  for (unsigned id : {ID_FILE_NEW, ID_WINDOW_NEW}) {
    Command(id);
    ASSERT_NE(Active(), first);
    EXPECT_TRUE(Active()->GetSubWindow()->isMaximized()) << id;
  }
  Active()->GetSubWindow()->showNormal();
  QApplication::processEvents();
  Command(ID_FILE_NEW);
  EXPECT_FALSE(Active()->GetSubWindow()->isMaximized());
  const QSize area = Main()->GetMdiArea()->viewport()->size();
  EXPECT_GE(Active()->GetSubWindow()->width(), area.width() * 3 / 4);
}

TEST_F(MdiWindowsTest, CascadedWindowsAreAsLargeAsTheCascadeAllows) {
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  CChildFrame* active = Active();
  Command(ID_WINDOW_CASCADE);
  const QSize area = Main()->GetMdiArea()->viewport()->size();
  const auto subs = Main()->GetMdiArea()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(subs.size(), 3);
  for (int i = 0; i < subs.size(); ++i) {
    const QRect g = subs[i]->geometry();
    EXPECT_GE(g.width(), area.width() * 3 / 4) << i;
    EXPECT_GE(g.height(), area.height() * 3 / 4) << i;
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(g)) << i;
    if (i > 0) {
      // Each lies below and right of the one behind it, its title bar in sight.
      EXPECT_GT(g.top(), subs[i - 1]->geometry().top()) << i;
      EXPECT_GT(g.left(), subs[i - 1]->geometry().left()) << i;
    }
  }
  EXPECT_EQ(Active(), active);
  EXPECT_EQ(subs.back(), active->GetSubWindow());  // on top
}

TEST_F(MdiWindowsTest, CascadeLeavesMinimisedWindowsAndRestoresAMaximisedOne) {
  CChildFrame* first = Active();
  Command(ID_FILE_NEW);
  CChildFrame* second = Active();
  Command(ID_FILE_NEW);
  // Arranged by the user beside each other first: windows open maximised.
  for (CMDIChildWnd* child : Children()) child->GetSubWindow()->showNormal();
  first->GetSubWindow()->showMinimized();
  second->GetSubWindow()->showMaximized();
  QApplication::processEvents();
  Command(ID_WINDOW_CASCADE);
  EXPECT_TRUE(first->GetSubWindow()->isMinimized());
  EXPECT_FALSE(second->GetSubWindow()->isMaximized());
  const QSize area = Main()->GetMdiArea()->viewport()->size();
  EXPECT_GE(second->GetSubWindow()->width(), area.width() * 3 / 4);
}

// A picture window whose creation fails, as when its status bar cannot be made.
class CRefusingFrame : public CChildFrame {
 public:
  int OnCreate(CREATESTRUCT&) override { return -1; }
};

// A document that counts its destructions.
class CCountedDoc : public CQuorvelDoc {
 public:
  ~CCountedDoc() override { ++destroyed; }
  static inline int destroyed = 0;
};

TEST_F(AppTest, AWindowThatRefusesCreationAbandonsItsDocumentOnceAndSaysSo) {
  ASSERT_TRUE(Start());
  const std::string file = MakeFile("refused.bin", 4, 0x07, 'r');
  auto* tmpl = new CMultiDocTemplate(
      IDR_ANSITYPE, [] { return new CCountedDoc(); }, [] { return new CRefusingFrame(); },
      [] { return new CCanvasView(); });
  app->AddDocTemplate(tmpl);
  for (const std::string& path : {std::string(), file}) {
    SCOPED_TRACE(path.empty() ? "new" : "open");
    CCountedDoc::destroyed = 0;
    EXPECT_EQ(tmpl->OpenDocumentFile(path), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(CCountedDoc::destroyed, 1);
    EXPECT_TRUE(tmpl->GetDocuments().empty());
    EXPECT_EQ(Children().size(), 1u);  // the first picture only
    EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{"Failed to create empty document."});
    modal.Clear();
  }
}

}  // namespace
