#pragma once
// The undo history of the active picture as a list: the picture as it started, then each
// step by its name, the steps ahead of the picture (those redo brings again) greyed. A
// click on a row takes the picture there, back or forward; the document's core does the
// going, this list only shows and asks.

#include <QWidget>
#include <cstddef>
#include <string>
#include <vector>

class QListWidget;

class CUndoHistoryPanel : public QWidget {
  Q_OBJECT

 public:
  explicit CUndoHistoryPanel(QWidget* parent = nullptr);

  // names: every step, oldest first; done of them are done. Row 0 is the picture before
  // the first, so row done is where the picture stands.
  void Show(const std::vector<std::string>& names, std::size_t done);
  QListWidget* List() const { return m_pList; }

 signals:
  // The row clicked: the picture with that many steps done.
  void StepChosen(std::size_t done);

 private:
  QListWidget* m_pList;
};
