#pragma once
// The real modal service: Qt message boxes, file dialogs, print dialogs and the dialogs'
// own windows in their modal loops.

#include "framework/modal_service.h"

class CQtModalService : public CModalService {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type,
                 QWidget* owner) override;
  int RunFileDialog(CFileDialog& dlg) override;
  int RunDialog(CDialog& dlg) override;
  int RunPrintDialog(QPrinter& printer) override;
  int RunPrintSetup(QPrinter& printer) override;
  int RunPrintPreview(CView& view, QPrinter& printer) override;
  std::unique_ptr<CProgress> BeginProgress(const std::string& text, QWidget* owner) override;
};
