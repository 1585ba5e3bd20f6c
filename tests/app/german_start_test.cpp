// The editor started for a user whose desktop speaks German (the test runs with
// LANGUAGE=de, as ctest starts it): the environment alone brings the German menus.

#include <QLocale>
#include <QMenuBar>

#include "app/user_language.h"
#include "app_fixture.h"

namespace {

TEST_F(AppTest, TheDesktopsLanguageGivesTheGermanMenus) {
  ASSERT_EQ(QLocale::system().uiLanguages().value(0), "de") << "run without LANGUAGE=de";
  const CUserLanguage language(CUserLanguage::Wanted());
  EXPECT_EQ(language.Language(), "de");
  ASSERT_TRUE(Start());
  QMenu* file = Main()->menuBar()->actions().value(0)->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Main()->menuBar()->actions()[0]->text(), "&Datei");
  EXPECT_EQ(file->actions()[0]->text(), "&Neu\tStrg+N");
  Stop();
}

}  // namespace
