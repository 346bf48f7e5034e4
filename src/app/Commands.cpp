/*
 * Keeps the viewer's commands in one constant table and answers questions about them by row, by id
 * or by toolbar position. A row ties an id to its texts, an icon name and small functions that act
 * on a CommandTarget or read its state, so the table itself holds no state. Some rows, such as
 * FileNew and AppExit, have null where others have a function, so whoever runs a row must test for
 * it first. Where a row both sets and shows a mode, its two functions must name the same value:
 * WheelImage sets wheelMode 4 and is checked at 4.
 */
#include "app/Commands.h"

#include "app/BookPlaces.h"
#include "app/FileActions.h"
#include "app/PointerInput.h"
#include "app/Reader.h"
#include "common/ImageNames.h"
#include "input/InputSettings.h"
#include "render/ViewModes.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using V = CommandTarget;

// clang-format off
constexpr CommandRow kCommands[] = {
    {Cmd::BrowseFolders, QT_TRANSLATE_NOOP("Command", "Browse Folders"), QT_TRANSLATE_NOOP("Command", "Browse &Folders..."), "browse-folders",
     [](V& v) { v.BrowseFoldersCommand(); }, nullptr},
    {Cmd::BrowseFiles, QT_TRANSLATE_NOOP("Command", "Browse Files"), QT_TRANSLATE_NOOP("Command", "Browse F&iles..."), "browse-files",
     [](V& v) { v.OpenFileCommand(); }, nullptr},
    {Cmd::PreviousFolder, QT_TRANSLATE_NOOP("Command", "Previous folder"), QT_TRANSLATE_NOOP("Command", "Pre&vious Folder"), "previous-folder",
     [](V& v) { v.Press(KeyAction::PreviousFolder); }, nullptr},
    {Cmd::NextFolder, QT_TRANSLATE_NOOP("Command", "Next folder"), QT_TRANSLATE_NOOP("Command", "Next &Folder"), "next-folder",
     [](V& v) { v.Press(KeyAction::NextFolder); }, nullptr},
    {Cmd::ShowInFileManager, QT_TRANSLATE_NOOP("Command", "Use window explorer to open the path containing this image"), QT_TRANSLATE_NOOP("Command", "Show in File &Manager"), "show-in-files", [](V& v) { v.Files().ShowInFileManager(); }, nullptr},
    {Cmd::FitUserWidth,
     QT_TRANSLATE_NOOP("Command", "Fit Image to User detemined Screen Width (Set value in \"Display Setting Window\")"), QT_TRANSLATE_NOOP("Command", "Fit to &User Width"), "fit-user-width",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleFitWidth, true); }, [](const V& v) { return v.Modes().FitWidth(); }},
    {Cmd::FitWholeWidth, QT_TRANSLATE_NOOP("Command", "Fit Image to whole Screen Width"), QT_TRANSLATE_NOOP("Command", "Fit to &Whole Width"), "fit-whole-width",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleWholeWidth, true); }, [](const V& v) { return v.Modes().WholeWidth(); }},
    {Cmd::FitHeight, QT_TRANSLATE_NOOP("Command", "Fit Image to Screen Height"), QT_TRANSLATE_NOOP("Command", "Fit to Screen &Height"), "fit-height",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleFitHeight, true); }, [](const V& v) { return v.Modes().FitHeight(); }},
    {Cmd::FitScreen, QT_TRANSLATE_NOOP("Command", "Fit Image to Screen Size"), QT_TRANSLATE_NOOP("Command", "Fit to Screen &Size"), "fit-screen",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleFitScreen, true); }, [](const V& v) { return v.Modes().FitScreen(); }},
    {Cmd::ActualSize, QT_TRANSLATE_NOOP("Command", "Show Image in Actual Size"), QT_TRANSLATE_NOOP("Command", "&Actual Size"), "actual-size",
     // Not stored: the next start comes up in the stored mode.
     [](V& v) { v.ChangeModes(&ViewModes::ShowActualSize, false); },
     [](const V& v) { return v.Modes().ActualSize(); }},
    {Cmd::FullScreen, QT_TRANSLATE_NOOP("Command", "Enter or Escape Full Screen Mode"), QT_TRANSLATE_NOOP("Command", "F&ull Screen"), "full-screen",
     [](V& v) { v.FullScreenCommand(); }, nullptr, [](const V& v) { return v.KeyFor(KeyAction::ToggleFullScreen); }},
    {Cmd::TearIfWider,
     QT_TRANSLATE_NOOP("Command", "Tear image mode: if image width is larger than predefined value, spilt the image into two"), QT_TRANSLATE_NOOP("Command", "Tear W&ide Pages"), "tear-if-wider",
     [](V& v) { v.ChangeTearMode(&ViewModes::ToggleTearIfWider); }, [](const V& v) { return v.Modes().TearIfWider(); }},
    {Cmd::TearAlways, QT_TRANSLATE_NOOP("Command", "Tear image mode: Always Spilt the image into two"), QT_TRANSLATE_NOOP("Command", "Tear &Every Page"),
     "tear-always",
     [](V& v) { v.ChangeTearMode(&ViewModes::ToggleTearAlways); }, [](const V& v) { return v.Modes().TearAlways(); }},
    {Cmd::DisplaySettings, QT_TRANSLATE_NOOP("Command", "Open \"Display Setting Window\""), QT_TRANSLATE_NOOP("Command", "&Display Settings..."),
     "display-settings", [](V& v) { v.DisplaySettingsCommand(); }, nullptr},
    {Cmd::KeySettings, QT_TRANSLATE_NOOP("Command", "Open \"Keyboard Shortcut Setting Window\""), QT_TRANSLATE_NOOP("Command", "&Keyboard Settings..."),
     "key-settings", [](V& v) { v.KeySettingsCommand(); }, nullptr},
    {Cmd::WheelStep,
     QT_TRANSLATE_NOOP("Command", "Mouse wheel to scroll screen by offset =  step size (defined in \"Display Setting Window\")"), QT_TRANSLATE_NOOP("Command", "Wheel: Scroll by &Step"), "wheel-step",
     [](V& v) { v.SetWheelMode(0); }, [](const V& v) { return v.Input().wheelMode == 0; }},
    {Cmd::WheelScreen, QT_TRANSLATE_NOOP("Command", "Mouse wheel to scroll screen by offset = screen height, (across images)"), QT_TRANSLATE_NOOP("Command", "Wheel: Scroll by Sc&reen"), "wheel-screen",
     [](V& v) { v.SetWheelMode(1); }, [](const V& v) { return v.Input().wheelMode == 1; }},
    {Cmd::WheelWithinImage,
     QT_TRANSLATE_NOOP("Command", "Mouse wheel to scroll screen by offset = screen height (within per image)"), QT_TRANSLATE_NOOP("Command", "Wheel: Scroll by Screen &within Image"), "wheel-within-image",
     [](V& v) { v.SetWheelMode(2); }, [](const V& v) { return v.Input().wheelMode == 2; }},
    {Cmd::WheelImage, QT_TRANSLATE_NOOP("Command", "Mouse wheel to change to next/previous image"), QT_TRANSLATE_NOOP("Command", "Wheel: &Next/Previous Image"),
     "wheel-image", [](V& v) { v.SetWheelMode(4); }, [](const V& v) { return v.Input().wheelMode == 4; }},
    {Cmd::SmoothScroll, QT_TRANSLATE_NOOP("Command", "Turn Smooth Scroll ON or OFF"), QT_TRANSLATE_NOOP("Command", "Smoot&h Scroll"), "smooth-scroll",
     [](V& v) { v.ToggleSmoothScroll(); }, [](const V& v) { return v.Input().smoothScroll; }},
    {Cmd::ClickToTop,
     QT_TRANSLATE_NOOP("Command", "Turn on/off :\"Mouse right click will move that (height) position to top of screen\""), QT_TRANSLATE_NOOP("Command", "Right &Click to Top"), "click-to-top",
     [](V& v) { v.Pointer().ToggleClickToTop(); }, [](const V& v) { return v.Pointer().ClickToTop(); }},
    {Cmd::SliderPage, QT_TRANSLATE_NOOP("Command", "Auto slider: shift the image by screen height"), QT_TRANSLATE_NOOP("Command", "Auto Slider by &Screen"),
     "slider-page", [](V& v) { v.StartSlider(1); }, [](const V& v) { return v.Pointer().SliderMode() == 1; }},
    {Cmd::SliderStep, QT_TRANSLATE_NOOP("Command", "Auto slider: shift the image by pre-defined px size"), QT_TRANSLATE_NOOP("Command", "Auto Slider by S&tep"),
     "slider-step", [](V& v) { v.StartSlider(2); }, [](const V& v) { return v.Pointer().SliderMode() == 2; }},
    {Cmd::LoopInFolder, QT_TRANSLATE_NOOP("Command", "Loop Image within folder"), QT_TRANSLATE_NOOP("Command", "&Loop within Folder"), "loop-folder",
     [](V& v) { v.Reading().ToggleLoopInFolder(); }, [](const V& v) { return v.Reading().LoopInFolder(); }},
    {Cmd::PathSettings, QT_TRANSLATE_NOOP("Command", "Open \"Path Setting Window\""), QT_TRANSLATE_NOOP("Command", "Pa&th Settings..."), "path-settings",
     [](V& v) { v.PathSettingsCommand(); }, nullptr},
    {Cmd::MoveImageA, QT_TRANSLATE_NOOP("Command", "Quick move image to the path that you just associated with this button"), QT_TRANSLATE_NOOP("Command", "Move Image to &A"), "move-image-a", [](V& v) { v.QuickCommand(0); }, nullptr},
    {Cmd::MoveImageB, QT_TRANSLATE_NOOP("Command", "Quick move image to the path that you just associated with this button"), QT_TRANSLATE_NOOP("Command", "Move Image to &B"), "move-image-b", [](V& v) { v.QuickCommand(1); }, nullptr},
    {Cmd::CopyImageA, QT_TRANSLATE_NOOP("Command", "Quick copy image to the path that you just associated with this button"), QT_TRANSLATE_NOOP("Command", "&Copy Image to A"), "copy-image-a", [](V& v) { v.QuickCommand(2); }, nullptr},
    {Cmd::CopyImageB, QT_TRANSLATE_NOOP("Command", "Quick copy image to the path that you just associated with this button"), QT_TRANSLATE_NOOP("Command", "C&opy Image to B"), "copy-image-b", [](V& v) { v.QuickCommand(3); }, nullptr},
    {Cmd::MoveFolderA, QT_TRANSLATE_NOOP("Command", "Quick move folder to the path that you just associated with this button"), QT_TRANSLATE_NOOP("Command", "Move &Folder to A"), "move-folder-a", [](V& v) { v.QuickCommand(4); }, nullptr},
    {Cmd::MoveFolderB, QT_TRANSLATE_NOOP("Command", "Quick move folder to the path that you just associated with this button"), QT_TRANSLATE_NOOP("Command", "Move Fol&der to B"), "move-folder-b", [](V& v) { v.QuickCommand(5); }, nullptr},
    {Cmd::Bookmarks, QT_TRANSLATE_NOOP("Command", "Open bookmark window"), QT_TRANSLATE_NOOP("Command", "&Bookmarks..."), "bookmarks",
     [](V& v) { v.BookmarksCommand(); }, nullptr},
    {Cmd::SingleImage,
     QT_TRANSLATE_NOOP("Command", "Display only 1 image on screen, at center position, mousewheel to change to previous/next "
     "image"),
     QT_TRANSLATE_NOOP("Command", "Single Ima&ge"), "single-image",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleSingleImage, true); }, [](const V& v) { return v.Modes().SingleImage(); }},
    // Not on the toolbar.
    {Cmd::ClearRecent, QT_TRANSLATE_NOOP("Command", "Clear Recent Open List"), QT_TRANSLATE_NOOP("Command", "&Clear Recent Open List"), nullptr, nullptr, nullptr},
    {Cmd::FileNew, QT_TRANSLATE_NOOP("Command", "Open the current path again from its top"), QT_TRANSLATE_NOOP("Command", "&New"), nullptr, nullptr, nullptr},
    {Cmd::FileOpen, QT_TRANSLATE_NOOP("Command", "Open an image file"), QT_TRANSLATE_NOOP("Command", "&Open..."), nullptr,
     [](V& v) { v.OpenFileCommand(); }, nullptr},
    {Cmd::EditUndo, QT_TRANSLATE_NOOP("Command", "Take back the last move or copy"), QT_TRANSLATE_NOOP("Command", "&Undo"), nullptr,
     [](V& v) { v.Files().Undo(); }, nullptr},
    {Cmd::EditRedo, QT_TRANSLATE_NOOP("Command", "Do again the move or copy last taken back"), QT_TRANSLATE_NOOP("Command", "&Redo"), nullptr,
     [](V& v) { v.Files().Redo(); }, nullptr},
    {Cmd::FilePrintSetup, QT_TRANSLATE_NOOP("Command", "Choose the printer and the page"), QT_TRANSLATE_NOOP("Command", "P&rint Setup..."), nullptr, nullptr,
     nullptr},
    {Cmd::FilePrint, QT_TRANSLATE_NOOP("Command", "Print what the window shows"), QT_TRANSLATE_NOOP("Command", "&Print..."), nullptr, nullptr, nullptr},
    {Cmd::FilePrintPreview, QT_TRANSLATE_NOOP("Command", "Show what printing gives"), QT_TRANSLATE_NOOP("Command", "Print Pre&view"), nullptr, nullptr, nullptr},
    {Cmd::AppAbout, QT_TRANSLATE_NOOP("Command", "Show the program's version"), QT_TRANSLATE_NOOP("Command", "&About folvane..."), nullptr, nullptr, nullptr},
    {Cmd::MoreFormats, QT_TRANSLATE_NOOP("Command", "Read .jpeg, WebP, AVIF and JPEG XL pages too"), QT_TRANSLATE_NOOP("Command", "&More Formats"), nullptr,
     [](V& v) { v.ToggleMoreFormats(); }, [](const V&) { return MoreFormats(); }},
    {Cmd::BookPlaces, QT_TRANSLATE_NOOP("Command", "Open every book where it was left"), QT_TRANSLATE_NOOP("Command", "&Remember Where I Was in Every Book"), nullptr,
     [](V& v) { v.ToggleBookPlaces(); }, [](const V& v) { return v.Reading().Places().Enabled(); }},
    {Cmd::ClearReadingHistory, QT_TRANSLATE_NOOP("Command", "Forget where every book was left"), QT_TRANSLATE_NOOP("Command", "&Clear Reading History"), nullptr,
     [](V& v) { v.Reading().Places().ClearHistory(); }, nullptr},
    {Cmd::NextPage, QT_TRANSLATE_NOOP("Command", "Show the next page"), QT_TRANSLATE_NOOP("Command", "&Next Page"), nullptr,
     [](V& v) { v.Press(KeyAction::NextImage); }, nullptr, [](const V& v) { return v.KeyFor(KeyAction::NextImage); }},
    {Cmd::PreviousPage, QT_TRANSLATE_NOOP("Command", "Show the previous page"), QT_TRANSLATE_NOOP("Command", "&Previous Page"), nullptr,
     [](V& v) { v.Press(KeyAction::PreviousImage); }, nullptr, [](const V& v) { return v.KeyFor(KeyAction::PreviousImage); }},
    {Cmd::FirstPage, QT_TRANSLATE_NOOP("Command", "Show the first page of the folder"), QT_TRANSLATE_NOOP("Command", "F&irst Page"), nullptr,
     [](V& v) { v.FirstPage(); }, nullptr, [](const V&) { return kKeyHome; }},
    {Cmd::LastPage, QT_TRANSLATE_NOOP("Command", "Show the last page of the folder"), QT_TRANSLATE_NOOP("Command", "&Last Page"), nullptr,
     [](V& v) { v.LastPage(); }, nullptr, [](const V&) { return kKeyEnd; }},
    {Cmd::GoToPage, QT_TRANSLATE_NOOP("Command", "Show a page of the folder by its number"), QT_TRANSLATE_NOOP("Command", "&Go to Page..."), nullptr,
     [](V& v) { v.GoToPageCommand(); }, nullptr},
    {Cmd::PageOverview, QT_TRANSLATE_NOOP("Command", "Show the folder's pages as thumbnails, to pick one"), QT_TRANSLATE_NOOP("Command", "Page &Overview"), nullptr,
     [](V& v) { v.PageOverviewCommand(); }, nullptr},
    {Cmd::AppExit, QT_TRANSLATE_NOOP("Command", "Quit folvane"), QT_TRANSLATE_NOOP("Command", "E&xit"), nullptr, nullptr, nullptr},
    {Cmd::ViewToolbar, QT_TRANSLATE_NOOP("Command", "Show or hide the toolbar"), QT_TRANSLATE_NOOP("Command", "&Toolbar"), nullptr, nullptr, nullptr},
    {Cmd::ViewStatusBar, QT_TRANSLATE_NOOP("Command", "Show or hide the status bar"), QT_TRANSLATE_NOOP("Command", "&Status Bar"), nullptr, nullptr, nullptr},
};
// clang-format on

} // namespace

