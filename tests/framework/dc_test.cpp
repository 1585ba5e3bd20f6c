// The drawing context: the 24-bit copy shows the bytes as they stand; the invert stays
// within the area being painted.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "framework/dc.h"

namespace {

TEST(DC, CopiesBlueGreenRedBytesWithTheGivenStride) {
  // Two lines of 5 shown pixels in lines of 8 (stride), each pixel (k, j*16, 0xAB).
  const int w = 5, h = 2, stride = 8;
  std::vector<std::uint8_t> bytes(3 * stride * h, 0xEE);
  for (int j = 0; j < h; ++j) {
    for (int k = 0; k < w; ++k) {
      std::uint8_t* p = &bytes[3 * stride * j + 3 * k];
      p[0] = 0xAB;            // blue
      p[1] = std::uint8_t(j * 16);  // green
      p[2] = std::uint8_t(k);       // red
    }
  }
  QImage target(10, 10, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    QPainter painter(&target);
    CDC dc(&painter, target.rect());
    dc.SetDIBitsToDevice(3, 4, w, h, bytes.data(), stride);
  }
  for (int j = 0; j < h; ++j) {
    for (int k = 0; k < w; ++k) {
      EXPECT_EQ(target.pixel(3 + k, 4 + j), qRgb(k, j * 16, 0xAB)) << k << "," << j;
    }
  }
  EXPECT_EQ(target.pixel(3 + w, 4), qRgb(255, 255, 255));  // padding pixels are not shown
  EXPECT_EQ(target.pixel(3, 4 + h), qRgb(255, 255, 255));
}

TEST(DC, InvertsEachChannelOnlyInsideTheClipBox) {
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(qRgb(10, 100, 250));
  {
    QPainter painter(&target);
    CDC dc(&painter, QRect(0, 0, 4, 8));  // painting the left half only
    dc.InvertRect(QRect(2, 2, 4, 4));
  }
  EXPECT_EQ(target.pixel(2, 2), qRgb(245, 155, 5));
  EXPECT_EQ(target.pixel(3, 5), qRgb(245, 155, 5));
  EXPECT_EQ(target.pixel(4, 2), qRgb(10, 100, 250));  // outside the clip box
  EXPECT_EQ(target.pixel(1, 1), qRgb(10, 100, 250));
}

TEST(DC, ViewportOriginMovesTheClipBoxWithIt) {
  QImage target(20, 20, QImage::Format_RGB32);
  target.fill(Qt::black);
  QPainter painter(&target);
  CDC dc(&painter, QRect(0, 0, 20, 20));
  dc.SetViewportOrg(QPoint(-100, -30));  // scrolled to (100, 30)
  EXPECT_EQ(dc.GetClipBox(), QRect(100, 30, 20, 20));
  dc.FillSolidRect(QRect(100, 30, 1, 1), Qt::red);
  painter.end();
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
}

}  // namespace
