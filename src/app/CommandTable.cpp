/*
 * Holds the texts and toolbar data of the commands, keyed by plain numbers, and makes tooltips and
 * the first status texts from them. CMainFrame.cpp walks the toolbar array to create its actions,
 * then asks for the status tip and the tooltip by number. The texts and the toolbar rows are
 * separate tables joined by the command number alone, so a new button needs an entry in both.
 */
#include "app/CommandTable.h"

#include <QHash>

namespace {

// Plain pointers to literals keep the table constexpr; the QString is made when the lookup map is
// built.
struct TextEntry {
    int command;
    const char* text;
};

// One entry for each number: with a duplicate, the later text would replace the earlier one in the
// map. The order does not matter here.
constexpr TextEntry kTexts[] = {
    {32804, "Browse Folders"},
    {32773, "Browse Files"},
    {32794, "Previous folder"},
    {32795, "Next folder"},
    {32824, "Use window explorer to open the path containing this image"},
    {32775, "Fit Image to User detemined Screen Width (Set value in \"Display Setting Window\")"},
    {32816, "Fit Image to whole Screen Width"},
    {32777, "Fit Image to Screen Height"},
    {32786, "Fit Image to Screen Size"},
    {32778, "Show Image in Actual Size"},
    {32783, "Enter or Escape Full Screen Mode"},
    {32787, "Tear image mode: if image width is larger than predefined value, spilt the image "
            "into two"},
    {32813, "Tear image mode: Always Spilt the image into two"},
    {32779, "Open \"Display Setting Window\""},
    {32788, "Open \"Keyboard Shortcut Setting Window\""},
    {32791, "Mouse wheel to scroll screen by offset =  step size (defined in \"Display Setting "
            "Window\")"},
    {32814, "Mouse wheel to scroll screen by offset = screen height, (across images)"},
    {32815, "Mouse wheel to scroll screen by offset = screen height (within per image)"},
    {32817, "Mouse wheel to change to next/previous image"},
    {32822, "Turn Smooth Scroll ON or OFF"},
    {32812, "Turn on/off :\"Mouse right click will move that (height) position to top of screen\""},
    {32793, "Auto slider: shift the image by screen height"},
    {32796, "Auto slider: shift the image by pre-defined px size"},
    {32798, "Loop Image within folder"},
    {32789, "Open \"Path Setting Window\""},
    {32799, "Quick move image to the path that you just associated with this button"},
    {32819, "Quick move image to the path that you just associated with this button"},
    {32800, "Quick copy image to the path that you just associated with this button"},
    {32820, "Quick copy image to the path that you just associated with this button"},
    {32802, "Quick move folder to the path that you just associated with this button"},
    {32821, "Quick move folder to the path that you just associated with this button"},
    {32807, "Open bookmark window"},
    {32826, "Display only 1 image on screen, at center position, mousewheel to change to "
            "previous/next image"},
    {32808, "Clear Recent Open List"},
    // The shell's own commands.
    {57600, "Open the current path again from its top"},
    {57601, "Open an image file"},
    {57606, "Choose the printer and the page"},
    {57607, "Print what the window shows"},
    {57609, "Show what printing gives"},
    {57664, "Show the program's version"},
    {57665, "Quit folvane"},
    {59392, "Show or hide the toolbar"},
    {59393, "Show or hide the status bar"},
};

} // namespace

QString CommandText(int command) {
    // Built on the first call and then kept, so later calls cost one hash lookup. Initialization
    // of a local static is thread-safe in C++.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> map;
        for (const TextEntry& e : kTexts) map.insert(e.command, QString::fromUtf8(e.text));
        return map;
    }();
    // A number without an entry gives an empty string, not an error, so a forgotten text shows up
    // as a missing tip.
    return texts.value(command);
}

// The order is that of the buttons and of the View menu, whose separators are tied to certain
// command numbers. The returned reference stays valid until the program ends.
const std::array<ToolbarCommand, kToolbarButtonCount>& ToolbarCommands() {
    // The array size is fixed by kToolbarButtonCount. A surplus row fails to compile, but a
    // missing one compiles and leaves a zero-filled row with null strings at the end, so the count
    // and the rows have to change together.
    static const std::array<ToolbarCommand, kToolbarButtonCount> commands{{
        {32804, "browse-folders", "Browse &Folders...", false},
        {32773, "browse-files", "Browse F&iles...", false},
        {32794, "previous-folder", "&Previous Folder", false},
        {32795, "next-folder", "&Next Folder", false},
        {32824, "show-in-files", "Show in File &Manager", false},
        {32775, "fit-user-width", "Fit to &User Width", true},
        {32816, "fit-whole-width", "Fit to &Whole Width", true},
        {32777, "fit-height", "Fit to Screen &Height", true},
        {32786, "fit-screen", "Fit to Screen &Size", true},
        {32778, "actual-size", "&Actual Size", true},
        {32783, "full-screen", "F&ull Screen", false},
        {32787, "tear-if-wider", "&Tear Wide Pages", true},
        {32813, "tear-always", "Tear &Every Page", true},
        {32779, "display-settings", "&Display Settings...", false},
        {32788, "key-settings", "&Keyboard Settings...", false},
        {32791, "wheel-step", "Wheel: Scroll by Step", true},
        {32814, "wheel-screen", "Wheel: Scroll by Screen", true},
        {32815, "wheel-within-image", "Wheel: Scroll by Screen within Image", true},
        {32817, "wheel-image", "Wheel: Next/Previous Image", true},
        {32822, "smooth-scroll", "Smoot&h Scroll", true},
        {32812, "click-to-top", "Right Click to Top", true},
        {32793, "slider-page", "Auto Slider by Screen", true},
        {32796, "slider-step", "Auto Slider by Step", true},
        {32798, "loop-folder", "&Loop within Folder", true},
        {32789, "path-settings", "Pa&th Settings...", false},
        {32799, "move-image-a", "Move Image to A", false},
        {32819, "move-image-b", "Move Image to B", false},
        {32800, "copy-image-a", "Copy Image to A", false},
        {32820, "copy-image-b", "Copy Image to B", false},
        {32802, "move-folder-a", "Move Folder to A", false},
        {32821, "move-folder-b", "Move Folder to B", false},
        {32807, "bookmarks", "&Bookmarks...", false},
        {32826, "single-image", "Single Ima&ge", true},
    }};
    return commands;
}

// Puts the folder after the command's text for a quick button and then cuts the whole. The move
// image text has 70 characters, and ":" makes 71, so 8 are left for the folder: "/home/a/pics"
// shows as "/home/a/".
QString ToolTipText(int command, const std::array<QString, kQuickButtonCount>& quickTargets) {
    QString text = CommandText(command);
    for (int i = 0; i < kQuickButtonCount; ++i) {
        // The position in kQuickCommands is also the index of the target. The six numbers differ,
        // so at most one folder is added.
        if (kQuickCommands[i] == command) text += QLatin1Char(':') + quickTargets[std::size_t(i)];
    }
    // Applies to ordinary commands as well; a shorter text is left as it is.
    text.truncate(kToolTipMaxLength);
    return text;
}

QString InitialSizesPaneText() {
    QString dots;
    // The first dot gets no space before it, so the result is 33 dots and 32 spaces, 65 characters
    // in all.
    for (int i = 0; i < 33; ++i) dots += i == 0 ? QStringLiteral(".") : QStringLiteral(" .");
    return dots;
}

QString InitialPagePaneText() {
    // The trailing space leaves the text ready for a number to follow.
    return QStringLiteral("page number ");
}
