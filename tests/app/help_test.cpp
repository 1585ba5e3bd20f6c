// Help > Keyboard Shortcuts made from the key tables and searchable, Help > User Guide
// from the guide beside the program, and where the settings go.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QSettings>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app_ids/resource_ids.h"
#include "app/shortcuts_dialog.h"
#include "app/user_guide_dialog.h"
#include "app_fixture.h"
#include "framework/command_ids.h"
#include "framework/recent_file_list.h"

namespace {

// The result's index is the row number, which lets the first test turn indexOf into a row. It is a
// copy of the moment, so it has to be taken again after each change of the search.
QStringList Column(const QTreeWidget& list, int column) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
  return texts;
}

TEST_F(AppTest, KeyboardShortcutsListEveryKeyOfBothTablesWithWhatItDoes) {
  ASSERT_TRUE(Start());
  // Queued before the command is sent, because the function runs while the command has its dialog
  // up. It returns an int, so the checks inside are EXPECT with a hand-made way out: ASSERT
  // returns nothing and would not compile here.
  modal.QueueDialog([this](CDialog& dlg) -> int {
    EXPECT_EQ(dlg.windowTitle(), "Keyboard Shortcuts");
    auto& shortcuts = static_cast<CShortcutsDialog&>(dlg);
    const QTreeWidget& list = *shortcuts.GetList();
    const QStringList keys = Column(list, 0);
    for (unsigned table : {IDR_ANSITYPE, IDR_MAINFRAME}) {
      const AcceleratorTableDef* accelerators = app->GetResources().GetAccelerators(table);
      EXPECT_NE(accelerators, nullptr);
      if (!accelerators) continue;
      for (const AcceleratorDef& key : *accelerators) {
        // Rows are found by exact text, so the dialog has to write its keys in the same native
        // form.
        const QString text = QKeySequence(key.key).toString(QKeySequence::NativeText);
        const qsizetype row = keys.indexOf(text);
        EXPECT_GE(row, 0) << text.toStdString();
        // A key that is not listed gives row -1, for which there is no item to read.
        if (row >= 0) {
          EXPECT_FALSE(list.topLevelItem(static_cast<int>(row))->text(1).isEmpty()) << text.toStdString();
        }
      }
    }
    EXPECT_TRUE(keys.contains("Ctrl+Shift+Z"));
    EXPECT_TRUE(Column(list, 1).contains("Move the cursor to the last row"));

    // Typing into the search field narrows the list, in any case, and clearing it
    // brings every row back.
    auto* search = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SHORTCUT_SEARCH));
    EXPECT_NE(search, nullptr);
    if (!search) return IDCANCEL;
    const int all = list.topLevelItemCount();
    // Counted from the full list, so it has to come before any typing. This count ignores case but
    // the check after the search wants "colour" in small letters: an action beginning with
    // "Colour" would be counted here and fail there.
    const int withColour =
        static_cast<int>(Column(list, 1).filter("colour", Qt::CaseInsensitive).size());
    EXPECT_GE(withColour, 5);  // at least Ctrl with the four arrows, and typing
    QTest::keyClicks(search, "COLOUR");
    EXPECT_EQ(list.topLevelItemCount(), withColour);
    for (const QString& action : Column(list, 1)) EXPECT_TRUE(action.contains("colour")) << action.toStdString();
    // setText emits textChanged but not textEdited, so the filter has to follow the former. The
    // text matches the key column here, where the search before matched the actions.
    search->setText("ctrl+shift+z");
    EXPECT_EQ(Column(list, 0), QStringList{"Ctrl+Shift+Z"});
    search->setText("no such thing");
    EXPECT_EQ(list.topLevelItemCount(), 0);
    search->clear();
    EXPECT_EQ(list.topLevelItemCount(), all);
    dlg.ClickButton(IDOK);
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_HELP_SHORTCUTS));
  // Stops the test if nothing was shown, since the next line reads the first entry.
  ASSERT_EQ(modal.GetShown().size(), 1u);
  EXPECT_EQ(modal.GetShown()[0].kind, CScriptedModalService::Shown::dialog);
}

