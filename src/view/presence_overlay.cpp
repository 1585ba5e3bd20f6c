/*
 * Draws the other participants' selections and cursors over the picture and reports the region
 * those drawings cover. Paint and Area walk the same participants with the same HasSelection and
 * HasCursor tests and the same rectangles, so a change to what one draws has to be matched in the
 * other. Cell positions become pixels through m_cellsToPixels, called anew for each rectangle. The
 * presence and the palette are held by reference and must outlive the overlay.
 */
#include "view/presence_overlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

#include "doc/presence_notes.h"
#include "model/text_palette.h"

namespace {

constexpr int kFrame = 2;     // width of a cursor's frame
constexpr int kLabelGap = 1;  // between the cursor cell and its label
constexpr int kLabelPad = 3;  // around the alias inside its label

}  // namespace

CPresenceOverlay::CPresenceOverlay(const CPresence& presence, const CTextPalette& palette, QFont font,
                                   CellsToPixels cellsToPixels)
    : m_presence(presence), m_palette(palette), m_font(std::move(font)), m_cellsToPixels(std::move(cellsToPixels)) {}

QColor CPresenceOverlay::Colour(const CPresence::Participant& participant) const {
  // The mask keeps the palette index in 0 to 15 whatever the participant carries: 0x1F gives 15.
  return QColor::fromRgb(0xFF000000u | m_palette.GetPixelValue(participant.colour & 0x0F));
}

QRect CPresenceOverlay::CursorRect(const CPresence::Participant& participant) const {
  return m_cellsToPixels(CellRect{participant.col, participant.row, participant.col + 1, participant.row + 1});
}

QRect CPresenceOverlay::LabelRect(const CPresence::Participant& participant) const {
  const QFontMetrics metrics(m_font);
  const QRect cell = CursorRect(participant);
  const QString text = QString::fromStdString(CPresenceNotes::Name(participant));
  // QRect::right() is the last column inside the cell. A cell at x 100, 10 wide, ends at 109, so
  // its label starts at 111 and column 110 is left for the dark ring.
  return {cell.right() + 1 + kLabelGap, cell.top(), metrics.horizontalAdvance(text) + 2 * kLabelPad,
          metrics.height()};
}

void CPresenceOverlay::Paint(QPainter& painter) const {
  painter.save();
  painter.setFont(m_font);
  for (const CPresence::Participant& p : m_presence.Participants()) {
    const QColor colour = Colour(p);
    if (HasSelection(p)) {
      const QRect block = m_cellsToPixels(p.selection);
      QColor tint = colour;
      tint.setAlpha(70);
      painter.fillRect(block, tint);
      painter.setPen(QPen(colour, 1));
      painter.setBrush(Qt::NoBrush);
      // A 1-pixel outline covers one column and one line more than its rectangle, so the shrink
      // keeps it inside the block that Area reports.
      painter.drawRect(block.adjusted(0, 0, -1, -1));
    }
    if (!HasCursor(p)) continue;
    // A dark ring just outside the cell keeps the frame apart from a picture of the
    // same colour; the frame itself lies inside the cell.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(CursorRect(p).adjusted(-1, -1, 0, 0));
    QPen frame(colour, kFrame);
    frame.setJoinStyle(Qt::MiterJoin);
    if (p.idle) frame.setStyle(Qt::DotLine);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving the path in by half its width keeps both pixels of
    // the frame inside the cell.
    painter.drawRect(QRectF(CursorRect(p)).adjusted(kFrame / 2.0, kFrame / 2.0, -kFrame / 2.0, -kFrame / 2.0));
    const QRect label = LabelRect(p);
    painter.fillRect(label, colour);
    painter.setPen(Qt::black);
    painter.drawRect(label.adjusted(0, 0, -1, -1));
    painter.setPen(colour.lightness() > 120 ? Qt::black : Qt::white);
    painter.drawText(label, Qt::AlignCenter, QString::fromStdString(CPresenceNotes::Name(p)));
  }
  painter.restore();
}

QRegion CPresenceOverlay::Area() const {
  QRegion area;
  for (const CPresence::Participant& p : m_presence.Participants()) {
    if (HasSelection(p)) area += m_cellsToPixels(p.selection);
    if (!HasCursor(p)) continue;
    // The extra pixel on each side is the dark ring that Paint draws outside the cell.
    area += CursorRect(p).adjusted(-1, -1, 1, 1);
    area += LabelRect(p);
  }
  return area;
}
