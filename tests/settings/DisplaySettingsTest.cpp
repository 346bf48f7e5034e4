/*
 * Checks how display settings are loaded from the config file, which defaults replace absent or
 * unusable values, and how the store functions write them back. Tests put text into the config,
 * load it into a DisplaySettings, and compare fields, or store and compare the resulting bytes.
 * Tables cover the rules for single fields and the two number functions beneath them,
 * FormatSettingNumber and ParseSettingNumber. The number text must not follow the C library's
 * locale, so one test switches to a decimal comma and back.
 */
#include "settings/DisplaySettings.h"
#include "common/NumberText.h"

#include "support/SettingsFolder.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using DisplaySettingsTest = SettingsFolderTest;

TEST_F(DisplaySettingsTest, FirstStartWithoutFile) {
    DisplaySettings r;
    r.scalePercent = 7; // overwritten by the load
    LoadDisplaySettings(r);
    EXPECT_EQ(r.scrollStep, 100);
    EXPECT_EQ(r.tearThreshold, 1300);
    EXPECT_EQ(r.scalePercent, 100);
    // Without any file the method is 1, but a file that lacks the key gives 0, as the next test
    // shows. The two defaults differ, so storing just a position on first start changes what the
    // next load yields here.
    EXPECT_EQ(r.resizeMethod, 1);
    EXPECT_EQ(r.timerMs, 500);
    EXPECT_EQ(r.scrollOverlap, 0);
    EXPECT_FALSE(r.fitWidth || r.fitHeight || r.fitScreen || r.singleImage || r.smoothScroll);
    EXPECT_EQ(r.wheelMode, 0);
    EXPECT_EQ(r.currentImagePath, "");
    EXPECT_EQ(r.scrollOffset, 0);
}

TEST_F(DisplaySettingsTest, FileWithOnlyTheLastPosition) {
    WriteConfig("[displaysetting]\r\ncurrentimgpath=/b/p1.png\r\nsoffset=-40\r\n");
    DisplaySettings r;
    LoadDisplaySettings(r);
    EXPECT_EQ(r.scrollStep, 100);
    EXPECT_EQ(r.tearThreshold, 1300);
    EXPECT_EQ(r.scalePercent, 100);
    EXPECT_EQ(r.resizeMethod, 0); // a file without the key gives nearest
    EXPECT_EQ(r.timerMs, 500);
    EXPECT_EQ(r.currentImagePath, "/b/p1.png");
    EXPECT_EQ(r.scrollOffset, -40);
}

struct FieldCase {
    const char* lines;
    const char* what;
    double expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.lines;
}

// Turns a field into a double so that one table can hold flags, integers and fractions alike. Int
// limits are exact in a double, so the comparison stays exact.
double Field(const DisplaySettings& r, const std::string& what) {
    if (what == "step") return r.scrollStep;
    if (what == "threshold") return r.tearThreshold;
    if (what == "timer") return r.timerMs;
    if (what == "fit_w") return r.fitWidth;
    if (what == "sinImg") return r.singleImage;
    if (what == "mw") return r.wheelMode;
    if (what == "offset") return r.scrollOffset;
    if (what == "scale") return r.scalePercent;
    if (what == "readahead") return r.readAheadMB;
    // Without this failure a misspelt field name would return 0 and pass unnoticed in rows that
    // expect 0.
    ADD_FAILURE() << what;
    return 0;
}

// SettingsFolderTest already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DisplayFieldTest : public SettingsFolderTest,
                         public ::testing::WithParamInterface<FieldCase> {};

TEST_P(DisplayFieldTest, LoadsAsTheRulesSay) {
    WriteConfig(QByteArray("[displaysetting]\n") + GetParam().lines);
    DisplaySettings r;
    LoadDisplaySettings(r);
    EXPECT_EQ(Field(r, GetParam().what), GetParam().expected);
}

