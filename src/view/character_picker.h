#pragma once
// The Characters panel as it is docked: a search field (by name or code: "light shade",
// "B0" and "176" all find 176), the 256 characters, a line that names the character
// under the mouse (or what the search found first, or the brush), and the set of
// characters F1 to F12 type. Enter in the search field chooses what it found first,
// Escape clears it; both give the keys back to the picture.

#include <QWidget>
#include <vector>

class CCharacterPanel;
class CEditor;
class CPicture;
class QComboBox;
class QLabel;
class QLineEdit;

class CCharacterPicker : public QWidget {
  Q_OBJECT

 public:
  explicit CCharacterPicker(QWidget* parent = nullptr);

  // The picture's font, the editor's brush and its function keys' set.
  void Show(const CPicture& picture, const CEditor& editor);

  CCharacterPanel* Panel() const { return m_pPanel; }
  QLineEdit* SearchField() const { return m_pSearch; }
  QLabel* InfoLine() const { return m_pInfo; }
  QComboBox* KeySetBox() const { return m_pKeySets; }
  // What the search found, best first; empty while the field is.
  const std::vector<int>& Found() const { return m_found; }

 signals:
  void CharacterChosen(int code);
  void CharacterTyped(int code);
  void KeySetChosen(int set);
  void SearchDone();  // Escape in the search field

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;  // Escape in the search field

 private:
  void Search(const QString& text);
  void UpdateInfo();

  CCharacterPanel* m_pPanel = nullptr;
  QLineEdit* m_pSearch = nullptr;
  QLabel* m_pInfo = nullptr;
  QComboBox* m_pKeySets = nullptr;
  std::vector<int> m_found;
  int m_nBrush = -1;
  int m_nHover = -1;
};
