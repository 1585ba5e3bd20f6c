// Commands and updates walk view -> document -> child frame -> main frame -> application.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cmd_ui.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/mdi_child_wnd.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/win_app.h"
#include "support/stand_in_view.h"

namespace {

// Opens one document in one child window, so each level of the chain exists before a test
// registers handlers. The active child is read after OpenDocumentFile because that call creates
// it.
struct Chain : ::testing::Test {
  Chain() {
    app.m_pMainWnd = new CMDIFrameWnd();
    tmpl = new CMultiDocTemplate(
        132, [] { return new CDocument(); }, [] { return new CMDIChildWnd(); },
        [] { return new CStandInView(); });
    app.AddDocTemplate(tmpl);
    doc = tmpl->OpenDocumentFile({});
    child = app.m_pMainWnd->MDIGetActive();
    view = child->GetActiveView();
  }
  CWinApp app{"Test"};
  CMultiDocTemplate* tmpl = nullptr;
  CDocument* doc = nullptr;
  CMDIChildWnd* child = nullptr;
  CView* view = nullptr;
};

TEST_F(Chain, FirstObjectAlongTheChainRunsTheCommand) {
  std::vector<CCmdTarget*> levels = {view, doc, child, app.m_pMainWnd, &app};
  const std::vector<std::string> names = {"view", "document", "child", "main", "app"};
  std::string ran;
  // Command 1000 + k is known from level k on, so level k must be the one that runs it.
  for (std::size_t k = 0; k < levels.size(); ++k) {
    // For k = 2 the child, main frame and application all take 1002, while the view and document
    // do not. The child must then win, which proves both the order and that a level without a
    // handler passes the command on.
    for (std::size_t level = k; level < levels.size(); ++level) {
      levels[level]->OnCommand(1000 + unsigned(k), [&ran, name = names[level]] { ran = name; });
    }
  }
  for (std::size_t k = 0; k < levels.size(); ++k) {
    ran.clear();
    EXPECT_TRUE(app.m_pMainWnd->DoCommand(1000 + unsigned(k)));
    EXPECT_EQ(ran, names[k]);
  }
  // No level registered 999, so the whole chain is walked and the result is false.
  EXPECT_FALSE(app.m_pMainWnd->DoCommand(999));
}

TEST_F(Chain, UpdatesEnableWhatHasAHandlerAndDisableTheRest) {
  doc->OnCommand(2000, [] {});
  child->OnUpdateCommand(2001, [](CCmdUI* ui) {
    ui->Enable(false);
    ui->SetCheck(1);
  });
  app.OnCommand(2001, [] {});  // a later level's command does not override the update

  // No update handler exists for 2000, so the document's command handler alone makes the item
  // enabled.
  CCmdUI handledByCommand(2000);
  EXPECT_TRUE(app.m_pMainWnd->DoUpdate(2000, &handledByCommand));
  EXPECT_TRUE(handledByCommand.IsEnabled());

  CCmdUI byUpdate(2001);
  EXPECT_TRUE(app.m_pMainWnd->DoUpdate(2001, &byUpdate));
  EXPECT_FALSE(byUpdate.IsEnabled());
  EXPECT_EQ(byUpdate.GetCheck(), 1);

  // With neither kind of handler the item ends up disabled, and false is returned.
  CCmdUI nobody(2002);
  EXPECT_FALSE(app.m_pMainWnd->DoUpdate(2002, &nobody));
  EXPECT_FALSE(nobody.IsEnabled());
}

TEST(CmdTarget, RangesAndLaterRegistrationsWin) {
  CCmdTarget t;
  std::vector<unsigned> seen;
  t.OnCommandRange(10, 20, [&](unsigned id) { seen.push_back(id); });
  // 15 also lies in the range above, so the 0 in seen shows that the newer entry ran and the range
  // did not. Ids 10 and 20 run and 21 does not: both ends are included.
  t.OnCommand(15, [&] { seen.push_back(0); });
  EXPECT_TRUE(t.OnCmdMsg(10, nullptr));
  EXPECT_TRUE(t.OnCmdMsg(15, nullptr));
  EXPECT_TRUE(t.OnCmdMsg(20, nullptr));
  EXPECT_FALSE(t.OnCmdMsg(21, nullptr));
  EXPECT_EQ(seen, (std::vector<unsigned>{10, 0, 20}));
}

TEST_F(Chain, EachChildRoutesThroughItsOwnView) {
  // A second window on another document: its status updates must reach its own view.
  CDocument* other = tmpl->OpenDocumentFile({});
  CMDIChildWnd* second = app.m_pMainWnd->MDIGetActive();
  ASSERT_NE(second, child);
  view->OnUpdateCommand(103, [](CCmdUI* ui) { ui->SetText("first"); });
  second->GetActiveView()->OnUpdateCommand(103, [](CCmdUI* ui) { ui->SetText("second"); });
  CCmdUI a(103), b(103);
  // Routing starts at each child directly, so the result does not depend on which window is
  // active.
  child->RouteCommandUI(103, &a);
  second->RouteCommandUI(103, &b);
  EXPECT_EQ(a.GetText(), "first");
  EXPECT_EQ(b.GetText(), "second");
  // The fixture's own document was the first untitled one, so this one gets number 2.
  EXPECT_EQ(other->GetTitle(), "Untitled2");
}

}  // namespace
