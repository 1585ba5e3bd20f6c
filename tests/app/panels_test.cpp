// The colour and character panels of the main window: they show the active picture's
// typed colours (also after Ctrl with an arrow changed them), a click picks a colour, a
// double-click types a character at the cursor as typing would, the picture keeps the
// focus, and the View menu shows and hides them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QMenuBar>
#include <QSettings>
#include <QStyle>
#include <QTest>

#include "app_ids/resource_ids.h"
#include "app/interface_theme.h"
#include "app/main_frame.h"
#include "app/window_layout.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/character_panel.h"
#include "view/colour_panel.h"

namespace {

class PanelsTest : public AppTest {
 protected:
  int Typed() const { return Doc()->GetPicture()->grid->currentAttribute; }
  void Click(QWidget* w, QRect r, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(w, button, Qt::NoModifier, r.center());
    Idle();
  }
  // As the toolkit delivers one: a click, then the second press as a double-click.
  void DoubleClick(QWidget* w, QRect r) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, r.center());
    Idle();
  }
};

TEST_F(PanelsTest, ClicksOnTheColoursSetTheTypedPairAndThePanelFollowsTheKeys) {
  ASSERT_TRUE(Start());
  CColourPanel* colours = Main()->GetColourPanel();
  ASSERT_NE(colours, nullptr);
  View()->setFocus();
  Idle();
  EXPECT_TRUE(colours->isEnabled());
  EXPECT_EQ(colours->GetCurrent(), Typed());

  Click(colours, colours->SwatchRect(14));                   // bright yellow in front
  Click(colours, colours->SwatchRect(1), Qt::RightButton);   // on blue
  EXPECT_EQ(Typed(), 0x1E);
  EXPECT_EQ(colours->GetCurrent(), 0x1E);
  EXPECT_EQ(Main()->focusWidget(), View()) << "the picture keeps the keys";
  QTest::keyClick(View(), Qt::Key_Q);
  EXPECT_EQ(Doc()->GetPicture()->grid->GetCell(0, 0), MakeCell(0x1E, 'q'));

  // Ctrl+Up steps the foreground: the panel shows the new pair after the idle update.
  QTest::keyClick(View(), Qt::Key_Up, Qt::ControlModifier);
  Idle();
  EXPECT_NE(Typed(), 0x1E);
  EXPECT_EQ(colours->GetCurrent(), Typed());

  // A click between the swatches does nothing.
  const int before = Typed();
  QTest::mouseClick(colours, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  EXPECT_EQ(Typed(), before);

  // Without a picture the panels cannot be used.
  Doc()->SetModifiedFlag(false);
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Active(), nullptr);
  Idle();
  EXPECT_FALSE(colours->isEnabled());
  EXPECT_FALSE(Main()->GetCharacterPanel()->isEnabled());
}

TEST_F(PanelsTest, ADoubleClickOnACharacterTypesItAtTheCursorInTheFontOfThePicture) {
  ASSERT_TRUE(Start());
  CCharacterPanel* chars = Main()->GetCharacterPanel();
  ASSERT_NE(chars, nullptr);
  View()->setFocus();
  Doc()->Core().History().SetClock([] { return std::int64_t{0}; });
  View()->m_nCursorCol = 5;
  View()->m_nCursorRow = 2;
  Idle();
  DoubleClick(chars, chars->CharacterRect(0xB1));
  DoubleClick(chars, chars->CharacterRect(0x01));  // a control code is a character like any other
  const CCellGrid& grid = *Doc()->GetPicture()->grid;
  EXPECT_EQ(CellCharacter(grid.GetCell(5, 2)), 0xB1);
  EXPECT_EQ(CellCharacter(grid.GetCell(6, 2)), 0x01);
  EXPECT_EQ(CellAttribute(grid.GetCell(5, 2)), grid.currentAttribute);
  EXPECT_EQ(View()->m_nCursorCol, 7);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(Main()->focusWidget(), View());
  // Typed as the keys type: one step of undo takes both back.
  Command(ID_EDIT_UNDO);
  EXPECT_EQ(grid.GetCell(5, 2), kBlankCell);
  EXPECT_EQ(grid.GetCell(6, 2), kBlankCell);

  // The panel draws the glyphs of the picture's font: the full block is solid in the
  // foreground, the space solid in the background.
  const QImage shot = chars->grab().toImage();
  const QRect block = chars->CharacterRect(0xDB), space = chars->CharacterRect(' ');
  EXPECT_NE(shot.pixel(block.center()), shot.pixel(space.center()));
  EXPECT_EQ(shot.pixel(block.center()), shot.pixel(block.topLeft() + QPoint(2, 2)));
}

