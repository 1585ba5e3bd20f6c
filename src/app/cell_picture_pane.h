#pragma once
// Cells shown inside a dialog: drawn by the canvas renderer in a picture's own font,
// palette and display options, at their actual size, in a pane that scrolls when they are
// larger than it. Play Session shows the played picture in one, Big Letters its preview.

#include <QImage>
#include <QScrollArea>

class CCellGrid;
class CPicture;
class QLabel;

class CCellPicturePane : public QScrollArea {
  Q_OBJECT

 public:
  explicit CCellPicturePane(QWidget* parent = nullptr);

  // Draws grid as look draws its own cells; nothing when grid has no pixels.
  void Show(const CCellGrid& grid, const CPicture& look);
  void Clear();
  // What is shown; null when nothing is.
  const QImage& Image() const { return m_image; }

 private:
  QLabel* m_pLabel;
  QImage m_image;
};
