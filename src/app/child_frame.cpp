/*
 * Connects menu commands to handlers that look up the active document or view when they run, ask
 * through a modal dialog, and pass the answer to the document core or the view. The update
 * handlers disable commands that have no picture to work on, yet each command tests again for what
 * it needs and does nothing without it. For a shared picture a resize is a request to the server,
 * and the status bar says so. OnCreate must have succeeded before OnUpdateFrameUI shows a
 * picture's brush, since the swatch is made there.
 */
#include "app/child_frame.h"

#include <QImageReader>
#include <QMdiArea>

#include "app/big_letters_command.h"
#include "app/grid_spacing_dialog.h"
#include "app/properties_dialog.h"
#include "app/reference_image_dialog.h"
#include "app_ids/resource_ids.h"
#include "app/size_dialog.h"
#include "base/file_exception.h"
#include "base/progress.h"
#include "core/format_registry.h"
#include "doc/quorvel_doc.h"
#include "editor/editor.h"
#include "framework/cmd_ui.h"
#include "framework/command_ids.h"
#include "framework/file_dialog.h"
#include "framework/modal_service.h"
#include "framework/win_app.h"
#include "model/cell_grid.h"
#include "model/glyph_font.h"
#include "model/picture.h"
#include "model/picture_limits.h"
#include "view/brush_swatch.h"
#include "view/canvas_view.h"
#include "view_renderer/png_export.h"

namespace {

// An entry's place is the pane index that OnCreate passes to SetPaneInfo and FitPane: the position
// is 1, insert mode 2, the tool 7. An entry added in the middle shifts those numbers, and the
// place of the brush swatch with them.
const unsigned kIndicators[] = {
    ID_SEPARATOR,  // prompts and "Ready"
    ID_INDICATOR_POSITION,
    ID_INDICATOR_INSERT,
    ID_INDICATOR_CONNECTION,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
    ID_INDICATOR_TOOL,
};

}  // namespace

CChildFrame::CChildFrame() {
  OnCommand(ID_FILE_EXPORT_PNG, [this] { OnFileExportPng(); });
  OnCommand(ID_FILE_PROPERTIES, [this] { OnFileProperties(); });
  // Asks for the active document on each call instead of keeping a pointer to it; no document, or
  // one of another kind, comes out of the cast as null and disables the command.
  auto hasPicture = [this](CCmdUI* ui) {
    auto* doc = dynamic_cast<CQuorvelDoc*>(GetActiveDocument());
    ui->Enable(doc != nullptr && doc->GetPicture() != nullptr);
  };
  OnUpdateCommand(ID_FILE_EXPORT_PNG, hasPicture);
  OnUpdateCommand(ID_FILE_PROPERTIES, hasPicture);
  OnCommand(ID_TEXT_BIG_LETTERS, [this] {
    auto* view = dynamic_cast<CCanvasView*>(GetActiveView());
    // An empty text, which is also what a missing canvas view gives, leaves the message in the
    // status bar as it is.
    const std::string said = view ? CBigLettersCommand::Run(*view, this) : std::string();
    if (!said.empty()) SetMessageText(said);
  });
  OnUpdateCommand(ID_TEXT_BIG_LETTERS, hasPicture);
  OnCommand(ID_VIEW_GRID_SPACING, [this] { OnViewGridSpacing(); });
  OnCommand(ID_VIEW_REFERENCE_IMAGE, [this] { OnViewReferenceImage(); });
  OnUpdateCommand(ID_VIEW_GRID_SPACING, hasPicture);
  OnUpdateCommand(ID_VIEW_REFERENCE_IMAGE, hasPicture);
  OnCommand(ID_CANVAS_SIZE, [this] { OnCanvasSize(); });
  OnCommand(ID_CANVAS_CROP, [this] { OnCanvasCrop(); });
  // A shared picture changes its size only through a server that can tell every copy.
  auto resizable = [this](CCmdUI* ui) {
    auto* doc = dynamic_cast<CQuorvelDoc*>(GetActiveDocument());
    ui->Enable(doc != nullptr && doc->GetPicture() != nullptr &&
               (doc->m_pClientSocket == nullptr || doc->SpeaksExtension()));
  };
  OnUpdateCommand(ID_CANVAS_SIZE, resizable);
  OnUpdateCommand(ID_CANVAS_CROP, resizable);
}

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) { return CMDIChildWnd::PreCreateWindow(cs) ? 1 : 0; }