// Flags are cut to an integer and compared with 1: 1.5 counts as set, while 0.9 and 2 do not. For
// the step and the threshold a zero means the default, and since \"abc\" parses as 0 it ends there
// too, whereas -5 is kept. ReadAheadMB keeps 0 as a real value, so blank or wordy text has to be
// told apart from it and gives -1, as a negative number does. The key \"timer\" has no effect;
// \"pagetimer\" sets the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFieldTest,
    ::testing::Values(FieldCase{"timer=200\npagetimer=300\n", "timer", 300},
                      FieldCase{"timer=200\n", "timer", 500}, FieldCase{"fit_w=1\n", "fit_w", 1},
                      FieldCase{"fit_w=1.5\n", "fit_w", 1}, FieldCase{"fit_w=2\n", "fit_w", 0},
                      FieldCase{"fit_w=yes\n", "fit_w", 0}, FieldCase{"fit_w=0.9\n", "fit_w", 0},
                      FieldCase{"fit_w=\n", "fit_w", 0}, FieldCase{"sinImg= 1\n", "sinImg", 1},
                      FieldCase{"srcollstep=0.5\n", "step", 0.5},
                      FieldCase{"srcollstep=0\n", "step", 100},
                      FieldCase{"srcollstep=abc\n", "step", 100},
                      FieldCase{"hp_threshold=-5\n", "threshold", -5},
                      FieldCase{"hp_threshold=0\n", "threshold", 1300},
                      FieldCase{"scale_value=80.9\n", "scale", 80}, FieldCase{"mw=4\n", "mw", 4},
                      // Beyond the int range: held at its limit, never undefined.
                      FieldCase{"soffset=1e300\n", "offset", std::numeric_limits<int>::max()},
                      FieldCase{"soffset=-1e999\n", "offset", std::numeric_limits<int>::min()},
                      FieldCase{"mw=4\n", "readahead", -1}, FieldCase{"ReadAheadMB=0\n", "readahead", 0},
                      FieldCase{"ReadAheadMB=300\n", "readahead", 300},
                      FieldCase{"ReadAheadMB=-7\n", "readahead", -1},
                      FieldCase{"ReadAheadMB=1e300\n", "readahead", kMaxReadAheadMB},
                      FieldCase{"ReadAheadMB= \n", "readahead", -1},
                      FieldCase{"ReadAheadMB=lots\n", "readahead", -1}));

TEST_F(DisplaySettingsTest, LargeOffsetsKeepSixSignificantDigits) {
    // Six significant digits turn 1234567 into 1.23457e+06, which loads as 1234570, so a large
    // offset comes back 3 off. The value -999999 has just six digits and survives exactly.
    StoreLastPosition("/b/p.png", 1234567);
    EXPECT_TRUE(ReadConfig().contains("soffset=1.23457e+06\r\n"));
    DisplaySettings r;
    LoadDisplaySettings(r);
    EXPECT_EQ(r.scrollOffset, 1234570);
    EXPECT_EQ(r.currentImagePath, "/b/p.png");

    StoreLastPosition("/b/p.png", -999999);
    LoadDisplaySettings(r);
    EXPECT_EQ(r.scrollOffset, -999999);
}

TEST_F(DisplaySettingsTest, StoresKeepEverythingElse) {
    // [keysetting] comes first here but last in the expected result, because a store writes the
    // sections and keys in sorted order.
    WriteConfig("[keysetting]\r\nsu=87\r\n[displaysetting]\r\ncurrentimgpath=/b/p.png\r\n"
                "soffset=-7\r\nscale_value=80\r\nsrcollstep=0.5\r\n");
    DisplaySettings r;
    LoadDisplaySettings(r);
    EXPECT_FALSE(r.moreFormats); // 0 when missing
    // The three true arguments show up as fit_w, bSmoothShift and moreformats set to 1, and the 2
    // as mw. Keys this call does not own, such as soffset and scale_value, must come through with
    // their text unchanged.
    StoreViewModes(true, false, false, true, 2, false, true);
    EXPECT_EQ(ReadConfig(),
              QByteArray("[displaysetting]\r\nbSmoothShift=1\r\ncurrentimgpath=/b/p.png\r\n"
                         "fit_h=0\r\nfit_s=0\r\nfit_w=1\r\nmoreformats=1\r\nmw=2\r\nscale_value=80\r\n"
                         "sinImg=0\r\nsoffset=-7\r\nsrcollstep=0.5\r\n"
                         "[keysetting]\r\nsu=87\r\n"));

    LoadDisplaySettings(r);
    EXPECT_TRUE(r.moreFormats);
    r.timerMs = 250;
    // 0.25 is exact both in binary and in six digits, so the reloaded value can be compared with
    // ==.
    r.scrollStep = 0.25;
    StoreDisplaySettings(r);
    // A fresh object proves that the values come from the file and not from what was left in r.
    DisplaySettings back;
    LoadDisplaySettings(back);
    EXPECT_EQ(back.timerMs, 250);
    EXPECT_EQ(back.scrollStep, 0.25);
    EXPECT_EQ(back.scalePercent, 80);
    EXPECT_TRUE(back.fitWidth);
    EXPECT_EQ(back.currentImagePath, "/b/p.png");
    EXPECT_TRUE(ReadConfig().contains("pagetimer=250\r\n"));
    EXPECT_TRUE(ReadConfig().contains("[keysetting]\r\nsu=87\r\n"));
}

TEST_F(DisplaySettingsTest, AStoreIntoAMissingFileHoldsOnlyItsKeys) {
    // Writing defaults along with the position would fix them in the file; only the two keys of
    // this call may appear.
    StoreLastPosition("/b/p.png", 5);
    EXPECT_EQ(ReadConfig(),
              QByteArray("[displaysetting]\r\ncurrentimgpath=/b/p.png\r\nsoffset=5\r\n"));
}

struct FormatCase {
    double value;
    const char* text;
};

class FormatSettingNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatSettingNumberTest, WritesLikeGeneralFormat) {
    EXPECT_EQ(FormatSettingNumber(GetParam().value), GetParam().text);
}

