// CCanvasView: the grid over the picture and the reference image under it, this window's
// own and on screen only.

#include <algorithm>

#include "app_ids/resource_ids.h"
#include "framework/cmd_ui.h"
#include "model/picture.h"
#include "view/canvas_view.h"
#include "view_renderer/canvas_renderer.h"
#include "view_renderer/grid_overlay.h"

// Holds this window's grid and reference image settings and blends both into pixels that are
// already painted. The setters store a setting and invalidate the window, and DrawGuides applies
// it when an area is next painted.
void CCanvasView::RegisterGuideCommands() {
  OnCommand(ID_VIEW_GRID, [this] { SetGridShown(!m_bGridShown); });
  OnUpdateCommand(ID_VIEW_GRID, [this](CCmdUI* ui) {
    ui->Enable(GetGrid() != nullptr);
    ui->SetCheck(m_bGridShown ? 1 : 0);
  });
}

void CCanvasView::SetGridShown(bool shown) {
  if (shown == m_bGridShown) return;
  m_bGridShown = shown;
  Invalidate(false);
}

void CCanvasView::SetGridSpacing(int cells) {
  // Clamped before the comparison, so a request beyond the limit already in force changes nothing
  // and repaints nothing.
  const int spacing = std::clamp(cells, CGridOverlay::kMinSpacing, CGridOverlay::kMaxSpacing);
  if (spacing == m_nGridSpacing) return;
  m_nGridSpacing = spacing;
  if (m_bGridShown) Invalidate(false);
}

void CCanvasView::SetReferenceImage(const QImage& image, int opacity, const QString& source) {
  m_reference.Set(image, opacity, source);
  FitReference();
  Invalidate(false);
}

void CCanvasView::FitReference() {
  const CPicture* picture = GetPicture();
  if (!m_reference.IsShown() || picture == nullptr || !picture->grid || !picture->font) return;
  RenderStyle own = ScreenStyle();
  // Fitted at the smallest zoom whatever the window shows, so the fit depends on the picture and
  // not on m_nZoom, which DrawGuides hands to Blend separately.
  own.zoom = RenderStyle::kMinZoom;
  const PixelRect area = CCanvasRenderer::PictureArea(*picture->grid, *picture->font, own);
  m_reference.Fit(area.Width(), area.Height());
}

void CCanvasView::DrawGuides(const PixelRect& area, std::uint8_t* bits, std::size_t bytesPerLine) const {
  // The image goes first, so that the grid lines lie over it.
  m_reference.Layer().Blend(area, m_nZoom, bits, bytesPerLine);
  if (m_bGridShown) CGridOverlay(m_nGridSpacing, m_nCellWidth, m_nCellHeight).Draw(area, bits, bytesPerLine);
}
