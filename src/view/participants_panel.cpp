/*
 * Lists the participants of a presence, one top-level row each. Show builds the rows afresh from
 * the presence it is given, so changes appear when it is called again and a selected row does not
 * survive the call.
 */
#include "view/participants_panel.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "doc/presence_notes.h"
#include "model/text_palette.h"

CParticipantsPanel::CParticipantsPanel(QWidget* parent) : QWidget(parent), m_pList(new QTreeWidget(this)) {
  setFocusPolicy(Qt::NoFocus);
  // The list has a focus policy of its own, so setting the panel's alone would still let a click
  // on a row take the keys.
  m_pList->setFocusPolicy(Qt::NoFocus);
  m_pList->setAccessibleName(tr("Participants"));
  m_pList->setRootIsDecorated(false);
  m_pList->setColumnCount(kColumns);
  m_pList->setHeaderLabels({tr("Alias"), tr("Colour"), tr("Position"), tr("Idle")});
  m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_pList);
}

void CParticipantsPanel::Show(const CPresence* presence, const CTextPalette* palette) {
  // Clearing comes before the null test, so a null presence leaves an empty list and not the old
  // names.
  m_pList->clear();
  if (presence == nullptr) return;
  for (const CPresence::Participant& p : presence->Participants()) {
    auto* item = new QTreeWidgetItem(m_pList);
    item->setText(kAlias, QString::fromStdString(CPresenceNotes::Name(p)));
    // A guest has no cursor, so no colour either.
    item->setText(kColour, p.guest ? QString("-") : QString::number(p.colour & 0x0F));
    // The swatch uses the same masked index as the text: a colour of 18 shows as 2 and takes
    // palette entry 2.
    if (palette != nullptr && !p.guest) {
      QPixmap swatch(12, 12);
      swatch.fill(QColor::fromRgb(0xFF000000u | palette->GetPixelValue(p.colour & 0x0F)));
      item->setIcon(kColour, QIcon(swatch));
    }
    // Column 0, row 0 is a real place and shows as "0,0"; a negative value in either means no
    // position.
    const bool placed = !p.guest && p.col >= 0 && p.row >= 0;
    item->setText(kPosition, placed ? QString("%1,%2").arg(p.col).arg(p.row) : QString("-"));
    item->setText(kIdle, p.idle ? tr("idle") : QString());
  }
}
