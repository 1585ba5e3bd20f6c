/*
 * Shows the chat of a presence and hands typed lines on without sending them itself. Return in the
 * input runs Submit, which has CChatText judge the text and then either shows the refusal or emits
 * LineEntered. Submit leaves the input as it is, so whoever handles the signal has to answer with
 * Sent, which empties it, or with ShowRefusal.
 */
#include "view/chat_panel.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "view/chat_text.h"

CChatPanel::CChatPanel(QWidget* parent)
    : QWidget(parent), m_pHistory(new QPlainTextEdit(this)), m_pInput(new QLineEdit(this)), m_pRefusal(new QLabel(this)) {
  m_pHistory->setReadOnly(true);
  m_pHistory->setAccessibleName(tr("Chat history"));
  m_pInput->setAccessibleName(tr("Chat line"));
  m_pHistory->setFocusPolicy(Qt::NoFocus);
  // Show puts one chat line in each text block, so this limit counts lines; Qt drops blocks from
  // the top beyond it.
  m_pHistory->setMaximumBlockCount(static_cast<int>(CPresence::kMaxChatLines));
  m_pInput->setPlaceholderText(tr("Say something and press Enter"));
  m_pRefusal->setWordWrap(true);
  m_pRefusal->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(m_pHistory, 1);
  layout->addWidget(m_pRefusal);
  layout->addWidget(m_pInput);
  connect(m_pInput, &QLineEdit::returnPressed, this, &CChatPanel::Submit);
  // textEdited fires for the user's changes but not for setText, so the reason stays up until the
  // line itself is being corrected.
  connect(m_pInput, &QLineEdit::textEdited, this, [this] { m_pRefusal->hide(); });
}

QString CChatPanel::Format(const CPresence::ChatLine& line) {
  const QString time = QDateTime::fromSecsSinceEpoch(line.time).toString("HH:mm");
  const QString text = QString::fromStdString(line.text);
  // The arg overload with several strings fills the places in one pass, so a "%1" typed in the
  // chat text is shown as typed.
  if (line.notice) return QString("[%1] * %2").arg(time, text);
  const QString alias = line.alias.empty() ? tr("guest") : QString::fromStdString(line.alias);
  return QString("[%1] %2: %3").arg(time, alias, text);
}

void CChatPanel::Show(const CPresence* presence) {
  QStringList lines;
  if (presence != nullptr)
    for (const CPresence::ChatLine& line : presence->Chat()) lines << Format(line);
  m_pHistory->setPlainText(lines.join('\n'));
  // Replacing the whole text loses the scroll position, so the newest line is brought into view
  // afterwards.
  m_pHistory->verticalScrollBar()->setValue(m_pHistory->verticalScrollBar()->maximum());
}

void CChatPanel::Submit() {
  const std::string utf8 = m_pInput->text().toStdString();
  const std::string refusal = CChatText::Refusal(utf8);
  if (!refusal.empty()) {
    ShowRefusal(QString::fromStdString(refusal));
    return;
  }
  emit LineEntered(utf8);
}

void CChatPanel::ShowRefusal(const QString& reason) {
  m_pRefusal->setText(tr("Not sent: %1").arg(reason));
  m_pRefusal->show();
}

void CChatPanel::Sent() {
  m_pInput->clear();
  m_pRefusal->hide();
}

void CChatPanel::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    e->ignore();
  else
    e->accept();
}