TEST_F(PanelsTest, TheCharactersPanelChoosesTheSetTheFunctionKeysType) {
  ASSERT_TRUE(Start());
  QComboBox* sets = Main()->GetKeySetBox();
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->itemText(0), "Shades");
  Idle();
  EXPECT_EQ(sets->currentIndex(), 0);
  emit sets->activated(2);
  View()->m_nCursorCol = 0;
  View()->m_nCursorRow = 0;
  Command(ID_TYPE_F1);
  EXPECT_EQ(CellCharacter(Doc()->GetPicture()->grid->GetCell(0, 0)), 0xDA);  // the single-line set
  // The key steps the set on, and the panel shows it.
  Command(ID_NEXT_FKEY_SET);
  Idle();
  EXPECT_EQ(sets->currentIndex(), 3);
}

TEST_F(PanelsTest, TheViewMenuShowsAndHidesEachPanel) {
  ASSERT_TRUE(Start());
  Main()->show();
  QApplication::processEvents();
  QMenu* view = Main()->menuBar()->actions()[3]->menu();
  ASSERT_EQ(view->title(), "&View");
  const std::pair<unsigned, QDockWidget*> docks[] = {{ID_VIEW_COLOURS, Main()->GetColourDock()},
                                                     {ID_VIEW_CHARACTERS, Main()->GetCharacterDock()},
                                                     {ID_VIEW_PARTICIPANTS, Main()->GetParticipantsDock()},
                                                     {ID_VIEW_CHAT, Main()->GetChatDock()}};
  // The sharing panels wait for someone to share with.
  EXPECT_FALSE(Main()->GetParticipantsDock()->isVisible());
  EXPECT_FALSE(Main()->GetChatDock()->isVisible());
  CPresence::Participant ann;
  ann.alias = "ann";
  Doc()->Presence().Join(ann);
  Doc()->PresenceChanged();
  Idle();
  for (auto [id, dock] : docks) {
    SCOPED_TRACE(dock->windowTitle().toStdString());
    QAction* item = Main()->FindMenuAction(id);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(dock->isVisible());
    emit view->aboutToShow();
    EXPECT_TRUE(item->isChecked());
    Command(id);
    EXPECT_FALSE(dock->isVisible());
    emit view->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    Command(id);
    EXPECT_TRUE(dock->isVisible());
  }
  // Hidden by the user, they stay hidden when the next participant comes.
  Command(ID_VIEW_CHAT);
  ann.id = 2;
  Doc()->Presence().Join(ann);
  Doc()->PresenceChanged();
  Idle();
  EXPECT_FALSE(Main()->GetChatDock()->isVisible());
}

}  // namespace

