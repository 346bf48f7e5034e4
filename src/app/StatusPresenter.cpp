#include "app/StatusPresenter.h"

#include "app/ViewHost.h"
#include "book/Book.h"
#include "book/Page.h"
#include "common/ViewerTexts.h"
#include "common/ImageNames.h"
#include "common/NativeNames.h"
#include "common/Paths.h"
#include "imagelist/ImageList.h"
#include "render/Image.h"
#include "render/ImageSlots.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace {

// What keeps some or all of a book's pages from being read, or nothing;
// failed: its pages that failed to decode.
QString BookTrouble(const Book& book, int failed = 0) {
    const ArchiveListing& listing = book.Listing();
    const int unreadable = listing.unreadable + failed;
    QStringList troubles;
    if (listing.encrypted > 0)
        troubles << (listing.encrypted == 1 ? ViewerTexts::tr("1 page needs a password and is passed over")
                                            : ViewerTexts::tr("%1 pages need a password and are passed over")
                                                  .arg(listing.encrypted));
    if (unreadable > 0)
        troubles << (unreadable == 1 ? ViewerTexts::tr("1 page cannot be read and is passed over")
                                     : ViewerTexts::tr("%1 pages cannot be read and are passed over").arg(unreadable));
    if (listing.locked) troubles << ViewerTexts::tr(book.LockedNote());
    if (listing.damaged) troubles << ViewerTexts::tr("damaged: the pages after the damage are missing");
    // A page the PDF reader was ended over (a drawing past its time, or
    // its death): the document is damaged there.
    if (!listing.pages.isEmpty() && book.BrokeItsReader())
        troubles << ViewerTexts::tr("damaged: a page could not be drawn");
    if (listing.pages.isEmpty() && !listing.error.isEmpty() && !listing.locked)
        troubles << ViewerTexts::tr("cannot be read: %1").arg(listing.error);
    return troubles.join(QStringLiteral("; "));
}

} // namespace

void StatusPresenter::SetShownPage(const Page& page) {
    shownBook_ = page.BookNow();
    trouble_.clear();
}

void StatusPresenter::Trouble(const QString& text) {
    trouble_ = text;
}

void StatusPresenter::PassedOver(const QStringList& pages, const std::shared_ptr<const Book>& book) {
    // Counted for the book as its file is now: one gone meanwhile has no note.
    if (!book || !book->Current()) return;
    for (const QString& page : pages) passedOver_.insert(page);
}

void StatusPresenter::SetFolderFormats(const QString& shown, const QString& hidden) {
    if (!shown.isEmpty())
        folderNote_ = ViewerTexts::tr("%1 pages are shown as opened: View > More Formats reads them all").arg(shown);
    else if (!hidden.isEmpty())
        folderNote_ = ViewerTexts::tr("this folder also holds %1 pages: View > More Formats reads them").arg(hidden);
    else
        folderNote_.clear();
}

void StatusPresenter::Write(const ImageList& images, const ImageSlots& slots, bool sizes) {
    if (images.IsEmpty()) return;
    // A page shown smaller than asked says why.
    QString path = DisplayName(images.CurrentPath());
    QString bookTrouble;
    if (shownBook_) {
        const QString inside = shownBook_->Path() + PathSeparator();
        int failed = 0;
        for (const QString& page : passedOver_) failed += page.startsWith(inside);
        bookTrouble = BookTrouble(*shownBook_, failed);
    }
    for (const QString* note : {&bookTrouble, &folderNote_, &trouble_})
        if (!note->isEmpty()) path += QStringLiteral("  [") + *note + QLatin1Char(']');
    if (const QSize reduced = sizes ? slots.Current().reducedTo : QSize(); reduced.isValid())
        path += ViewerTexts::tr("  [decoded at %1 x %2: the whole page needs more than %3 MiB]")
                    .arg(reduced.width())
                    .arg(reduced.height())
                    .arg(kDecodeLimitMiB);
    host_.SetStatusText(StatusPane::Path, path);
    host_.SetStatusText(StatusPane::Page,
                        QString::asprintf("%d / %d ", images.CurrentIndex() + 1, images.Count()));
    if (!sizes) return;
    const ImageSlot& current = slots.Current();
    host_.SetStatusText(StatusPane::Sizes,
                        QString::asprintf("\t\tW: %d, H: %d -> W: %d, H: %d ", current.DecodedWidth,
                                          current.DecodedHeight, slots.NextSize().width(),
                                          slots.NextSize().height()));
}

void StatusPresenter::NothingIn(const QString& folder) {
    // Pages in a format the rule leaves out: say which mode reads them.
    if (!MoreFormats()) {
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString& file : files) {
            const QString format = MoreFormatName(file);
            if (format.isEmpty()) continue;
            host_.SetStatusText(StatusPane::Path,
                                ViewerTexts::tr("This folder holds %1 pages: View > More Formats reads them").arg(format));
            return;
        }
    }
    // A book that cannot be read says why, rather than showing nothing.
    if (const std::shared_ptr<const Book> book = IsBookName(folder) ? Book::Open(folder) : nullptr) {
        if (const QString trouble = BookTrouble(*book); !trouble.isEmpty()) {
            host_.SetStatusText(StatusPane::Path, DisplayName(folder) + QStringLiteral(": ") + trouble);
            return;
        }
    } else if (const QFileInfo info(folder); IsBookName(folder) && info.exists() && !info.isDir()) {
        // A pipe or a device named like a book is never opened: it could
        // block the reading for good.
        host_.SetStatusText(StatusPane::Path, DisplayName(folder) + QStringLiteral(": ") +
                                                  ViewerTexts::tr("cannot be read: it is not a regular file"));
        return;
    }
    // Until the next paint, which writes the page's path again.
    host_.SetStatusText(StatusPane::Path, ViewerTexts::tr("No images in %1").arg(DisplayName(folder)));
}

void StatusPresenter::PaintHint(QPainter& painter, QSize client, double ratio) {
    // The text at the window's own scale, as every other text of the window.
    painter.save();
    painter.scale(ratio, ratio);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QColor(160, 160, 160));
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(client) / ratio), Qt::AlignCenter | Qt::TextWordWrap,
                     ViewerTexts::tr("To open a book: Browse Folders (the first toolbar button),\n"
                        "File > Open..., or drop a folder here."));
    painter.restore();
}
