/*
 * Checks the table that ties each key action to its config key, default key code, dialog button
 * and effect. A hand-written list of expected values is matched to the table by action, so those
 * checks do not depend on row order, while a separate test pins the order itself. Rows with a
 * reading action are run against a target that records its calls; rows with a file action are
 * checked through their folder member and quick button. The last test loads bindings through the
 * settings fixture and compares them with the same list.
 */
#include "app/KeyActions.h"

#include "support/SettingsFolder.h"

#include <QSet>

#include <algorithm>

namespace {

// What config.ini holds for each action, and the Key Setting button it has.
struct Expected {
    KeyAction action;
    const char* key;
    quint32 defaultCode;
    int dialogId;
};
// Written out by hand rather than taken from the table, so a changed key, default or button id in
// the table fails here. The order of the rows does not matter, since they are looked up by action.
constexpr Expected kExpected[] = {
    {KeyAction::ScrollUp, "su", 38, 1003},
    {KeyAction::ScrollDown, "sd", 40, 1005},
    {KeyAction::PageUp, "pu", 33, 1007},
    {KeyAction::PageDown, "pd", 34, 1008},
    {KeyAction::PreviousFolder, "fu", 97, 1009},
    {KeyAction::NextFolder, "fd", 98, 1010},
    {KeyAction::PreviousImage, "iu", 37, 1012},
    {KeyAction::NextImage, "id", 39, 1011},
    {KeyAction::ToggleFullScreen, "fs", 46, 1013},
    {KeyAction::CopyFileToPathA, "cpa", 90, 1015},
    {KeyAction::CopyFileToPathB, "cpb", 88, 1016},
    {KeyAction::MoveFileToPathA, "mpa", 65, 1006},
    {KeyAction::MoveFileToPathB, "mpb", 83, 1014},
    {KeyAction::MoveFolderToPathA, "mfpa", 81, 1017},
    {KeyAction::MoveFolderToPathB, "mfpb", 87, 1018},
};

TEST(KeyActionTable, HasOneRowPerActionWithItsKeyDefaultAndButton) {
    const std::span<const KeyActionRow> table = KeyActionTable();
    // With the size equal to the number of actions, a row for each expected action also leaves no
    // room for a duplicate or a stray one.
    ASSERT_EQ(table.size(), kKeyActionCount);
    for (const Expected& e : kExpected) {
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&e](const KeyActionRow& row) { return row.Action() == e.action; });
        // Stops the test here, because the next line dereferences the iterator.
        ASSERT_NE(found, table.end()) << e.key;
        const KeyActionRow& row = *found;
        EXPECT_STREQ(row.binding.key, e.key);
        EXPECT_EQ(row.binding.defaultCode, e.defaultCode) << e.key;
        EXPECT_EQ(row.place.id, e.dialogId) << e.key;
        EXPECT_NE(row.label, nullptr);
        // Each row does one thing: a reading action or a file action.
        EXPECT_NE(row.run == nullptr, row.file == FileAction::None) << e.key;
        // A target folder goes with a file action and with nothing else: a reading row such as
        // ScrollUp must leave it null.
        EXPECT_EQ(row.target != nullptr, row.file != FileAction::None) << e.key;
    }
    // A set drops equal pairs, so two rows sharing a column and row would make it smaller than the
    // action count.
    QSet<QPair<int, int>> places;
    for (const KeyActionRow& row : KeyActionTable())
        places.insert({row.place.column, row.place.row});
    EXPECT_EQ(places.size(), qsizetype(kKeyActionCount)); // no two buttons in one place
}

TEST(KeyActionTable, DispatchesInTheOrderOfItsBindings) {
    // Needs one entry for each of the kKeyActionCount actions, because the loop below indexes this
    // list and the table by the same count.
    const KeyAction order[] = {
        KeyAction::PreviousImage,   KeyAction::NextImage,         KeyAction::ScrollUp,
        KeyAction::ScrollDown,      KeyAction::PreviousFolder,    KeyAction::NextFolder,
        KeyAction::PageUp,          KeyAction::PageDown,          KeyAction::ToggleFullScreen,
        KeyAction::MoveFileToPathA, KeyAction::CopyFileToPathA,   KeyAction::MoveFileToPathB,
        KeyAction::CopyFileToPathB, KeyAction::MoveFolderToPathA, KeyAction::MoveFolderToPathB};
    for (std::size_t i = 0; i < kKeyActionCount; ++i)
        EXPECT_EQ(KeyActionTable()[i].Action(), order[i]) << i;
}

