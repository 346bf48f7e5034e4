/*
 * Checks how a language is chosen, from a list of preferences or from environment variables, and
 * that the translations then load and are complete. The two choosing tests are tables that pass in
 * their own list of spoken languages and their own environment values, so the machine's locale
 * does not affect those rows. The loading test works on the running application object, which must
 * exist before it starts. The last test reads the .ts sources under FOLVANE_SOURCE_DIR as XML.
 */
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
    // English is not listed, yet it can still be chosen: "en-GB" ahead of "de" gives "en", as does
    // a list with no match at all.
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
    // The order counts here too. A new language breaks this line, and the lists in the tests below
    // need it added by hand.
    EXPECT_EQ(TranslatedLanguages(), QStringList({"de", "ja"}));
}

// LANGUAGE's list in turn, a language with no texts passed over, then the
// locale: the first set of LC_ALL, LC_MESSAGES and LANG.
TEST(Translations, TheEnvironmentsFirstSpokenLanguageIsChosenAsGettextReadsIt) {
    const QStringList spoken{"de", "ja"};
    const struct {
        LanguageEnvironment environment; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        // "en" and nullptr differ: a locale of "C" is a choice of English, while "zz" with no
        // locale set chooses nothing.
        const char* chosen;              // nullptr: the system's settings decide
    } cases[] = {
        {{"zz", "", "", "de_DE.UTF-8"}, "de"},
        {{"de:ja", "", "", ""}, "de"},
        {{"zz:ja", "", "", ""}, "ja"},
        {{"fr_FR:ja_JP.UTF-8:de", "", "", "en_US.UTF-8"}, "ja"},
        {{"::de@euro", "", "", ""}, "de"},
        {{"zz:fr", "", "", "ja_JP.UTF-8"}, "ja"},
        {{"zz", "", "de_DE.UTF-8", "ja_JP.UTF-8"}, "de"},
        {{"", "ja_JP.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, "ja"},
        {{"", "", "", "C"}, "en"},
        {{"", "", "", "POSIX"}, "en"},
        {{"", "", "", "C.UTF-8"}, "en"},
        {{"", "C", "", "de_DE.UTF-8"}, "en"}, // LC_ALL, set, is the locale
        {{"", "fr_FR.UTF-8", "", "de_DE"}, "en"},
        {{"en_GB:de", "", "", "ja_JP.UTF-8"}, "en"},
        {{"C:de", "", "", "ja_JP.UTF-8"}, "en"}, // "C" ends the list, as in gettext
        {{"de", "", "", "C"}, "de"},
        {{"zz", "", "", ""}, nullptr},
        {{"", "", "", ""}, nullptr},
    };
    for (const auto& c : cases) {
        const LanguageEnvironment& e = c.environment;
        SCOPED_TRACE(
            qPrintable(QStringList({e.language, e.lcAll, e.lcMessages, e.lang}).join(" | ")));
        const QString chosen = ChooseEnvironmentLanguage(e, spoken);
        // A null and an empty QString compare equal, so only isNull() can tell "no choice" from an
        // empty name.
        if (c.chosen)
            EXPECT_EQ(chosen, c.chosen);
        else
            EXPECT_TRUE(chosen.isNull()) << qPrintable(chosen);
    }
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
        // Owns the translators for one pass. Destroying a QTranslator removes it from the
        // application, so German is gone before Japanese is installed, and both are gone by the
        // checks after the loop.
        std::vector<std::unique_ptr<QTranslator>> installed;
        for (QTranslator* t : InstallTranslations(*QCoreApplication::instance(), c.language)) installed.emplace_back(t);
        ASSERT_EQ(installed.size(), 2u) << "folvane's and qtbase's (qt6-translations-l10n)";
        EXPECT_EQ(QCoreApplication::translate("CMainFrame", "&File"), QString::fromUtf8(c.file));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    }
    EXPECT_EQ(QCoreApplication::translate("CMainFrame", "&File"), "&File");
    EXPECT_TRUE(InstallTranslations(*QCoreApplication::instance(), "en").empty());
}

// Only the presence of a mnemonic is compared, as its letter and place may change: "&File" becomes
// "&Datei".
bool HasMnemonic(const QString& text) {
    return !Mnemonic(text).isNull();
}

// Each translation is complete: every text translated, with the same
// placeholders, a mnemonic where the English has one, and as many lines.
TEST(Translations, EachTranslationIsCompleteAndKeepsPlaceholdersAndMnemonics) {
    // Takes one digit, so "%12" is seen as "%1". Being static, it can be used in the lambda below
    // without a capture.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const char* language : {"de", "ja"}) {
        SCOPED_TRACE(language);
        QFile ts(QStringLiteral(FOLVANE_SOURCE_DIR "/translations/folvane_%1.ts").arg(language));
        ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        // After an error readNext() keeps returning Invalid and never EndDocument, so without
        // hasError() a malformed file would loop forever.
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"source") {
                // Kept until the translation element that follows it in the same message.
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // Must be read before readElementText(), which moves the reader on to the end tag,
                // where the attributes are gone.
                const bool unfinished = xml.attributes().value("type") == u"unfinished";
                const QString text = xml.readElementText();
                ++messages;
                EXPECT_FALSE(unfinished || text.isEmpty()) << qPrintable(source);
                auto marks = [](const QString& s) {
                    QStringList found;
                    for (const auto& m : placeholder.globalMatch(s)) found << m.captured();
                    // Sorted so that a translation may reorder them: "%2 %1" matches "%1 %2", but
                    // a dropped or repeated one still differs.
                    found.sort();
                    return found;
                };
                EXPECT_EQ(marks(text), marks(source)) << qPrintable(source);
                EXPECT_EQ(HasMnemonic(text), HasMnemonic(source)) << qPrintable(source) << " / " << qPrintable(text);
                EXPECT_EQ(text.count('\n'), source.count('\n')) << qPrintable(source);
            }
        }
        EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
        // Without a minimum, a file with no messages would pass, since the checks in the loop
        // would not run.
        EXPECT_GT(messages, 200);
    }
}

} // namespace
