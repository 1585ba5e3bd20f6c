// Files that reach the running editor from outside its own dialogs: several on the
// command line, those a later start hands over, and those dropped on its windows. Each
// opens in a window of its own through Open's path (one already open comes forward, one
// that cannot be opened is said and the others still open); nothing replaces a picture.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "app_fixture.h"
#include "model/cell_grid.h"
#include "model/picture.h"

namespace {

std::vector<QString> Titles(const std::vector<CMDIChildWnd*>& windows) {
  std::vector<QString> titles;
  for (const CMDIChildWnd* w : windows) titles.push_back(CMDIFrameWnd::ShownTitle(*w));
  return titles;
}

TEST_F(AppTest, SeveralFilesOnTheCommandLineOpenEachInAWindowOfItsOwn) {
  const std::string a = MakeFile("a.bin", 80, 0x1F, 'A');
  const std::string b = MakeFile("b.bin", 80, 0x2E, 'B');
  ASSERT_TRUE(Start({a, Path("absent.bin"), b}));
  EXPECT_EQ(Titles(Children()), (std::vector<QString>{"a.bin", "b.bin"}));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{Path("absent.bin") + " was not found."});
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 0), MakeCell(0x2E, 'B'));
}

TEST_F(AppTest, FilesAStartHandsOverOpenAndBringTheEditorToTheFront) {
  const std::string a = MakeFile("a.bin", 80, 0x1F, 'A');
  const std::string b = MakeFile("b.bin", 80, 0x2E, 'B');
  ASSERT_TRUE(Start({a}));
  Main()->showMinimized();
  QApplication::processEvents();
  app->OpenHandedOverFiles({b, Path("absent.bin"), a});
  QApplication::processEvents();
  EXPECT_EQ(Titles(Children()), (std::vector<QString>{"a.bin", "b.bin"}));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{Path("absent.bin") + " was not found."});
  EXPECT_EQ(ShownTitle(Active()), "a.bin");  // open already: brought forward, not opened twice
  // It keeps the keyboard once the window manager hands the main window back.
  EXPECT_EQ(Main()->focusWidget(), View());
  EXPECT_FALSE(Main()->isMinimized());
  EXPECT_TRUE(Main()->isVisible());

  // A start with no files asks for a new picture.
  app->OpenHandedOverFiles({});
  QApplication::processEvents();
  EXPECT_EQ(Children().size(), 3u);
  EXPECT_EQ(ShownTitle(Active()), "Ansi1");
}

// Nothing opens under a dialog, nor asks a question inside another one.
TEST_F(AppTest, FilesHandedOverWhileADialogIsUpWaitUntilItHasGone) {
  ASSERT_TRUE(Start());
  const std::string a = MakeFile("a.bin", 80, 0x1F, 'A');
  QDialog dialog(Main());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  app->OpenHandedOverFiles({a});
  QApplication::processEvents();
  EXPECT_EQ(Children().size(), 1u);
  dialog.close();
  const QDeadlineTimer deadline(10000);
  while (Children().size() < 2 && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(Titles(Children()), (std::vector<QString>{"Ansi1", "a.bin"}));
}

class FileDropTest : public AppTest {
 protected:
  // Drags data over target and drops it there, as a file manager does; whether the drag
  // was taken.
  bool Drop(QWidget* target, QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    const QPointF at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    const bool taken = enter.isAccepted();
    if (taken) {
      EXPECT_NE(enter.dropAction(), Qt::MoveAction);  // a drop never takes the file away
    }
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(drop.isAccepted(), taken);
    QApplication::processEvents();
    return taken;
  }

  static std::unique_ptr<QMimeData> Files(const std::vector<std::string>& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data->setUrls(urls);
    return data;
  }
};

TEST_F(FileDropTest, FilesDroppedOnTheMainWindowOpenEachInAWindowOfItsOwn) {
  ASSERT_TRUE(Start());
  const auto data = Files({MakeFile("a.bin", 80, 0x1F, 'A'), MakeFile("b.bin", 80, 0x2E, 'B')});
  EXPECT_TRUE(Drop(Main(), *data));
  EXPECT_EQ(Titles(Children()), (std::vector<QString>{"Ansi1", "a.bin", "b.bin"}));
}

TEST_F(FileDropTest, AFileDroppedOnAPictureWindowLeavesThatPictureAsItWas) {
  const std::string shown = MakeFile("shown.bin", 80, 0x1F, 'S');
  ASSERT_TRUE(Start({shown}));
  CMDIChildWnd* window = Active();
  const std::string other = MakeFile("other.bin", 80, 0x2E, 'O');
  const auto data = Files({other, shown, Path("absent.bin")});
  // On the canvas, the widget under the pointer.
  EXPECT_TRUE(Drop(View()->viewport(), *data));
  EXPECT_EQ(Titles(Children()), (std::vector<QString>{"shown.bin", "other.bin"}));
  EXPECT_EQ(modal.MessageTexts(), std::vector<std::string>{Path("absent.bin") + " was not found."});
  ASSERT_EQ(window->GetActiveDocument()->GetPathName(), shown);
  const auto* shownDoc = static_cast<CQuorvelDoc*>(window->GetActiveDocument());
  EXPECT_EQ(shownDoc->GetPicture()->grid->GetCell(0, 0), MakeCell(0x1F, 'S'));
}

TEST_F(FileDropTest, WhatIsNoLocalFileOrWouldBeMovedIsNotTaken) {
  ASSERT_TRUE(Start());
  const std::string file = MakeFile("a.bin", 80, 0x1F, 'A');
  QMimeData text;
  text.setText(QString::fromStdString(file));
  QMimeData remote;
  remote.setUrls({QUrl("https://example.org/a.bin")});
  const auto local = Files({file});
  EXPECT_FALSE(Drop(Main(), text));
  EXPECT_FALSE(Drop(Main(), remote));
  EXPECT_FALSE(Drop(View()->viewport(), *local, Qt::MoveAction));
  EXPECT_EQ(Titles(Children()), std::vector<QString>{"Ansi1"});
  EXPECT_TRUE(Drop(View()->viewport(), *local, Qt::LinkAction));  // a link leaves the file where it is
  EXPECT_EQ(Children().size(), 2u);
}

}  // namespace
