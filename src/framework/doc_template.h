#pragma once
// The multiple-document template: makes a document, its child frame and its view for
// New and Open, keeps the open documents, and numbers the untitled ones ("Ansi1",
// "Ansi2", ...). The document string has the fields "title\ndocName\nfileNewName\n
// filterName\nfilterExt\nregFileTypeId\nregFileTypeName".

#include <functional>
#include <string>
#include <vector>

#include "base/types.h"
#include "framework/cmd_target.h"

class CDocument;
class CMDIChildWnd;
class CView;

class CMultiDocTemplate : public CCmdTarget {
 public:
  enum DocStringIndex {
    windowTitle = 0,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };

  using DocFactory = std::function<CDocument*()>;
  using FrameFactory = std::function<CMDIChildWnd*()>;
  using ViewFactory = std::function<CView*()>;

  // resourceId names the menu, key table, icon and document string of the windows.
  CMultiDocTemplate(unsigned resourceId, DocFactory newDocument, FrameFactory newFrame,
                    ViewFactory newView);
  ~CMultiDocTemplate() override;  // closes the documents still open, without asking

  unsigned GetResourceId() const { return m_nIDResource; }
  std::string GetDocString(DocStringIndex index) const;

  // Path empty: a new untitled document (OnNewDocument). Otherwise opens path
  // (OnOpenDocument); on failure everything made for it is destroyed again. Null on
  // failure.
  virtual CDocument* OpenDocumentFile(const std::string& path, bool makeVisible = true);
  // A new child frame with a new view on doc, inside the main frame; the view gets its
  // OnInitialUpdate. Null when the frame refuses to be created; doc is then left open
  // (not auto-deleted), for the caller to abandon.
  CMDIChildWnd* CreateNewFrame(CDocument* doc);
  void InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible = true);

  void AddDocument(CDocument* doc);
  void RemoveDocument(CDocument* doc);
  const std::vector<CDocument*>& GetDocuments() const { return m_documents; }
  // The open document whose path is path (compared as absolute paths), or null.
  CDocument* FindDocument(const std::string& path) const;

  // Asks each modified document; FALSE when one answered Cancel.
  BOOL SaveAllModified();
  void CloseAllDocuments();

  // Titles a new document docName + running number.
  void SetDefaultTitle(CDocument* doc);

 private:
  unsigned m_nIDResource;
  DocFactory m_newDocument;
  FrameFactory m_newFrame;
  ViewFactory m_newView;
  std::vector<CDocument*> m_documents;
  unsigned m_nUntitledCount = 0;
};
