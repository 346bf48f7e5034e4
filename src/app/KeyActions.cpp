/*
 * Ties each key action to its binding, label, dialog place and effect in one constant table, and
 * hands out read-only views of it. A row takes one of two forms: a reading action carries a
 * function to run on the view, while a file action leaves that null and names its FileAction, a
 * TargetFolders member and a quick button. The static_assert checks the number of rows, not their
 * order or that each action appears once.
 */
#include "app/KeyActions.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace {

using V = KeyActionTarget;
using A = KeyAction;

// clang-format off
constexpr KeyActionRow kRows[] = {
    {{A::PreviousImage, "iu", 37}, QT_TRANSLATE_NOOP("CKeyConfig", "&Previous Image"), {1012, 0, 4}, [](V& v) { v.PreviousImage(); }},
    {{A::NextImage, "id", 39}, QT_TRANSLATE_NOOP("CKeyConfig", "&Next Image"), {1011, 0, 5}, [](V& v) { v.NextImage(); }},
    {{A::ScrollUp, "su", 38}, QT_TRANSLATE_NOOP("CKeyConfig", "Scroll &Up"), {1003, 0, 0}, [](V& v) { v.ScrollUp(); }},
    {{A::ScrollDown, "sd", 40}, QT_TRANSLATE_NOOP("CKeyConfig", "Scroll &Down"), {1005, 0, 1}, [](V& v) { v.ScrollDown(); }},
    {{A::PreviousFolder, "fu", 97}, QT_TRANSLATE_NOOP("CKeyConfig", "Pre&vious Folder"), {1009, 0, 6}, [](V& v) { v.PreviousFolder(); }},
    {{A::NextFolder, "fd", 98}, QT_TRANSLATE_NOOP("CKeyConfig", "Next &Folder"), {1010, 0, 7}, [](V& v) { v.NextFolder(); }},
    {{A::PageUp, "pu", 33}, QT_TRANSLATE_NOOP("CKeyConfig", "Pa&ge Up"), {1007, 0, 2}, [](V& v) { v.PageUp(); }},
    {{A::PageDown, "pd", 34}, QT_TRANSLATE_NOOP("CKeyConfig", "Page Do&wn"), {1008, 0, 3}, [](V& v) { v.PageDown(); }},
    {{A::ToggleFullScreen, "fs", 46}, QT_TRANSLATE_NOOP("CKeyConfig", "Toggle Full &Screen"), {1013, 0, 8}, [](V& v) { v.FullScreenCommand(); }},
    {{A::MoveFileToPathA, "mpa", 65}, QT_TRANSLATE_NOOP("CKeyConfig", "&Move File to Path A"), {1006, 1, 0}, nullptr, FileAction::MoveFile, &TargetFolders::moveFileA, 0},
    {{A::CopyFileToPathA, "cpa", 90}, QT_TRANSLATE_NOOP("CKeyConfig", "Cop&y File to Path A"), {1015, 1, 2}, nullptr, FileAction::CopyFile, &TargetFolders::copyFileA, 2},
    {{A::MoveFileToPathB, "mpb", 83}, QT_TRANSLATE_NOOP("CKeyConfig", "Move File to Path &B"), {1014, 1, 1}, nullptr, FileAction::MoveFile, &TargetFolders::moveFileB, 1},
    {{A::CopyFileToPathB, "cpb", 88}, QT_TRANSLATE_NOOP("CKeyConfig", "Copy F&ile to Path B"), {1016, 1, 3}, nullptr, FileAction::CopyFile, &TargetFolders::copyFileB, 3},
    {{A::MoveFolderToPathA, "mfpa", 81}, QT_TRANSLATE_NOOP("CKeyConfig", "Move Fo&lder to Path A"), {1017, 1, 4}, nullptr, FileAction::MoveFolder, &TargetFolders::moveFolderA, 4},
    {{A::MoveFolderToPathB, "mfpb", 87}, QT_TRANSLATE_NOOP("CKeyConfig", "Move Folder &to Path B"), {1018, 1, 5}, nullptr, FileAction::MoveFolder, &TargetFolders::moveFolderB, 5},
};
// clang-format on
static_assert(std::size(kRows) == kKeyActionCount, "one row per key action");

// Kept apart from kRows because these keys have no binding entry, label or dialog place; as rows
// there they would break the count assert.
constexpr FixedKeyRow kFixedRows[] = {
    {kKeyEnd, [](V& v) { v.LastPage(); }},
    {kKeyHome, [](V& v) { v.FirstPage(); }},
};

} // namespace

std::span<const KeyActionRow> KeyActionTable() {
    return kRows;
}

std::span<const FixedKeyRow> FixedKeyTable() {
    return kFixedRows;
}

// Searches by the stored number because quick buttons do not follow row order: button 1 is
// MoveFileToPathB, which stands after the row of button 2.
const KeyActionRow* QuickButtonRow(int button) {
    const auto it =
        std::find_if(std::begin(kRows), std::end(kRows),
                     [button](const KeyActionRow& row) { return row.quickButton == button; });
    // Reading rows hold quickButton -1, so a search for -1 would find PreviousImage; the sign
    // check turns that into null. Button 6 matches no row and gives null too.
    return button >= 0 && it != std::end(kRows) ? &*it : nullptr;
}

std::span<const KeyBindingEntry> KeyBindingColumn() {
    // The bindings lie inside larger rows, so a span over them needs a contiguous copy. It is
    // built once, on the first call, and being static it outlives the returned span.
    static const std::array<KeyBindingEntry, kKeyActionCount> entries = [] {
        std::array<KeyBindingEntry, kKeyActionCount> column{};
        // Entry i comes from row i, so an index means the same action here and in KeyActionTable.
        for (std::size_t i = 0; i < kKeyActionCount; ++i) column[i] = kRows[i].binding;
        return column;
    }();
    return entries;
}
