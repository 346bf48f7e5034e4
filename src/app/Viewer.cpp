#include "app/Viewer.h"

#include "app/BookPlaces.h"
#include "app/Reader.h"
#include "app/Thumbnailer.h"
#include "app/ViewHost.h"
#include "book/StreamCache.h"
#include "common/BackgroundJobs.h"
#include "common/NumberText.h"
#include "common/Paths.h"
#include "input/WheelRules.h"
#include "input/StripModel.h"
#include "render/ImageSlots.h"
#include "render/ViewModes.h"

#include <QCoreApplication>
#include <QPainter>

#include <cstdlib>

Viewer::Viewer(ViewHost& host, Dialogs& dialogs)
    : host_(host), dialogs_(&dialogs),
      modes_(std::make_unique<ViewModes>()),
      reader_(std::make_unique<Reader>(host, *modes_, [this](const QString& text) { Message(text); })),
      files_(*reader_, host, dialogs), pointer_(host, input_) {
    glideTimer_.setInterval(1);
    glideTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&glideTimer_, &QTimer::timeout, [this] { GlideStep(); });
    reader_->SetPasswordAsker([this](const QString& book) {
        pointer_.StopSlider();
        return dialogs_->AskPassword(book);
    });
    LoadDisplaySettings(displayRecord_);
    keyRecord_ = LoadKeyBindings(KeyBindingColumn());
    reader_->SetAnchorPath(displayRecord_.currentImagePath);
    CopySettingsToView();
}

Viewer::~Viewer() = default;

BookPlaces& Viewer::Places() {
    return reader_->Places();
}

bool Viewer::PaintPending() const {
    return reader_->PaintPending();
}

void Viewer::ShowImageAt(int index, int offset) {
    reader_->ShowImageAt(index, offset);
}

ReadingState Viewer::State() const {
    const ImageList& images = reader_->Images();
    const ImageSlots& slots = reader_->Slots();
    return {images.CurrentPath(),
            images.CurrentIndex(),
            images.Count(),
            images.AnchorPath(),
            reader_->Scroll().Offset(),
            slots.DecodeCount(),
            slots.PagePending(),
            slots.PagePending() || slots.NeedsReload() || slots.PrefetchBusy(),
            reader_->Client(),
            reader_->PaintsThatPrepared()};
}

void Viewer::SettleReading() {
    for (int i = 0; i < 100 && reader_->Slots().PagePending(); ++i) {
        // Workers let go (a book left) may hold the room the page's own
        // needs: they are waited for, not passed by in a spin.
        reader_->SettlePrefetchAndWait();
        reader_->Redraw();
    }
}

void Viewer::SetDialogs(Dialogs& dialogs) {
    dialogs_ = &dialogs;
    files_.SetDialogs(dialogs);
}

void Viewer::CopySettingsToView() {
    const DisplaySettings& d = displayRecord_;
    modes_->Load(d.fitWidth, d.fitHeight, d.fitScreen, d.singleImage, d.scalePercent, d.resizeMethod,
                d.tearThreshold);
    input_ = {d.scrollStep, d.scrollOverlap, d.timerMs, d.smoothScroll, d.wheelMode};
    reader_->Strip().SetStoredOffset(d.scrollOffset);
    SetMoreFormats(d.moreFormats);
    reader_->Places().SetEnabled(d.bookPlaces);
    reader_->SetReadAheadBudget(d.readAheadMB < 0 ? DefaultReadAheadBudget()
                                                 : qint64(d.readAheadMB) << 20);
    keys_ = keyRecord_;
}

QString Viewer::InitialPath(const QString& documentPath) const {
    return documentPath.isEmpty() ? reader_->Images().AnchorPath() : documentPath;
}

void Viewer::InitialUpdate(const QString& documentPath) {
    // The modes stay as the reader left them: the records were copied at start.
    if (!documentPath.isEmpty()) reader_->Strip().SetOffset(0);
    reader_->OpenFirst(InitialPath(documentPath));
    // Once a run, after the first picture is out: the pages a killed
    // viewer left in the user's cache go (a listing of a few entries; a
    // folder to remove only after a crash), on a thread of their own: the
    // lock files looked at are synced to disk as they are taken.
    static const bool swept = [] {
        QTimer::singleShot(2000, [] {
            static BackgroundJobs sweep;
            sweep.Post([] { SweepLeftSpills(); });
        });
        return true;
    }();
    static_cast<void>(swept);
}

