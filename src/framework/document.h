#pragma once
// A document of the framework: the path it is stored under, its title, the modified
// flag and the views that show it. The framework's Save, Save As and Close commands live
// here; derived documents override the On...Document steps.

#include <cstddef>
#include <string>
#include <vector>

#include "base/types.h"
#include "framework/cmd_target.h"

class CFileException;
class CFrameWnd;
class CMultiDocTemplate;
class CView;

// A place in a document's view list; 0 is past the end.
using POSITION = std::size_t;

class CDocument : public CCmdTarget {
 public:
  // Registers ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS and ID_FILE_SEND_MAIL.
  CDocument();
  ~CDocument() override;

  const std::string& GetPathName() const { return m_strPathName; }
  // Sets the path and the title (the file name); adds the path to the recent-file list.
  virtual void SetPathName(const std::string& path, bool addToMRU = true);
  // Forgets the path, so that Save asks for a name, and takes title.
  void ClearPathName(const std::string& title);
  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const std::string& title);  // also retitles the frames

  bool IsModified() const { return m_bModified; }
  virtual void SetModifiedFlag(bool modified = true);

  // Views, in the order they were added.
  void AddView(CView* view);
  void RemoveView(CView* view);  // a document left without views closes (auto delete)
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& pos) const;
  const std::vector<CView*>& GetViews() const { return m_views; }
  void UpdateAllViews(CView* sender, long hint = 0, void* pHint = nullptr);

  CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  void SetDocTemplate(CMultiDocTemplate* tmpl) { m_pDocTemplate = tmpl; }

  // Clears the contents, the path and the modified flag; TRUE.
  virtual BOOL OnNewDocument();
  // Opens path for reading to see it can be read (reporting the failure with the message
  // table), empties the contents and clears the modified flag.
  virtual BOOL OnOpenDocument(const std::string& path);
  // The base writes nothing; derived documents write their file and clear the flag.
  virtual BOOL OnSaveDocument(const std::string& path);
  // Destroys every frame showing the document (and so its views), then deletes the
  // document when m_bAutoDelete is set.
  virtual void OnCloseDocument();
  virtual void DeleteContents();

  // When modified, asks "Save changes to %1?" (Yes saves, No goes on, Cancel stops).
  // FALSE means the caller must not close.
  virtual BOOL SaveModified();
  // Save: to the path when it names a writable file, otherwise through the save dialog.
  BOOL DoFileSave();
  // Saves under path, or asks for a name when path is empty or replace demands it.
  virtual BOOL DoSave(const std::string& path, bool replace = true);
  // What the save dialog offers: its filter list (every file, here) and the extension a
  // name without one gets (none, here).
  virtual std::string GetSaveFilter() const;
  virtual std::string GetDefaultExtension() const;

  // The commands.
  virtual void OnFileClose();
  virtual void OnFileSave();
  virtual void OnFileSaveAs();  // the framework's: save under a new name, take the name

  // Shows the message for a failed open or save of path (cause from the exception, the
  // default when there is none) with a stop or exclamation icon.
  virtual void ReportSaveLoadException(const std::string& path, const CFileException* e,
                                       bool saving, const std::string& defaultMessage);

  // "Save changes to %1?" names this: the file name of the path, else the title.
  std::string GetSaveName() const;
  // The folder of the path; empty when the document has none. Save dialogs start there.
  std::string GetFolder() const;

  // Send...: saves a copy of the document into a temporary folder and hands it to the
  // mail program as an attachment (an argument, never through a shell).
  virtual void OnFileSendMail();
  // Whether a mail program is there (xdg-email on the PATH).
  static bool IsMailAvailable();
  // Tests replace the launcher; it gets the program and its arguments, true on success.
  using MailLauncher = bool (*)(const std::string& program, const std::vector<std::string>& args);
  static void SetMailLauncher(MailLauncher launcher);

  bool m_bAutoDelete = true;

 private:
  std::string m_strPathName;
  std::string m_strTitle;
  bool m_bModified = false;
  bool m_bClosing = false;
  std::vector<CView*> m_views;
  CMultiDocTemplate* m_pDocTemplate = nullptr;
};
