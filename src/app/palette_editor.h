#pragma once
// The picture's 16 colours in File > Properties: a swatch for each (in attribute order,
// dark ones on the first row), the chosen one's red, green and blue to edit, and a button
// that brings back the standard colours. No dialog of its own: the colour is typed where
// it is shown.

#include <QWidget>

#include <array>
#include <cstdint>

class QPushButton;
class QSpinBox;

class CPaletteEditor : public QWidget {
  Q_OBJECT

 public:
  using Colours = std::array<std::uint8_t, 48>;

  explicit CPaletteEditor(QWidget* parent = nullptr);

  void SetColours(const Colours& colours);
  const Colours& GetColours() const { return m_colours; }
  // The colour whose red, green and blue the boxes edit.
  void Choose(int index);
  int Chosen() const { return m_nChosen; }
  // The boxes of red, green and blue; the standard colours' button.
  QSpinBox* Component(int i) const { return m_components[static_cast<std::size_t>(i)]; }
  QPushButton* StandardButton() const { return m_pStandard; }
  QPushButton* Swatch(int index) const { return m_swatches[static_cast<std::size_t>(index)]; }

 private:
  void ShowColours();
  void TakeComponent(int i, int value);

  Colours m_colours{};
  int m_nChosen = 0;
  bool m_bShowing = false;
  std::array<QPushButton*, 16> m_swatches{};
  std::array<QSpinBox*, 3> m_components{};
  QPushButton* m_pStandard = nullptr;
};
