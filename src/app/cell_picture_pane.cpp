/*
 * Renders a grid of cells through the canvas renderer into an image that the scrolled label shows
 * at its own size and that callers can read back.
 */
#include "app/cell_picture_pane.h"

#include <QLabel>
#include <QPixmap>

#include "model/picture.h"
#include "view_renderer/canvas_renderer.h"

CCellPicturePane::CCellPicturePane(QWidget* parent) : QScrollArea(parent), m_pLabel(new QLabel) {
  setBackgroundRole(QPalette::Dark);
  m_pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWidget(m_pLabel);
}

void CCellPicturePane::Clear() {
  m_image = QImage();
  m_pLabel->clear();
  m_pLabel->resize(0, 0);
}

void CCellPicturePane::Show(const CCellGrid& grid, const CPicture& look) {
  // Cleared first, so that either early return below leaves the pane empty.
  Clear();
  if (!look.font || !look.palette) return;
  const RenderStyle style = RenderStyle::Of(look);
  const PixelRect area = CCanvasRenderer::PictureArea(grid, *look.font, style);
  if (area.IsEmpty()) return;
  const CRenderBuffer pixels = CCanvasRenderer::Render(grid, *look.font, *look.palette, style, area);
  // This QImage only borrows the memory of pixels, which is gone when Show returns; copy gives
  // m_image bytes of its own.
  m_image = QImage(pixels.Bits(), pixels.Width(), pixels.Height(), static_cast<qsizetype>(pixels.BytesPerLine()),
                   QImage::Format_BGR888)
                .copy();
  m_pLabel->setPixmap(QPixmap::fromImage(m_image));
  m_pLabel->resize(m_image.size());
}
