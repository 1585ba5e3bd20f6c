// The scroll view: clamped positions, 32-bit ranges, the clip box in picture pixels,
// the strips outside the picture and the bars that follow the window size.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>

#include "framework/dc.h"
#include "support/stand_in_view.h"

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

// The bars follow the window size alone, whatever was shown before: a window that holds
// the whole picture shows none, even when it grew out of a size that needed both. They are
// right as soon as the resize is done, not only after a later layout.
TEST(ScrollView, BarsShowExactlyWhenThereIsSomethingToScroll) {
  CStandInView view;
  view.resize(300, 200);
  // As a picture window gets its picture: sizes set before the window is first shown.
  view.SetScrollSizes(MM_TEXT, QSize(640, 400), QSize(640, 400), QSize(8, 16));
  QScrollBar* h = view.horizontalScrollBar();
  QScrollBar* v = view.verticalScrollBar();
  const int e = v->sizeHint().width();  // what one bar takes, as the style has it
  ASSERT_EQ(h->sizeHint().height(), e);
  const struct {
    QSize window;
    bool hBar, vBar;
  } steps[] = {
      {{700, 500}, false, false},  // first shown at this size
      {{600, 300}, true, true},
      {{640, 400}, false, false},  // an exact fit, reached from a size with both bars
      {{639, 400}, true, true},    // one column short: that bar takes a row's room too
      {{700, 400}, false, false},
      {{700, 390}, false, true},   // the vertical bar leaves room enough for the width
      {{640 + e, 390}, false, true},
      {{640 + e - 1, 390}, true, true},  // ... and here it does not
      {{645, 401}, false, false},
      {{639, 400 + e - 1}, true, true},
      {{639, 400 + e}, true, false},
      {{700, 500}, false, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.window.width() << " x " << step.window.height());
    view.resize(step.window);
    view.show();  // the first time: Qt sends the pending resize now
    const QSize client(step.window.width() - (step.vBar ? e : 0),
                       step.window.height() - (step.hBar ? e : 0));
    for (const char* when : {"at once", "after the queued events"}) {
      SCOPED_TRACE(when);
      EXPECT_EQ(h->isVisible(), step.hBar);
      EXPECT_EQ(v->isVisible(), step.vBar);
      EXPECT_EQ(view.GetClientRect().size(), client);
      EXPECT_EQ(h->maximum(), std::max(0, 640 - client.width()));
      EXPECT_EQ(v->maximum(), std::max(0, 400 - client.height()));
      QApplication::processEvents();
    }
  }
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
