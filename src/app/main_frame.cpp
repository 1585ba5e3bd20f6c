/*
 * Builds the main window's toolbars and dock panels and keeps them in step with the active
 * picture. OnCreate makes the widgets; after that UpdatePanels looks up the active canvas and its
 * document and hands their colours, font, brush, undo steps and sharing state to the panels. It
 * runs with the frame's regular update and again right after a panel has acted on a picture. In
 * the other direction, a panel's signal looks up the active canvas at the moment it arrives, so it
 * always acts on the picture that is active then.
 */
#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEvent>
#include <QSettings>
#include <QToolBar>
#include <functional>

#include "app/window_layout.h"
#include "app_ids/resource_ids.h"
#include "framework/win_app.h"
#include "doc/quorvel_doc.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/mdi_child_wnd.h"
#include "framework/view.h"
#include "model/picture.h"
#include "view/brush_swatch.h"
#include "view/canvas_view.h"
#include "view/character_panel.h"
#include "view/character_picker.h"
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

// The base class decides first whether the window may close. When it refuses, the event is no
// longer accepted and no layout is written; without an application or its settings nothing is
// written either.
void CMainFrame::closeEvent(QCloseEvent* e) {
  CMDIFrameWnd::closeEvent(e);
  if (!e->isAccepted()) return;
  if (QSettings* settings = AfxGetApp() != nullptr ? AfxGetApp()->GetSettings() : nullptr)
    CWindowLayout::Save(*this, *settings);
}

// Returning -1 reports that creation failed. The panels are made only after the toolbar has
// loaded, so on failure m_pColourPanel stays null, which UpdatePanels tests for.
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
  auto dock = [this](const QString& title, const char* name, QWidget* panel, Qt::DockWidgetArea area) {
    auto* d = new QDockWidget(title, this);
    d->setObjectName(name);  // so a saved window layout finds it again
    // The dock takes ownership of the panel, and the frame owns the dock as its parent, so none of
    // the panels made here is deleted by hand.
    d->setWidget(panel);
    // Clicking a dock leaves the keys with the picture. The two docks with a text field are given
    // click focus further down.
    d->setFocusPolicy(Qt::NoFocus);
    d->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(area, d);
    return d;
  };
  m_pColourPanel = new CColourPanel;
  m_pCharacterPicker = new CCharacterPicker;
  m_pColourDock = dock(tr("Colours"), "ColourPanel", m_pColourPanel, Qt::RightDockWidgetArea);
  m_pCharacterDock = dock(tr("Characters"), "CharacterPanel", m_pCharacterPicker, Qt::RightDockWidgetArea);
  // The search field takes the keys while it is used.
  m_pCharacterDock->setFocusPolicy(Qt::ClickFocus);
  m_pParticipantsPanel = new CParticipantsPanel;
  m_pChatPanel = new CChatPanel;
  m_pParticipantsDock = dock(tr("Participants"), "ParticipantsPanel", m_pParticipantsPanel, Qt::LeftDockWidgetArea);
  m_pChatDock = dock(tr("Chat"), "ChatPanel", m_pChatPanel, Qt::LeftDockWidgetArea);
  // The chat takes the keys while its input line is used.
  m_pChatDock->setFocusPolicy(Qt::ClickFocus);
  connect(m_pChatPanel, &CChatPanel::LineEntered, this, &CMainFrame::SendChatLine);
  // Alone they would only take room from the picture: they come up with the first
  // participant (UpdateSharingPanels), or from the View menu.
  m_pParticipantsDock->hide();
  m_pChatDock->hide();
  m_pUndoPanel = new CUndoHistoryPanel;
  m_pUndoDock = dock(tr("Undo History"), "UndoHistoryPanel", m_pUndoPanel, Qt::LeftDockWidgetArea);
  m_pUndoDock->hide();
  // The panels are refreshed at once, so the list and the colours show the picture as it is after
  // the step without waiting for the next frame update. The focus then goes back to the canvas.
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
  // This has to come after the character picker is made, because it connects to its signals, and
  // before the first UpdatePanels, which uses the swatch and the key strip made there.
  ConnectBrush();
  // One pair of handlers serves all five commands. Each keeps its own copy of id and asks DockFor
  // for the dock when it runs, so the menu's check mark follows a dock that was closed by its own
  // button too.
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

