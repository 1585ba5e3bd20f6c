#pragma once
// A document with a new 80 x 200 picture and one canvas view on it, shown headless with
// both scroll bars always on, so the client size is exactly what a test sets.

#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <string>
#include <vector>

#include "model/cell.h"

class CCanvasView;
class CCellGrid;
class CQuorvelDoc;

// Remembers the regions a viewport is asked to paint.
class CPaintLog : public QObject {
 public:
  explicit CPaintLog(QWidget* viewport) { viewport->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
  QRegion painted;
};

class CanvasViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A further view on the same document, owned by the fixture.
  CCanvasView* AddView();
  static void SetClientSize(CCanvasView* view, int width, int height);
  void SetClientSize(int width, int height) { SetClientSize(m_pView, width, height); }

  // Runs a command through the view's routing, as a key or menu item would.
  void Run(unsigned id, CCanvasView* view = nullptr);
  void Place(int col, int row);
  QPoint Scroll() const;
  QPoint Cursor() const;

  CCellGrid& Grid() const;
  // The cell values of row y, for whole-row comparisons.
  std::vector<cell> Row(int y) const;
  // Gives every cell of the picture its own value, so moved cells can be traced.
  void FillDistinct();
  static cell DistinctCell(int x, int y);

  CQuorvelDoc* m_pDoc = nullptr;
  CCanvasView* m_pView = nullptr;
  std::vector<CCanvasView*> m_views;
};
