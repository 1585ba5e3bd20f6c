/*
 * Edits sixteen colours kept as 48 bytes, where colour n has its red, green and blue at 3n, 3n + 1
 * and 3n + 2. A click on a swatch picks the colour, and a value entered in a box goes through
 * TakeComponent into the array. Each change ends in ShowColours, which sets swatches and boxes
 * from the array again.
 */
#include "app/palette_editor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/picture_look.h"

CPaletteEditor::CPaletteEditor(QWidget* parent) : QWidget(parent) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* swatches = new QGridLayout;
  swatches->setSpacing(2);
  for (int i = 0; i < 16; ++i) {
    auto* swatch = new QPushButton(this);
    swatch->setCheckable(true);
    swatch->setFixedSize(22, 18);
    swatch->setToolTip(tr("Colour %1").arg(i));
    swatch->setAccessibleName(tr("Colour %1").arg(i));
    connect(swatch, &QPushButton::clicked, this, [this, i] { Choose(i); });
    // Eight to a row: swatch 11 goes to row 1, column 3.
    swatches->addWidget(swatch, i / 8, i % 8);
    m_swatches[static_cast<std::size_t>(i)] = swatch;
  }
  rows->addLayout(swatches);
  auto* components = new QHBoxLayout;
  // tr() gets a variable below, so the texts are marked here for the translation tools to find
  // them.
  const char* names[] = {QT_TRANSLATE_NOOP("CPaletteEditor", "Red:"), QT_TRANSLATE_NOOP("CPaletteEditor", "Green:"),
                         QT_TRANSLATE_NOOP("CPaletteEditor", "Blue:")};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(tr(names[i]), this);
    auto* box = new QSpinBox(this);
    box->setRange(0, 255);
    label->setBuddy(box);
    connect(box, &QSpinBox::valueChanged, this, [this, i](int value) { TakeComponent(i, value); });
    components->addWidget(label);
    components->addWidget(box);
    m_components[static_cast<std::size_t>(i)] = box;
  }
  m_pStandard = new QPushButton(tr("Standard colours"), this);
  connect(m_pStandard, &QPushButton::clicked, this, [this] { SetColours(CPictureLook::Standard().palette); });
  components->addWidget(m_pStandard);
  components->addStretch();
  rows->addLayout(components);
  // Comes last because ShowColours touches every swatch and box.
  SetColours(CPictureLook::Standard().palette);
}

void CPaletteEditor::SetColours(const Colours& colours) {
  m_colours = colours;
  ShowColours();
}

// The mask keeps the index within the array: 16 becomes 0 and -1 becomes 15.
void CPaletteEditor::Choose(int index) {
  m_nChosen = index & 15;
  ShowColours();
}

void CPaletteEditor::TakeComponent(int i, int value) {
  // setValue in ShowColours emits valueChanged as typing does. Without this test, filling the
  // boxes would write back into the array and call ShowColours again from inside itself.
  if (m_bShowing) return;
  // With colour 5 chosen, the blue box (i = 2) writes byte 17.
  m_colours[static_cast<std::size_t>(3 * m_nChosen + i)] = static_cast<std::uint8_t>(value);
  ShowColours();
}

void CPaletteEditor::ShowColours() {
  m_bShowing = true;
  for (int i = 0; i < 16; ++i) {
    const auto* c = m_colours.data() + 3 * i;
    // The chosen swatch is framed in the highlight colour, the others thinly.
    QPushButton* swatch = m_swatches[static_cast<std::size_t>(i)];
    // A click toggles a checkable button, so clicking the chosen swatch again would leave it
    // unchecked if this did not set it back.
    swatch->setChecked(i == m_nChosen);
    swatch->setStyleSheet(QString("QPushButton { background: rgb(%1, %2, %3); border: %4; }")
                              .arg(c[0])
                              .arg(c[1])
                              .arg(c[2])
                              .arg(i == m_nChosen ? "3px solid palette(highlight)" : "1px solid gray"));
  }
  for (std::size_t i = 0; i < 3; ++i) m_components[i]->setValue(m_colours[3 * static_cast<std::size_t>(m_nChosen) + i]);
  m_bShowing = false;
}
