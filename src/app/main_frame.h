#pragma once
// The main window: the menu, the dockable toolbars (the buttons; the brush and the
// characters of the function keys), the dockable colour, character, participants, chat
// and undo history panels, and the area of the picture windows. It has no status bar of
// its own; each picture window carries one.

#include <cstdint>

#include "framework/mdi_frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"

class CBrushSwatch;
class CCanvasView;
class CCharacterPanel;
class CCharacterPicker;
class CChatPanel;
class CColourPanel;
class CParticipantsPanel;
class CQuorvelDoc;
class CUndoHistoryPanel;
class QComboBox;
class QDockWidget;
class QToolBar;

class CMainFrame : public CMDIFrameWnd {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT& cs) override;
  // The system palette changed: every view hears WM_DOREALIZE for the active view.
  void OnPaletteChanged(QWidget* pFocusWnd);
  // The window gains the focus: the active view hears WM_DOREALIZE; 1 when there was one.
  BOOL OnQueryNewPalette();
  // The toolbar and the panels follow the active picture: its typed colours, its palette
  // and its font; with no picture the panels are disabled.
  void OnUpdateFrameUI() override;

  // The canvas view of the active picture window, or null.
  CCanvasView* GetActiveCanvas() const;
  CColourPanel* GetColourPanel() const { return m_pColourPanel; }
  CCharacterPanel* GetCharacterPanel() const;
  CCharacterPicker* GetCharacterPicker() const { return m_pCharacterPicker; }
  QComboBox* GetKeySetBox() const;
  // On the brush's toolbar: the brush, and the characters of F1 to F12.
  QToolBar* GetBrushBar() const { return m_pBrushBar; }
  CBrushSwatch* GetBrushSwatch() const { return m_pBrushSwatch; }
  CCharacterPanel* GetKeyStrip() const { return m_pKeyStrip; }
  QDockWidget* GetColourDock() const { return m_pColourDock; }
  QDockWidget* GetCharacterDock() const { return m_pCharacterDock; }
  CParticipantsPanel* GetParticipantsPanel() const { return m_pParticipantsPanel; }
  CChatPanel* GetChatPanel() const { return m_pChatPanel; }
  QDockWidget* GetParticipantsDock() const { return m_pParticipantsDock; }
  QDockWidget* GetChatDock() const { return m_pChatDock; }
  CUndoHistoryPanel* GetUndoHistoryPanel() const { return m_pUndoPanel; }
  QDockWidget* GetUndoHistoryDock() const { return m_pUndoDock; }

  CStatusBar m_wndStatusBar;  // never created: the main window shows no status bar
  CToolBar m_wndToolBar;

 protected:
  void changeEvent(QEvent* e) override;
  // Closing for good keeps the window's layout for the next start.
  void closeEvent(QCloseEvent* e) override;

 private:
  void CreatePanels();
  // The brush's toolbar, and what clicks on characters do.
  void ConnectBrush();
  void UpdatePanels();
  // The participants and chat of the active picture, redrawn only when they changed.
  void UpdateSharingPanels(CQuorvelDoc* doc);
  // The active picture's undo history, listed anew only when it changed.
  void UpdateUndoPanel(CQuorvelDoc* doc);
  // A line from the chat panel goes to the active picture's server.
  void SendChatLine(const std::string& utf8);
  QDockWidget* DockFor(unsigned commandId) const;

  QDockWidget* m_pColourDock = nullptr;
  QDockWidget* m_pCharacterDock = nullptr;
  CColourPanel* m_pColourPanel = nullptr;
  CCharacterPicker* m_pCharacterPicker = nullptr;
  QToolBar* m_pBrushBar = nullptr;
  CBrushSwatch* m_pBrushSwatch = nullptr;
  CCharacterPanel* m_pKeyStrip = nullptr;
  QDockWidget* m_pParticipantsDock = nullptr;
  QDockWidget* m_pChatDock = nullptr;
  CParticipantsPanel* m_pParticipantsPanel = nullptr;
  CChatPanel* m_pChatPanel = nullptr;
  // What the sharing panels show: whose, and at which revisions.
  const CQuorvelDoc* m_pSharedDoc = nullptr;
  unsigned m_nShownPresence = 0, m_nShownChat = 0;
  QDockWidget* m_pUndoDock = nullptr;
  CUndoHistoryPanel* m_pUndoPanel = nullptr;
  const CQuorvelDoc* m_pUndoDoc = nullptr;  // whose history the panel lists, at which revision
  std::uint64_t m_nShownUndo = 0;
  // The sharing panels have come up by themselves once; from then on the user decides.
  bool m_bSharingPanelsOffered = false;
};
