// Status bars: panes from the indicator list, sized from their strings, filled by the
// update routing.

#include <gtest/gtest.h>

#include <QLabel>

#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/frame_wnd.h"
#include "framework/status_bar.h"
#include "framework/win_app.h"

namespace {

// Builds status bars on a bare frame and checks their panes. The fixture registers strings for 103
// and the caps indicator but none for ID_INDICATOR_NUM, which one test needs to be absent.
// OnUpdateCmdUI asks the frame about the panes: 103 is answered by a handler the test adds, the
// caps pane by the key state probe, which reads capsOn.
struct StatusBarTest : ::testing::Test {
  StatusBarTest() {
    app.GetResources().AddString(103, " ");
    app.GetResources().AddString(ID_INDICATOR_CAPS, "CAP");
    CFrameWnd::SetKeyStateProbe([](unsigned id) { return id == ID_INDICATOR_CAPS && capsOn; });
  }
  // The probe is static in CFrameWnd, so it would outlive this fixture and serve later tests.
  ~StatusBarTest() override { CFrameWnd::SetKeyStateProbe(nullptr); }
  CWinApp app{"Test"};
  CFrameWnd frame;
  // Static so that the probe can read it without a capture. It keeps its value between tests, so a
  // test sets it before an update.
  static inline bool capsOn = false;
};

TEST_F(StatusBarTest, RefusesAnIndicatorWithoutItsString) {
  CStatusBar* bar = new CStatusBar();
  ASSERT_TRUE(bar->Create(&frame, AFX_IDW_STATUS_BAR));
  const unsigned missing[] = {ID_SEPARATOR, 103, ID_INDICATOR_NUM};
  // The first two ids are good, yet no pane is left behind: the list is taken whole or not at all.
  EXPECT_EQ(bar->SetIndicators(missing, 3), 0);
  EXPECT_EQ(bar->GetCount(), 0);
  const unsigned good[] = {ID_SEPARATOR, 103, ID_INDICATOR_CAPS};
  EXPECT_EQ(bar->SetIndicators(good, 3), 1);
  EXPECT_EQ(bar->GetCount(), 3);
  EXPECT_EQ(bar->CommandToIndex(ID_INDICATOR_CAPS), 2);
  EXPECT_EQ(frame.GetStatusBar(), bar);
}

TEST_F(StatusBarTest, PanesShowTheirTextOnlyWhileEnabled) {
  CStatusBar* bar = new CStatusBar();
  bar->Create(&frame, AFX_IDW_STATUS_BAR);
  const unsigned ids[] = {ID_SEPARATOR, 103, ID_INDICATOR_CAPS};
  bar->SetIndicators(ids, 3);
  // The fixed width replaces the one taken from the pane's string, which is a single space here.
  bar->SetPaneInfo(1, 103, SBPS_NORMAL, 100);
  EXPECT_EQ(bar->GetPaneLabel(1)->width(), 100);
  frame.OnUpdateCommand(103, [](CCmdUI* ui) {
    ui->Enable();
    ui->SetText("79,24");
  });
  capsOn = false;
  bar->OnUpdateCmdUI(&frame);
  EXPECT_EQ(bar->GetPaneText(1), "79,24");
  EXPECT_EQ(bar->GetPaneText(2), "");
  capsOn = true;
  // The pane text changes only with an update, so the new key state needs a second call.
  bar->OnUpdateCmdUI(&frame);
  EXPECT_EQ(bar->GetPaneText(2), "CAP");
}

}  // namespace
