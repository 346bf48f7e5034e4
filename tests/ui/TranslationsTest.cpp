#include "ui/Translations.h"

#include "support/Mnemonic.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Translations, TheFirstOfTheReadersLanguagesThatIsSpokenIsChosen) {
    const QStringList spoken{"de", "ja"};
    const struct {
        QStringList wanted;
        const char* chosen;
    } cases[] = {
        {{"de-DE", "en-US"}, "de"},
        {{"ja_JP"}, "ja"},
        {{"en-GB", "de"}, "en"}, // English first: the texts' own
        {{"fr-FR", "ja-JP", "de"}, "ja"},
        {{"fr", "it"}, "en"},
        {{"C"}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLanguage(c.wanted, spoken), c.chosen) << qPrintable(c.wanted.join(','));
    EXPECT_EQ(TranslatedLanguages(), QStringList({"de", "ja"}));
}

// The program's texts and Qt's own (its dialogs' buttons) in the language
// chosen, and back to English once the translators are gone.
TEST(Translations, TheProgramsTextsAndQtsOwnAreTranslated) {
    const struct {
        const char* language;
        const char* file; // "&File"
        const char* cancel;
    } cases[] = {{"de", "&Datei", "Abbrechen"}, {"ja", "ファイル(&F)", "キャンセル"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::vector<std::unique_ptr<QTranslator>> installed;
        for (QTranslator* t : InstallTranslations(*QCoreApplication::instance(), c.language)) installed.emplace_back(t);
        ASSERT_EQ(installed.size(), 2u) << "folvane's and qtbase's (qt6-translations-l10n)";
        EXPECT_EQ(QCoreApplication::translate("CMainFrame", "&File"), QString::fromUtf8(c.file));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
    EXPECT_EQ(QCoreApplication::translate("CMainFrame", "&File"), "&File");
    EXPECT_TRUE(InstallTranslations(*QCoreApplication::instance(), "en").empty());
}

bool HasMnemonic(const QString& text) {
    return !Mnemonic(text).isNull();
}

// Each translation is complete: every text translated, with the same
// placeholders, a mnemonic where the English has one, and as many lines.
TEST(Translations, EachTranslationIsCompleteAndKeepsPlaceholdersAndMnemonics) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const char* language : {"de", "ja"}) {
        SCOPED_TRACE(language);
        QFile ts(QStringLiteral(FOLVANE_SOURCE_DIR "/translations/folvane_%1.ts").arg(language));
        ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const bool unfinished = xml.attributes().value("type") == u"unfinished";
                const QString text = xml.readElementText();
                ++messages;
                EXPECT_FALSE(unfinished || text.isEmpty()) << qPrintable(source);
                auto marks = [](const QString& s) {
                    QStringList found;
                    for (const auto& m : placeholder.globalMatch(s)) found << m.captured();
                    found.sort();
                    return found;
                };
                EXPECT_EQ(marks(text), marks(source)) << qPrintable(source);
                EXPECT_EQ(HasMnemonic(text), HasMnemonic(source)) << qPrintable(source) << " / " << qPrintable(text);
                EXPECT_EQ(text.count('\n'), source.count('\n')) << qPrintable(source);
            }
        }
        EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
        EXPECT_GT(messages, 200);
    }
}

} // namespace
