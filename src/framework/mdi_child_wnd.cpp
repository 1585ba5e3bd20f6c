#include "framework/mdi_child_wnd.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "framework/command_ids.h"
#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/view.h"
#include "framework/win_app.h"

CMDIChildWnd::CMDIChildWnd() {
  OnCommand(ID_VIEW_STATUS_BAR, [this] { OnBarCheck(ID_VIEW_STATUS_BAR); });
  OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
}

// The view leaves its document from its own destructor, while Qt deletes this frame's
// children: until then it can still see the document (and the document has released its
// pictures first when it is the document that closes).
CMDIChildWnd::~CMDIChildWnd() { m_bDestroying = true; }

BOOL CMDIChildWnd::LoadFrame(CMultiDocTemplate* tmpl, CDocument* doc, CView* view) {
  m_pTemplate = tmpl;
  m_pDocument = doc;
  CREATESTRUCT cs;
  if (!PreCreateWindow(cs)) {
    delete view;
    return 0;
  }
  setCentralWidget(view);
  if (doc) doc->AddView(view);
  SetActiveView(view);
  if (OnCreate(cs) == -1) {
    if (doc) doc->RemoveView(view);
    SetActiveView(nullptr);
    return 0;
  }
  return 1;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT&) { return 1; }

int CMDIChildWnd::OnCreate(CREATESTRUCT&) { return 0; }

void CMDIChildWnd::OnMove(int, int) {}

void CMDIChildWnd::SetSubWindow(QMdiSubWindow* sub) {
  m_pSubWindow = sub;
  if (sub) sub->installEventFilter(this);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* main = qobject_cast<CMDIFrameWnd*>(w)) return main;
  }
  return nullptr;
}

const AcceleratorTableDef* CMDIChildWnd::GetAccelerators() const {
  if (m_pTemplate == nullptr || AfxGetApp() == nullptr) return nullptr;
  return AfxGetApp()->GetResources().GetAccelerators(m_pTemplate->GetResourceId());
}

std::vector<CMDIChildWnd*> CMDIChildWnd::FramesOf(const CDocument* doc) {
  std::vector<CMDIChildWnd*> frames;
  if (doc == nullptr) return frames;
  for (CView* v : doc->GetViews()) {
    auto* f = qobject_cast<CMDIChildWnd*>(v->GetParentFrame());
    if (f && !f->m_bDestroying && std::find(frames.begin(), frames.end(), f) == frames.end()) {
      frames.push_back(f);
    }
  }
  return frames;
}

void CMDIChildWnd::OnUpdateFrameTitle() {
  if (m_pDocument == nullptr) return;
  const std::vector<CMDIChildWnd*> frames = FramesOf(m_pDocument);
  QString title = QString::fromStdString(m_pDocument->GetTitle());
  if (frames.size() > 1) {
    auto it = std::find(frames.begin(), frames.end(), this);
    if (it != frames.end()) title += QStringLiteral(":%1").arg(it - frames.begin() + 1);
  }
  // Qt shows the placeholder as "*" while the window is marked modified.
  title += QStringLiteral("[*]");
  setWindowTitle(title);
  setWindowModified(m_pDocument->IsModified());
  if (m_pSubWindow) {
    m_pSubWindow->setWindowTitle(title);
    m_pSubWindow->setWindowModified(m_pDocument->IsModified());
  }
  if (CMDIFrameWnd* main = GetMDIFrame(); main && main->MDIGetActive() == this) {
    main->OnUpdateFrameTitle();
  }
}

void CMDIChildWnd::OnUpdateFrameUI() { CFrameWnd::OnUpdateFrameUI(); }

bool CMDIChildWnd::CloseFrame() {
  CDocument* doc = m_pDocument;
  if (doc && FramesOf(doc).size() <= 1) {
    if (!doc->SaveModified()) return false;
    doc->OnCloseDocument();  // destroys this frame among the document's
    return true;
  }
  DestroyFrame();
  return true;
}

void CMDIChildWnd::DestroyFrame() {
  if (m_bDestroying) return;
  m_bDestroying = true;
  // The other windows on the document lose their ":n" when one is left; with none left
  // the document may be gone once the view has left it.
  const std::vector<CMDIChildWnd*> siblings = FramesOf(m_pDocument);
  if (m_pSubWindow) {
    QMdiSubWindow* sub = m_pSubWindow;
    m_pSubWindow = nullptr;
    sub->removeEventFilter(this);
    delete sub;  // and this frame, its widget, and the view
  } else {
    delete this;
  }
  for (CMDIChildWnd* f : siblings) f->OnUpdateFrameTitle();
}

bool CMDIChildWnd::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (m_pActiveView && m_pActiveView->OnCmdMsg(id, ui)) return true;
  return HandleOwn(id, ui);
}

bool CMDIChildWnd::RouteCommand(unsigned id) {
  if (CMDIFrameWnd* main = GetMDIFrame()) return main->DoCommand(id, this);
  return OnCmdMsg(id, nullptr);
}

bool CMDIChildWnd::RouteCommandUI(unsigned id, CCmdUI* ui) {
  if (CMDIFrameWnd* main = GetMDIFrame()) return main->DoUpdate(id, ui, this);
  return OnCmdMsg(id, ui);
}

bool CMDIChildWnd::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_pSubWindow) {
    if (e->type() == QEvent::Move) {
      const QPoint p = static_cast<QMoveEvent*>(e)->pos();
      OnMove(p.x(), p.y());
    } else if (e->type() == QEvent::Close) {
      // Decide after the close event has unwound: closing may delete the sub-window.
      e->ignore();
      QPointer<CMDIChildWnd> self(this);
      QTimer::singleShot(0, this, [self] {
        if (self) self->CloseFrame();
      });
      return true;
    }
  }
  return CFrameWnd::eventFilter(watched, e);
}
