/*
 * Picks one language in the constructor and installs its translators and the text hook; the
 * destructor undoes this. An empty m_strLanguage means that nothing was installed. The
 * QCoreApplication must exist before the object is made, since translators are installed on it.
 */
#include "app/user_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "base/translation.h"

namespace {

// The program's translations are built in (src/app/translations), one file a language.
constexpr char kProgramFolder[] = ":/i18n";

std::string Translated(const char* context, const char* source) {
  return QCoreApplication::translate(context, source).toStdString();
}

}  // namespace

CUserLanguage::CUserLanguage(const QStringList& languages) {
  for (const QString& name : languages) {
    const QLocale locale(name);
    if (locale.language() == QLocale::English) break;
    // A language with no translation is passed over: for "fr", "de" with only a German file,
    // German is used.
    if (locale.language() == QLocale::C || !m_program.load(locale, "quorvel", "_", kProgramFolder)) continue;
    QCoreApplication::installTranslator(&m_program);
    m_strLanguage = QLocale::languageToCode(locale.language());
    // Failure here is no obstacle: the program's own texts are still translated.
    m_bQt = m_qt.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_bQt) QCoreApplication::installTranslator(&m_qt);
    SetTranslateHook(&Translated);
    break;
  }
}

CUserLanguage::~CUserLanguage() {
  if (m_strLanguage.isEmpty()) return;
  // The hook goes first, then the translators it looks texts up in.
  SetTranslateHook(nullptr);
  if (m_bQt) QCoreApplication::removeTranslator(&m_qt);
  QCoreApplication::removeTranslator(&m_program);
}

QStringList CUserLanguage::Wanted() { return QLocale::system().uiLanguages(); }
