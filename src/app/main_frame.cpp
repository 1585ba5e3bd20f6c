#include "app/main_frame.h"

#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFormLayout>
#include <QVBoxLayout>

#include "app_ids/resource_ids.h"
#include "doc/quorvel_doc.h"
#include "editor/function_key_sets.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/mdi_child_wnd.h"
#include "framework/view.h"
#include "model/picture.h"
#include "view/canvas_view.h"
#include "view/character_panel.h"
#include "view/chat_panel.h"
#include "view/colour_panel.h"
#include "view/participants_panel.h"
#include "view/undo_history_panel.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return 0;
  // Scroll bars on the picture area whenever a window lies partly outside it.
  cs.style |= WS_HSCROLL | WS_VSCROLL;
  return 1;
}

int CMainFrame::OnCreate(CREATESTRUCT& cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) {
    return -1;
  }
  m_wndToolBar.EnableDocking();
  setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
  CreatePanels();
  return 0;
}

void CMainFrame::CreatePanels() {
  auto dock = [this](const char* title, const char* name, QWidget* panel, Qt::DockWidgetArea area) {
    auto* d = new QDockWidget(tr(title), this);
    d->setObjectName(name);  // so a saved window layout finds it again
    d->setWidget(panel);
    d->setFocusPolicy(Qt::NoFocus);
    d->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(area, d);
    return d;
  };
  m_pColourPanel = new CColourPanel;
  m_pCharacterPanel = new CCharacterPanel;
  // Below the characters, the set that F1 to F12 type.
  auto* characters = new QWidget;
  auto* column = new QVBoxLayout(characters);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_pCharacterPanel);
  auto* keys = new QFormLayout;
  m_pKeySetBox = new QComboBox;
  m_pKeySetBox->setFocusPolicy(Qt::NoFocus);
  for (int set = 0; set < CFunctionKeySets::Count(); ++set)
    m_pKeySetBox->addItem(QString::fromStdString(CFunctionKeySets::Name(set)));
  keys->addRow(tr("F-keys:"), m_pKeySetBox);
  column->addLayout(keys);
  column->addStretch();
  m_pColourDock = dock("Colours", "ColourPanel", m_pColourPanel, Qt::RightDockWidgetArea);
  m_pCharacterDock = dock("Characters", "CharacterPanel", characters, Qt::RightDockWidgetArea);
  m_pParticipantsPanel = new CParticipantsPanel;
  m_pChatPanel = new CChatPanel;
  m_pParticipantsDock = dock("Participants", "ParticipantsPanel", m_pParticipantsPanel, Qt::LeftDockWidgetArea);
  m_pChatDock = dock("Chat", "ChatPanel", m_pChatPanel, Qt::LeftDockWidgetArea);
  // The chat takes the keys while its input line is used.
  m_pChatDock->setFocusPolicy(Qt::ClickFocus);
  connect(m_pChatPanel, &CChatPanel::LineEntered, this, &CMainFrame::SendChatLine);
  // Alone they would only take room from the picture: they come up with the first
  // participant (UpdateSharingPanels), or from the View menu.
  m_pParticipantsDock->hide();
  m_pChatDock->hide();
  m_pUndoPanel = new CUndoHistoryPanel;
  m_pUndoDock = dock("Undo History", "UndoHistoryPanel", m_pUndoPanel, Qt::LeftDockWidgetArea);
  m_pUndoDock->hide();
  connect(m_pUndoPanel, &CUndoHistoryPanel::StepChosen, this, [this](std::size_t done) {
    if (CCanvasView* view = GetActiveCanvas()) {
      view->StepHistoryTo(done);
      UpdatePanels();
      view->setFocus(Qt::OtherFocusReason);
    }
  });

  // A pick acts on the active picture as the keys would, and the picture keeps the focus.
  connect(m_pColourPanel, &CColourPanel::ColourPicked, this, [this](bool background, int index) {
    if (CCanvasView* view = GetActiveCanvas()) {
      view->SetCurrentColour(background, index);
      UpdatePanels();
    }
  });
  connect(m_pCharacterPanel, &CCharacterPanel::CharacterPicked, this, [this](int code) {
    if (CCanvasView* view = GetActiveCanvas()) {
      view->TypeCode(code);
      view->setFocus(Qt::OtherFocusReason);
    }
  });

  connect(m_pKeySetBox, &QComboBox::activated, this, [this](int set) {
    if (CCanvasView* view = GetActiveCanvas()) {
      view->Editor().SetFunctionKeySet(set);
      view->setFocus(Qt::OtherFocusReason);
    }
  });

  for (unsigned id : {ID_VIEW_COLOURS, ID_VIEW_CHARACTERS, ID_VIEW_PARTICIPANTS, ID_VIEW_CHAT, ID_VIEW_UNDO_HISTORY}) {
    OnCommand(id, [this, id] {
      QDockWidget* d = DockFor(id);
      d->setVisible(!d->isVisible());
    });
    OnUpdateCommand(id, [this, id](CCmdUI* ui) {
      ui->Enable();
      ui->SetCheck(DockFor(id)->isVisible() ? 1 : 0);
    });
  }
  UpdatePanels();
}

