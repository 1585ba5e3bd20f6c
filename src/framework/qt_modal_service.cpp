#include "framework/qt_modal_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QMessageBox>
#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "framework/command_ids.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/mdi_child_wnd.h"
#include "framework/mdi_frame_wnd.h"
#include "framework/progress_window.h"
#include "framework/view.h"

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// A dialog centres over its top-level window by itself; one about a picture window
// inside the main window is put over that window instead, which comes to the front.
// The dialog has its size already.
void PlaceOver(QWidget& dialog, QWidget* owner) {
  if (auto* child = qobject_cast<CMDIChildWnd*>(owner)) {
    if (CMDIFrameWnd* main = child->GetMDIFrame()) main->MDIActivate(child);
  }
  if (owner == nullptr || owner == owner->window()) return;
  const QPoint centre = owner->mapToGlobal(owner->rect().center());
  dialog.move(centre - QPoint(dialog.width() / 2, dialog.height() / 2));
}

QMessageBox::Icon IconFor(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Qt's own chooser checks a refused name before it closes (and before it asks whether to
// replace the file), so the user stays where the name was typed.
class CheckingFileDialog : public QFileDialog {
 public:
  CheckingFileDialog(const CFileDialog& dlg, QWidget* owner) : QFileDialog(owner), m_dlg(dlg) {}

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty()) {
      const std::string refusal = m_dlg.GetRefusal(files.front().toStdString());
      if (!refusal.empty()) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
      }
    }
    QFileDialog::accept();
  }

 private:
  const CFileDialog& m_dlg;
};

}  // namespace

int CQtModalService::MessageBox(const std::string& text, const std::string& caption, unsigned type,
                                QWidget* owner) {
  QMessageBox box(IconFor(type), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::NoButton, owner != nullptr ? owner->window() : Owner());
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      break;
  }
  box.adjustSize();
  PlaceOver(box, owner);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    case QMessageBox::Cancel:
      return IDCANCEL;
    default:
      // Closing a box without a Cancel button counts as its only or its negative answer.
      return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : ((type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL);
  }
}

int CQtModalService::RunFileDialog(CFileDialog& dlg) {
  CheckingFileDialog fd(dlg, Owner());
  fd.setWindowTitle(!dlg.m_strTitle.empty() ? QString::fromStdString(dlg.m_strTitle)
                    : dlg.m_bOpenFileDialog ? QCoreApplication::translate("CQtModalService", "Open")
                                            : QCoreApplication::translate("CQtModalService", "Save As"));
  fd.setAcceptMode(dlg.m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // The open dialog does not insist that the file exists; the document reports it.
  fd.setFileMode(dlg.m_bOpenFileDialog && (dlg.m_nFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
  QFileDialog::Options options;
  if (!(dlg.m_nFlags & OFN_OVERWRITEPROMPT)) options |= QFileDialog::DontConfirmOverwrite;
  if (dlg.m_nFlags & OFN_PICKFOLDERS) {
    fd.setFileMode(QFileDialog::Directory);
    options |= QFileDialog::ShowDirsOnly;
  }
  fd.setOptions(options);
  QStringList filters;
  for (const std::string& f : dlg.GetQtFilters()) filters << QString::fromStdString(f);
  if (!filters.isEmpty()) {
    fd.setNameFilters(filters);
    fd.selectNameFilter(filters.front());
  }
  if (!dlg.m_strDefExt.empty()) {
    fd.setDefaultSuffix(QString::fromStdString(dlg.m_strDefExt));
    // A name typed without an extension takes that of the type chosen ("XBin Files
    // (*.xb)" gives .xb); "All Files (*)" keeps the one before.
    QObject::connect(&fd, &QFileDialog::filterSelected, &fd, [&fd](const QString& filter) {
      static const QRegularExpression firstPattern(QStringLiteral("\\(\\*\\.([^ ;)]+)"));
      const QRegularExpressionMatch m = firstPattern.match(filter);
      if (m.hasMatch()) fd.setDefaultSuffix(m.captured(1));
    });
  }
  // Without a folder of its own the chooser would start in the process's working folder,
  // where a proposed bare name would be saved unseen.
  const QString folder = QString::fromStdString(dlg.m_strInitialDir);
  if (!folder.isEmpty()) fd.setDirectory(folder);
  if (!dlg.m_strFileName.empty()) {
    const QString name = QString::fromStdString(dlg.m_strFileName);
    fd.selectFile(folder.isEmpty() ? name : QDir(folder).filePath(name));
  }
  if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return IDCANCEL;
  dlg.m_strPathName = fd.selectedFiles().front().toStdString();
  return IDOK;
}

int CQtModalService::RunDialog(CDialog& dlg) {
  dlg.EnsureCreated();
  dlg.OnInitDialog();
  PlaceOver(dlg, dlg.parentWidget());
  dlg.exec();
  return dlg.GetResult();
}

int CQtModalService::RunPrintDialog(QPrinter& printer) {
  QPrintDialog dialog(&printer, Owner());
  return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CQtModalService::RunPrintSetup(QPrinter& printer) {
  // The printer dialog, so that the printer itself can be chosen (the page set-up
  // dialog offers only paper and margins); printing itself asks for the pages.
  QPrintDialog dialog(&printer, Owner());
  dialog.setWindowTitle(QCoreApplication::translate("CQtModalService", "Print Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // It sets the printer up; nothing is printed when it closes.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QCoreApplication::translate("CQtModalService", "OK"));
  }
  return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

std::unique_ptr<CProgress> CQtModalService::BeginProgress(const std::string& text, QWidget* owner) {
  return std::make_unique<CProgressWindow>(QString::fromStdString(text), owner);
}

int CQtModalService::RunPrintPreview(CView& view, QPrinter& printer) {
  QPrintPreviewDialog dialog(&printer, Owner());
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &view,
                   [&view](QPrinter* p) { view.PrintTo(p, true); });
  // Qt opens it at its small size hint with the whole page fitted in, which leaves a
  // picture's text unreadable: most of the main window, the page fitted to its width.
  QWidget* owner = Owner() ? Owner()->window() : nullptr;
  QSize size = owner ? owner->size() * 9 / 10 : QSize();
  if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
    const QSize avail = screen->availableGeometry().size();
    size = size.expandedTo(avail * 3 / 4).boundedTo(avail);
  }
  if (size.isValid()) dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
  if (QAction* fitWidth = dialog.findChild<QAction*>(QStringLiteral("fitWidthAction"))) {
    fitWidth->trigger();  // the toolbar's own action, so its state shows it
  } else if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
    preview->fitToWidth();
  }
  return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
