#pragma once
// The program in the user's language: while it lives, the program's own translation and
// Qt's (the standard buttons, the file and print dialogs) for the first of the user's
// languages that the program has, and the hook through which the layers below Qt put
// their texts in it. English, the language the texts are written in, ends the search: a
// user who puts English before German reads English.

#include <QString>
#include <QStringList>
#include <QTranslator>

class CUserLanguage {
 public:
  // languages: the user's, most wanted first, as Qt names them ("de-DE", "de", "en-US").
  explicit CUserLanguage(const QStringList& languages);
  // The texts are as written again.
  ~CUserLanguage();
  CUserLanguage(const CUserLanguage&) = delete;
  CUserLanguage& operator=(const CUserLanguage&) = delete;

  // The user's languages as the desktop gives them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
  static QStringList Wanted();
  // The language of the program's translation in use ("de"); empty when none is.
  const QString& Language() const { return m_strLanguage; }
  // Whether Qt's own translation was found too (it comes with the system's Qt, not with
  // the program).
  bool HasQtTranslation() const { return m_bQt; }

 private:
  QTranslator m_program;
  QTranslator m_qt;
  QString m_strLanguage;
  bool m_bQt = false;
};
