// The sharing panels of the main window follow the active picture's presence: the
// participants with alias, colour, position and idleness, guests without a position;
// the chat with alias and time, and a line that may not go stays in the input with the
// reason. Joins and leaves are said in the status bar. Canvas > Size... and Crop to
// Content on a picture of one's own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <utility>
#include <vector>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/chat_panel.h"
#include "view/participants_panel.h"

#include "support/participant.h"

namespace {

class SharingPanelsTest : public AppTest {
 protected:
  CPresence& Presence() { return Doc()->Presence(); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    QTreeWidget* list = Main()->GetParticipantsPanel()->List();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < CParticipantsPanel::kColumns; ++c) cells << list->topLevelItem(i)->text(c);
      rows.push_back(cells.join('|').toStdString());
    }
    return rows;
  }
  CCellGrid& Grid() const { return *Doc()->GetPicture()->grid; }
};

TEST_F(SharingPanelsTest, TheParticipantsPanelListsThemAndTheStatusBarSaysWhoCameAndWent) {
  ASSERT_TRUE(Start());
  Idle();
  EXPECT_TRUE(Rows().empty());
  CPresence::Participant bob = Participant(2, "bob", 10, -1, -1);
  bob.idle = true;
  // Has a position, 4,4, and no alias: the row must still show a dash for the position and "guest"
  // for the name.
  CPresence::Participant guest = Participant(3, "", 0, 4, 4);
  guest.guest = true;
  // Three joins before a single PresenceChanged come out as one status message, in the order of
  // joining.
  for (const auto& p : {Participant(1, "ann", 12, 5, 3), bob, guest}) Presence().Join(p);
  Doc()->PresenceChanged();
  Idle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ann|12|5,3|", "bob|10|-|idle", "guest|-|-|"}));
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0), "ann joined; bob joined; guest joined.");

  // A move changes the row but is not announced; the status bar speaks only of bob.
  Presence().Update(Participant(1, "ann", 12, 6, 3));
  Presence().Leave(2);
  Doc()->PresenceChanged();
  Idle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ann|12|6,3|", "guest|-|-|"}));
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0), "bob left.");
}

TEST_F(SharingPanelsTest, TheChatShowsAliasAndTimeAndKeepsALineThatMayNotGo) {
  ASSERT_TRUE(Start());
  CPresence::ChatLine said;
  said.alias = "ann";
  said.time = 1767225600;  // a whole minute
  said.text = "hello \xE2\x98\xBA";
  // The copy keeps the alias "ann", yet the formatted notice has a star in its place.
  CPresence::ChatLine notice = said;
  notice.notice = true;
  notice.text = "Your line was refused: too many lines a second.";
  Presence().AddChat(said);
  Presence().AddChat(notice);
  Doc()->ChatChanged();
  Idle();
  CChatPanel* chat = Main()->GetChatPanel();
  const QString history = chat->History()->toPlainText();
  EXPECT_EQ(history, CChatPanel::Format(said) + "\n" + CChatPanel::Format(notice));
  // Checks only what follows the time. The three bytes E2 98 BA in the text are UTF-8 for U+263A.
  EXPECT_TRUE(CChatPanel::Format(said).endsWith("] ann: hello \u263A")) << CChatPanel::Format(said).toStdString();
  EXPECT_TRUE(CChatPanel::Format(notice).contains("] * Your line was refused"));

  // The first line is one character over the limit; the second is short enough and so gets as far
  // as the missing connection.
  struct Case {
    QString typed;
    const char* reason;
  };
  const Case cases[] = {
      {QString(501, 'a'), "at most 500"},
      {"hi there", "needs a connection"},  // alone: there is no server to take it
  };
  // Typing in the input line stays there: the picture gets none of it, not even Enter.
  Main()->show();
  // A dock counts as visible only when its window is shown too, so the main window comes first.
  Command(ID_VIEW_CHAT);
  ASSERT_TRUE(Main()->GetChatDock()->isVisible());
  chat->Input()->setFocus();
  QTest::keyClicks(chat->Input(), "ab");
  // In the picture this key would move the cursor down a row, which the check for row 0 would
  // catch.
  QTest::keyClick(chat->Input(), Qt::Key_Down);
  QTest::keyClick(chat->Input(), Qt::Key_Return);
  EXPECT_EQ(chat->Input()->text(), "ab");
  EXPECT_EQ(View()->m_nCursorRow, 0);
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 0), kBlankCell);
  EXPECT_FALSE(chat->Refusal()->isHidden()) << "Enter tried to send it";

  for (const Case& c : cases) {
    chat->Input()->setText(c.typed);
    chat->Submit();
    EXPECT_FALSE(chat->Refusal()->isHidden());
    // The refusal is already showing from the Enter above, so the text is what tells the cases
    // apart.
    EXPECT_TRUE(chat->Refusal()->text().contains(c.reason)) << chat->Refusal()->text().toStdString();
    EXPECT_EQ(chat->Input()->text(), c.typed) << "nothing typed is lost";
  }
}

