#pragma once
// What a print job carries from the print dialog to the view's printing hooks.

#include <QRect>

class QPrinter;

class CPrintInfo {
 public:
  explicit CPrintInfo(QPrinter* printer, bool preview = false)
      : m_pPrinter(printer), m_bPreview(preview) {}

  QPrinter* m_pPrinter;
  bool m_bPreview;
  unsigned m_nMinPage = 1;
  unsigned m_nMaxPage = 1;
  unsigned m_nCurPage = 1;
  QRect m_rectDraw;  // the page's drawable area in printer pixels
};
