#pragma once
// The whole application brought up headless, with the modal seam scripted, its
// settings emptied and a temporary folder for files.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "doc/quorvel_doc.h"
#include "support/scripted_modal_service.h"
#include "view/canvas_view.h"

// Looks for its font and guide from a folder of the test's choosing instead of its own.
class CDataElsewhereApp : public CQuorvelApp {
 public:
  explicit CDataElsewhereApp(std::string dir) : m_dir(std::move(dir)) {}

 protected:
  std::string DataSearchDirectory() const override { return m_dir; }

 private:
  std::string m_dir;
};

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Constructs the application and runs InitInstance with these files on the command line.
  BOOL Start(const std::vector<std::string>& args = {});
  // ExitInstance and destruction, as when the program ends.
  void Stop();

  CMainFrame* Main() const;
  CChildFrame* Active() const;
  CCanvasView* View() const;
  CQuorvelDoc* Doc() const;
  std::vector<CMDIChildWnd*> Children() const;
  bool Command(unsigned id) const;
  void Idle() const;  // what the application does after each input

  std::string Path(const char* name) const;
  // A binary picture file of width x rows cells, all (attribute, character).
  std::string MakeFile(const char* name, int cells, int attribute, int character) const;

  // A window's title as it is shown: Qt's "[*]" as "*" while the window is modified.
  static QString ShownTitle(const QWidget* window);

  QTemporaryDir dir;
  CScriptedModalService modal;
  std::unique_ptr<CQuorvelApp> app;
};
