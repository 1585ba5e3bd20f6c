/*
 * Runs the big-letters dialog between two passes over the settings: stored choices go in before
 * DoModal, and the user's choices come back after it. On OK the dialog's rendered block is pasted
 * at the view's cursor and described in the returned line. Without a document, picture or grid
 * nothing is opened.
 */
#include "app/big_letters_command.h"

#include <QCoreApplication>
#include <QSettings>

#include "app/big_letters_dialog.h"
#include "doc/quorvel_doc.h"
#include "framework/command_ids.h"
#include "framework/win_app.h"
#include "model/code_page_437.h"
#include "model/picture.h"
#include "view/canvas_view.h"

std::string CBigLettersCommand::Run(CCanvasView& view, QWidget* parent) {
  CQuorvelDoc* doc = view.GetDocument();
  const CPicture* picture = doc ? doc->GetPicture() : nullptr;
  if (picture == nullptr || !picture->grid) return {};
  CBigLettersDialog dlg(*picture, view.m_nCursorCol, view.m_nCursorRow, parent);
  QSettings* settings = AfxGetApp() ? AfxGetApp()->GetSettings() : nullptr;
  if (settings) {
    dlg.folder = settings->value(kFolderKey).toString().toStdString();
    dlg.outlineStyle = settings->value(kOutlineKey, 0).toInt();
    dlg.fontFile = settings->value(kFontFileKey).toString().toStdString();
    dlg.fontName = settings->value(kFontNameKey).toByteArray().toStdString();
  }
  const int answer = dlg.DoModal();
  // The folder is kept even when nothing went in: it was chosen to be used again.
  if (settings) {
    settings->setValue(kFolderKey, QString::fromStdString(dlg.folder));
    // OnInitDialog replaces an index out of range with 0, so a bad stored value is corrected here
    // even after Cancel.
    settings->setValue(kOutlineKey, dlg.outlineStyle);
  }
  if (answer != IDOK) return {};
  if (settings) {
    // Stored only after OK, because OnOK is what sets fontFile and fontName to the selected font.
    settings->setValue(kFontFileKey, QString::fromStdString(dlg.fontFile));
    // Code page 437 as it is: a name need not be valid text in any other.
    settings->setValue(kFontNameKey, QByteArray::fromStdString(dlg.fontName));
  }
  const CBigLetterBlock& block = dlg.Block();
  // The present mask goes along with the cells so that gaps in the letters can be told from cells
  // to write.
  view.Editor().Paste(view.m_nCursorCol, view.m_nCursorRow, block.width, block.height, block.cells, block.present,
                      false, QCoreApplication::translate("CBigLettersCommand", "Big Letters").toStdString());
  return QCoreApplication::translate("CBigLettersCommand", "Big letters: \"%1\" in %2, %3 x %4 cells.")
      .arg(QString::fromStdString(dlg.word), QString::fromStdString(Cp437ToUtf8(dlg.fontName)),
           QString::number(block.width), QString::number(block.height))
      .toStdString();
}