int CChildFrame::OnCreate(CREATESTRUCT& cs) {
  // Each failed step ends with -1. Panes can be set by index only after SetIndicators has made
  // them, so the steps keep this order.
  if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR)) return -1;
  if (!m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators)))) return -1;
  m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_POSITION, SBPS_NORMAL, 100);
  m_wndStatusBar.SetPaneInfo(2, ID_INDICATOR_INSERT, SBPS_NORMAL, 30);
  // Wider where the words of the user's language need it.
  m_wndStatusBar.FitPane(2, {CCanvasView::InsertModeText(true), CCanvasView::InsertModeText(false)});
  // The connection's pane is as wide as what it says (nothing while alone); the tool's
  // holds the longest it can say from the start, so that it never grows out of a narrow
  // window.
  m_wndStatusBar.FitPane(7, CEditor::StatusTexts());
  // The brush, just before the tool that draws with it.
  m_pBrushSwatch = new CBrushSwatch(true);
  m_wndStatusBar.insertWidget(7, m_pBrushSwatch);
  if (AfxGetApp()) m_wndStatusBar.SetPaneText(0, AfxGetApp()->GetResources().GetString(AFX_IDS_IDLEMESSAGE));
  return 0;
}

void CChildFrame::OnUpdateFrameUI() {
  CMDIChildWnd::OnUpdateFrameUI();
  auto* view = dynamic_cast<CCanvasView*>(GetActiveView());
  CQuorvelDoc* doc = view ? view->GetDocument() : nullptr;
  if (doc && doc->GetPicture()) m_pBrushSwatch->Show(*doc->GetPicture(), view->Editor());
}

void CChildFrame::OnMove(int x, int y) {
  CMDIChildWnd::OnMove(x, y);
  if (CMDIFrameWnd* main = AfxGetMainWnd()) {
    // update only queues a repaint, so a run of quick moves does not have to paint once for each.
    main->update();
    main->GetMdiArea()->viewport()->update();
  }
}

namespace {

// The name the file dialog offers for the image: the picture's file name (or title)
// with .png in place of its extension.
std::string PngNameFor(const CDocument& doc) {
  std::string name = doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName();
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // Only a dot inside the last path component, and not at its start, begins an extension. In
  // /art/logo.ans the slash is at 4 and the dot at 9, so the name becomes /art/logo.png; in
  // /art.d/logo the dot at 4 comes before the slash at 6, and /art/.logo has its dot right after
  // the slash, so both just get .png added.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) name.resize(dot);
  return name + ".png";
}

}  // namespace

