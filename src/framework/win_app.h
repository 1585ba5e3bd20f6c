#pragma once
// The application object: one per process at a time. It keeps the settings store and
// the recent-file list, the document templates and the main window, handles the
// commands that need no document (New, Open, Print Setup, the recent files, Exit), and
// refreshes the command user interface after input.

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "framework/cmd_target.h"
#include "framework/command_line_info.h"
#include "framework/resource_table.h"

class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CRecentFileList;
class QPrinter;
class QSettings;

class CWinApp : public QObject, public CCmdTarget {
  Q_OBJECT

 public:
  // appName empty: taken from string AFX_IDS_APP_TITLE of the resources when they come.
  explicit CWinApp(const std::string& appName = {});
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();  // writes the recent-file list back; the exit code
  // InitInstance, the event loop while it returned TRUE, ExitInstance. Needs a
  // QApplication. The exit code is ExitInstance's, or 1 when InitInstance failed.
  int Run();

  // Resources the frames and templates load; the application fills them first.
  CResourceTable& GetResources() { return m_resources; }
  // The name given, else string AFX_IDS_APP_TITLE ("Quorvel").
  std::string GetAppName() const;
  void SetAppName(const std::string& name) { m_strAppName = name; }

  // Settings under organisation key / application name.
  void SetRegistryKey(const std::string& key);
  void LoadStdProfileSettings(int maxMRU = 4);
  QSettings* GetSettings() const { return m_pSettings.get(); }
  CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
  virtual void AddToRecentFileList(const std::string& path);

  void AddDocTemplate(CMultiDocTemplate* tmpl);  // owned from here on
  const std::vector<CMultiDocTemplate*>& GetDocTemplates() const { return m_templates; }

  CMDIFrameWnd* m_pMainWnd = nullptr;  // owned once InitInstance sets it

  // New without a file, else open them: whatever its name, a file found by the
  // program's parser is a file.
  void ParseCommandLine(CCommandLineInfo& info) const;
  // New or open as asked; FALSE when no document came of it.
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  // The files the program's command-line parser found, its options already read.
  void SetCommandLineFiles(std::vector<std::string> files) { m_commandLineFiles = std::move(files); }

  // An open document with that path is activated; otherwise a new one is opened through
  // the first template. Null on failure.
  virtual CDocument* OpenDocumentFile(const std::string& path);
  // Each path through OpenDocumentFile, in order: one that fails has shown its message and
  // the others still open. The document of each, null where it failed.
  std::vector<CDocument*> OpenDocumentFiles(const std::vector<std::string>& paths);

  // The commands.
  void OnFileNew();
  void OnFileOpen();  // the framework's own; the program overrides the handler
  void OnFilePrintSetup();
  void OnOpenRecentFile(unsigned id);
  void OnAppExit();

  // Asks each modified document and closes all; FALSE when one answered Cancel.
  BOOL SaveAllModified();
  void CloseAllDocuments();

  // The printer that printing and Print Setup share.
  QPrinter* GetPrinter();
  int GetPreviewPages() const { return m_nPreviewPages; }

  // Brings menus' ids, the toolbar and the status bars up to date; runs after input.
  void OnIdle();
  void ScheduleIdle();

  bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;  // input schedules OnIdle

  CResourceTable m_resources;

 private:
  std::string m_strAppName;
  std::string m_strRegistryKey;
  std::unique_ptr<QSettings> m_pSettings;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  std::unique_ptr<QPrinter> m_pPrinter;
  std::vector<CMultiDocTemplate*> m_templates;
  std::vector<std::string> m_commandLineFiles;
  int m_nPreviewPages = 1;
  bool m_bIdlePending = false;
};

// Starts the socket layer for the process; Qt's needs no start, so this answers 1.
BOOL AfxSocketInit();

// The application object in force, or null.
CWinApp* AfxGetApp();
// Its main window, or null.
CMDIFrameWnd* AfxGetMainWnd();