// The toolbar is the head of kCommands, in button order: 33 rows, from BrowseFolders to
// SingleImage. A new button goes above the "Not on the toolbar" mark, and kToolbarButtonCount
// rises with it. With the row alone, SingleImage would drop off the end; with the count alone,
// ClearRecent, which has neither icon nor function, would become a button.
std::span<const CommandRow> ToolbarCommands() {
    // The span copies nothing: it looks into the static table, so it stays valid for the whole
    // run. first() needs a count no larger than the table, since a larger one is undefined
    // behavior.
    return std::span<const CommandRow>(kCommands).first(kToolbarButtonCount);
}

// Gives null for an id without a row, so callers test the result before using it. The pointer
// leads into the constant table: it stays valid for the whole run and is not the caller's to
// delete.
const CommandRow* FindCommand(Cmd id) {
    // Searching by id rather than by position leaves the rows after the toolbar part free to be
    // reordered. The first match wins, so an id entered twice would hide its later row, with its
    // texts and functions.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandRow& row) { return row.id == id; });
    // The end iterator points at no row and must not be dereferenced, hence the test before the
    // row's address is taken.
    return it == std::end(kCommands) ? nullptr : &*it;
}

// The full text of a command, uncut, in the language installed at the time of the call. Nothing is
// cached, so after a change of translator a caller has to ask again to get the new wording.
QString CommandText(Cmd id) {
    const CommandRow* row = FindCommand(id);
    // The rows only mark their texts with QT_TRANSLATE_NOOP, which leaves the English source in
    // the table; the lookup happens here. The context "Command" must be the same as in those
    // marks, or no translation is found and the English text comes back. An id without a row gives
    // an empty string.
    return row ? QCoreApplication::translate("Command", row->text) : QString();
}