// The connection changes the presence while the user is in another program: no input
// reaches this one, and the panels follow all the same.
TEST_F(SharingPanelsTest, ThePanelsFollowTheirModelInAWindowThatIsNotActive) {
  ASSERT_TRUE(Start());
  Main()->show();
  QWidget elsewhere;  // the other program's window, which has the user's attention
  elsewhere.show();
  elsewhere.activateWindow();
  Idle();
  ASSERT_FALSE(Main()->isActiveWindow());
  const auto settle = [] {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  };
  Presence().Join(Participant(1, "ann", 12, 5, 3));
  Presence().Join(Participant(2, "bob", 10, 1, 1));
  Doc()->PresenceChanged();
  settle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ann|12|5,3|", "bob|10|1,1|"}));

  Presence().Leave(2);
  Doc()->PresenceChanged();
  settle();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"ann|12|5,3|"}));

  CPresence::ChatLine said;
  said.alias = "ann";
  said.time = 1767225600;
  said.text = "are you there?";
  Presence().AddChat(said);
  Doc()->ChatChanged();
  settle();
  EXPECT_EQ(Main()->GetChatPanel()->History()->toPlainText(), CChatPanel::Format(said));
}

TEST_F(SharingPanelsTest, SizeAndCropChangeThePictureAsOneUndoStepEach) {
  ASSERT_TRUE(Start());
  // Written straight into the grid and not as an undo step, so the cell is still there after both
  // undos below.
  Grid().SetCell(2, 1, MakeCell(0x1E, 'X'));
  // Queued before the command, because the dialog runs inside it. A width of 0 must leave the
  // dialog open, so the same one can then be answered properly.
  modal.QueueDialog([](CDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Picture Size");
    auto* width = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_CANVAS_WIDTH));
    auto* height = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_CANVAS_HEIGHT));
    EXPECT_EQ(width->text(), "80");
    EXPECT_EQ(height->text(), "200");
    width->setText("0");
    d.ClickButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    width->setText("100");
    height->setText("30");
    d.ClickButton(IDOK);
    return d.GetResult();
  });
  ASSERT_TRUE(Command(ID_CANVAS_SIZE));
  EXPECT_EQ(Grid().width, 100);
  EXPECT_EQ(Grid().height, 30);
  EXPECT_EQ(Grid().GetCell(2, 1), MakeCell(0x1E, 'X'));
  EXPECT_TRUE(Doc()->IsModified());
  Idle();
  // Cells are 8 by 16 pixels: 100 x 8 and 30 x 16.
  EXPECT_EQ(View()->GetTotalSize(), QSize(800, 480)) << "the view follows";

  ASSERT_TRUE(Command(ID_CANVAS_CROP));
  // The only content is at column 2, row 1, counted from 0, which leaves 3 columns and 2 rows.
  // Empty cells to the left and above stay.
  EXPECT_EQ(Grid().width, 3);
  EXPECT_EQ(Grid().height, 2);
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0), "Cropped from 100 x 30 to 3 x 2 cells.");
  // Cropping again changes nothing and adds no undo step: the first undo below already brings back
  // the width of 100.
  ASSERT_TRUE(Command(ID_CANVAS_CROP));
  EXPECT_EQ(Active()->m_wndStatusBar.GetPaneText(0),
            "Nothing to crop: the picture's last row and column show something.");

  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_EQ(Grid().width, 100);
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_EQ(Grid().width, 80);
  EXPECT_EQ(Grid().height, 200);
  EXPECT_EQ(Grid().GetCell(2, 1), MakeCell(0x1E, 'X'));
}

}  // namespace
