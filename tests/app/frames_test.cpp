// The frames: menus, the toolbar, each picture window's status bar, the View toggles,
// prompts, and the Window commands.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "app_ids/resource_ids.h"
#include "app_fixture.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"

namespace {

// Titles keep their ampersands, which mark the access keys, so the expected lists check those too.
std::vector<std::string> MenuTitles(CMainFrame* main) {
  std::vector<std::string> titles;
  for (QAction* a : main->menuBar()->actions()) titles.push_back(a->text().toStdString());
  return titles;
}

// The top-level menu with that title, wherever the menu bar puts it.
QMenu* MenuTitled(CMainFrame* main, const char* title) {
  for (QAction* a : main->menuBar()->actions())
    if (a->text() == title) return a->menu();
  // Callers have to check for null: a menu can be absent, as Window is when no picture is open.
  return nullptr;
}

// A separator becomes "-", so the expected lists check the grouping as well. Shortcuts are part of
// the text, after a tab.
std::vector<std::string> ItemTexts(QMenu* menu) {
  std::vector<std::string> texts;
  for (QAction* a : menu->actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return texts;
}

TEST_F(AppTest, TheMenuFollowsWhetherAPictureIsActive) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Main()),
            (std::vector<std::string>{"&File", "&Edit", "&Canvas", "&View", "&Tools", "Te&xt", "&Window", "&Help"}));
  EXPECT_EQ(ItemTexts(Main()->menuBar()->actions()[0]->menu()),
            (std::vector<std::string>{"&New\tCtrl+N", "Load...\tCtrl+L", "&Open...\tCtrl+O", "&Close",
                                      "&Save\tCtrl+S", "Save &As...", "&Export as PNG...", "Propert&ies...",
                                      "Play Sess&ion...", "-", "&Print...\tCtrl+P",
                                      "Print Pre&view", "P&rint Setup...", "-", "Sen&d...", "-",
                                      "Recent File", "-", "E&xit"}));
  EXPECT_EQ(ItemTexts(Main()->menuBar()->actions()[1]->menu()),
            (std::vector<std::string>{"&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "-", "Cu&t\tCtrl+X",
                                      "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tDel",
                                      "Paste &Transparent\tCtrl+Shift+V", "-", "Select &All\tCtrl+Shift+A", "-",
                                      "Flip &Horizontally\tCtrl+Shift+H", "Flip &Vertically\tCtrl+Shift+J",
                                      "&Fill Block\tCtrl+Shift+Y", "Move Block &Up\tAlt+Up",
                                      "Move Block &Down\tAlt+Down", "Move Block &Left\tAlt+Left",
                                      "Move Block &Right\tAlt+Right"}));
  EXPECT_EQ(ItemTexts(Main()->menuBar()->actions()[2]->menu()),
            (std::vector<std::string>{"Si&ze...", "Crop to Con&tent", "-", "&Start Server...",
                                      "&Connect to Server...", "&Break Connection", "&Reconnect Now"}));
  // The picture is untouched, so it closes without a question, and the main window changes to its
  // shorter set of menus.
  Command(ID_FILE_CLOSE);
  EXPECT_EQ(MenuTitles(Main()), (std::vector<std::string>{"&File", "&View", "&Help"}));
  EXPECT_EQ(ItemTexts(Main()->menuBar()->actions()[0]->menu()),
            (std::vector<std::string>{"&New\tCtrl+N", "&Open...\tCtrl+O", "Play Sess&ion...", "-", "P&rint Setup...", "-",
                                      "Recent File", "-", "E&xit"}));
  // Index 2 was Canvas while a picture was open and is Help now: menu positions hold just for the
  // current set, so the menu is fetched again from the bar.
  EXPECT_EQ(ItemTexts(Main()->menuBar()->actions()[2]->menu()),
            (std::vector<std::string>{"&User Guide", "&Keyboard Shortcuts", "-", "&About Quorvel..."}));
}