// Takes the row itself, so there is no search and no null case here. The "&" stays in the label,
// where Qt menus read it as the mark of the shortcut letter: "F&ull Screen" is reached by U. Text
// meant for a place that does not read the mark should come from CommandText instead.
QString CommandMenuLabel(const CommandRow& row) {
    return QCoreApplication::translate("Command", row.menuLabel);
}

// Builds the tip in three steps: the command's text, its replacement for a quick button, then the
// cut. The cut comes last so that it bounds both kinds of tip.
QString ToolTipText(Cmd id, const std::array<QString, kQuickButtonCount>& quickTargets) {
    // This stands as the tip for every command that is not a quick button. An id with no row
    // starts out empty.
    QString text = CommandText(id);
    // A quick button's tip is its target: ":" and the folder, whole up to
    // the cut (the status bar still gives the command's text).
    for (int i = 0; i < kQuickButtonCount; ++i) {
        // The two arrays are matched by position: entry i of quickTargets must be the folder of
        // command i in kQuickCommands, or a button would show another one's target. The text is
        // replaced, not extended: a target of "/a/b" gives ":/a/b", and an empty target gives a
        // lone ":".
        if (kQuickCommands[i] == id) text = QLatin1Char(':') + quickTargets[std::size_t(i)];
    }
    // Shorter texts pass unchanged; longer ones lose their end. At a limit of 79 the English
    // WheelStep text, 89 characters long, loses its last ten, and a quick button shows at most 78
    // characters of its folder because the colon counts too. QString counts in UTF-16 units, so a
    // character outside the basic plane takes two.
    text.truncate(kToolTipMaxLength);
    return text;
}

// A fixed filler of 33 dots with single spaces between them, 65 characters in all. It is not
// translated.
QString InitialSizesPaneText() {
    QString dots;
    // The first dot goes in without a space and each later one brings its own in front, so the
    // text neither starts nor ends with a space: three rounds would give ". . .".
    for (int i = 0; i < 33; ++i) dots += i == 0 ? QStringLiteral(".") : QStringLiteral(" .");
    return dots;
}

QString InitialPagePaneText() {
    // The space at the end belongs to the source text by which the translation is found. Changing
    // it here alone would miss the translated entry and bring back the English text.
    return QCoreApplication::translate("Command", "page number ");
}
