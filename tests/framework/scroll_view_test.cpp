// The scroll view: clamped positions, 32-bit ranges, the clip box in picture pixels and
// the strips outside the picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "framework/dc.h"
#include "stand_in_view.h"

namespace {

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(200, 100);
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.GetClientRect(), QRect(0, 0, 200, 100));
  }
  CStandInView view;
};

struct ClampCase {
  QSize total;
  QPoint request;
  QPoint expected;
};

class ClampTest : public ScrollTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ClampTest, PositionStaysWithinZeroAndTotalMinusClient) {
  const ClampCase& c = GetParam();
  view.SetScrollSizes(MM_TEXT, c.total, QSize(640, 400), QSize(8, 16));
  view.ScrollToPosition(c.request);
  EXPECT_EQ(view.GetScrollPosition(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ClampTest,
    ::testing::Values(ClampCase{{640, 3200}, {10, 20}, {10, 20}},
                      ClampCase{{640, 3200}, {-5, -7}, {0, 0}},
                      ClampCase{{640, 3200}, {1000, 5000}, {440, 3100}},
                      ClampCase{{100, 50}, {30, 30}, {0, 0}},  // client larger than picture
                      // A picture far taller than 65535 pixels scrolls to its last rows.
                      ClampCase{{640, 16 * 65535}, {0, 16 * 65535}, {0, 16 * 65535 - 100}}));

TEST_F(ScrollTest, DraggingTheThumbToItsEndShowsTheLastRows) {
  view.SetScrollSizes(MM_TEXT, QSize(640, 16 * 5000), QSize(640, 400), QSize(8, 16));
  QScrollBar* bar = view.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 16 * 5000 - 100);
  bar->setSliderPosition(bar->maximum());  // what a drag to the end does
  EXPECT_EQ(view.GetScrollPosition().y(), 16 * 5000 - 100);
}

TEST_F(ScrollTest, DrawingSeesTheRepaintAreaInPicturePixels) {
  view.SetScrollSizes(MM_TEXT, QSize(640, 3200), QSize(640, 400), QSize(8, 16));
  view.ScrollToPosition(QPoint(24, 48));
  view.clipBoxes.clear();
  view.RenderClient(QRect(10, 5, 30, 20));
  ASSERT_EQ(view.clipBoxes.size(), 1u);
  EXPECT_EQ(view.clipBoxes[0], QRect(34, 53, 30, 20));
}

class OutsideView : public CStandInView {
 public:
  BOOL OnEraseBkgnd(CDC* pDC) override {
    FillOutsideRect(pDC, Qt::red);
    return 1;
  }
  void OnDraw(CDC*) override {}
};

TEST(ScrollView, FillOutsideRectPaintsOnlyTheStripsBesideAndBelowThePicture) {
  OutsideView view;
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(200, 100);
  view.show();
  QApplication::processEvents();
  view.SetScrollSizes(MM_TEXT, QSize(50, 30));
  const QImage image = view.RenderClient(view.GetClientRect());
  EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));  // the picture: OnDraw's to paint
  EXPECT_EQ(image.pixel(49, 29), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(50, 10), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(10, 30), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(199, 99), qRgb(255, 0, 0));
}

}  // namespace