void CMainFrame::ConnectBrush() {
  // A toolbar of their own beside the buttons: the brush, then the characters of F1 to F12.
  m_pBrushBar = new QToolBar(tr("Brush"), this);
  m_pBrushBar->setObjectName("BrushToolBar");  // so a saved window layout finds it again
  m_pBrushSwatch = new CBrushSwatch(false);
  m_pKeyStrip = new CCharacterPanel(CCharacterPanel::Kind::kFunctionKeys);
  m_pBrushBar->addWidget(m_pBrushSwatch);
  m_pBrushBar->addSeparator();
  m_pBrushBar->addWidget(m_pKeyStrip);
  addToolBar(Qt::TopToolBarArea, m_pBrushBar);
  // Each acts on the active picture's window, which keeps (or gets back) the keys.
  auto act = [this](const std::function<void(CCanvasView&)>& what) {
    if (CCanvasView* view = GetActiveCanvas()) {
      what(*view);
      // Moved through from the keyboard, the panel keeps the keys.
      if (QApplication::focusWidget() != GetCharacterPanel()) view->setFocus(Qt::OtherFocusReason);
      UpdatePanels();
    }
  };
  // These local functions are gone by the time a click arrives, so act is copied into each of them
  // and they are copied into the connections. Choosing a character makes it the brush of the
  // active editor, while typing one hands it to the canvas as TypeCode.
  auto choose = [act](int code) { act([code](CCanvasView& view) { view.Editor().SetCharacter(code); }); };
  auto type = [act](int code) { act([code](CCanvasView& view) { view.TypeCode(code); }); };
  connect(m_pKeyStrip, &CCharacterPanel::CharacterChosen, this, choose);
  connect(m_pKeyStrip, &CCharacterPanel::CharacterTyped, this, type);
  connect(m_pCharacterPicker, &CCharacterPicker::CharacterChosen, this, choose);
  connect(m_pCharacterPicker, &CCharacterPicker::CharacterTyped, this, type);
  // The action is empty on purpose: the end of a search changes nothing in the picture, but act
  // still gives the keys back to it and refreshes the panels.
  connect(m_pCharacterPicker, &CCharacterPicker::SearchDone, this, [act] { act([](CCanvasView&) {}); });
  connect(m_pCharacterPicker, &CCharacterPicker::KeySetChosen, this,
          [act](int set) { act([set](CCanvasView& view) { view.Editor().SetFunctionKeySet(set); }); });
}

// The character dock is the answer for every id without a case. A new panel command therefore
// needs a case here, or it would show and hide the characters instead.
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