// View > Dark Interface: the whole program, and with it the surround of a picture, takes
// a dark grey; it is kept for the next start under a key of its own, and turned off the
// system's look comes back.
TEST_F(AppTest, TheDarkInterfaceDarkensTheWholeProgramAndIsKept) {
  ASSERT_TRUE(Start());
  const QColor systemBase = QApplication::palette().color(QPalette::Base);
  const QString systemStyle = QApplication::style()->name();
  ASSERT_TRUE(Command(ID_VIEW_DARK_INTERFACE));
  EXPECT_LT(View()->palette().color(QPalette::Active, QPalette::Base).lightness(), 64);
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_TRUE(QSettings("Quorvel", "Quorvel").value(CInterfaceTheme::kSettingKey).toBool());
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(app->Theme().IsDark());
  EXPECT_LT(QApplication::palette().color(QPalette::Base).lightness(), 64);
  ASSERT_TRUE(Command(ID_VIEW_DARK_INTERFACE));
  EXPECT_EQ(QApplication::palette().color(QPalette::Base), systemBase);
  EXPECT_EQ(QApplication::style()->name(), systemStyle);
  EXPECT_FALSE(QSettings("Quorvel", "Quorvel").value(CInterfaceTheme::kSettingKey).toBool());
}

// The main window's size and panels come back at the next start as they were closed,
// under keys of their own; the main toolbar is at the top all the same.
TEST_F(AppTest, TheWindowLayoutComesBackAtTheNextStartWithTheToolbarAtTheTop) {
  ASSERT_TRUE(Start());
  Main()->resize(900, 640);
  Main()->GetColourDock()->hide();
  Main()->addToolBar(Qt::LeftToolBarArea, &Main()->m_wndToolBar);
  QApplication::processEvents();
  ASSERT_TRUE(Main()->close());
  Stop();
  QSettings stored("Quorvel", "Quorvel");
  EXPECT_TRUE(stored.contains(CWindowLayout::kGeometryKey));
  EXPECT_TRUE(stored.contains(CWindowLayout::kLayoutKey));

  ASSERT_TRUE(Start());
  QApplication::processEvents();
  EXPECT_EQ(Main()->size(), QSize(900, 640));
  EXPECT_TRUE(Main()->GetColourDock()->isHidden());
  EXPECT_FALSE(Main()->GetCharacterDock()->isHidden());
  EXPECT_EQ(Main()->toolBarArea(&Main()->m_wndToolBar), Qt::TopToolBarArea);
}

// The Colours and Characters panels take the keys from Tab, and the arrows move through
// them without the picture taking the keys back; the picture tells a screen reader the
// cell at its cursor.
TEST_F(AppTest, ThePanelsMoveWithTheArrowKeysAndThePictureDescribesItsCursor) {
  ASSERT_TRUE(Start());
  Main()->activateWindow();
  CColourPanel* colours = Main()->GetColourPanel();
  colours->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(colours->hasFocus());
  const int before = Doc()->GetPicture()->grid->currentAttribute;
  QTest::keyClick(colours, Qt::Key_Right);
  QTest::keyClick(colours, Qt::Key_Down, Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(Doc()->GetPicture()->grid->currentAttribute & 15, ((before & 15) + 1) % 16);
  EXPECT_EQ((Doc()->GetPicture()->grid->currentAttribute >> 4) & 15, (((before >> 4) & 15) + 8) % 16);
  EXPECT_TRUE(colours->hasFocus());

  CCharacterPanel* characters = Main()->GetCharacterPanel();
  characters->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(characters->hasFocus());
  View()->Editor().SetCharacter(0x41);
  Idle();
  QTest::keyClick(characters, Qt::Key_Right);
  QTest::keyClick(characters, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(View()->Editor().Character(), 0x41 + 1 + 16);
  EXPECT_TRUE(characters->hasFocus());
  QTest::keyClick(characters, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(CellCharacter(Doc()->GetPicture()->grid->GetCell(0, 0)), 0x52);

  Idle();
  EXPECT_EQ(View()->accessibleName(), "Picture");
  EXPECT_TRUE(View()->accessibleDescription().startsWith("Column 1, row 0: ")) << View()->accessibleDescription().toStdString();
  EXPECT_EQ(colours->accessibleName(), "Colours");
  EXPECT_EQ(characters->accessibleName(), "Characters");
}