QDockWidget* CMainFrame::DockFor(unsigned commandId) const {
  switch (commandId) {
    case ID_VIEW_COLOURS:
      return m_pColourDock;
    case ID_VIEW_PARTICIPANTS:
      return m_pParticipantsDock;
    case ID_VIEW_CHAT:
      return m_pChatDock;
    case ID_VIEW_UNDO_HISTORY:
      return m_pUndoDock;
    default:
      return m_pCharacterDock;
  }
}

void CMainFrame::UpdateSharingPanels(CQuorvelDoc* doc) {
  const bool sameDoc = doc == m_pSharedDoc;
  const unsigned presence = doc ? doc->PresenceRevision() : 0, chat = doc ? doc->ChatRevision() : 0;
  const CPicture* picture = doc ? doc->GetPicture() : nullptr;
  if (!sameDoc || presence != m_nShownPresence)
    m_pParticipantsPanel->Show(doc ? &doc->Presence() : nullptr,
                               picture ? picture->palette.get() : nullptr);
  if (!sameDoc || chat != m_nShownChat) m_pChatPanel->Show(doc ? &doc->Presence() : nullptr);
  if (!m_bSharingPanelsOffered && doc != nullptr && !doc->Presence().Participants().empty()) {
    m_bSharingPanelsOffered = true;
    m_pParticipantsDock->show();
    m_pChatDock->show();
  }
  m_pSharedDoc = doc;
  m_nShownPresence = presence;
  m_nShownChat = chat;
  m_pChatPanel->setEnabled(picture != nullptr);
}

void CMainFrame::UpdateUndoPanel(CQuorvelDoc* doc) {
  if (m_pUndoDock->isHidden()) {
    // A long history is not listed for nobody; shown again, it is listed afresh.
    m_pUndoDoc = nullptr;
    return;
  }
  CUndoHistory* history = doc != nullptr ? &doc->Core().History() : nullptr;
  const std::uint64_t revision = history != nullptr ? history->Revision() : 0;
  if (doc == m_pUndoDoc && revision == m_nShownUndo && doc != nullptr) return;
  m_pUndoDoc = doc;
  m_nShownUndo = revision;
  m_pUndoPanel->Show(history != nullptr ? history->StepNames() : std::vector<std::string>{},
                     history != nullptr ? history->DoneCount() : 0);
  m_pUndoPanel->setEnabled(doc != nullptr);
}

void CMainFrame::SendChatLine(const std::string& utf8) {
  CCanvasView* view = GetActiveCanvas();
  CQuorvelDoc* doc = view ? view->GetDocument() : nullptr;
  if (doc == nullptr || !doc->SpeaksExtension()) {
    m_pChatPanel->ShowRefusal(tr("chat needs a connection to a server that offers it."));
    return;
  }
  if (!doc->Connection()->SendChat(utf8)) {
    m_pChatPanel->ShowRefusal(tr("the connection did not take the line; try again in a moment."));
    return;
  }
  m_pChatPanel->Sent();
}

CCanvasView* CMainFrame::GetActiveCanvas() const { return dynamic_cast<CCanvasView*>(GetActiveView()); }

void CMainFrame::OnUpdateFrameUI() {
  CMDIFrameWnd::OnUpdateFrameUI();
  UpdatePanels();
}

void CMainFrame::UpdatePanels() {
  if (!m_pColourPanel) return;
  CCanvasView* view = GetActiveCanvas();
  CQuorvelDoc* doc = view ? view->GetDocument() : nullptr;
  UpdateSharingPanels(doc);
  UpdateUndoPanel(doc);
  const CPicture* picture = doc ? doc->GetPicture() : nullptr;
  const bool on = picture && picture->grid && picture->palette && picture->font;
  m_pColourPanel->setEnabled(on);
  m_pCharacterPanel->setEnabled(on);
  m_pKeySetBox->setEnabled(on);
  if (!on) return;
  if (m_pKeySetBox->currentIndex() != view->Editor().FunctionKeySet())
    m_pKeySetBox->setCurrentIndex(view->Editor().FunctionKeySet());
  const int attribute = picture->grid->currentAttribute;
  m_pColourPanel->SetColours(*picture->palette);
  m_pColourPanel->SetCurrent(attribute);
  m_pCharacterPanel->SetFont(*picture->font);
  m_pCharacterPanel->SetColours(*picture->palette, attribute);
}

void CMainFrame::OnPaletteChanged(QWidget*) {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view) SendMessageToDescendants(WM_DOREALIZE, reinterpret_cast<quintptr>(view), 0);
}

BOOL CMainFrame::OnQueryNewPalette() {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view == nullptr) return 0;
  view->OnMessage(WM_DOREALIZE, reinterpret_cast<quintptr>(view), 0);
  return 1;
}

void CMainFrame::changeEvent(QEvent* e) {
  // Qt's nearest things to the system palette notifications.
  if (e->type() == QEvent::PaletteChange) OnPaletteChanged(nullptr);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) OnQueryNewPalette();
  CMDIFrameWnd::changeEvent(e);
}
