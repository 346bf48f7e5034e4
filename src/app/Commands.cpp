#include "app/Commands.h"

#include "app/Viewer.h"

#include <algorithm>

namespace {

using V = Viewer;

// clang-format off
constexpr CommandRow kCommands[] = {
    {Cmd::BrowseFolders, "Browse Folders", "Browse &Folders...", "browse-folders",
     [](V& v) { v.BrowseFoldersCommand(); }, nullptr},
    {Cmd::BrowseFiles, "Browse Files", "Browse F&iles...", "browse-files",
     [](V& v) { v.OpenFileCommand(); }, nullptr},
    {Cmd::PreviousFolder, "Previous folder", "&Previous Folder", "previous-folder",
     [](V& v) { v.DispatchKey(v.KeyFor(KeyAction::PreviousFolder)); }, nullptr},
    {Cmd::NextFolder, "Next folder", "&Next Folder", "next-folder",
     [](V& v) { v.DispatchKey(v.KeyFor(KeyAction::NextFolder)); }, nullptr},
    {Cmd::ShowInFileManager, "Use window explorer to open the path containing this image",
     "Show in File &Manager", "show-in-files", [](V& v) { v.ShowInFileManagerCommand(); }, nullptr,
     true},
    {Cmd::FitUserWidth,
     "Fit Image to User detemined Screen Width (Set value in \"Display Setting Window\")",
     "Fit to &User Width", "fit-user-width",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleFitWidth); }, [](const V& v) { return v.Modes().FitWidth(); }},
    {Cmd::FitWholeWidth, "Fit Image to whole Screen Width", "Fit to &Whole Width", "fit-whole-width",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleWholeWidth); }, [](const V& v) { return v.Modes().WholeWidth(); }},
    {Cmd::FitHeight, "Fit Image to Screen Height", "Fit to Screen &Height", "fit-height",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleFitHeight); }, [](const V& v) { return v.Modes().FitHeight(); }},
    {Cmd::FitScreen, "Fit Image to Screen Size", "Fit to Screen &Size", "fit-screen",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleFitScreen); }, [](const V& v) { return v.Modes().FitScreen(); }},
    {Cmd::ActualSize, "Show Image in Actual Size", "&Actual Size", "actual-size",
     // Not stored: the next start comes up in the stored mode.
     [](V& v) { v.ChangeModes(&ViewModes::ShowActualSize, false); },
     [](const V& v) { return v.Modes().ActualSize(); }, true},
    {Cmd::FullScreen, "Enter or Escape Full Screen Mode", "F&ull Screen", "full-screen",
     [](V& v) { v.FullScreenCommand(); }, nullptr},
    {Cmd::TearIfWider,
     "Tear image mode: if image width is larger than predefined value, spilt the image into two",
     "&Tear Wide Pages", "tear-if-wider",
     [](V& v) { v.ChangeTearMode(&ViewModes::ToggleTearIfWider); }, [](const V& v) { return v.Modes().TearIfWider(); }},
    {Cmd::TearAlways, "Tear image mode: Always Spilt the image into two", "Tear &Every Page",
     "tear-always",
     [](V& v) { v.ChangeTearMode(&ViewModes::ToggleTearAlways); }, [](const V& v) { return v.Modes().TearAlways(); }, true},
    {Cmd::DisplaySettings, "Open \"Display Setting Window\"", "&Display Settings...",
     "display-settings", [](V& v) { v.DisplaySettingsCommand(); }, nullptr},
    {Cmd::KeySettings, "Open \"Keyboard Shortcut Setting Window\"", "&Keyboard Settings...",
     "key-settings", [](V& v) { v.KeySettingsCommand(); }, nullptr, true},
    {Cmd::WheelStep,
     "Mouse wheel to scroll screen by offset =  step size (defined in \"Display Setting Window\")",
     "Wheel: Scroll by Step", "wheel-step",
     [](V& v) { v.SetWheelMode(0); }, [](const V& v) { return v.Input().wheelMode == 0; }},
    {Cmd::WheelScreen, "Mouse wheel to scroll screen by offset = screen height, (across images)",
     "Wheel: Scroll by Screen", "wheel-screen",
     [](V& v) { v.SetWheelMode(1); }, [](const V& v) { return v.Input().wheelMode == 1; }},
    {Cmd::WheelWithinImage,
     "Mouse wheel to scroll screen by offset = screen height (within per image)",
     "Wheel: Scroll by Screen within Image", "wheel-within-image",
     [](V& v) { v.SetWheelMode(2); }, [](const V& v) { return v.Input().wheelMode == 2; }},
    {Cmd::WheelImage, "Mouse wheel to change to next/previous image", "Wheel: Next/Previous Image",
     "wheel-image", [](V& v) { v.SetWheelMode(4); }, [](const V& v) { return v.Input().wheelMode == 4; }},
    {Cmd::SmoothScroll, "Turn Smooth Scroll ON or OFF", "Smoot&h Scroll", "smooth-scroll",
     [](V& v) { v.ToggleSmoothScroll(); }, [](const V& v) { return v.Input().smoothScroll; }},
    {Cmd::ClickToTop,
     "Turn on/off :\"Mouse right click will move that (height) position to top of screen\"",
     "Right Click to Top", "click-to-top",
     [](V& v) { v.ToggleClickToTop(); }, [](const V& v) { return v.ClickToTop(); }},
    {Cmd::SliderPage, "Auto slider: shift the image by screen height", "Auto Slider by Screen",
     "slider-page", [](V& v) { v.StartSlider(1); }, [](const V& v) { return v.AutoSliderMode() == 1; }},
    {Cmd::SliderStep, "Auto slider: shift the image by pre-defined px size", "Auto Slider by Step",
     "slider-step", [](V& v) { v.StartSlider(2); }, [](const V& v) { return v.AutoSliderMode() == 2; }, true},
    {Cmd::LoopInFolder, "Loop Image within folder", "&Loop within Folder", "loop-folder",
     [](V& v) { v.ToggleLoopInFolder(); }, [](const V& v) { return v.LoopInFolder(); }},
    {Cmd::PathSettings, "Open \"Path Setting Window\"", "Pa&th Settings...", "path-settings",
     [](V& v) { v.PathSettingsCommand(); }, nullptr, true},
    {Cmd::MoveImageA, "Quick move image to the path that you just associated with this button",
     "Move Image to A", "move-image-a", [](V& v) { v.QuickCommand(0); }, nullptr},
    {Cmd::MoveImageB, "Quick move image to the path that you just associated with this button",
     "Move Image to B", "move-image-b", [](V& v) { v.QuickCommand(1); }, nullptr},
    {Cmd::CopyImageA, "Quick copy image to the path that you just associated with this button",
     "Copy Image to A", "copy-image-a", [](V& v) { v.QuickCommand(2); }, nullptr},
    {Cmd::CopyImageB, "Quick copy image to the path that you just associated with this button",
     "Copy Image to B", "copy-image-b", [](V& v) { v.QuickCommand(3); }, nullptr},
    {Cmd::MoveFolderA, "Quick move folder to the path that you just associated with this button",
     "Move Folder to A", "move-folder-a", [](V& v) { v.QuickCommand(4); }, nullptr},
    {Cmd::MoveFolderB, "Quick move folder to the path that you just associated with this button",
     "Move Folder to B", "move-folder-b", [](V& v) { v.QuickCommand(5); }, nullptr},
    {Cmd::Bookmarks, "Open bookmark window", "&Bookmarks...", "bookmarks",
     [](V& v) { v.BookmarksCommand(); }, nullptr},
    {Cmd::SingleImage,
     "Display only 1 image on screen, at center position, mousewheel to change to previous/next "
     "image",
     "Single Ima&ge", "single-image",
     [](V& v) { v.ChangeModes(&ViewModes::ToggleSingleImage); }, [](const V& v) { return v.Modes().SingleImage(); }},
    // Not on the toolbar.
    {Cmd::ClearRecent, "Clear Recent Open List", "&Clear Recent Open List", nullptr, nullptr, nullptr},
    {Cmd::FileNew, "Open the current path again from its top", "&New", nullptr, nullptr, nullptr},
    {Cmd::FileOpen, "Open an image file", "&Open...", nullptr,
     [](V& v) { v.OpenFileCommand(); }, nullptr},
    {Cmd::FilePrintSetup, "Choose the printer and the page", "P&rint Setup...", nullptr, nullptr,
     nullptr},
    {Cmd::FilePrint, "Print what the window shows", "&Print...", nullptr, nullptr, nullptr},
    {Cmd::FilePrintPreview, "Show what printing gives", "Print Pre&view", nullptr, nullptr, nullptr},
    {Cmd::AppAbout, "Show the program's version", "&About folvane...", nullptr, nullptr, nullptr},
    {Cmd::AppExit, "Quit folvane", "E&xit", nullptr, nullptr, nullptr},
    {Cmd::ViewToolbar, "Show or hide the toolbar", "&Toolbar", nullptr, nullptr, nullptr},
    {Cmd::ViewStatusBar, "Show or hide the status bar", "&Status Bar", nullptr, nullptr, nullptr},
};
// clang-format on

} // namespace

std::span<const CommandRow> CommandTable() {
    return kCommands;
}

std::span<const CommandRow> ToolbarCommands() {
    return std::span<const CommandRow>(kCommands).first(kToolbarButtonCount);
}

const CommandRow* FindCommand(Cmd id) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const CommandRow& row) { return row.id == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

QString CommandText(Cmd id) {
    const CommandRow* row = FindCommand(id);
    return row ? QString::fromUtf8(row->text) : QString();
}

QString ToolTipText(Cmd id, const std::array<QString, kQuickButtonCount>& quickTargets) {
    QString text = CommandText(id);
    for (int i = 0; i < kQuickButtonCount; ++i) {
        if (kQuickCommands[i] == id) text += QLatin1Char(':') + quickTargets[std::size_t(i)];
    }
    text.truncate(kToolTipMaxLength);
    return text;
}

QString InitialSizesPaneText() {
    QString dots;
    for (int i = 0; i < 33; ++i) dots += i == 0 ? QStringLiteral(".") : QStringLiteral(" .");
    return dots;
}

QString InitialPagePaneText() {
    return QStringLiteral("page number ");
}