void Viewer::PrepareInitialUpdate(const QString& documentPath) {
    reader_->PrepareOpen(InitialPath(documentPath));
}

void Viewer::Message(const QString& text) {
    dialogs_->Message(text);
}

void Viewer::Resized(QSize client, double ratio) {
    reader_->Refit();
    Prepare(client, ratio);
}

void Viewer::Prepare(QSize client, double ratio) {
    // A step below 1 is a share of the window height, made pixels once.
    if (input_.step < 1.0) input_.step = TruncateToInt(client.height() * input_.step);
    // Pages are fitted to the screen's own pixels and drawn 1:1: on a 2x
    // screen a page fitted to the window's units would be stretched blurred.
    reader_->SetDeviceRatio(ratio);
    reader_->Prepare(DeviceSize(client, ratio));
}

void Viewer::RedrawSoon() {
    reader_->RedrawSoon();
}

void Viewer::Paint(QPainter& painter, QSize client) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // Moved to a screen of another scale: the pages are fitted to its pixels.
    if (ratio != reader_->Strip().Ratio()) Prepare(client, ratio);
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    reader_->Paint(painter, DeviceSize(client, ratio));
    painter.restore();
}

void Viewer::PaintScreenPixels(QPainter& painter, QSize client) {
    reader_->Paint(painter, client);
}


void Viewer::StoreModes() const {
    StoreViewModes(modes_->FitWidth(), modes_->FitHeight(), modes_->FitScreen(), input_.smoothScroll,
                   input_.wheelMode, modes_->SingleImage(), MoreFormats());
}

bool Viewer::Run(Cmd command) {
    const CommandRow* row = FindCommand(command);
    if (!row || !row->run) return false;
    FinishGlide();
    row->run(*this);
    return true;
}

bool Viewer::IsChecked(Cmd command) const {
    const CommandRow* row = FindCommand(command);
    return row && row->checked && row->checked(*this);
}

void Viewer::OpenFileCommand() {
    // In the folder that holds the book or page read.
    const QString folder = reader_->FolderOnDisk();
    const QString start = folder.isEmpty() ? QString() : folder + PathSeparator();
    pointer_.StopSlider();
    const QString chosen =
        dialogs_->ChooseImageFile(start, QCoreApplication::translate("Viewer", kOpenFilters) +
                                             (MoreFormats() ? QStringLiteral(";;") +
                                                                  QCoreApplication::translate("Viewer", kMoreFormatsFilter)
                                                            : QString()));
    if (!chosen.isEmpty() && reader_->OpenFileInItsFolder(chosen)) host_.RecordOpening(chosen);
}

void Viewer::BrowseFoldersCommand() {
    const QString chosen = dialogs_->ChooseFolder(reader_->FolderOnDisk());
    if (!chosen.isEmpty() && reader_->Open(chosen)) host_.RecordOpening(chosen);
}

void Viewer::FullScreenCommand() {
    host_.ToggleFullScreen();
    reader_->DropSlots();
    input_.step = displayRecord_.scrollStep;
    if (input_.step <= 1.0) input_.step *= reader_->ClientHeightUnits();
    reader_->Redraw();
}

void Viewer::ChangeModes(void (ViewModes::*change)(), bool store) {
    (modes_.get()->*change)();
    if (store) StoreModes();
    reader_->Refit(); // the held sources, scaled anew: no decode
    reader_->Redraw();
}

void Viewer::ChangeTearMode(void (ViewModes::*change)()) {
    (modes_.get()->*change)();
    reader_->Strip().SetOffset(0);
    reader_->Refresh();
}

void Viewer::DispatchKey(quint32 code) {
    FinishGlide();
    // Each binding is compared on its own: a code bound to several actions
    // runs them all, each on the state the earlier ones left.
    for (const KeyActionRow& row : KeyActionTable()) {
        if (keys_[row.Action()] != code) continue;
        if (row.run)
            row.run(*this);
        else
            files_.Act(row);
    }
    for (const FixedKeyRow& row : FixedKeyTable())
        if (row.code == code) row.run(*this);
}

void Viewer::PreviousImage() {
    reader_->PreviousImage();
}

void Viewer::NextImage() {
    reader_->NextImage();
}

void Viewer::PreviousFolder() {
    reader_->PreviousFolder();
}

void Viewer::NextFolder() {
    reader_->NextFolder();
}

void Viewer::FirstPage() {
    reader_->ShowImageAt(0, 0);
}

