/*
 * Fills a fixed dialog with text: CreateControls sets the title and size, then places four static
 * texts and the OK button by coordinates within that size.
 */
#include "app/about_dlg.h"

#include <QCoreApplication>

#include "app_ids/resource_ids.h"
#include "framework/command_ids.h"

namespace {

// The glyphs are drawn from the console font that the build converts (docs/architecture.md: font.fnt
// from console-data's default8x16.psf.gz); its package states GPL version 2 for them.
const char kLicence[] = QT_TRANSLATE_NOOP("CAboutDlg", "Licence: GNU General Public License, version 2.");
// QT_TRANSLATE_NOOP only marks the text for the translation tools. The lookup happens at
// tr(kFont), which searches the class's own context, so the context given here must stay
// "CAboutDlg".
const char kFont[] = QT_TRANSLATE_NOOP("CAboutDlg",
                                       "Font: the 8x16 glyphs come from Debian's console-data package (the Linux "
                                       "console fonts, derived from the kbd package), used under the GNU General "
                                       "Public License, version 2.");

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent) {}

void CAboutDlg::CreateControls() {
  SetTemplate(tr("About Quorvel"), 235, 100);
  const QString version = QCoreApplication::applicationVersion();
  // With no application version set, the bare name is shown, not "version" with nothing after it.
  AddStatic(version.isEmpty() ? QStringLiteral("Quorvel") : tr("Quorvel version %1").arg(version), 7, 7, 164, 8);
  AddStatic(tr("An editor for text-mode pictures: grids of CP437 characters in 16 colours, "
               "which several copies can share over the network."),
            7, 19, 164, 24);
  AddStatic(tr(kLicence), 7, 47, 164, 8);
  AddStatic(tr(kFont), 7, 59, 164, 34);
  AddButton(IDOK, tr("OK"), 178, 7, 50, 14, true);
}
