#pragma once
// A spin control bound to an edit field (its buddy): the arrows and the Up/Down keys in
// the field step the number in the field within the range, written as a plain integer.

#include <QWidget>

class QLineEdit;
class QToolButton;

class CSpinButtonCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit CSpinButtonCtrl(QWidget* parent = nullptr);

  void SetBuddy(QLineEdit* buddy);
  QLineEdit* GetBuddy() const { return m_pBuddy; }
  // lower may exceed upper; Up then counts downwards.
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  // The number in the buddy, clamped into the range (the lower end when it is not one).
  int GetPos32() const;
  void SetPos32(int pos);  // writes the clamped value into the buddy
  // One step up (+1) or down (-1), as the arrows do.
  void Step(int direction);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit* m_pBuddy = nullptr;
  QToolButton* m_pUp;
  QToolButton* m_pDown;
  int m_nLower = 0;
  int m_nUpper = 100;
};