void Viewer::LastPage() {
    reader_->ShowImageAt(qMax(0, reader_->Images().LastIndex()), kBottomAlign);
}

void Viewer::GoToPageCommand() {
    const ImageList& images = reader_->Images();
    if (images.IsEmpty()) return;
    pointer_.StopSlider();
    if (const std::optional<int> index = dialogs_->AskPageNumber(images.CurrentIndex(), images.Count());
        index && images.Has(*index))
        reader_->ShowImageAt(*index, 0);
}

void Viewer::PageOverviewCommand() {
    const ImageList& images = reader_->Images();
    if (images.IsEmpty()) return;
    pointer_.StopSlider();
    // The list may change while the overview is open (a folder that left):
    // what was chosen is found by its path.
    const QStringList pages = images.Paths();
    Thumbnails().SetBook(images.InBook());
    const std::optional<int> chosen = dialogs_->ChoosePage(pages, images.CurrentIndex(), Thumbnails());
    if (!chosen || *chosen < 0 || *chosen >= pages.size()) return;
    const int index = reader_->Images().Paths().indexOf(pages.at(*chosen));
    if (index >= 0) reader_->ShowImageAt(index, 0);
}

Thumbnailer& Viewer::Thumbnails() {
    if (!thumbnails_) thumbnails_ = std::make_unique<Thumbnailer>();
    return *thumbnails_;
}

void Viewer::QuickCommand(int button) {
    files_.QuickCommand(button, [this](KeyAction action) { Press(action); });
}

void Viewer::PathSettingsCommand() {
    pointer_.StopSlider();
    files_.EditPaths();
}

void Viewer::ScrollBy(int d) {
    const int from = reader_->Strip().Offset();
    const std::optional<KeyAction> stop = reader_->ScrollBy(d);
    if (!stop) return;
    // The stop's action goes on to the next folder or page. Where there is
    // none, a scroll down stays at the end, where the stop left it, rather
    // than showing the black past the last page; a scroll up shows the
    // offset it moved to.
    const QString before = reader_->Images().CurrentPath();
    Press(*stop);
    if (reader_->Images().CurrentPath() != before) return;
    if (d < 0) reader_->Strip().SetOffset(from);
    reader_->Redraw();
}

void Viewer::SmoothScroll(int amount) {
    FinishGlide();
    if (!input_.smoothScroll) {
        ScrollBy(amount);
        return;
    }
    // One step a frame from the timer, the loop free between them: keys and
    // the worker's pages come in while it glides. While it runs the strip
    // scrolls continuously: the paints decode the next image on the worker.
    glideKeptMode_ = pointer_.ExchangeSliderMode(2);
    glide_ = Glide(amount, amount >= reader_->Strip().ToDevice(300) ? reader_->Strip().ToDevice(40) : reader_->Strip().ToDevice(5));
    GlideStep();
    if (glide_.Running()) glideTimer_.start();
}

void Viewer::GlideStep() {
    ScrollBy(glide_.NextStep());
    if (glide_.Running()) return;
    glideTimer_.stop();
    pointer_.ExchangeSliderMode(glideKeptMode_);
}

void Viewer::FinishGlide() {
    if (!glide_.Running()) return;
    // Whatever comes next starts from where the glide was going.
    glideTimer_.stop();
    ScrollBy(glide_.TakeRest());
    pointer_.ExchangeSliderMode(glideKeptMode_);
}

void Viewer::ScrollUp() {
    SmoothScroll(Truncate16(reader_->Strip().ToDevice(input_.step)));
}

void Viewer::ScrollDown() {
    SmoothScroll(Truncate16(-(long long)reader_->Strip().ToDevice(input_.step)));
}

void Viewer::PageUp() {
    SmoothScroll(Truncate16((long long)host_.ClientSize().height() - reader_->Strip().ToDevice(input_.overlap)));
}

void Viewer::PageDown() {
    SmoothScroll(Truncate16((long long)reader_->Strip().ToDevice(input_.overlap) - host_.ClientSize().height()));
}