TEST(KeyActionTable, EachQuickButtonStandsInForOneFileAction) {
    const struct {
        int button;
        KeyAction action;
        QString TargetFolders::*target;
    } rows[] = {{0, KeyAction::MoveFileToPathA, &TargetFolders::moveFileA},
                {1, KeyAction::MoveFileToPathB, &TargetFolders::moveFileB},
                {2, KeyAction::CopyFileToPathA, &TargetFolders::copyFileA},
                {3, KeyAction::CopyFileToPathB, &TargetFolders::copyFileB},
                {4, KeyAction::MoveFolderToPathA, &TargetFolders::moveFolderA},
                {5, KeyAction::MoveFolderToPathB, &TargetFolders::moveFolderB}};
    // Buttons 0 to 5 are each checked for their action and for the exact TargetFolders member, so
    // a move and a copy to the same letter cannot be swapped unnoticed.
    for (const auto& r : rows) {
        const KeyActionRow* row = QuickButtonRow(r.button);
        ASSERT_NE(row, nullptr) << r.button;
        EXPECT_EQ(row->Action(), r.action);
        EXPECT_TRUE(row->target == r.target) << r.button;
    }
    // The numbers just outside 0 to 5 must give null instead of a neighbouring row.
    EXPECT_EQ(QuickButtonRow(-1), nullptr);
    EXPECT_EQ(QuickButtonRow(6), nullptr);
}

// Records which of the view's actions a row ran.
struct RecordingTarget : KeyActionTarget {
    // Names in call order. A row that runs two actions, or one action twice, leaves more than one
    // entry.
    QStringList ran;
    void PreviousImage() override { ran << "PreviousImage"; }
    void NextImage() override { ran << "NextImage"; }
    void PreviousFolder() override { ran << "PreviousFolder"; }
    void NextFolder() override { ran << "NextFolder"; }
    void ScrollUp() override { ran << "ScrollUp"; }
    void ScrollDown() override { ran << "ScrollDown"; }
    void PageUp() override { ran << "PageUp"; }
    void PageDown() override { ran << "PageDown"; }
    void FullScreenCommand() override { ran << "FullScreen"; }
    void FirstPage() override { ran << "FirstPage"; }
    void LastPage() override { ran << "LastPage"; }
};

TEST(KeyActionTable, EachReadingRowRunsItsOwnActionOnce) {
    const struct {
        KeyAction action;
        const char* runs;
    } rows[] = {{KeyAction::PreviousImage, "PreviousImage"},   {KeyAction::NextImage, "NextImage"},
                {KeyAction::PreviousFolder, "PreviousFolder"}, {KeyAction::NextFolder, "NextFolder"},
                {KeyAction::ScrollUp, "ScrollUp"},             {KeyAction::ScrollDown, "ScrollDown"},
                {KeyAction::PageUp, "PageUp"},                 {KeyAction::PageDown, "PageDown"},
                {KeyAction::ToggleFullScreen, "FullScreen"}};
    for (const auto& r : rows) {
        // begin and end come from separate calls, so KeyActionTable has to hand out the same
        // storage each time.
        const auto row = std::find_if(KeyActionTable().begin(), KeyActionTable().end(),
                                      [&r](const KeyActionRow& each) { return each.Action() == r.action; });
        ASSERT_NE(row, KeyActionTable().end()) << r.runs;
        ASSERT_NE(row->run, nullptr) << r.runs;
        // A new target for each row, so the list compared below holds only what this row ran.
        RecordingTarget target;
        row->run(target);
        EXPECT_EQ(target.ran, QStringList{r.runs});
    }
    // Home and End, whatever the bindings say.
    const struct {
        quint32 code;
        const char* runs;
    } fixed[] = {{kKeyHome, "FirstPage"}, {kKeyEnd, "LastPage"}};
    // The equal size rules out a further fixed key that the loop below would pass over without
    // noticing.
    ASSERT_EQ(FixedKeyTable().size(), std::size(fixed));
    for (const auto& f : fixed) {
        // Every row with the code is run, not just the first, so a key listed twice would record
        // two names and fail.
        RecordingTarget target;
        for (const FixedKeyRow& row : FixedKeyTable())
            if (row.code == f.code) row.run(target);
        EXPECT_EQ(target.ran, QStringList{f.runs});
    }
}

using KeyActionDefaults = SettingsFolderTest;

TEST_F(KeyActionDefaults, AFirstStartBindsEveryActionToItsDefault) {
    // The loaded bindings are indexed by action here, so this checks what loading yields and not
    // just the defaults stored in the table.
    const KeyBindings keys = LoadKeyBindings(KeyBindingColumn());
    for (const Expected& e : kExpected) EXPECT_EQ(keys[e.action], e.defaultCode) << e.key;
}

} // namespace
