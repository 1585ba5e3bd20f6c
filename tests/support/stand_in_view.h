/*
 * Overrides the scroll view's drawing and input handlers so that each call leaves a trace in a
 * public list or counter, in the order of arrival. Tests drive the framework and then read these
 * members; nothing here resets them.
 */
#pragma once
// A plain view for framework tests: paints one colour, remembers what reached it.

#include <QColor>
#include <QPainter>
#include <vector>

#include "framework/dc.h"
#include "framework/scroll_view.h"

class CStandInView : public CScrollView {
 public:
  void OnDraw(CDC* pDC) override {
    clipBoxes.push_back(pDC->GetClipBox());
    pDC->FillSolidRect(pDC->GetClipBox(), fill);
  }
  void OnChar(unsigned ch, unsigned, unsigned) override { chars.push_back(ch); }
  void OnLButtonDown(unsigned, QPoint p) override { clicks.push_back(p); }
  void OnInvalidateCells(const CellRect& r) override { invalidated.push_back(r); }
  // Answers 0 for every message and does not pass it on to the base class.
  long OnMessage(unsigned message, quintptr wParam, qintptr) override {
    messages.push_back({message, wParam});
    return 0;
  }
  void OnUpdate(CView*, long, void*) override { ++updates; }

  QColor fill = Qt::darkCyan;
  std::vector<QRect> clipBoxes;
  std::vector<unsigned> chars;
  std::vector<QPoint> clicks;
  std::vector<CellRect> invalidated;
  std::vector<std::pair<unsigned, quintptr>> messages;
  int updates = 0;
};