void Viewer::Wheel(int delta, bool leftButtonOnly, bool rightButtonOnly) {
    FinishGlide();
    reader_->SettlePage(); // the sizes read are the current page's
    const ImageSlot& current = reader_->Slots().Current();
    WheelInput in;
    in.delta = delta;
    in.leftButtonOnly = leftButtonOnly;
    in.rightButtonOnly = rightButtonOnly;
    in.wheelMode = input_.wheelMode;
    in.singleImage = modes_->SingleImage();
    in.fitScreen = modes_->FitScreen();
    in.tearing = modes_->TearIfWider() || modes_->TearAlways();
    in.currentHeight = current.Height();
    in.step = input_.step * reader_->Strip().Ratio();
    const WheelOutcome out = WheelRule(in, pointer_.WheelPending());
    switch (out.kind) {
    case WheelOutcome::Kind::Nothing: return;
    case WheelOutcome::Kind::Action: Press(out.action); return;
    case WheelOutcome::Kind::ScrollBy: ScrollBy(out.amount); return;
    case WheelOutcome::Kind::SmoothScroll: SmoothScroll(out.amount); return;
    case WheelOutcome::Kind::PageWithinImage: break;
    }
    PagingInput paging;
    paging.delta = out.amount;
    paging.clientHeight = reader_->Client().height();
    paging.currentHeight = current.Height();
    paging.offset = reader_->Scroll().Offset();
    // Only tear-if-wider counts here, as the reading of torn pairs.
    paging.torn = modes_->TearIfWider() && current.TearFactor == 2;
    const PagingOutcome page = PageWithinImage(paging, pointer_.OnLowerHalf());
    switch (page.kind) {
    case PagingOutcome::Kind::Action: Press(page.action); break;
    case PagingOutcome::Kind::SetOffset:
        reader_->Strip().SetOffset(page.value);
        reader_->Redraw();
        break;
    case PagingOutcome::Kind::PreviousBottom:
        Press(KeyAction::PreviousImage);
        reader_->Strip().RequestBottomAlign();
        reader_->Redraw();
        pointer_.OnLowerHalf() = true;
        break;
    }
}

void Viewer::LeftPress(int x, int y) {
    FinishGlide();
    pointer_.Press({x, y});
    if (pointer_.ClickToTop())
        SmoothScroll(Truncate16(-(long long)y));   // the pressed row to the top
    if (pointer_.SliderOn()) pointer_.EndSlider(); // any left click stops the auto slider
}

void Viewer::LeftDoubleClick(int x, int y) {
    pointer_.Press({x, y});
    if (pointer_.SliderOn()) pointer_.EndSlider();
}

void Viewer::PointerMove(int x, int y) {
    const std::optional<QPoint> moved = pointer_.DragTo({x, y});
    if (!moved) return;
    reader_->Strip().Pan(moved->x());
    if (moved->y() != 0)
        SmoothScroll(Truncate16(moved->y())); // the strip follows the pointer
    else
        reader_->Redraw();
}

void Viewer::RightDoubleClick(int x, int y) {
    FinishGlide();
    reader_->SettlePage(); // the sizes read are the current page's
    const ImageSlot& current = reader_->Slots().Current();
    if (current.IsEmpty()) return;
    const int width = host_.ClientSize().width();
    const double left = double(reader_->Scroll().PanX()) + width / 2 - current.Width() / 2;
    const double px = (x - left) / current.Width() * current.DecodedWidth;
    const double py =
        (y - double(reader_->Scroll().Offset())) / current.Height() * current.DecodedHeight;
    Message(QString::asprintf("x:%d,y: %d", TruncateToInt(px), TruncateToInt(py)));
}

void Viewer::StartSlider(int mode) {
    // The steps and the window's height, both in window units.
    pointer_.StartSlider(mode, TruncateToInt(reader_->ClientHeightUnits()));
}

void Viewer::SliderTick() {
    FinishGlide();
    if (const std::optional<KeyAction> action = pointer_.SliderAction(modes_->FitScreen()))
        Press(*action);
}

void Viewer::SetWheelMode(int mode) {
    input_.wheelMode = mode;
    StoreModes();
    if (mode == 2) reader_->Strip().SetOffset(0);
    reader_->Redraw();
}

void Viewer::ToggleMoreFormats() {
    SetMoreFormats(!MoreFormats());
    StoreModes();
    // The folder listed again under the new rule, on the same page when it
    // is still listed, else on the one that took its place.
    const QString current = reader_->Images().CurrentPath();
    if (!current.isEmpty()) reader_->ShowPlace(current, reader_->Scroll().Offset());
}

void Viewer::ToggleBookPlaces() {
    BookPlaces& places = reader_->Places();
    places.SetEnabled(!places.Enabled());
    StoreBookPlaces(places.Enabled());
}

void Viewer::ToggleSmoothScroll() {
    input_.smoothScroll = !input_.smoothScroll;
    StoreModes();
}
