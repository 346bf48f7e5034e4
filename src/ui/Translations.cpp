#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace {

const QString kFolder = QStringLiteral(":/i18n");
const QString kEnglish = QStringLiteral("en");

// "de" of "de-DE", "de_DE.UTF-8" or "de@euro"; "c" of "C.UTF-8".
QString LanguageOf(const QString& name) {
    static const QRegularExpression end(QStringLiteral("[-_.@]"));
    return name.section(end, 0, 0).toLower();
}

bool IsEnglish(const QString& language) {
    return language == kEnglish || language == u"c" || language == u"posix";
}

} // namespace

QString ChooseLanguage(const QStringList& uiLanguages, const QStringList& translated) {
    for (const QString& wanted : uiLanguages) {
        const QString language = LanguageOf(wanted);
        if (language == kEnglish || translated.contains(language)) return language;
    }
    return kEnglish;
}

QString ChooseEnvironmentLanguage(const LanguageEnvironment& environment,
                                  const QStringList& translated) {
    // A language of the list with no texts is passed over; "C" ends the list
    // with the program's own English.
    for (const QString& wanted : environment.language.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString language = LanguageOf(wanted);
        if (IsEnglish(language)) return kEnglish;
        if (translated.contains(language)) return language;
    }
    for (const QString* locale : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        if (locale->isEmpty()) continue;
        const QString language = LanguageOf(*locale);
        return translated.contains(language) ? language : kEnglish;
    }
    return QString();
}

QStringList TranslatedLanguages() {
    QStringList languages;
    for (const QString& file : QDir(kFolder).entryList({QStringLiteral("folvane_*.qm")}, QDir::Files))
        languages << file.mid(8, file.size() - 8 - 3);
    return languages;
}

std::vector<QTranslator*> InstallTranslations(QCoreApplication& app, const QString& language) {
    std::vector<QTranslator*> installed;
    if (language == kEnglish) return installed;
    const std::pair<QString, QString> files[] = {
        {QStringLiteral("folvane_") + language, kFolder},
        {QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)}};
    for (const auto& [name, folder] : files) {
        auto* translator = new QTranslator(&app);
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            installed.push_back(translator);
        else
            delete translator;
    }
    return installed;
}

QString InstallDesktopTranslations(QCoreApplication& app) {
    // Read here rather than from Qt's system locale, which takes LANGUAGE's
    // list whole, unknown languages and all, and then never looks at LANG.
    const QStringList translated = TranslatedLanguages();
    QString language = ChooseEnvironmentLanguage(
        {qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
         qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG")},
        translated);
    // Windows, or a session that sets no locale: the system's languages.
    if (language.isNull()) language = ChooseLanguage(QLocale::system().uiLanguages(), translated);
    InstallTranslations(app, language);
    return language;
}