TEST_F(AppTest, TheUserGuideIsTheReadmesSectionsForUsers) {
  ASSERT_TRUE(Start());
  modal.QueueDialog([](CDialog& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Quorvel User Guide");
    auto& guide = static_cast<CUserGuideDialog&>(dlg);
    const QString text = guide.GetBrowser()->toPlainText();
    // Finding these first gives the checks for absent words their worth: an empty guide would pass
    // those too.
    for (const char* part : {"Using the editor", "Picture files", "Command line", "Sharing a picture",
                             "Keyboard Shortcuts"}) {
      EXPECT_TRUE(text.contains(part)) << part;
    }
    // The builder's sections are not the user's, nor is the wire protocol.
    EXPECT_FALSE(text.contains("Layers"));
    EXPECT_FALSE(text.contains("scripts/test"));
    EXPECT_FALSE(text.contains("EXT_HELLO"));
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_HELP_GUIDE));
  EXPECT_EQ(modal.GetShown().size(), 1u);
  EXPECT_TRUE(modal.MessageTexts().empty());
}

TEST_F(AppTest, TheGuideIsFoundFromAnInstallsPrefixAndItsAbsenceIsSaid) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("prefix/bin"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("prefix/share/quorvel"));
  // Takes the place of Start(), so that the program's folder is prefix/bin. The guide is then
  // expected beside bin, in prefix/share/quorvel, which exists but is still empty.
  app = std::make_unique<CDataElsewhereApp>(Path("prefix/bin"));
  ASSERT_TRUE(app->InitInstance());
  Idle();
  modal.Clear();  // the notice of the missing font
  EXPECT_TRUE(Command(ID_HELP_GUIDE));
  ASSERT_EQ(modal.MessageTexts().size(), 1u);
  const std::string text = modal.MessageTexts()[0];
  EXPECT_NE(text.find("guide.md was not found"), std::string::npos) << text;
  // The path has to be named in its plain form: one written through "prefix/bin/.." would not
  // match.
  EXPECT_NE(text.find(Path("prefix/share/quorvel/guide.md")), std::string::npos) << text;

  // Written while the same app runs, so the guide has to be looked for at each command and not
  // once at the start.
  QFile guide(QString::fromStdString(Path("prefix/share/quorvel/guide.md")));
  ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
  guide.write("# Installed guide\n");
  // Closing writes out what is buffered, before the command reads the file.
  guide.close();
  modal.Clear();
  modal.QueueDialog([](CDialog& dlg) {
    EXPECT_TRUE(static_cast<CUserGuideDialog&>(dlg).GetBrowser()->toPlainText().contains("Installed guide"));
    return IDOK;
  });
  EXPECT_TRUE(Command(ID_HELP_GUIDE));
  EXPECT_TRUE(modal.MessageTexts().empty());
}

// The settings go where XDG says, and hold the recent files and the preview's page count
// alone.
TEST_F(AppTest, SettingsGoToTheXdgConfigFolderAndHoldOnlyTheRecentFiles) {
  ASSERT_TRUE(Start());
  ASSERT_NE(app->OpenDocumentFile(MakeFile("kept.bin", 1, 7, 'x')), nullptr);
  Stop();
  const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvel/Quorvel.conf";
  // QSettings opens an absent file without complaint and shows no keys, so its existence is
  // checked first.
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  QSettings stored(file, QSettings::IniFormat);
  // The whole list is compared, so one more stored key fails the test and has to be added here on
  // purpose.
  EXPECT_EQ(stored.allKeys(), (QStringList{"Recent File List/File1", "Settings/PreviewPages"}));
  EXPECT_EQ(stored.value("Recent File List/File1").toString().toStdString(), Path("kept.bin"));
}

}  // namespace
