/*
 * Builds a document with one view for each test and gives the tests short ways to drive and read
 * it. Added views join one list, which teardown empties before it closes the document. Grid reads
 * go through the document, cursor reads through the first view.
 */
#include "canvas_view_fixture.h"

#include <QApplication>
#include <QScrollBar>

#include "doc/quorvel_doc.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/canvas_view.h"

void CanvasViewTest::SetUp() {
  m_pDoc = new CQuorvelDoc;
  m_pDoc->m_bAutoDelete = false;  // the fixture closes it after its views are gone
  ASSERT_TRUE(m_pDoc->OnNewDocument());
  m_pView = AddView();
  SetClientSize(600, 400);
}

void CanvasViewTest::TearDown() {
  // Views go while auto-delete is still off, so the document outlives them for the closing call.
  for (CCanvasView* view : m_views) delete view;
  m_views.clear();
  m_pDoc->m_bAutoDelete = true;
  m_pDoc->OnCloseDocument();
}

CCanvasView* CanvasViewTest::AddView() {
  auto* view = new CCanvasView;
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_pDoc->AddView(view);
  view->OnInitialUpdate();
  view->show();
  m_views.push_back(view);
  return view;
}

void CanvasViewTest::SetClientSize(CCanvasView* view, int width, int height) {
  const QSize want(width, height);
  // The window system may take a round or two to apply a resize; a few tries suffice.
  for (int attempt = 0; attempt < 10 && view->GetClientRect().size() != want; ++attempt) {
    // Adds the client area's shortfall to the outer size, so scroll bars need no measuring: client
    // 585 wide, 600 wanted, grows the view by 15.
    view->resize(view->size() + want - view->GetClientRect().size());
    QApplication::processEvents();
  }
  ASSERT_EQ(view->GetClientRect().size(), want);
}

void CanvasViewTest::Run(unsigned id, CCanvasView* view) {
  ASSERT_TRUE((view ? view : m_pView)->OnCmdMsg(id, nullptr)) << "no handler for " << id;
}

void CanvasViewTest::Place(int col, int row) {
  // Sets the fields directly, with no range check or scrolling.
  m_pView->m_nCursorCol = col;
  m_pView->m_nCursorRow = row;
}

QPoint CanvasViewTest::Scroll() const { return m_pView->GetScrollPosition(); }

QPoint CanvasViewTest::Cursor() const { return {m_pView->m_nCursorCol, m_pView->m_nCursorRow}; }

CCellGrid& CanvasViewTest::Grid() const { return *m_pDoc->GetPicture()->grid; }

std::vector<cell> CanvasViewTest::Row(int y) const {
  std::vector<cell> row;
  for (int x = 0; x < Grid().width; ++x) row.push_back(Grid().GetCell(x, y));
  return row;
}

cell CanvasViewTest::DistinctCell(int x, int y) {
  // Cell (5, 6) gets attribute 5 + 18 = 0x17 and character 33 + 47 = 80; characters stay within 33
  // to 232.
  return MakeCell((x + 3 * y) & 0xFF, 33 + (x + 7 * y) % 200);
}

void CanvasViewTest::FillDistinct() {
  for (int y = 0; y < Grid().height; ++y)
    for (int x = 0; x < Grid().width; ++x) Grid().SetCell(x, y, DistinctCell(x, y));
}
