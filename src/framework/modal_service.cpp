/*
 * Holds the pointer that decides which modal service Get hands out, and so which one AfxMessageBox
 * asks.
 */
#include "framework/modal_service.h"

#include "framework/qt_modal_service.h"
#include "framework/win_app.h"

namespace {

CModalService* g_installed = nullptr;

// Built on first use, so a run that always has another service installed never constructs it.
CModalService& RealService() {
  static CQtModalService service;
  return service;
}

}  // namespace

CModalService& CModalService::Get() { return g_installed ? *g_installed : RealService(); }

// The returned pointer, null for the real service, can be passed back to undo the install.
CModalService* CModalService::Install(CModalService* service) {
  CModalService* previous = g_installed;
  g_installed = service;
  return previous;
}

std::unique_ptr<CProgress> CModalService::BeginProgress(const std::string&, QWidget*) { return nullptr; }

int AfxMessageBox(const std::string& text, unsigned type, QWidget* owner) {
  const std::string caption = AfxGetApp() ? AfxGetApp()->GetAppName() : std::string("Quorvel");
  return CModalService::Get().MessageBox(text, caption, type, owner);
}
