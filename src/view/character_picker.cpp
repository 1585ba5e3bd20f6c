/*
 * Stacks a search field, the character panel, a line of information and the list of function key
 * sets, and reports choices as signals without changing the editor. Show brings the widgets into
 * line with the picture and the editor. Hovering, searching and a new brush each update their own
 * member and then call UpdateInfo, which picks one text to display.
 */
#include "view/character_picker.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/editor.h"
#include "editor/function_key_sets.h"
#include "model/character_names.h"
#include "model/picture.h"
#include "view/character_panel.h"

CCharacterPicker::CCharacterPicker(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  // Created without a parent: adding a widget to the layout makes this picker its parent and
  // owner.
  m_pSearch = new QLineEdit;
  m_pSearch->setPlaceholderText(tr("Find: name or code"));
  m_pSearch->setToolTip(tr("A name (light shade) or a code (176, B0); Enter chooses the first found"));
  m_pSearch->setClearButtonEnabled(true);
  // Lets eventFilter see Escape before the field does.
  m_pSearch->installEventFilter(this);
  m_pPanel = new CCharacterPanel;
  m_pInfo = new QLabel;
  m_pInfo->setWordWrap(true);
  m_pKeySets = new QComboBox;
  m_pKeySets->setFocusPolicy(Qt::NoFocus);
  for (int set = 0; set < CFunctionKeySets::Count(); ++set)
    m_pKeySets->addItem(QString::fromStdString(CFunctionKeySets::Name(set)));
  column->addWidget(m_pSearch);
  column->addWidget(m_pPanel);
  column->addWidget(m_pInfo);
  auto* keys = new QFormLayout;
  keys->addRow(tr("F-keys:"), m_pKeySets);
  column->addLayout(keys);
  column->addStretch();

  connect(m_pSearch, &QLineEdit::textChanged, this, &CCharacterPicker::Search);
  connect(m_pSearch, &QLineEdit::returnPressed, this, [this] {
    if (!m_found.empty()) emit CharacterChosen(m_found.front());
  });
  connect(m_pPanel, &CCharacterPanel::CharacterChosen, this, &CCharacterPicker::CharacterChosen);
  connect(m_pPanel, &CCharacterPanel::CharacterTyped, this, &CCharacterPicker::CharacterTyped);
  connect(m_pPanel, &CCharacterPanel::HoverChanged, this, [this](int code) {
    m_nHover = code;
    UpdateInfo();
  });
  // activated fires only when the user chooses, so setCurrentIndex in Show doesn't come back as
  // KeySetChosen.
  connect(m_pKeySets, &QComboBox::activated, this, &CCharacterPicker::KeySetChosen);
  UpdateInfo();
}

void CCharacterPicker::Show(const CPicture& picture, const CEditor& editor) {
  if (picture.font) m_pPanel->SetFont(*picture.font);
  m_pPanel->SetBrush(editor.Character());
  m_pPanel->SetKeySet(editor.FunctionKeyCharacters());
  if (m_pKeySets->currentIndex() != editor.FunctionKeySet()) m_pKeySets->setCurrentIndex(editor.FunctionKeySet());
  // The font, brush and key set above are passed on at every call; only the text is skipped while
  // the brush is the same.
  if (m_nBrush == editor.Character()) return;
  m_nBrush = editor.Character();
  UpdateInfo();
}

void CCharacterPicker::Search(const QString& text) {
  m_found = CCharacterNames::Find(text.toStdString());
  // An empty field passes null, which ends the dimming whatever Find returned. SetFound copies the
  // codes into its own set and keeps no pointer to m_found.
  m_pPanel->SetFound(text.isEmpty() ? nullptr : &m_found);
  UpdateInfo();
}

// The character under the mouse comes first, then the search result, then the brush; with none of
// them the label is emptied.
void CCharacterPicker::UpdateInfo() {
  QString text;
  if (m_nHover >= 0)
    text = QString::fromStdString(CCharacterNames::Describe(m_nHover));
  else if (!m_pSearch->text().isEmpty())
    text = m_found.empty() ? tr("Nothing found")
                           : tr("%n found; Enter takes ", nullptr, static_cast<int>(m_found.size())) +
                                 QString::fromStdString(CCharacterNames::Describe(m_found.front()));
  else if (m_nBrush >= 0)
    text = tr("Brush: ") + QString::fromStdString(CCharacterNames::Describe(m_nBrush));
  m_pInfo->setText(text);
}

bool CCharacterPicker::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_pSearch && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // Clearing text runs Search through textChanged, so the panel is undimmed before SearchDone
    // goes out. In an empty field Escape still emits SearchDone.
    m_pSearch->clear();
    emit SearchDone();
    // Stops Escape here, so neither the field nor its parents receive it.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}
