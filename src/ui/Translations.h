#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QCoreApplication;
class QTranslator;

// The language the program speaks: the first of the reader's languages
// (uiLanguages: "de-DE", "ja", "en-US"...) it has texts for, its own
// English included, as two letters; "en" when none is. translated: the
// languages there are texts for.
QString ChooseLanguage(const QStringList& uiLanguages, const QStringList& translated);
// The desktop's language settings, as the environment holds them.
struct LanguageEnvironment {
    QString language; // LANGUAGE: "de:ja", the reader's languages in turn
    QString lcAll;
    QString lcMessages;
    QString lang;
};
// The language the environment asks for, as gettext reads it: the first of
// LANGUAGE's list that the program speaks (English, or one of translated),
// else the locale's, the first set of LC_ALL, LC_MESSAGES and LANG, English
// when it is not spoken; "C" and "POSIX", in the list or as the locale, are
// English. Null when no locale is set: the system's settings decide.
QString ChooseEnvironmentLanguage(const LanguageEnvironment& environment,
                                  const QStringList& translated);
// The languages the program has texts for (its .qm files under :/i18n).
QStringList TranslatedLanguages();
// Installs the program's texts and Qt's own (the buttons and titles of its
// dialogs) in language on app, which owns them; nothing for English. What
// was installed: deleting it takes it out again.
std::vector<QTranslator*> InstallTranslations(QCoreApplication& app, const QString& language);
// The same for the desktop's languages (ChooseEnvironmentLanguage, else
// the system's); the language chosen.
QString InstallDesktopTranslations(QCoreApplication& app);
