/*
 * Checks that a recent file list keeps its paths newest first and that a separate process reads
 * back what it saved. Each row of the table drives a fresh list, which is destroyed before the
 * test program starts itself again, filtered to the reader test alone. Two environment variables
 * carry the settings folder and expected paths to that second run, and its exit status brings the
 * verdict back.
 */
#include "app/RecentFileList.h"

#include "support/RunApart.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <functional>
#include <ostream>

namespace {

// In a second viewer (this program again), the list it finds in the profile
// at FOLVANE_RECENT_PROFILE must be FOLVANE_RECENT_PATHS (one a line).
TEST(RecentFileListReader, FindsWhatTheFirstKept) {
    const QString profile = qEnvironmentVariable("FOLVANE_RECENT_PROFILE");
    if (profile.isEmpty()) GTEST_SKIP() << "the second viewer of WhatIsSavedIsReadByAnotherViewer";
    // Must come before the list is made: the path applies only to QSettings objects created after
    // it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile);
    const QString expected = qEnvironmentVariable("FOLVANE_RECENT_PATHS");
    // Splitting an empty string gives one empty entry, not an empty list, so the "Cleared" row
    // needs its own branch.
    EXPECT_EQ(RecentFileList().Paths(), expected.isEmpty() ? QStringList() : expected.split('\n'));
}

struct Use {
    const char* name;
    std::function<void(RecentFileList&)> use;
    QStringList kept;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Use.
void PrintTo(const Use& use, std::ostream* os) {
    *os << use.name;
}

class RecentFileListTest : public ::testing::TestWithParam<Use> {};

// The saves run on the list's own thread: once the list is gone they are
// on disk, where another viewer reads them.
TEST_P(RecentFileListTest, WhatIsSavedIsReadByAnotherViewer) {
    // The rows share one settings store; without this a row would start with the paths of the one
    // before.
    QSettings().remove(QStringLiteral("Recent File List"));
    {
        RecentFileList list;
        GetParam().use(list);
        EXPECT_EQ(list.Paths(), GetParam().kept);
    }
    // The profile folder: <folder>/<organisation>/<application>.conf.
    const QString profile = QFileInfo(QFileInfo(QSettings().fileName()).absolutePath()).absolutePath();
    qputenv("FOLVANE_RECENT_PROFILE", QFile::encodeName(profile));
    qputenv("FOLVANE_RECENT_PATHS", GetParam().kept.join('\n').toUtf8());
    const int status = RunApart(QCoreApplication::applicationFilePath(),
                                {"--gtest_filter=RecentFileListReader.FindsWhatTheFirstKept"});
    // Left set, these would make the reader test run here instead of skipping, should it come
    // later in this process.
    qunsetenv("FOLVANE_RECENT_PROFILE");
    qunsetenv("FOLVANE_RECENT_PATHS");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RecentFileList().Paths(), GetParam().kept); // and this viewer, later
}

const QString a = "/books/a", b = "/books/b", c = "/books/c";

INSTANTIATE_TEST_SUITE_P(
    Uses, RecentFileListTest,
    ::testing::Values(
        Use{"SavedAtOnce", [](RecentFileList& l) { l.Add(a), l.Add(b), l.Add(c); }, {c, b, a}},
        Use{"PutOffUntilTheListGoes", [](RecentFileList& l) { l.Add(a), l.Add(b, false); }, {b, a}},
        Use{"PutOffThenSaved", [](RecentFileList& l) { l.Add(a, false), l.SavePending(), l.Add(a); }, {a}},
        Use{"MovedToTheFront", [](RecentFileList& l) { l.Add(a), l.Add(b), l.Add(a); }, {a, b}},
        Use{"Cleared", [](RecentFileList& l) { l.Add(a), l.Add(b), l.Clear(); }, {}},
        Use{"OldestDropped",
            [](RecentFileList& l) {
                for (int i = 0; i < RecentFileList::kMaxEntries + 3; ++i) l.Add(QString("/p%1").arg(i));
            },
            [] {
                QStringList newest;
                // With a limit of 4, /p0 to /p6 are added and /p6 down to /p3 stay: the three
                // oldest go.
                for (int i = RecentFileList::kMaxEntries + 2; i >= 3; --i) newest << QString("/p%1").arg(i);
                return newest;
            }()}),
    [](const ::testing::TestParamInfo<Use>& info) { return std::string(info.param.name); });

} // namespace
