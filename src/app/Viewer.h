#pragma once

#include "app/Commands.h"
#include "app/Dialogs.h"
#include "app/FileActions.h"
#include "app/KeyActions.h"
#include "app/PointerInput.h"
#include "input/Glide.h"
#include "input/InputSettings.h"
#include "input/KeyAction.h"
#include "settings/DisplaySettings.h"
#include "settings/KeyBindings.h"

#include <QSize>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class BookPlaces;
class QPainter;
class Reader;
class Thumbnailer;
class ViewHost;
class ViewModes;

// The Open dialog's filters.
inline const char* const kOpenFilters = QT_TRANSLATE_NOOP(
    "Viewer", "All files (*);;JPEG files (*.jpg *.jpeg *.jpe *.jfif);;Png files (*.png);;"
              "Bitmap files (*.bmp *.dib *.rle);;"
              "All image file (*.jpg *.jpeg *.jpe *.jfif *.png *.bmp *.dib *.rle);;"
              "Books (*.cbz *.zip *.cbr *.rar *.cb7 *.7z *.cbt *.tar *.pdf);;PDF files (*.pdf)");
// Offered too while More Formats is on.
inline const char* const kMoreFormatsFilter =
    QT_TRANSLATE_NOOP("Viewer", "WebP, AVIF and JPEG XL files (*.webp *.avif *.jxl)");

// Where the reading stands, in values: what the widgets' tests read of it,
// as they see neither the list, the slots nor the scroll model.
struct ReadingState {
    QString page;    // the current page; empty with none
    int index = -1;  // its index in the list
    int count = 0;   // the pages listed
    QString anchor;  // the path folder steps start from
    int offset = 0;  // the scroll offset, in device pixels
    int decodes = 0; // files decoded so far
    bool pending = false; // the page asked for is on its way
    bool busy = false;    // decodes run, or a frame wants more of them
    QSize client;         // the last frame's, in device pixels
    int paintsThatPrepared = 0;
};

// One view: routes the commands, keys, wheel, pointer and timer of its window
// to the units that own each concern: the reading (list, slots, position),
// the file actions, and the pointer and auto slider. It keeps the settings
// records the dialogs edit and the working modes they give. The command and
// key tables reach it through the narrow targets it implements.
class Viewer final : public CommandTarget, public KeyActionTarget {
public:
    // Loads both records from config.ini and takes the remembered image as
    // the anchor path.
    Viewer(ViewHost& host, Dialogs& dialogs);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    void SetDialogs(Dialogs& dialogs);

    // The units it routes to: the table rows and the window call them
    // directly for what needs no routing. The reading and the modes are
    // held apart, so that the window, which includes this, sees none of the
    // list, slots and books behind them.
    const Reader& Reading() const override { return *reader_; }
    Reader& Reading() override { return *reader_; }
    const FileActions& Files() const { return files_; }
    FileActions& Files() override { return files_; }
    const PointerInput& Pointer() const override { return pointer_; }
    PointerInput& Pointer() override { return pointer_; }
    const ViewModes& Modes() const override { return *modes_; }
    const InputSettings& Input() const override { return input_; }
    const KeyBindings& Keys() const { return keys_; }

    // What the window asks of the reading: every book's place (the history
    // menu), whether a frame was put off, and that frame made ready and
    // painted when the loop is free.
    BookPlaces& Places();
    bool PaintPending() const;
    void RedrawSoon();
    // Makes the entry at index current at that offset (kBottomAlign: its
    // bottom on the window's bottom).
    void ShowImageAt(int index, int offset);
    ReadingState State() const;
    // Waits for the pages on their way, takes them in and redraws: what the
    // window's loop does as they arrive, for a test or a tool without one.
    void SettleReading();

    // Opens the document: a path opens from its top; without one the anchor
    // path opens at the current offset (at start, the stored one).
    void InitialUpdate(const QString& documentPath);
    // Starts on a worker the opening that InitialUpdate(documentPath) does,
    // so that the folder is listed while the window is built.
    void PrepareInitialUpdate(const QString& documentPath);

    // The window's client area has that size in window units, at ratio
    // device pixels to a unit: the pages are fitted anew and the frame made
    // ready to draw.
    void Resized(QSize client, double ratio);
    // Makes the frame ready to draw at that size and ratio (Reader::Prepare).
    void Prepare(QSize client, double ratio);
    // Draws the visible strip into a client area of that size (in window
    // units; the painter's device tells its pixels per unit).
    void Paint(QPainter& painter, QSize client);
    // Paints what the window shows into a client area of that size in its
    // device pixels, one of them to one unit of the painter (a printer's
    // dot), whatever the painter's device: the reading keeps the window's
    // scale.
    void PaintScreenPixels(QPainter& painter, QSize client);