// The switch to an exponent follows printf's %g: from 1e6 upwards and below 0.0001. The sum 0.1 +
// 0.2 is slightly more than 0.3 in binary, and rounding to six digits removes the excess.
INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingNumberTest,
                         ::testing::Values(FormatCase{0.5, "0.5"}, FormatCase{100, "100"},
                                           FormatCase{-5, "-5"}, FormatCase{123456, "123456"},
                                           FormatCase{999999, "999999"}, FormatCase{1e6, "1e+06"},
                                           FormatCase{1234567, "1.23457e+06"},
                                           FormatCase{0.0001, "0.0001"},
                                           FormatCase{0.00001, "1e-05"},
                                           FormatCase{0.1 + 0.2, "0.3"}, FormatCase{0, "0"}));

struct ParseCase {
    const char* text;
    double value;
};

class ParseSettingNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingNumberTest, ReadsADecimalPrefix) {
    EXPECT_EQ(ParseSettingNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Reading stops at the first character that cannot continue a decimal number, so \"0x10\" gives 0
// and \"0,5\" gives 0. An exponent without digits is dropped, leaving 1 for \"1e+\". Unlike
// strtod, \"inf\" and \"nan\" are not numbers here, yet \"1e999\" does overflow to infinity, which
// the loader must then hold at the int limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSettingNumberTest,
    ::testing::Values(ParseCase{"0.5", 0.5}, ParseCase{" \t12abc", 12}, ParseCase{"0x10", 0},
                      ParseCase{"-3.5e2", -350}, ParseCase{"+7", 7}, ParseCase{"", 0},
                      ParseCase{"abc", 0}, ParseCase{".5", 0.5}, ParseCase{"5.", 5},
                      ParseCase{"1e", 1}, ParseCase{"1e+", 1}, ParseCase{"2E3x", 2000},
                      ParseCase{"inf", 0}, ParseCase{"nan", 0}, ParseCase{"-", 0},
                      ParseCase{"+-5", 0}, ParseCase{"0,5", 0}, ParseCase{"1e-999", 0},
                      ParseCase{"1e999", std::numeric_limits<double>::infinity()}));

// A locale with a decimal comma: an installed one, or one compiled from the
// C library's sources into a temporary folder.
bool UseDecimalCommaLocale(const QTemporaryDir& scratch) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // setlocale returns null for a name that is not installed and leaves the current locale in
        // place, so the names can be tried in turn.
        if (std::setlocale(LC_ALL, name)) return true;
    }
    if (!QFile::exists("/usr/share/i18n/locales/de_DE")) return false;
    const QString target = scratch.filePath("de_DE.UTF-8");
    // localedef may exit with a nonzero status after mere warnings although it wrote the locale,
    // so the attempt counts as failed only if the output is absent too.
    if (QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", target}) != 0 &&
        !QFile::exists(target))
        return false;
    // glibc looks in LOCPATH for a folder with the locale's name, so the name passed to setlocale
    // must match the last part of the target path.
    qputenv("LOCPATH", QFile::encodeName(scratch.path()));
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(SettingNumbers, IgnoreTheUserLocale) {
    QTemporaryDir scratch;
    const QByteArray oldLocPath = qgetenv("LOCPATH");
    if (!UseDecimalCommaLocale(scratch)) GTEST_SKIP() << "no locale with a decimal comma";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    // Proves that the comma locale is really in force; otherwise the checks below would pass
    // without testing anything.
    EXPECT_STREQ(printed, "0,5"); // the C library now writes a comma
    EXPECT_EQ(FormatSettingNumber(0.5), "0.5");
    EXPECT_EQ(FormatSettingNumber(1234567), "1.23457e+06");
    EXPECT_EQ(ParseSettingNumber("0.5"), 0.5);
    EXPECT_EQ(ParseSettingNumber("0,5"), 0);
    // The locale belongs to the whole process, so it must go back before another test prints or
    // parses numbers.
    std::setlocale(LC_ALL, "C");
    qputenv("LOCPATH", oldLocPath);
}

TEST_F(DisplaySettingsTest, AStoreAfterAHandEditInLatin1KeepsEveryKey) {
    WriteConfig("[displaysetting]\r\ncurrentimgpath=/livres/\xe9t\xe9/p1.png\r\nsoffset=-40\r\n"
                "[keysetting]\r\nsd=65\r\n");
    // The path holds single \\xe9 bytes, which are not valid UTF-8. A store reads and rewrites the
    // whole file, so a decoder that stopped at them would lose soffset and [keysetting], and one
    // that replaced them would break the path.
    StoreViewModes(true, false, false, false, 0, false, false);
    const QByteArray stored = ReadConfig();
    EXPECT_TRUE(stored.contains("currentimgpath=/livres/\xe9t\xe9/p1.png\r\n"));
    EXPECT_TRUE(stored.contains("soffset=-40\r\n"));
    EXPECT_TRUE(stored.contains("[keysetting]\r\nsd=65\r\n"));
    EXPECT_TRUE(stored.contains("fit_w=1\r\n"));
}

} // namespace
