/*
 * Shows a row of text panes along the bottom of a frame window and keeps them in step with the
 * command handlers. Create attaches the bar to its frame, SetIndicators builds one label per id,
 * and OnUpdateCmdUI then routes the ids after pane 0 through the target and writes what changed
 * with SetPaneText. The pane list holds each pane's base width, while the label on screen may be
 * wider for a time. Calls with an index out of range change nothing.
 */
#include "framework/status_bar.h"

#include <QFontMetrics>
#include <algorithm>
#include <QLabel>

#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/frame_wnd.h"
#include "framework/win_app.h"

namespace {

constexpr int kPaneMargin = 8;

}  // namespace

CStatusBar::CStatusBar() { setSizeGripEnabled(false); }

int CStatusBar::Create(CFrameWnd* parent, unsigned id) {
  if (parent == nullptr) return 0;
  m_nID = id;
  setObjectName(QStringLiteral("statusbar%1").arg(id));
  parent->setStatusBar(this);
  show();
  return 1;
}

// The whole id list is checked before any old pane is removed, so a refusal leaves the bar as it
// was. Passing the check also means res is not null where GetString is called: without an
// application only separators get through.
int CStatusBar::SetIndicators(const unsigned* ids, int count) {
  const CResourceTable* res = AfxGetApp() ? &AfxGetApp()->GetResources() : nullptr;
  for (int i = 0; i < count; ++i) {
    // A pane is sized from its string; an indicator without one is refused whole.
    if (ids[i] != ID_SEPARATOR && (res == nullptr || !res->HasString(ids[i]))) return 0;
  }
  for (Pane& p : m_panes) {
    removeWidget(p.label);
    delete p.label;
  }
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    const std::string text = ids[i] == ID_SEPARATOR ? std::string() : res->GetString(ids[i]);
    auto* label = new QLabel(QString::fromStdString(text), this);
    const bool stretch = ids[i] == ID_SEPARATOR;
    const int width = stretch ? 0 : TextWidth(label, label->text());
    m_panes.push_back({ids[i], stretch ? unsigned(SBPS_NOBORDERS | SBPS_STRETCH) : SBPS_NORMAL, width, label});
    addWidget(label, stretch ? 1 : 0);
    // SetPaneInfo finds the pane by index, so the pane must already be in m_panes.
    SetPaneInfo(i, ids[i], m_panes.back().style, width);
    // The property keeps the pane's text apart from what is shown, so OnUpdateCmdUI can blank the
    // label and later restore it.
    label->setProperty("paneText", label->text());
  }
  return 1;
}

void CStatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[index];
  p.id = id;
  p.style = style;
  p.width = width;
  p.label->setFrameStyle((style & SBPS_NOBORDERS) ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
  if (style & SBPS_STRETCH) {
    p.label->setMinimumWidth(0);
    p.label->setMaximumWidth(QWIDGETSIZE_MAX);
    // A long message is cut at the window's edge instead of widening the window.
    p.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  } else {
    p.label->setFixedWidth(width);
  }
}

void CStatusBar::FitPane(int index, const std::vector<std::string>& texts) {
  if (index < 0 || index >= GetCount()) return;
  const Pane& p = m_panes[index];
  // Starting from the present width means a pane can only widen here: at 60, with texts needing 48
  // and 75, it becomes 75.
  int width = p.width;
  for (const std::string& text : texts) width = std::max(width, TextWidth(p.label, QString::fromStdString(text)));
  SetPaneInfo(index, p.id, p.style, width);
}

int CStatusBar::TextWidth(const QLabel* label, const QString& text) const {
  return label->fontMetrics().horizontalAdvance(text) + kPaneMargin;
}

unsigned CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[index].id : 0;
}

int CStatusBar::CommandToIndex(unsigned id) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_panes[i].id == id) return i;
  }
  return -1;
}

void CStatusBar::SetPaneText(int index, const std::string& text) {
  if (index < 0 || index >= GetCount()) return;
  const Pane& pane = m_panes[index];
  QLabel* label = pane.label;
  label->setText(QString::fromStdString(text));
  // The whole of a message that may be cut off.
  if (pane.style & SBPS_STRETCH) {
    label->setToolTip(label->text());
    return;
  }
  // A pane of its own width grows while its text needs more, and shrinks back after.
  const int needed = TextWidth(label, label->text());
  // Only the label is resized and pane.width stays, which is what lets it shrink back: at width
  // 60, a text needing 90 gives 90, and a later one needing 48 gives 60 again.
  label->setFixedWidth(std::max(pane.width, needed));
}

std::string CStatusBar::GetPaneText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return m_panes[index].label->text().toStdString();
}

int CStatusBar::GetPaneWidth(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[index].width : 0;
}

unsigned CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[index].style : 0;
}

QLabel* CStatusBar::GetPaneLabel(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[index].label : nullptr;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target) {
  for (int i = 1; i < GetCount(); ++i) {
    Pane& p = m_panes[i];
    CCmdUI ui(p.id);
    const bool handled = target && target->RouteCommandUI(p.id, &ui);
    if (ui.HasText()) p.label->setProperty("paneText", QString::fromStdString(ui.GetText()));
    // A pane nobody enables shows nothing; its text comes back when it is enabled.
    const QString text = handled && ui.IsEnabled() ? p.label->property("paneText").toString() : QString();
    // Unchanged text is skipped, which spares the measuring and resizing on each update.
    if (p.label->text() != text) SetPaneText(i, text.toStdString());
  }
}
