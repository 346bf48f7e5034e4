// The viewer's settings dialogs and bookmarks.
#include "app/Viewer.h"

#include "app/KeyActions.h"
#include "app/Reader.h"
#include "app/ViewHost.h"
#include "common/NumberText.h"
#include "input/StripModel.h"
#include "render/ViewModes.h"
#include "settings/Bookmarks.h"

void Viewer::DisplaySettingsCommand() {
    pointer_.StopSlider();
    const auto end = dialogs_->EditDisplaySettings(
        displayRecord_, [](const DisplaySettings& record) { StoreDisplaySettings(record); });
    if (end) displayRecord_ = end->record;
    // OK and Cancel alike: what the dialog holds now is in force.
    const DisplaySettings& d = displayRecord_;
    modes_->SetDisplayValues(d.scalePercent, d.resizeMethod, d.tearThreshold);
    input_.timerMs = d.timerMs;
    input_.overlap = d.scrollOverlap;
    reader_->DropSlots();
    input_.step = d.scrollStep > 1
                      ? d.scrollStep
                      : double(TruncateToInt(reader_->ClientHeightUnits() * d.scrollStep));
    reader_->Redraw();
}

void Viewer::KeySettingsCommand() {
    pointer_.StopSlider();
    const auto end = dialogs_->EditKeys({keyRecord_, keysArmed_});
    if (end) {
        keyRecord_ = end->record.keys;
        keysArmed_ = end->record.armed;
        if (end->ok) StoreKeyBindings(keyRecord_, KeyBindingColumn());
    }
    // OK and Cancel alike: the codes captured are in force; nothing else
    // changes.
    keys_ = keyRecord_;
    reader_->Redraw();
}

void Viewer::BookmarksCommand() {
    const ImageList& images = reader_->Images();
    if (images.HasCurrent()) {
        bookmarkFields_.path = images.CurrentPath();
        bookmarkFields_.name = DefaultBookmarkName(images.CurrentPath(), images.CurrentIndex());
    }
    bookmarkFields_.offset = reader_->Strip().LogicalOffset();
    const BookmarkEnd end = dialogs_->Bookmarks(bookmarkFields_);
    bookmarkFields_ = end.fields;
    if (!end.load) return;
    // A place that is gone leaves the reading exactly as it was.
    reader_->Open(end.path, end.offset);
}
