// Every dialog holds its texts in German, whose words run longer, as it does in English:
// no label, button or box that shows its whole English text cuts its German one off.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <functional>
#include <memory>

#include "app/about_dlg.h"
#include "app/big_letters_dialog.h"
#include "app/grid_spacing_dialog.h"
#include "app/play_session_dialog.h"
#include "app/properties_dialog.h"
#include "app/recovery_dialog.h"
#include "app/reference_image_dialog.h"
#include "app/resources.h"
#include "app/shortcuts_dialog.h"
#include "app/size_dialog.h"
#include "app/user_guide_dialog.h"
#include "app/user_language.h"
#include "app/width_dialog.h"
#include "model/picture.h"
#include "model/screen_mode.h"
#include "net_dialogs/client_options_dialog.h"
#include "net_dialogs/server_options_dialog.h"
#include "records/record_encoder.h"
#include "session_record/session_record_reader.h"
#include "session_record/session_record_writer.h"
#include "support/temp_dir.h"

namespace {

// The texts of dialog's labels, buttons and boxes in the order they were made, each
// empty when it fits: a label's lines within its height, a button's or box's text on
// its one line.
std::vector<std::string> CutTexts(CDialog& dialog) {
  // The dialog is never run here, so its controls and their first contents are set up by hand, in
  // this order, before any size is read.
  dialog.EnsureCreated();
  dialog.OnInitDialog();
  std::vector<std::string> cut;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // A wrapped label is measured by the height its text takes at the label's present width. One
    // that doesn't wrap must fit in both directions.
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    const bool fits = needed <= label->height() && (label->wordWrap() || label->sizeHint().width() <= label->width());
    // A text that fits still adds an empty entry. That keeps entry i on the same control in both
    // languages, which the comparison in the test relies on.
    cut.push_back(fits ? std::string() : label->text().toStdString());
  }
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    QString shown = button->text();
    // The ampersand marks the shortcut letter and isn't drawn, so it must not count towards the
    // width.
    shown.remove('&');
    // The text, and room for a check box's box or a push button's frame.
    const int room = button->inherits("QCheckBox") ? button->iconSize().width() + 12 : 8;
    // A text 60 pixels wide needs a push button of at least 68; a check box with a 16 pixel icon
    // needs 88.
    const bool fits = button->fontMetrics().horizontalAdvance(shown) + room <= button->width();
    cut.push_back(fits ? std::string() : button->text().toStdString());
  }
  return cut;
}

// Returns functions that make the dialogs, not the dialogs, so each is built only when its turn
// comes. Some of them hold references to the picture, the reader and the resources, which must
// outlive the returned list. A new dialog has to be added here to be checked.
std::vector<std::function<std::unique_ptr<CDialog>()>> Dialogs(const CPicture& picture,
                                                               const CSessionRecordReader& reader,
                                                               const CResourceTable& resources) {
  return {
      [] { return std::make_unique<CAboutDlg>(); },
      [&] { return std::make_unique<CBigLettersDialog>(picture, 0, 0); },
      [] { return std::make_unique<CGridSpacingDialog>(); },
      [&] { return std::make_unique<CPlaySessionDialog>(reader, "s.qrec"); },
      [] { return std::make_unique<CPropertiesDialog>(); },
      [] {
        return std::make_unique<CRecoveryDialog>(std::vector<CRecoveryDialog::Item>{{"Ansi1", "2024-01-31 12:00"}});
      },
      [] { return std::make_unique<CReferenceImageDialog>(); },
      [&] { return std::make_unique<CShortcutsDialog>(resources); },
      [] { return std::make_unique<CSizeDialog>(); },
      [] { return std::make_unique<CUserGuideDialog>("# Guide"); },
      [] { return std::make_unique<CWidthDialog>(); },
      [] { return std::make_unique<CClientOptionsDialog>(); },
      [] { return std::make_unique<CServerOptionsDialog>(); },
  };
}

// Each dialog's texts, cut or not, in a language.
std::vector<std::vector<std::string>> AllCutTexts(const QStringList& wanted, const CPicture& picture,
                                                  const CSessionRecordReader& reader) {
  // Stands before the loading of the resources and the making of the dialogs, so that both happen
  // with the wanted language chosen, and lives until the last dialog has been measured.
  const CUserLanguage language(wanted);
  CResourceTable resources;
  LoadQuorvelResources(resources);
  std::vector<std::vector<std::string>> all;
  for (const auto& make : Dialogs(picture, reader, resources)) {
    // Each dialog is destroyed at the end of its pass, before the next one is made.
    const std::unique_ptr<CDialog> dialog = make();
    all.push_back(CutTexts(*dialog));
  }
  return all;
}

// Measures all the dialogs once in each language and reports the texts cut only in German. One
// that is cut in both is not reported.
TEST(DialogTexts, WhatFitsInEnglishFitsInGerman) {
  CTempDir dir;
  const std::string path = dir.Path("s.qrec");
  {
    // The play dialog needs a recording, so a small one is written first. The inner block destroys
    // the writer before the reader opens the same file.
    CSessionRecordWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, error)) << error;
    std::vector<std::uint8_t> picture;
    // The picture record holds nothing but a size, 8 by 2.
    CRecordEncoder::AppendSize(picture, 8, 2);
    const std::size_t size = picture.size();
    // The function captures its own copy of the bytes, so it doesn't depend on the local vector
    // whenever the writer calls it.
    ASSERT_TRUE(writer.Post(0, SessionRecord::Kind::picture, size, false, [picture](std::vector<std::uint8_t>& out) {
      out.insert(out.end(), picture.begin(), picture.end());
    }));
    writer.Flush();
  }
  CSessionRecordReader reader;
  ASSERT_TRUE(reader.ReadFile(path)) << reader.Error();
  CPicture picture(TheScreenMode(), 80, 25);
  const std::vector<std::vector<std::string>> english = AllCutTexts({"en-US"}, picture, reader);
  const std::vector<std::vector<std::string>> german = AllCutTexts({"de-DE"}, picture, reader);
  // The loops below use the same indices for both lists, so a difference in size has to stop the
  // test here.
  ASSERT_EQ(german.size(), english.size());
  std::vector<std::string> cut;
  for (std::size_t d = 0; d < german.size(); ++d) {
    ASSERT_EQ(german[d].size(), english[d].size());
    // An empty English entry beside a German "Abbrechen" is reported; two filled entries are not.
    for (std::size_t i = 0; i < german[d].size(); ++i)
      if (!german[d][i].empty() && english[d][i].empty()) cut.push_back(german[d][i]);
  }
  // Comparing with an empty list, and not just asking for emptiness, makes a failure print the
  // texts that were cut.
  EXPECT_EQ(cut, std::vector<std::string>{});
}

}  // namespace