TEST_F(AppTest, MenuItemsAreEnabledByTheirHandlers) {
  ASSERT_TRUE(Start());
  QMenu* canvas = Main()->menuBar()->actions()[2]->menu();
  // Emitting aboutToShow stands for opening the menu. The items' states are read after it, so that
  // their update handlers have had their turn.
  emit canvas->aboutToShow();
  EXPECT_FALSE(Main()->FindMenuAction(ID_BREAK_CONNECTION)->isEnabled());  // not connected
  QMenu* view = Main()->menuBar()->actions()[3]->menu();
  emit view->aboutToShow();
  EXPECT_TRUE(Main()->FindMenuAction(ID_VIEW_TOOLBAR)->isChecked());
  EXPECT_TRUE(Main()->FindMenuAction(ID_VIEW_STATUS_BAR)->isChecked());
  QMenu* file = Main()->menuBar()->actions()[0]->menu();
  emit file->aboutToShow();
  EXPECT_TRUE(Main()->FindMenuAction(ID_FILE_SAVE)->isEnabled());
  EXPECT_TRUE(Main()->FindMenuAction(ID_LOAD_PICTURE)->isEnabled());
  // Whether mail can be sent depends on the machine, so the item is compared with that answer and
  // not with a fixed state.
  EXPECT_EQ(Main()->FindMenuAction(ID_FILE_SEND_MAIL)->isEnabled(), CDocument::IsMailAvailable());
}

TEST_F(AppTest, TheToolbarHasItsButtonsInOrderAndCutCopyPasteFollowTheSelection) {
  ASSERT_TRUE(Start());
  CToolBar& bar = Main()->m_wndToolBar;
  std::vector<std::string> tips;
  for (QAction* a : bar.actions()) tips.push_back(a->isSeparator() ? "-" : a->toolTip().toStdString());
  // The tools follow, one button each, in the tool list's order.
  EXPECT_EQ(tips, (std::vector<std::string>{"New", "Open", "Save", "-", "Cut", "Copy", "Paste", "-", "Print",
                                            "-", "About", "-", "Select", "Pencil", "Colour Brush",
                                            "Character Brush", "Half-Block Brush", "Shading Brush", "Line",
                                            "Rectangle", "Ellipse", "Flood Fill", "Colour Picker"}));
  // Button states are refreshed in idle processing, so each change below is followed by Idle
  // before the buttons are read.
  Idle();
  EXPECT_TRUE(bar.GetButton(ID_FILE_NEW)->isEnabled());
  EXPECT_TRUE(bar.GetButton(ID_FILE_PRINT)->isEnabled());
  // The clipboard is shared beyond this test, so it is emptied first; leftover content would
  // enable Paste.
  QGuiApplication::clipboard()->clear();
  Idle();
  for (unsigned id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}) EXPECT_FALSE(bar.GetButton(id)->isEnabled());
  // A block enables Cut and Copy; what Copy put on the clipboard enables Paste.
  View()->SetSelection(0, 0, 2, 1);
  Idle();
  EXPECT_TRUE(bar.GetButton(ID_EDIT_CUT)->isEnabled());
  EXPECT_TRUE(bar.GetButton(ID_EDIT_COPY)->isEnabled());
  // Selecting a block puts nothing on the clipboard, so Paste has to wait for Copy.
  EXPECT_FALSE(bar.GetButton(ID_EDIT_PASTE)->isEnabled());
  bar.GetButton(ID_EDIT_COPY)->trigger();
  Idle();
  EXPECT_TRUE(bar.GetButton(ID_EDIT_PASTE)->isEnabled());
  // Paste follows every change of the clipboard, text from elsewhere too.
  QGuiApplication::clipboard()->clear();
  Idle();
  EXPECT_FALSE(bar.GetButton(ID_EDIT_PASTE)->isEnabled());
  QGuiApplication::clipboard()->setText("from another program");
  Idle();
  EXPECT_TRUE(bar.GetButton(ID_EDIT_PASTE)->isEnabled());
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(bar.allowedAreas(), Qt::AllToolBarAreas);
  EXPECT_TRUE(bar.isFloatable());
  EXPECT_EQ(Main()->toolBarArea(&bar), Qt::TopToolBarArea);
  EXPECT_EQ(Main()->GetStatusBar(), nullptr);  // the main window has none
}

