#pragma once
// A status bar of fixed panes, each named by an id: pane 0 (ID_SEPARATOR) stretches and
// shows the prompts, the others are sized from their string or given a width.

#include <QStatusBar>
#include <string>
#include <vector>

class CFrameWnd;
class QLabel;

constexpr unsigned SBPS_NORMAL = 0x0000;
constexpr unsigned SBPS_NOBORDERS = 0x0100;
constexpr unsigned SBPS_POPOUT = 0x0200;
constexpr unsigned SBPS_DISABLED = 0x0400;
constexpr unsigned SBPS_STRETCH = 0x0800;

class CStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  CStatusBar();
  // Creates the bar in parent's bottom area with the given window id; TRUE on success.
  int Create(CFrameWnd* parent, unsigned id);
  // One pane per id; every id other than ID_SEPARATOR must have a string in the
  // application's resource table (it sizes the pane and is its first text), else FALSE
  // and the panes are left as they were.
  int SetIndicators(const unsigned* ids, int count);
  void SetPaneInfo(int index, unsigned id, unsigned style, int width);
  // Widens the pane to hold the widest of texts, so it need not grow later: a pane that
  // grows in a window at its narrowest is cut at the window's edge.
  void FitPane(int index, const std::vector<std::string>& texts);

  int GetCount() const { return static_cast<int>(m_panes.size()); }
  unsigned GetItemID(int index) const;
  int CommandToIndex(unsigned id) const;  // -1 when no pane has id
  void SetPaneText(int index, const std::string& text);
  std::string GetPaneText(int index) const;
  int GetPaneWidth(int index) const;
  unsigned GetPaneStyle(int index) const;
  QLabel* GetPaneLabel(int index) const;

  unsigned GetDlgCtrlID() const { return m_nID; }

  // Asks target's command routing for each pane's text (pane 0 is left alone); a pane
  // whose update nobody handles becomes empty.
  void OnUpdateCmdUI(CFrameWnd* target);

 private:
  struct Pane {
    unsigned id;
    unsigned style;
    int width;
    QLabel* label;
  };
  int TextWidth(const QLabel* label, const QString& text) const;
  std::vector<Pane> m_panes;
  unsigned m_nID = 0;
};
