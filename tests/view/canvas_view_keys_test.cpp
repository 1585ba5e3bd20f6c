// Real key presses on a canvas view inside a child frame of a main frame, with the
// program's key tables: the canvas table first, then the main table, then a character
// for OnChar.

#include <gtest/gtest.h>

#include <QKeyCombination>
#include <QTest>
#include <memory>

#include "app/child_frame.h"
#include "app_ids/resource_ids.h"
#include "app/resources.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/key_dispatcher.h"
#include "framework/mdi_child_wnd.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/win_app.h"
#include "model/cell_grid.h"
#include "model/code_page_437.h"
#include "model/picture.h"
#include "support/scripted_modal_service.h"
#include "view/canvas_view.h"

namespace {

// The canvas windows' key bindings as the program's resources declare them (the
// application's own tables are tested with the application); enough of the main table
// to show that the canvas table comes first and that main-table keys type nothing.
class CanvasKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CKeyDispatcher::SetTextEncoder(UnicodeToCp437);  // as the application installs it
    m_app = std::make_unique<CWinApp>("Quorvel");
    LoadQuorvelResources(m_app->GetResources());  // the program's own key tables
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(IDR_MAINFRAME));
    m_app->m_pMainWnd = main;
    auto* tmpl = new CMultiDocTemplate(
        IDR_ANSITYPE, [] { return new CQuorvelDoc; }, [] { return new CChildFrame; },
        [] { return new CCanvasView; });
    m_app->AddDocTemplate(tmpl);
    main->resize(900, 700);
    main->show();
    m_pDoc = dynamic_cast<CQuorvelDoc*>(tmpl->OpenDocumentFile(""));
    ASSERT_NE(m_pDoc, nullptr);
    m_pView = dynamic_cast<CCanvasView*>(m_pDoc->GetViews().at(0));
    ASSERT_NE(m_pView, nullptr);
  }

  void TearDown() override {
    if (m_pDoc) m_pDoc->SetModifiedFlag(false);  // closing asks nothing
    m_app.reset();
  }

  CCellGrid& Grid() const { return *m_pDoc->GetPicture()->grid; }
  QPoint Cursor() const { return {m_pView->m_nCursorCol, m_pView->m_nCursorRow}; }

  CScriptedModalService m_modal;
  std::unique_ptr<CWinApp> m_app;
  CQuorvelDoc* m_pDoc = nullptr;
  CCanvasView* m_pView = nullptr;
};

TEST_F(CanvasKeysTest, BoundKeysRunTheirCommandsAndOtherKeysTypeTheirCode) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int typed;  // the code typed at (3, 2), or -1 when nothing is typed
    QPoint cursor;
    const char* text = nullptr;  // what the key types, when not QTest's own guess
  } cases[] = {
      {Qt::Key_Right, Qt::NoModifier, -1, {4, 2}},
      {Qt::Key_Down, Qt::NoModifier, -1, {3, 3}},
      {Qt::Key_End, Qt::NoModifier, -1, {79, 2}},
      {Qt::Key_PageDown, Qt::ControlModifier, -1, {3, 199}},
      {Qt::Key_Return, Qt::NoModifier, -1, {0, 3}},
      {Qt::Key_Enter, Qt::KeypadModifier, -1, {0, 3}},
      {Qt::Key_Backspace, Qt::NoModifier, -1, {2, 2}},
      {Qt::Key_A, Qt::NoModifier, 'a', {4, 2}},
      {Qt::Key_Eacute, Qt::NoModifier, 0x82, {4, 2}, "\u00e9"},  // typed as code page 437
      {Qt::Key_A, Qt::ShiftModifier, 'A', {4, 2}, "A"},
      {Qt::Key_F4, Qt::NoModifier, 0xDB, {4, 2}},
      {Qt::Key_F12, Qt::NoModifier, 0xB0, {4, 2}},
      {Qt::Key_F6, Qt::NoModifier, 0xB0, {4, 2}},  // the canvas table wins over the main one
      {Qt::Key_Tab, Qt::NoModifier, 9, {4, 2}},
      {Qt::Key_Escape, Qt::NoModifier, 27, {4, 2}},
      {Qt::Key_A, Qt::ControlModifier, 1, {4, 2}},
      {Qt::Key_B, Qt::ControlModifier, 2, {4, 2}},
      {Qt::Key_Return, Qt::ShiftModifier, 13, {4, 2}},
      {Qt::Key_Backspace, Qt::ShiftModifier, 8, {4, 2}},
      {Qt::Key_F1, Qt::AltModifier, -1, {3, 2}},  // taken by the canvas table, no handler
      {Qt::Key_F10, Qt::ControlModifier, -1, {3, 2}},
      {Qt::Key_Z, Qt::ControlModifier, -1, {3, 2}},  // taken by the main table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeyCombination(c.mods, c.key).toCombined());
    Grid().Fill(0x07, 'o');
    m_pView->m_nCursorCol = 3;
    m_pView->m_nCursorRow = 2;
    if (c.text) {
      QTest::sendKeyEvent(QTest::Click, m_pView, c.key, QString::fromUtf8(c.text), c.mods);
    } else {
      QTest::keyClick(m_pView, c.key, c.mods);
    }
    EXPECT_EQ(Cursor(), c.cursor);
    // Every cell holds 'o' beforehand, so a key that types nothing leaves 'o' there.
    EXPECT_EQ(Grid().GetCharacter(3, 2), c.typed >= 0 ? c.typed : 'o');
  }
}

TEST_F(CanvasKeysTest, TheStatusBarPositionPaneFollowsTheCursor) {
  auto* frame = dynamic_cast<CChildFrame*>(m_pView->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  const int pane = frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_POSITION);
  frame->OnUpdateFrameUI();
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(pane), "0,0");
  QTest::keyClick(m_pView, Qt::Key_End);
  for (int i = 0; i < 24; ++i) QTest::keyClick(m_pView, Qt::Key_Down);
  frame->OnUpdateFrameUI();
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(pane), "79,24");
}

TEST_F(CanvasKeysTest, CtrlLRunsLoad) {
  m_modal.QueueFileCancel();
  QTest::keyClick(m_pView, Qt::Key_L, Qt::ControlModifier);
  ASSERT_EQ(m_modal.GetShown().size(), 1u);
  EXPECT_EQ(m_modal.GetShown()[0].kind, CScriptedModalService::Shown::fileDialog);
  EXPECT_EQ(Grid().GetCell(0, 0), kBlankCell);
}

TEST_F(CanvasKeysTest, ColourAndInsertKeysChangeTheirStateOnly) {
  QTest::keyClick(m_pView, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(m_pView, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Grid().currentAttribute, 0x18);
  QTest::keyClick(m_pView, Qt::Key_Insert);
  EXPECT_TRUE(m_pView->m_bInsertMode);
  QTest::keyClick(m_pView, Qt::Key_Return);  // now inserts a blank row below row 0
  EXPECT_EQ(Cursor(), QPoint(0, 1));
  EXPECT_TRUE(m_pDoc->IsModified());
}

}  // namespace