TEST_F(AppTest, EachPictureWindowHasEightPanesAndShowsItsOwnCursorModeAndTool) {
  // Fakes the lock keys: Num Lock reads as on, Caps Lock and Scroll Lock as off, whatever the real
  // keyboard says. The probe is static, so it is taken out again at the end.
  CFrameWnd::SetKeyStateProbe([](unsigned id) { return id == ID_INDICATOR_NUM; });
  ASSERT_TRUE(Start());
  CStatusBar& bar = Active()->m_wndStatusBar;
  ASSERT_EQ(bar.GetCount(), 8);
  const unsigned ids[] = {ID_SEPARATOR,      103,         ID_INDICATOR_INSERT, ID_INDICATOR_CONNECTION,
                          ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_TOOL};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bar.GetItemID(i), ids[i]);
  EXPECT_EQ(bar.GetPaneWidth(1), 100);
  // This is the text before the first Idle; the cursor and mode panes are checked after it.
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
  Idle();
  EXPECT_EQ(bar.GetPaneText(1), "0,0");
  EXPECT_EQ(bar.GetPaneText(2), "OVR");
  EXPECT_EQ(bar.GetPaneText(3), "");  // alone
  EXPECT_EQ(bar.GetPaneText(4), "");
  EXPECT_EQ(bar.GetPaneText(5), "NUM");
  EXPECT_EQ(bar.GetPaneText(6), "");
  EXPECT_EQ(bar.GetPaneText(7), "Select  F-keys: Shades");
  Command(ID_TOOL_FIRST + 7);  // the rectangle
  Command(ID_TOOL_FILLED);
  Command(ID_MIRROR_HORIZONTAL);
  Command(ID_NEXT_FKEY_SET);
  Idle();
  // The pane joins four things set by separate commands: the tool, its fill option, the mirror and
  // the name of the function key set.
  EXPECT_EQ(bar.GetPaneText(7), "Rectangle: filled; mirror left-right  F-keys: Blocks");
  static_cast<CCanvasView*>(Active()->GetActiveView())->OnToggleInsert();
  Idle();
  EXPECT_EQ(bar.GetPaneText(2), "INS");

  CChildFrame* first = Active();
  // Opens a second window on the same picture, not a new picture, which is why both titles below
  // share one name and differ in their numbers.
  Command(ID_WINDOW_NEW);
  CChildFrame* second = Active();
  ASSERT_NE(first, second);
  EXPECT_EQ(ShownTitle(first), "Ansi1:1");
  EXPECT_EQ(ShownTitle(second), "Ansi1:2");
  auto* secondView = static_cast<CCanvasView*>(second->GetActiveView());
  // Moves the cursor of the second view alone. If the position belonged to the picture, the first
  // window's pane would change to 1,1 as well.
  secondView->OnCursorDown();
  secondView->OnCursorRight();
  Idle();
  EXPECT_EQ(first->m_wndStatusBar.GetPaneText(1), "0,0");
  EXPECT_EQ(second->m_wndStatusBar.GetPaneText(1), "1,1");
  CFrameWnd::SetKeyStateProbe(nullptr);
}

// An unsaved change puts the asterisk in every title that names the picture; a save
// takes it away.
TEST_F(AppTest, TitlesMarkUnsavedChanges) {
  ASSERT_TRUE(Start());
  CChildFrame* first = Active();
  Command(ID_WINDOW_NEW);
  CChildFrame* second = Active();
  // The main title follows the active window, number and all, and the newest window is the active
  // one.
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - Ansi1:2");
  // One key typed in the second window marks both, since the modified state belongs to the
  // document they share.
  QTest::keyClick(View(), 'x');
  EXPECT_EQ(ShownTitle(first), "Ansi1:1*");
  EXPECT_EQ(ShownTitle(second), "Ansi1:2*");
  EXPECT_EQ(ShownTitle(first->GetSubWindow()), "Ansi1:1*");
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - Ansi1:2*");
  modal.QueueFileAnswer(Path("marked.bin"));
  ASSERT_TRUE(Command(ID_FILE_SAVE));
  // Saving replaces the name and drops the asterisk, but the window numbers stay while two windows
  // are open.
  EXPECT_EQ(ShownTitle(first), "marked.bin:1");
  EXPECT_EQ(ShownTitle(Main()), "Quorvel - marked.bin:2");
}

// The Window menu ends with the open windows, the active one checked; choosing one
// activates it.
TEST_F(AppTest, TheWindowMenuListsTheOpenWindows) {
  ASSERT_TRUE(Start());
  CChildFrame* first = Active();
  Command(ID_FILE_NEW);
  // Typing makes the second picture modified, so its menu entry must carry the asterisk that its
  // title has.
  QTest::keyClick(View(), 'x');
  QMenu* window = MenuTitled(Main(), "&Window");
  ASSERT_NE(window, nullptr);
  emit window->aboutToShow();
  EXPECT_EQ(ItemTexts(window), (std::vector<std::string>{"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "-",
                                                          "&1 Ansi1", "&2 Ansi2*"}));
  // Positions 0 to 3 are the commands and 4 is the separator, so the window entries start at 5:
  // Ansi1 at 5 and Ansi2 at 6.
  const QList<QAction*> items = window->actions();
  EXPECT_FALSE(items[5]->isChecked());
  EXPECT_TRUE(items[6]->isChecked());
  items[5]->trigger();
  EXPECT_EQ(Active(), first);
  emit window->aboutToShow();  // built anew each time, not added twice
  // Seven is four commands, one separator and two windows. Appending without removing the old
  // entries would give more. The actions are fetched again because the earlier list may hold
  // entries that have been replaced.
  EXPECT_EQ(window->actions().size(), 7);
  EXPECT_TRUE(window->actions()[5]->isChecked());
  // Ansi1 is active after the trigger above and unmodified, so it closes without a question.
  Command(ID_FILE_CLOSE);
  emit window->aboutToShow();
  // The number is the entry's place in the menu and not part of the picture's name: Ansi2 moves up
  // from 2 to 1.
  EXPECT_EQ(ItemTexts(window).back(), "&1 Ansi2*");
}