void CChildFrame::OnFileExportPng() {
  auto* doc = dynamic_cast<CQuorvelDoc*>(GetActiveDocument());
  if (doc == nullptr || doc->GetPicture() == nullptr) return;
  CFileDialog dlg(false, "png", PngNameFor(*doc),
                  OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_ENABLESIZING,
                  tr("PNG Images (*.png)").toStdString() + "|*.png|" + CFormatRegistry::AllFiles());
  dlg.m_strTitle = tr("Export as PNG").toStdString();
  if (dlg.DoModal() != IDOK) return;
  const std::string path = dlg.GetPathName();
  std::string error;
  const std::unique_ptr<CProgress> progress =
      CModalService::Get().BeginProgress(tr("Exporting %1...").arg(QString::fromStdString(path)).toStdString(), this);
  // Cancelling comes back as a failure too. It is told apart only by its text, which must equal
  // FileErrorMessage for cancelled and this same path; any other text is shown in a message box.
  if (!CPngExport::WriteFile(*doc->GetPicture(), path, error, progress.get())) {
    // The user who cancelled knows; the previous image is kept.
    if (error == FileErrorMessage(CFileException::cancelled, path)) {
      SetMessageText(tr("The export was cancelled; %1 is as it was.").arg(QString::fromStdString(path)).toStdString());
      return;
    }
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const PixelRect image = CPngExport::ImageArea(*doc->GetPicture());
  SetMessageText(tr("Exported %1 x %2 pixels to %3")
                     .arg(QString::number(image.Width()), QString::number(image.Height()), QString::fromStdString(path))
                     .toStdString());
}

void CChildFrame::OnFileProperties() {
  auto* doc = dynamic_cast<CQuorvelDoc*>(GetActiveDocument());
  if (doc == nullptr || doc->GetPicture() == nullptr) return;
  // A reference into the document core: ToSauce writes straight into the document's own record, so
  // a cancelled dialog has to return before that call.
  CSauceRecord& sauce = doc->Core().Sauce();
  CPropertiesDialog dlg(this);
  dlg.FromSauce(sauce);
  dlg.FromPicture(*doc->GetPicture());
  const CCellGrid& grid = *doc->GetPicture()->grid;
  dlg.size = tr("%1 x %2 cells").arg(grid.width).arg(grid.height).toStdString();
  if (dlg.DoModal() != IDOK) return;
  const bool textChanged = dlg.ToSauce(sauce);
  // The single | is needed: both calls must run. With || a changed display option would skip
  // SetLook, and the look chosen in the dialog would be lost.
  const bool lookChanged =
      doc->Core().SetDisplayOptions(dlg.iceColours != 0, dlg.ninePixelColumns != 0, dlg.legacyAspect != 0) |
      doc->Core().SetLook(dlg.look, CDocumentCore::Origin::kTyped);
  // Filled in by the user: from now on saves carry it, binary ones too; a record is the
  // only place a binary file keeps its display options.
  if (sauce.HasText() || lookChanged) sauce.present = true;
  // Only changed text is marked and sent from here; display options and look have gone through
  // their own calls on the core above. Without a connection there is nobody to send the
  // description to.
  if (textChanged) {
    doc->Core().MarkModified(CDocumentCore::Origin::kTyped);
    if (CDocumentConnection* connection = doc->Connection()) connection->SendDescription();
  }
}

namespace {

QString SizeText(int width, int height) { return QString::number(width) + " x " + QString::number(height); }

}  // namespace

void CChildFrame::OnCanvasSize() {
  auto* doc = dynamic_cast<CQuorvelDoc*>(GetActiveDocument());
  if (doc == nullptr || doc->GetPicture() == nullptr) return;
  const CCellGrid& grid = *doc->GetPicture()->grid;
  CSizeDialog dlg(this);
  dlg.width = grid.width;
  dlg.height = grid.height;
  if (dlg.DoModal() != IDOK) return;
  if (doc->Core().ResizeKeeping(dlg.width, dlg.height)) {
    // On a shared picture, success means that the request was made, so that is what the message
    // says; alone, nothing is said.
    if (doc->m_pClientSocket != nullptr)
      SetMessageText(tr("Asked the server to make the shared picture %1 cells.")
                         .arg(SizeText(dlg.width, dlg.height))
                         .toStdString());
  } else {
    // Shifting by 20 divides by 1048576, so a limit of 16777216 cells would be shown as 16 Mi.
    AfxMessageBox(
        tr("The picture cannot be made %1 cells: a picture holds at most %2 Mi cells, and the memory must be there.")
            .arg(SizeText(dlg.width, dlg.height), QString::number(kMaxPictureCells >> 20))
            .toStdString(),
        MB_OK | MB_ICONEXCLAMATION);
  }
}

void CChildFrame::OnCanvasCrop() {
  auto* doc = dynamic_cast<CQuorvelDoc*>(GetActiveDocument());
  if (doc == nullptr || doc->GetPicture() == nullptr) return;
  const CCellGrid& grid = *doc->GetPicture()->grid;
  const CDocumentCore::Extent extent = doc->Core().ContentExtent();
  if (extent.width == grid.width && extent.height == grid.height) {
    SetMessageText(tr("Nothing to crop: the picture's last row and column show something.").toStdString());
    return;
  }
  // Written out before the resize, because grid refers to the picture's present grid and could no
  // longer be relied on for the old size afterwards.
  const QString from = SizeText(grid.width, grid.height);
  const bool shared = doc->m_pClientSocket != nullptr;
  const QString to = SizeText(extent.width, extent.height);
  if (doc->Core().ResizeKeeping(extent.width, extent.height, tr("Crop to Content").toStdString()) && shared)
    SetMessageText(tr("Asked the server to crop the shared picture to %1 cells.").arg(to).toStdString());
  else if (!shared)
    SetMessageText(tr("Cropped from %1 to %2 cells.").arg(from, to).toStdString());
  else
    SetMessageText(tr("The picture could not be cropped: there was not the memory for it.").toStdString());
}

void CChildFrame::OnViewGridSpacing() {
  auto* view = dynamic_cast<CCanvasView*>(GetActiveView());
  if (view == nullptr) return;
  CGridSpacingDialog dlg(this);
  dlg.spacing = view->GetGridSpacing();
  if (dlg.DoModal() != IDOK) return;
  view->SetGridSpacing(dlg.spacing);
  // OK shows the grid even if it was hidden, so the new spacing is seen at once; Cancel has
  // already returned and changes neither.
  view->SetGridShown(true);
}

void CChildFrame::OnViewReferenceImage() {
  auto* view = dynamic_cast<CCanvasView*>(GetActiveView());
  if (view == nullptr) return;
  const CReferenceImage& now = view->GetReferenceImage();
  CReferenceImageDialog dlg(this);
  dlg.path = now.Source().toStdString();
  // With no image shown, the dialog keeps its own starting opacity.
  if (now.IsShown()) dlg.opacity = now.Opacity();
  const int answer = dlg.DoModal();
  // The dialog has a third answer besides OK and Cancel: removal sets a null image, then leaves by
  // the next line because it is not IDOK.
  if (answer == IDC_REFERENCE_REMOVE) view->SetReferenceImage(QImage(), 0);
  if (answer != IDOK) return;
  const QString path = QString::fromStdString(dlg.path);
  QImageReader reader(path);
  reader.setAutoTransform(true);  // a photo shows the way up it was taken
  const QImage image = reader.read();
  if (image.isNull()) {
    AfxMessageBox(tr("The image %1 cannot be shown:\n%2").arg(path, reader.errorString()).toStdString(),
                  MB_OK | MB_ICONEXCLAMATION);
    // Returning here leaves the view's previous reference image in place.
    return;
  }
  view->SetReferenceImage(image, dlg.opacity, path);
}
