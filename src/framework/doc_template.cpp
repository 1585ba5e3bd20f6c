#include "framework/doc_template.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "framework/document.h"
#include "framework/mdi_child_wnd.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/modal_service.h"
#include "framework/view.h"
#include "framework/win_app.h"

namespace {

std::string AbsolutePath(const std::string& path) {
  QFileInfo info(QString::fromStdString(path));
  QString canonical = info.canonicalFilePath();
  return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toStdString();
}

}  // namespace

CMultiDocTemplate::CMultiDocTemplate(unsigned resourceId, DocFactory newDocument,
                                     FrameFactory newFrame, ViewFactory newView)
    : m_nIDResource(resourceId),
      m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView)) {}

CMultiDocTemplate::~CMultiDocTemplate() { CloseAllDocuments(); }

std::string CMultiDocTemplate::GetDocString(DocStringIndex index) const {
  if (AfxGetApp() == nullptr) return {};
  const std::string all = AfxGetApp()->GetResources().GetString(m_nIDResource);
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = all.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return all.substr(start, all.find('\n', start) - start);
}

void CMultiDocTemplate::AddDocument(CDocument* doc) {
  m_documents.push_back(doc);
  doc->SetDocTemplate(this);
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
  auto it = std::find(m_documents.begin(), m_documents.end(), doc);
  if (it == m_documents.end()) return;
  m_documents.erase(it);
  doc->SetDocTemplate(nullptr);
}

CDocument* CMultiDocTemplate::FindDocument(const std::string& path) const {
  const std::string wanted = AbsolutePath(path);
  for (CDocument* d : m_documents) {
    if (!d->GetPathName().empty() && AbsolutePath(d->GetPathName()) == wanted) return d;
  }
  return nullptr;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
  std::string name = GetDocString(docName);
  if (name.empty()) name = QCoreApplication::translate("CMultiDocTemplate", "Untitled").toStdString();
  doc->SetTitle(name + std::to_string(m_nUntitledCount + 1));
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* doc) {
  CMDIChildWnd* frame = m_newFrame();
  CView* view = m_newView();
  // A frame that refuses takes its view back from the document; that must not close the
  // document, which stays the caller's to abandon.
  const bool autoDelete = doc ? doc->m_bAutoDelete : false;
  if (doc) doc->m_bAutoDelete = false;
  const BOOL loaded = frame->LoadFrame(this, doc, view);
  if (doc) doc->m_bAutoDelete = autoDelete;
  if (!loaded) {
    delete frame;  // takes the view with it when it had adopted it
    return nullptr;
  }
  if (CMDIFrameWnd* main = AfxGetMainWnd()) main->AddChild(frame);
  return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible) {
  CView* view = frame->GetActiveView();
  if (view) view->OnInitialUpdate();
  // Every window on the document: a second one numbers them all.
  const auto frames = CMDIChildWnd::FramesOf(doc);
  for (CMDIChildWnd* f : frames) f->OnUpdateFrameTitle();
  if (frames.empty()) frame->OnUpdateFrameTitle();
  if (makeVisible) {
    if (CMDIFrameWnd* main = frame->GetMDIFrame()) {
      main->MDIActivate(frame);
    } else {
      frame->show();
    }
    if (view) view->setFocus();
  }
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible) {
  CDocument* doc = m_newDocument();
  AddDocument(doc);
  CMDIChildWnd* frame = CreateNewFrame(doc);
  if (frame == nullptr) {
    AfxMessageBox(QCoreApplication::translate("CMultiDocTemplate", "Failed to create empty document.").toStdString(),
                  MB_OK | MB_ICONEXCLAMATION);
    delete doc;  // leaves the template from its destructor
    return nullptr;
  }
  if (path.empty()) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      frame->DestroyFrame();  // the document goes with its last view
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    // The full path from here on, so that a failure names the file the user meant
    // whatever the current directory. Links are not resolved: the title and the recent
    // files show the name the user opened.
    const std::string fullPath = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
    if (!doc->OnOpenDocument(fullPath)) {
      frame->DestroyFrame();
      return nullptr;
    }
    doc->SetPathName(fullPath);
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

BOOL CMultiDocTemplate::SaveAllModified() {
  for (CDocument* d : std::vector<CDocument*>(m_documents)) {
    if (!d->SaveModified()) return 0;
  }
  return 1;
}

void CMultiDocTemplate::CloseAllDocuments() {
  for (CDocument* d : std::vector<CDocument*>(m_documents)) d->OnCloseDocument();
}