// At 800 pixels wide every pane of a picture window's status bar shows, a long message
// in the first one included: the message is cut, the window keeps its width.
TEST_F(AppTest, ThePictureWindowsStatusBarFitsAt800Pixels) {
  ASSERT_TRUE(Start());
  // The main window is made wider than 800 pixels so that the picture window has room for its full
  // test width.
  Main()->resize(1024, 768);
  Main()->show();
  QMdiSubWindow* sub = Active()->GetSubWindow();
  sub->resize(800, 500);
  Active()->SetMessageText(std::string(300, 'm'));
  Idle();
  QApplication::processEvents();
  // A message label that demanded its full width would push the window beyond 800 pixels, and this
  // check would fail.
  EXPECT_EQ(sub->width(), 800);
  CStatusBar& bar = Active()->m_wndStatusBar;
  EXPECT_LE(bar.width(), 800);
  // Starts at 1 because pane 0 holds the long message and is the one allowed to be cut. The others
  // must lie wholly inside the bar and have some width.
  for (int i = 1; i < bar.GetCount(); ++i) {
    const QRect pane = bar.GetPaneLabel(i)->geometry();
    EXPECT_TRUE(bar.rect().contains(pane)) << "pane " << i;
    EXPECT_GT(pane.width(), 0) << "pane " << i;
  }
}

TEST_F(AppTest, TheViewTogglesActOnTheToolbarAndOnTheActiveStatusBarOnly) {
  ASSERT_TRUE(Start());
  CChildFrame* first = Active();
  Command(ID_FILE_NEW);
  CChildFrame* second = Active();
  // The second window is the active one, so its bar goes and the first window's bar stays.
  Command(ID_VIEW_STATUS_BAR);
  EXPECT_TRUE(second->m_wndStatusBar.isHidden());
  EXPECT_FALSE(first->m_wndStatusBar.isHidden());
  // A CCmdUI made by hand collects what the update handler sets, so the check mark can be read
  // without opening the menu.
  CCmdUI check(ID_VIEW_STATUS_BAR);
  Main()->DoUpdate(ID_VIEW_STATUS_BAR, &check);
  EXPECT_EQ(check.GetCheck(), 0);

  Command(ID_VIEW_TOOLBAR);
  EXPECT_TRUE(Main()->m_wndToolBar.isHidden());
  Command(ID_VIEW_TOOLBAR);
  EXPECT_FALSE(Main()->m_wndToolBar.isHidden());

  // Neither picture was changed, so two closes empty the main window without a question.
  Command(ID_FILE_CLOSE);
  Command(ID_FILE_CLOSE);
  ASSERT_TRUE(Children().empty());
  CCmdUI none(ID_VIEW_STATUS_BAR);
  // With no picture window there is no status bar to act on: the update goes unhandled and the
  // command ends up disabled.
  EXPECT_FALSE(Main()->DoUpdate(ID_VIEW_STATUS_BAR, &none));  // nothing to toggle
  EXPECT_FALSE(none.IsEnabled());
}

TEST_F(AppTest, PromptsGoToTheActiveWindowsFirstPane) {
  ASSERT_TRUE(Start());
  CStatusBar& bar = Active()->m_wndStatusBar;
  // Hovering over the action is enough to bring up its prompt; the menu need not be open.
  Main()->FindMenuAction(ID_FILE_NEW)->hover();
  EXPECT_EQ(bar.GetPaneText(0), "Create a new document");
  Main()->FindMenuAction(ID_START_SERVER)->hover();
  // A command without a prompt clears the pane, so the text of the item hovered before does not
  // linger.
  EXPECT_EQ(bar.GetPaneText(0), "");  // no prompt string
  // Hiding the menu ends the prompting and puts the idle text back.
  emit Main()->menuBar()->actions()[0]->menu()->aboutToHide();
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
}