    // Runs a command of the table; false when the core has no action for it.
    bool Run(Cmd command);
    bool IsChecked(Cmd command) const;
    // A message box with an OK button.
    void Message(const QString& text);

    // The commands' actions.
    void OpenFileCommand() override;
    void BrowseFoldersCommand() override;
    void FullScreenCommand() override;
    // A fit or single-image mode command: every slot scaled anew, the modes
    // stored unless store is false.
    void ChangeModes(void (ViewModes::*change)(), bool store = true) override;
    // A tear command: every slot anew, from the top of the current image.
    void ChangeTearMode(void (ViewModes::*change)()) override;

    // Runs every action bound to the key code, in the table's order, then
    // the built-in Home and End. The wheel, the timer, the stops of
    // scrolling and the folder commands run their actions through here too.
    void DispatchKey(quint32 code);
    // The key code bound to an action.
    quint32 KeyFor(KeyAction action) const override { return keys_[action]; }
    // Dispatches the key bound to action.
    void Press(KeyAction action) override { DispatchKey(KeyFor(action)); }

    // The scrolling actions of the keys.
    void ScrollUp() override;
    void ScrollDown() override;
    void PageUp() override;
    void PageDown() override;

    // Moves the strip by d pixels (16 bits; positive shows earlier content)
    // with the stops and crossings, and repaints.
    void ScrollBy(int d);
    // The same total in a short accelerating series of ScrollBy calls with a
    // repaint after each, one a frame, when smooth scrolling is on. Any
    // other input first ends a glide under way where it was going.
    void SmoothScroll(int amount);
    bool Gliding() const { return glide_.Running(); }

    // The wheel and the mouse, in device pixels of the client area.
    void Wheel(int delta, bool leftButtonOnly, bool rightButtonOnly);
    void LeftPress(int x, int y);
    // The second press of a left double click: it drags as a press does, but
    // moves no row to the top again.
    void LeftDoubleClick(int x, int y);
    void PointerMove(int x, int y);
    void RightDoubleClick(int x, int y);
    // Timer 1: one step of the running auto slider.
    void SliderTick();

    // Quick button 0..5: a file action with a folder picked now.
    void QuickCommand(int button) override;
    void PathSettingsCommand() override;
    // The settings dialogs and the bookmarks.
    void DisplaySettingsCommand() override;
    void KeySettingsCommand() override;
    void BookmarksCommand() override;
    // Finding one's way in a folder: its first and last page, a page by its
    // number, a page picked among thumbnails; each shown from its top.
    void FirstPage() override;
    void LastPage() override;
    void GoToPageCommand() override;
    void PageOverviewCommand() override;
    // What makes the overview's thumbnails, made when first asked for.
    Thumbnailer& Thumbnails();

    // Mode commands of the reading.
    void SetWheelMode(int mode) override;
    void ToggleSmoothScroll() override;
    void ToggleMoreFormats() override;
    void ToggleBookPlaces() override;
    void StartSlider(int mode) override;

private:
    // The image and folder steps of the keys, run on the reading.
    void PreviousImage() override;
    void NextImage() override;
    void PreviousFolder() override;
    void NextFolder() override;
    // At start: both records into the working settings and the stored
    // offset into the scroll position.
    void CopySettingsToView();
    void StoreModes() const;
    QString InitialPath(const QString& documentPath) const;
    void GlideStep();
    void FinishGlide();

    ViewHost& host_;
    Dialogs* dialogs_;
    std::unique_ptr<ViewModes> modes_;
    InputSettings input_;
    DisplaySettings displayRecord_; // edited by the display settings dialog
    KeyBindings keyRecord_;         // edited by the key settings dialog
    KeyBindings keys_;              // the working copy the dispatcher reads
    std::array<bool, kKeyActionCount> keysArmed_{};
    BookmarkFields bookmarkFields_;
    std::unique_ptr<Reader> reader_;
    FileActions files_;
    PointerInput pointer_;
    Glide glide_;
    QTimer glideTimer_;
    int glideKeptMode_ = 0; // the slider mode the glide set aside
    std::unique_ptr<Thumbnailer> thumbnails_;
};
