// CCanvasView: the zoom, the blink of characters whose attribute has bit 7 in blink
// mode, and the cell under a point of the window.

#include <QWheelEvent>
#include <algorithm>

#include "app_ids/resource_ids.h"
#include "framework/cmd_ui.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/canvas_view.h"

namespace {

constexpr int kWheelStep = 120;  // one notch of a wheel, in eighths of a degree

}  // namespace

void CCanvasView::RegisterZoomCommands() {
  OnCommand(ID_VIEW_ZOOM_IN, [this] { OnZoomIn(); });
  OnCommand(ID_VIEW_ZOOM_OUT, [this] { OnZoomOut(); });
  OnCommand(ID_VIEW_ACTUAL_SIZE, [this] { OnActualSize(); });
  OnUpdateCommand(ID_VIEW_ZOOM_IN, [this](CCmdUI* ui) { ui->Enable(m_nZoom < GetLargestZoom()); });
  OnUpdateCommand(ID_VIEW_ZOOM_OUT, [this](CCmdUI* ui) { ui->Enable(m_nZoom > RenderStyle::kMinZoom); });
  OnUpdateCommand(ID_VIEW_ACTUAL_SIZE, [this](CCmdUI* ui) { ui->Enable(m_nZoom != RenderStyle::kMinZoom); });
}

RenderStyle CCanvasView::ScreenStyle() const {
  const CPicture* picture = GetPicture();
  RenderStyle style = picture ? RenderStyle::Of(*picture) : RenderStyle{};
  style.zoom = m_nZoom;
  style.blinkShown = m_bBlinkShown;
  return style;
}

int CCanvasView::GetLargestZoom() const {
  const CPicture* picture = GetPicture();
  if (!picture || !picture->grid || !picture->font) return RenderStyle::kMaxZoom;
  return RenderStyle::Of(*picture).LargestZoomFor(*picture->font, picture->grid->width, picture->grid->height);
}

void CCanvasView::SetZoom(int zoom) {
  zoom = std::clamp(zoom, RenderStyle::kMinZoom, GetLargestZoom());
  if (zoom == m_nZoom) return;
  if (!FollowPicture()) {
    m_nZoom = zoom;
    return;
  }
  // Where the cursor cell stands in the window, so it stands there again after.
  const QPoint s = GetScrollPosition();
  const QPoint at(m_nCursorCol * m_nCellWidth - s.x(), m_nCursorRow * m_nCellHeight - s.y());
  m_nZoom = zoom;
  FollowPicture();
  ScrollToPosition(QPoint(m_nCursorCol * m_nCellWidth - at.x(), m_nCursorRow * m_nCellHeight - at.y()));
  EnsureCursorVisible();
  Invalidate();
}

void CCanvasView::wheelEvent(QWheelEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) {
    m_nWheelZoom = 0;
    CScrollView::wheelEvent(e);
    return;
  }
  // Fine-grained wheels and touch pads send parts of a notch: a step a whole notch.
  m_nWheelZoom += e->angleDelta().y();
  for (; m_nWheelZoom >= kWheelStep; m_nWheelZoom -= kWheelStep) OnZoomIn();
  for (; m_nWheelZoom <= -kWheelStep; m_nWheelZoom += kWheelStep) OnZoomOut();
  e->accept();
}

void CCanvasView::FollowBlinkMode(const CPicture& picture) {
  if (picture.iceColours) {
    m_blinkTimer.stop();
    m_bBlinkShown = true;
  } else if (!m_blinkTimer.isActive()) {
    m_blinkTimer.start();
  }
}

void CCanvasView::OnBlinkTimer() {
  const CPicture* picture = GetPicture();
  const CCellGrid* grid = GetGrid();
  if (!grid || m_nCellWidth <= 0 || m_nCellHeight <= 0) return;
  // A tick that was on its way when the picture went over to iCE colours changes nothing.
  if (picture->iceColours) {
    m_bBlinkShown = true;
    return;
  }
  m_bBlinkShown = !m_bBlinkShown;
  // Only the cells on screen that blink change.
  const QPoint s = GetScrollPosition();
  const QRect client = GetClientRect();
  const int left = std::max(0, s.x() / m_nCellWidth);
  const int top = std::max(0, s.y() / m_nCellHeight);
  const int right = std::min(grid->width, (s.x() + client.width()) / m_nCellWidth + 1);
  const int bottom = std::min(grid->height, (s.y() + client.height()) / m_nCellHeight + 1);
  std::vector<cell> row(static_cast<std::size_t>(std::max(0, right - left)));
  for (int y = top; y < bottom; ++y) {
    grid->GetRow(left, y, row.data(), right - left);
    for (int x = left; x < right;) {
      if ((CellAttribute(row[static_cast<std::size_t>(x - left)]) & 0x80) == 0) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < right && (CellAttribute(row[static_cast<std::size_t>(x - left)]) & 0x80) != 0) ++x;
      RepaintCells(from, y, x - 1, y, false);
    }
  }
}