TEST_F(AppTest, PaletteNotificationsReachTheViews) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Main()->OnQueryNewPalette(), 1);
  Main()->OnPaletteChanged(nullptr);  // nothing to realise here; it must simply pass
  Command(ID_FILE_CLOSE);
  // The result tells whether a picture window took the notification: 1 with one open, 0 after it
  // has closed.
  EXPECT_EQ(Main()->OnQueryNewPalette(), 0);
}

TEST_F(AppTest, AWindowDraggedOutOfTheAreaBringsUpScrollBars) {
  ASSERT_TRUE(Start());
  Main()->resize(800, 600);
  QApplication::processEvents();
  QMdiSubWindow* sub = Active()->GetSubWindow();
  // Both coordinates lie beyond the 800 by 600 main window, so a scroll range is needed in each
  // direction.
  sub->move(2000, 1500);
  QApplication::processEvents();
  QMdiArea* area = Main()->GetMdiArea();
  EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
}

TEST_F(AppTest, CascadeTileAndArrangeKeepEveryWindow) {
  ASSERT_TRUE(Start());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  for (unsigned id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
    EXPECT_TRUE(Command(id));
    // Three windows: the one from Start and the two just added. Each command may move them but
    // must not close any.
    EXPECT_EQ(Children().size(), 3u);
  }
  // Tiled windows do not overlap.
  const auto subs = Main()->GetMdiArea()->subWindowList();
  // Arrange ran after Tile, so this also shows that it left the tiled windows apart. The first two
  // of the three are compared.
  EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
}

}  // namespace

namespace {

// A picture window that notes where it was moved to.
class CMovedFrame : public CChildFrame {
 public:
  void OnMove(int x, int y) override {
    // The base handler runs first, so the frame still does its normal work on a move.
    CChildFrame::OnMove(x, y);
    moves.push_back(QPoint(x, y));
  }
  // Static because the template creates the frame itself, which leaves the test no object to ask.
  static inline std::vector<QPoint> moves;
};

TEST_F(AppTest, MovingAPictureWindowReachesItsMoveHandler) {
  ASSERT_TRUE(Start());
  auto* tmpl = new CMultiDocTemplate(
      132, [] { return new CQuorvelDoc(); }, [] { return new CMovedFrame(); },
      [] { return new CCanvasView(); });
  app->AddDocTemplate(tmpl);
  ASSERT_NE(tmpl->OpenDocumentFile({}), nullptr);
  QApplication::processEvents();
  // Opening and placing the window may already have reported moves; they are dropped so that what
  // follows comes from the move below.
  CMovedFrame::moves.clear();
  Active()->GetSubWindow()->move(37, 21);
  QApplication::processEvents();
  ASSERT_FALSE(CMovedFrame::moves.empty());
  // The last entry is compared, so extra notifications before the final position do no harm.
  EXPECT_EQ(CMovedFrame::moves.back(), QPoint(37, 21));
}

TEST_F(AppTest, PrintSetupShowsThePrinterDialog) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Command(ID_FILE_PRINT_SETUP));
  // ASSERT, since the next line reads element 0 and would be out of range if no dialog had been
  // shown.
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown()[0].kind, CScriptedModalService::Shown::printSetup);
}

TEST_F(AppTest, WhatPrintSetupChoosesIsThePrinterThatPrintingUses) {
  ASSERT_TRUE(Start());
  const QString pdf = QString::fromStdString(Path("setup.pdf"));
  modal.QueuePrintAnswer([&](QPrinter& p) {
    p.setOutputFileName(pdf);  // a printer of its own choosing, as the dialog offers
    p.setPageOrientation(QPageLayout::Landscape);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_FILE_PRINT_SETUP));
  // The second script changes nothing: it reads the printer that printing hands over, which has to
  // carry the file name and orientation set in Print Setup. Cancel then ends the command without
  // printing.
  modal.QueuePrintAnswer([&](QPrinter& p) {
    EXPECT_EQ(p.outputFileName(), pdf);
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    return IDCANCEL;
  });
  // True although the dialog was cancelled: the result says that the command was handled, not that
  // a page was printed.
  EXPECT_TRUE(Command(ID_FILE_PRINT));
  ASSERT_EQ(modal.GetShown().size(), 2u);
  EXPECT_EQ(modal.GetShown()[0].kind, CScriptedModalService::Shown::printSetup);
  EXPECT_EQ(modal.GetShown()[0].answer, IDOK);
  EXPECT_EQ(modal.GetShown()[1].kind, CScriptedModalService::Shown::printDialog);
}

}  // namespace
