// The grid over the picture and the reference image under it, as the window shows them:
// where they fall in its pixels at any zoom and scroll, that they are the window's own
// (another window on the picture shows neither) and never the picture's (the export and
// the document are as before).

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "app_ids/resource_ids.h"
#include "canvas_view_fixture.h"
#include "doc/quorvel_doc.h"
#include "model/cell_grid.h"
#include "model/picture.h"
#include "view/canvas_view.h"
#include "view_renderer/grid_overlay.h"
#include "view_renderer/png_export.h"
#include "view_renderer/reference_layer.h"

namespace {

class GuidesViewTest : public CanvasViewTest {
 protected:
  void SetUp() override {
    CanvasViewTest::SetUp();
    FillDistinct();
  }
  QImage Shown(CCanvasView* view = nullptr) {
    CCanvasView* v = view ? view : m_pView;
    return v->RenderClient(v->GetClientRect());
  }
  std::vector<std::uint8_t> Exported() const {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const CPicture& picture = *m_pDoc->GetPicture();
    CPngExport::Write(*picture.grid, *picture.font, *picture.palette, RenderStyle::Of(picture),
                      [&](const std::uint8_t* b, std::size_t n) {
                        bytes.insert(bytes.end(), b, b + n);
                        return true;
                      },
                      error);
    return bytes;
  }
};

std::uint32_t Rgb(const QImage& image, int x, int y) { return 0xFF000000u | image.pixel(x, y); }

TEST_F(GuidesViewTest, TheGridIsALineEveryNCellsOverThePictureAtAnyZoomAndScroll) {
  const struct {
    int zoom, spacing;
    QPoint scroll;
  } cases[] = {{1, 4, {0, 0}}, {2, 3, {0, 0}}, {1, 5, {40, 100}}, {3, 2, {100, 250}}};
  for (const auto& c : cases) {
    m_pView->SetGridShown(false);
    m_pView->SetZoom(c.zoom);
    m_pView->ScrollToPosition(c.scroll);
    const QPoint s = Scroll();
    const QImage before = Shown();
    Run(ID_VIEW_GRID);
    m_pView->SetGridSpacing(c.spacing);
    ASSERT_TRUE(m_pView->IsGridShown());
    const QImage after = Shown();
    const int stepX = c.spacing * 8 * c.zoom, stepY = c.spacing * 16 * c.zoom;
    int onLines = 0;
    for (int y = 0; y < after.height(); y += 3)
      for (int x = 0; x < after.width(); ++x) {
        // Lines lie where the picture has them, wherever it is scrolled to.
        const bool on = (x + s.x()) % stepX == 0 || (y + s.y()) % stepY == 0;
        onLines += on ? 1 : 0;
        ASSERT_EQ(Rgb(after, x, y), on ? CGridOverlay::Shade(Rgb(before, x, y)) : Rgb(before, x, y))
            << "zoom " << c.zoom << " at " << x << "," << y;
      }
    EXPECT_GT(onLines, 0);
  }
}

TEST_F(GuidesViewTest, TheReferenceImageLiesUnderThePictureScaledToItsPixels) {
  // An image of the picture's own shape, a colour per quarter, at a tenth of its size.
  QImage image(64, 320, QImage::Format_RGB32);
  const QRgb quarters[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, quarters[(y >= 160 ? 2 : 0) + (x >= 32 ? 1 : 0)]);
  const struct {
    int zoom;
    QPoint picturePoint;  // in the picture's own pixels, well inside a quarter
    int quarter;
  } cases[] = {{1, {100, 50}, 0}, {1, {500, 1000}, 1}, {2, {100, 2000}, 2}, {2, {600, 3150}, 3}};
  for (const auto& c : cases) {
    m_pView->SetReferenceImage(QImage(), 0);
    m_pView->SetZoom(c.zoom);
    const QPoint at = c.picturePoint * c.zoom;
    m_pView->ScrollToPosition(at - QPoint(100, 100));
    const QPoint client = at - Scroll();
    const QImage before = Shown();
    m_pView->SetReferenceImage(image, 25);
    const QImage after = Shown();
    EXPECT_EQ(Rgb(after, client.x(), client.y()),
              CReferenceLayer::Mix(Rgb(before, client.x(), client.y()), quarters[c.quarter], 25))
        << "zoom " << c.zoom << " at " << c.picturePoint.x() << "," << c.picturePoint.y();
  }
}

TEST_F(GuidesViewTest, AnImageOfAnotherShapeKeepsItsShapeFromTheTopLeft) {
  QImage square(50, 50, QImage::Format_RGB32);
  square.fill(0xFF00FFFF);
  m_pView->SetReferenceImage(square, 40);
  EXPECT_EQ(m_pView->GetReferenceImage().Layer().Width(), 640);
  EXPECT_EQ(m_pView->GetReferenceImage().Layer().Height(), 640);
  m_pView->SetReferenceImage(QImage(), 0);
  const QImage plain = Shown();
  m_pView->SetReferenceImage(square, 40);
  const QImage shown = Shown();
  EXPECT_EQ(Rgb(shown, 30, 40), CReferenceLayer::Mix(Rgb(plain, 30, 40), 0xFF00FFFF, 40));
  m_pView->ScrollToPosition(QPoint(0, 700));  // below the image the picture is as it is
  const QImage belowShown = Shown();
  EXPECT_EQ(m_pView->GetReferenceImage().Opacity(), 40);
  m_pView->SetReferenceImage(QImage(), 0);
  EXPECT_EQ(Shown(), belowShown);
}

TEST_F(GuidesViewTest, TheyAreTheWindowsOwnAndNeverThePictures) {
  const std::vector<std::uint8_t> exported = Exported();
  CCanvasView* other = AddView();
  SetClientSize(other, 600, 400);
  const QImage otherBefore = Shown(other);
  m_pDoc->SetModifiedFlag(false);
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(0xFFFF00FF);
  m_pView->SetGridShown(true);
  m_pView->SetReferenceImage(image, 10);
  EXPECT_NE(Shown(), Shown(other));
  EXPECT_EQ(Shown(other), otherBefore);
  EXPECT_FALSE(other->IsGridShown());
  EXPECT_FALSE(other->GetReferenceImage().IsShown());
  EXPECT_EQ(Exported(), exported);
  EXPECT_FALSE(m_pDoc->IsModified());
  EXPECT_FALSE(m_pDoc->Core().CanUndo());
}

}  // namespace
