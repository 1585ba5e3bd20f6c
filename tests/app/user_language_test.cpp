// The program in the user's language: the first of the user's languages the program has,
// English ending the search; in German the menus, the framework's questions and the lower
// layers' messages are German, and the texts are English again once the language goes.

#include <QMenuBar>
#include <QtTest/QTest>
#include <set>

#include "app/resources.h"
#include "app/user_language.h"
#include "app_fixture.h"
#include "app_ids/resource_ids.h"
#include "base/file_exception.h"
#include "framework/command_ids.h"

namespace {

struct LanguageCase {
  QStringList wanted;
  const char* language;
};

TEST(UserLanguage, TakesTheFirstOfTheUsersLanguagesItHasAndStopsAtEnglish) {
  const LanguageCase cases[] = {
      {{"de-DE"}, "de"},
      {{"de"}, "de"},
      {{"de-CH", "en-US"}, "de"},
      {{"fr-FR", "de-AT"}, "de"},  // a language without a translation is passed over
      {{"en-GB", "de"}, ""},       // English first is English
      {{"en-US"}, ""},
      {{"C"}, ""},
      {{"fr"}, ""},
      {{}, ""},
  };
  for (const LanguageCase& c : cases) {
    const CUserLanguage language(c.wanted);
    EXPECT_EQ(language.Language().toStdString(), c.language) << c.wanted.join(':').toStdString();
  }
}

std::vector<std::string> MenuTitles(CMainFrame* main) {
  std::vector<std::string> titles;
  for (QAction* a : main->menuBar()->actions()) titles.push_back(a->text().toStdString());
  return titles;
}

// Where two items of one menu (or two menus of the bar) share an underlined letter.
void CollectSharedMnemonics(const std::vector<MenuItemDef>& items, const std::string& where,
                            std::vector<std::string>& shared) {
  std::set<QChar> letters;
  for (const MenuItemDef& item : items) {
    const QString text = QString::fromStdString(item.text).section('\t', 0, 0);
    const qsizetype amp = text.indexOf('&');
    if (amp >= 0 && amp + 1 < text.size() && !letters.insert(text[amp + 1].toLower()).second)
      shared.push_back(where + ": " + item.text);
    if (item.IsPopup()) CollectSharedMnemonics(item.children, where + " > " + item.text, shared);
  }
}

TEST_F(AppTest, InGermanTheMenusQuestionsAndFileErrorsAreGermanUntilTheLanguageGoes) {
  {
    const CUserLanguage german({"de-DE"});
    ASSERT_EQ(german.Language(), "de");
    ASSERT_TRUE(Start());
    EXPECT_EQ(MenuTitles(Main()), (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Leinwand", "&Ansicht",
                                                            "&Werkzeuge", "Te&xt", "&Fenster", "&Hilfe"}));
    EXPECT_EQ(Main()->menuBar()->actions()[0]->menu()->actions()[0]->text(), "&Neu\tStrg+N");
    // The tool names come from the editor's table, below Qt.
    const MenuDef& canvas = *app->GetResources().GetMenu(IDR_ANSITYPE);
    EXPECT_EQ(canvas[4].children[1].text, "Stift\tStrg+Umschalt+P");
    std::vector<std::string> shared;
    for (unsigned id : {IDR_MAINFRAME, IDR_ANSITYPE})
      CollectSharedMnemonics(*app->GetResources().GetMenu(id), "", shared);
    EXPECT_EQ(shared, std::vector<std::string>{});

    // The framework's question, then the base layer's file error.
    QTest::keyClick(View(), 'x');
    modal.QueueMessageAnswer(IDCANCEL);
    Command(ID_FILE_CLOSE);
    modal.QueueFileAnswer(Path("fehlt.ans"));
    Command(ID_FILE_OPEN);
    EXPECT_EQ(modal.MessageTexts(), (std::vector<std::string>{"Änderungen an Ansi1 speichern?",
                                                              Path("fehlt.ans") + " wurde nicht gefunden."}));
    modal.QueueMessageAnswer(IDNO);
    Stop();
  }
  EXPECT_EQ(FileErrorMessage(CFileException::fileNotFound, "x"), "x was not found.");
  ASSERT_TRUE(Start());
  EXPECT_EQ(MenuTitles(Main()).front(), "&File");
  EXPECT_EQ(CommandKeyHelp(ID_CURSOR_UP), "Move the cursor up one row");
}

}  // namespace