// Runs on every panel update, so each panel is filled again only when the document or its revision
// differs from what was last shown. The document is compared as well because two documents can
// have equal revisions: going from one at 3 to another at 3 must still redraw. m_pSharedDoc is
// only compared, never followed.
void CMainFrame::UpdateSharingPanels(CQuorvelDoc* doc) {
  const bool sameDoc = doc == m_pSharedDoc;
  const unsigned presence = doc ? doc->PresenceRevision() : 0, chat = doc ? doc->ChatRevision() : 0;
  const CPicture* picture = doc ? doc->GetPicture() : nullptr;
  if (!sameDoc || presence != m_nShownPresence)
    m_pParticipantsPanel->Show(doc ? &doc->Presence() : nullptr,
                               picture ? picture->palette.get() : nullptr);
  if (!sameDoc || chat != m_nShownChat) m_pChatPanel->Show(doc ? &doc->Presence() : nullptr);
  // A document without participants does not use up this one offer. Once it is made, docks the
  // user closes stay closed when more participants arrive.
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
  // isHidden() is true only when the dock itself was hidden. isVisible() would also be false while
  // the main window is not shown, and the list would then be dropped for no reason.
  if (m_pUndoDock->isHidden()) {
    // A long history is not listed for nobody; shown again, it is listed afresh.
    m_pUndoDoc = nullptr;
    return;
  }
  CUndoHistory* history = doc != nullptr ? &doc->Core().History() : nullptr;
  const std::uint64_t revision = history != nullptr ? history->Revision() : 0;
  // Without a document the shortcut is not taken, because a null m_pUndoDoc also means that the
  // panel was hidden. The panel must then still be emptied and disabled, or it would go on listing
  // the steps of a closed picture.
  if (doc == m_pUndoDoc && revision == m_nShownUndo && doc != nullptr) return;
  m_pUndoDoc = doc;
  m_nShownUndo = revision;
  m_pUndoPanel->Show(history != nullptr ? history->StepNames() : std::vector<std::string>{},
                     history != nullptr ? history->DoneCount() : 0);
  m_pUndoPanel->setEnabled(doc != nullptr);
}

// Sent() is reached only when the connection took the line. Both other ways out leave a refusal in
// the panel, whether there is no picture, no server that offers chat, or a send that failed.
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

// Null both when no view is active and when the active one is not a canvas, so callers need one
// test for the two cases.
CCanvasView* CMainFrame::GetActiveCanvas() const { return dynamic_cast<CCanvasView*>(GetActiveView()); }

CCharacterPanel* CMainFrame::GetCharacterPanel() const { return m_pCharacterPicker->Panel(); }

QComboBox* CMainFrame::GetKeySetBox() const { return m_pCharacterPicker->KeySetBox(); }

void CMainFrame::OnUpdateFrameUI() {
  CMDIFrameWnd::OnUpdateFrameUI();
  UpdatePanels();
}

void CMainFrame::UpdatePanels() {
  // Updates can come before OnCreate has made the panels, or after it failed.
  if (!m_pColourPanel) return;
  CCanvasView* view = GetActiveCanvas();
  CQuorvelDoc* doc = view ? view->GetDocument() : nullptr;
  UpdateSharingPanels(doc);
  UpdateUndoPanel(doc);
  const CPicture* picture = doc ? doc->GetPicture() : nullptr;
  // All three parts are followed without a test below, so a picture lacking one counts as no
  // picture: the panels are disabled and keep what they last showed. The sharing and undo panels
  // were updated above and do not depend on this.
  const bool on = picture && picture->grid && picture->palette && picture->font;
  for (QWidget* w : std::initializer_list<QWidget*>{m_pColourPanel, m_pCharacterPicker, m_pBrushSwatch, m_pKeyStrip})
    w->setEnabled(on);
  if (!on) return;
  m_pColourPanel->SetColours(*picture->palette);
  m_pColourPanel->SetCurrent(picture->grid->currentAttribute);
  // view cannot be null here, since the picture was reached through it.
  const CEditor& editor = view->Editor();
  m_pCharacterPicker->Show(*picture, editor);
  m_pBrushSwatch->Show(*picture, editor);
  m_pKeyStrip->SetFont(*picture->font);
  m_pKeyStrip->SetKeySet(editor.FunctionKeyCharacters());
  m_pKeyStrip->SetBrush(editor.Character());
}

void CMainFrame::OnPaletteChanged(QWidget*) {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  if (view) SendMessageToDescendants(WM_DOREALIZE, reinterpret_cast<quintptr>(view), 0);
}

// Unlike OnPaletteChanged, which sends the message to all descendants, this calls the active view
// alone and directly. With no picture window, or one without a view, the answer is 0.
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
  // This event comes both when the window gains and when it loses activation; isActiveWindow()
  // lets only the gain through.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) OnQueryNewPalette();
  CMDIFrameWnd::changeEvent(e);
}
