#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kFolder = QStringLiteral(":/i18n");
const QString kEnglish = QStringLiteral("en");

} // namespace

QString ChooseLanguage(const QStringList& uiLanguages, const QStringList& translated) {
    for (const QString& wanted : uiLanguages) {
        const QString language = wanted.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (language == kEnglish || translated.contains(language)) return language;
    }
    return kEnglish;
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
    const QString language = ChooseLanguage(QLocale::system().uiLanguages(), TranslatedLanguages());
    InstallTranslations(app, language);
    return language;
}
