// main() of the Qt test programs: one QApplication for the whole run, settings and
// standard paths in a temporary folder so that no test touches the user's own.

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/scripted_modal_service.h"

namespace {

// Stands where the real service would be: a test that forgot to script its dialogs
// fails instead of waiting in a modal loop forever.
class CRefusingModalService : public CScriptedModalService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type,
                 QWidget* owner) override {
    ADD_FAILURE() << "unscripted message box: " << text;
    return CScriptedModalService::MessageBox(text, caption, type, owner);
  }
  int RunFileDialog(CFileDialog& dlg) override {
    ADD_FAILURE() << "unscripted file dialog";
    return CScriptedModalService::RunFileDialog(dlg);
  }
  int RunDialog(CDialog& dlg) override {
    ADD_FAILURE() << "unscripted dialog " << dlg.GetTemplateId();
    return CScriptedModalService::RunDialog(dlg);
  }
  int RunPrintDialog(QPrinter& printer) override {
    ADD_FAILURE() << "unscripted print dialog";
    return CScriptedModalService::RunPrintDialog(printer);
  }
  int RunPrintSetup(QPrinter& printer) override {
    ADD_FAILURE() << "unscripted print setup";
    return CScriptedModalService::RunPrintSetup(printer);
  }
  int RunPrintPreview(CView& view, QPrinter& printer) override {
    ADD_FAILURE() << "unscripted print preview";
    return CScriptedModalService::RunPrintPreview(view, printer);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  // Before the application exists: QSettings takes its folder from here, so every test
  // process has settings of its own (Qt's test mode would share one folder between them).
  setenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit().constData(), 1);
  setenv("XDG_STATE_HOME", home.filePath("state").toLocal8Bit().constData(), 1);
  setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  CRefusingModalService guard;
  return RUN_ALL_TESTS();
}
