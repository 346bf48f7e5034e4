#include "book/Book.h"
#include "book/PdfBook.h"
#include "common/ThreadPriority.h"

#include "support/ArchiveMaker.h"
#include "support/PdfMaker.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QThread>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/resource.h>

namespace {

QColor Middle(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(PdfBook, PagesAreListedInOrderAndDrawnAtTheSizeAsked) {
    ClearArchiveCache();
    TempTree tree;
    const QString pdf = tree.Path("Scans/Book.PDF");
    QDir().mkpath(tree.Path("Scans"));
    ASSERT_TRUE(MakePdf(pdf, {{{595, 842}, Qt::red, {}},
                              {{842, 595}, Qt::green, {}},
                              {{300, 400}, Qt::blue, "A line of text"}}));
    EXPECT_TRUE(IsBookName(pdf));
    const std::shared_ptr<const Book> book = Book::Open(pdf);
    ASSERT_TRUE(book);
    const auto* const drawn = dynamic_cast<const PdfBook*>(book.get());
    ASSERT_TRUE(drawn);
    EXPECT_EQ(book->Listing().pages, QStringList({"p001", "p002", "p003"}));
    EXPECT_EQ(book->PagesIn(""), QStringList({pdf + "/p001", pdf + "/p002", pdf + "/p003"}));
    EXPECT_TRUE(book->Chapters("").isEmpty());
    EXPECT_EQ(drawn->PageNumber("p002"), 1);
    EXPECT_EQ(drawn->PageNumber("p9"), -1);
    EXPECT_FALSE(book->Read("p001", 1 << 20)); // a page is drawn, never read as bytes
    const std::optional<BookPlace> place = FindBook(pdf + "/p003");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->entry, "p003");

    EXPECT_EQ(PdfPageSize(pdf, 0), QSize(595, 842));
    EXPECT_EQ(PdfPageSize(pdf, 1), QSize(842, 595));
    EXPECT_FALSE(PdfPageSize(pdf, 3));
    // Drawn at any size, larger than the page's points too.
    for (const QSize size : {QSize(1280, 1811), QSize(60, 85)}) {
        const QImage drawn = RenderPdfPage(pdf, 0, size);
        EXPECT_EQ(drawn.size(), size);
        EXPECT_EQ(drawn.format(), QImage::Format_RGB32);
        EXPECT_EQ(Middle(drawn), QColor(Qt::red));
    }
    EXPECT_EQ(Middle(RenderPdfPage(pdf, 1, QSize(842, 595))), QColor(Qt::green));
    EXPECT_TRUE(RenderPdfPage(pdf, 7, QSize(10, 10)).isNull());
}

// What a page does not paint is paper: white, never the black of an
// empty picture.
TEST(PdfBook, UnpaintedPaperIsWhite) {
    ClearArchiveCache();
    TempTree tree;
    const QString pdf = tree.Path("text.pdf");
    ASSERT_TRUE(MakePdf(pdf, {{{300, 400}, Qt::transparent, "Words"}}));
    const QImage drawn = RenderPdfPage(pdf, 0, QSize(300, 400));
    EXPECT_EQ(Middle(drawn), QColor(Qt::white));
    bool inked = false; // the words are drawn, dark on white
    for (int y = 0; y < 60 && !inked; ++y)
        for (int x = 0; x < 300 && !inked; ++x) inked = qGray(drawn.pixel(x, y)) < 100;
    EXPECT_TRUE(inked);
}

TEST(PdfBook, PageNamesSortInPageOrderForAnyCount) {
    const struct {
        int page, count;
        const char* name;
    } cases[] = {{0, 1, "p001"}, {26, 40, "p027"}, {999, 1000, "p1000"}, {41, 10000, "p00042"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PdfPageName(c.page, c.count), c.name);
        EXPECT_EQ(PdfPageNumber(c.name, c.count), c.page);
    }
    EXPECT_EQ(PdfPageNumber("p41", 100), -1);    // not as this book names its pages
    EXPECT_EQ(PdfPageNumber("p101", 100), -1);   // past the last
    EXPECT_EQ(PdfPageNumber("x001", 100), -1);
}

TEST(PdfBook, CutDamagedAndEmptyFilesListNothingOrWhatTheyCan) {
    ClearArchiveCache();
    TempTree tree;
    const QString whole = tree.Path("whole.pdf");
    std::vector<PdfPageSpec> pages(6, PdfPageSpec{{595, 842}, Qt::yellow, "text"});
    ASSERT_TRUE(MakePdf(whole, pages));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Cut anywhere: the listing never claims more pages than were written,
    // and every page it lists is drawn or refused without fault.
    for (const double share : {0.1, 0.5, 0.9, 0.99}) {
        const QString cut = tree.MakeFile(QString("cut%1.pdf").arg(share), bytes.left(qsizetype(bytes.size() * share)));
        const std::shared_ptr<const Book> book = Book::Open(cut);
        ASSERT_TRUE(book);
        const ArchiveListing& listing = book->Listing();
        EXPECT_LE(listing.pages.size(), 6);
        EXPECT_TRUE(listing.pages.isEmpty() == !listing.error.isEmpty()) << share;
        for (int i = 0; i < listing.pages.size(); ++i) static_cast<void>(RenderPdfPage(cut, i, QSize(60, 80)));
    }
    const QString notPdf = tree.MakeFile("fake.pdf", "%PDX not a pdf at all");
    EXPECT_EQ(Book::Open(notPdf)->Listing().error, "not a PDF, or damaged beyond reading");
    // Archives renamed .pdf by mistake are read as what they are.
    for (const ArchiveKind kind : {ArchiveKind::ZipDeflate, ArchiveKind::SevenZip}) {
        const QString renamed = tree.Path(QString("renamed%1.pdf").arg(int(kind)));
        ASSERT_TRUE(MakeArchive(renamed, kind, {{"p1.png", QByteArray("\x89PNG\r\n\x1a\n", 8)}}));
        const std::shared_ptr<const Book> book = Book::Open(renamed);
        EXPECT_FALSE(dynamic_cast<const PdfBook*>(book.get()));
        EXPECT_EQ(book->Listing().pages, QStringList({"p1.png"}));
    }
    // A document of no pages holds nothing, as an empty folder.
    const QString empty = tree.MakeFile("empty.pdf",
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n");
    EXPECT_TRUE(Book::Open(empty)->Listing().pages.isEmpty());
    // A document claiming 900,000 pages of which three are there: three,
    // and said to be damaged.
    const QString lying = tree.MakeFile("lying.pdf",
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R 3 0 R 3 0 R]/Count 900000>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 300]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    const ArchiveListing listed = Book::Open(lying)->Listing();
    EXPECT_EQ(listed.pages.size(), 3);
    EXPECT_TRUE(listed.damaged);
}

TEST(PdfBook, ALockedBookListsOnlyWithItsPassword) {
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    if (qpdf.isEmpty()) GTEST_SKIP() << "qpdf is not installed (scripts/install-deps.sh installs it)";
    ClearArchiveCache();
    TempTree tree;
    const QString open = tree.Path("open.pdf"), locked = tree.Path("locked.pdf");
    ASSERT_TRUE(MakePdf(open, {{{595, 842}, Qt::cyan, {}}, {{595, 842}, Qt::magenta, {}}}));
    ASSERT_EQ(QProcess::execute(qpdf, {"--encrypt", "secret", "owner", "256", "--", open, locked}), 0);
    const ArchiveListing before = Book::Open(locked)->Listing();
    EXPECT_TRUE(before.locked);
    EXPECT_TRUE(before.pages.isEmpty());
    EXPECT_TRUE(Book::Open(locked)->WantsPassword());
    SetBookPassword(locked, "wrong");
    EXPECT_TRUE(Book::Open(locked)->Listing().locked);
    SetBookPassword(locked, "secret");
    const std::shared_ptr<const Book> book = Book::Open(locked);
    EXPECT_EQ(book->Listing().pages, QStringList({"p001", "p002"}));
    EXPECT_FALSE(book->WantsPassword());
    EXPECT_EQ(Middle(RenderPdfPage(locked, 1, QSize(100, 140))), QColor(Qt::magenta));
}

} // namespace

namespace {

// The PDF library runs in a child process: a document it loops on, or one
// that kills it, ends that child within the call's limit; the book says it
// is damaged, and the next book is read by a new child.
TEST(PdfBook, ADocumentTheLibraryLoopsOnEndsItsReaderNotTheViewer) {
    ClearArchiveCache();
    TempTree tree;
    // A page tree whose kids are the page list itself.
    const QString looping = tree.MakeFile(
        "loop.pdf", RawPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[2 0 R 2 0 R 2 0 R]/Count 3>>"}));
    const QString sound = tree.Path("sound.pdf");
    ASSERT_TRUE(MakePdf(sound, {{{300, 400}, Qt::blue, {}}}));
    // Started from a thread that ends (a worker, the look ahead), the child
    // lives on: it serves the viewer, not the thread.
    std::thread([&] { ASSERT_EQ(Book::Open(sound)->Listing().pages.size(), 1); }).join();
    const long first = PdfReaderProcess();
    ASSERT_GT(first, 0);
    // Its drawings yield to the viewer's window, whichever thread started it.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(first)), BackgroundNiceness());
    // Drawn larger than a thumbnail: by the reader's own child.
    EXPECT_EQ(Middle(RenderPdfPage(sound, 0, QSize(300, 400))), QColor(Qt::blue));
    EXPECT_EQ(PdfReaderProcess(), first);

    QElapsedTimer took;
    took.start();
    const ArchiveListing listing = Book::Open(looping)->Listing();
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_TRUE(listing.pages.isEmpty());
    EXPECT_EQ(listing.error, "damaged: reading it did not end");
    EXPECT_TRUE(PdfEndedItsReader(looping));
    EXPECT_FALSE(PdfEndedItsReader(sound));
    // Ended, not left spinning: no such process is left.
    EXPECT_NE(::kill(pid_t(first), 0), 0);
    // Asked again, it answers at once: it is not opened again as it is.
    took.restart();
    EXPECT_FALSE(PdfPageSize(looping, 0));
    EXPECT_TRUE(RenderPdfPage(looping, 0, QSize(10, 10)).isNull());
    EXPECT_LT(took.elapsed(), 1000);

    // The sound book is read again, by a new child.
    EXPECT_EQ(Middle(RenderPdfPage(sound, 0, QSize(300, 400))), QColor(Qt::blue));
    EXPECT_NE(PdfReaderProcess(), first);
    EXPECT_GT(PdfReaderProcess(), 0);
}

// A page larger than a band is drawn band by band into what the viewer
// gets: the bands meet without a seam, the page where it belongs.
TEST(PdfBook, ALargeDrawingIsWholeAcrossItsBands) {
    ClearArchiveCache();
    TempTree tree;
    // Red paper, a green stripe across the middle (PDF y from 200 to 350).
    const QByteArray content = "1 0 0 rg 0 0 595 842 re f 0 1 0 rg 0 200 595 150 re f";
    const QString pdf = tree.MakeFile(
        "large.pdf", RawPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                             "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R>>",
                             "<</Length " + QByteArray::number(content.size()) + ">>\nstream\n" + content +
                                 "\nendstream"}));
    const QSize size(4200, 5944); // 95 MiB: two bands, meeting inside the stripe
    const QImage drawn = RenderPdfPage(pdf, 0, size);
    ASSERT_EQ(drawn.size(), size);
    const auto at = [&](int row) { return drawn.pixelColor(size.width() / 2, row); };
    const int stripeTop = int(size.height() * (842 - 350) / 842.0), stripeBottom = int(size.height() * (842 - 200) / 842.0);
    EXPECT_EQ(at(10), QColor(Qt::red));
    EXPECT_EQ(at(size.height() - 10), QColor(Qt::red));
    for (int row = stripeTop + 4; row < stripeBottom - 4; row += 7) ASSERT_EQ(at(row), QColor(Qt::green)) << row;
    EXPECT_EQ(at(stripeTop - 4), QColor(Qt::red));
    EXPECT_EQ(at(stripeBottom + 4), QColor(Qt::red));
}

// Rules thinner than a pixel come out as one dark row, as a print of them
// does, at any place on the pixel grid; words beside them keep their
// smoothed edges. At 150 dpi a 0.3 pt rule drawn smoothed is a grey of 63
// to 122 over two rows; a printer-style rasteriser draws it 0, one row.
TEST(PdfBook, AHairlineIsOneDarkRowAndWordsStaySmooth) {
    ClearArchiveCache();
    TempTree tree;
    constexpr double kDpi = 150, kScale = kDpi / 72;
    // Rules 0.3 pt wide, stepped by a fraction of a pixel, and a word.
    QByteArray content = "0 0 0 RG 0.3 w\n";
    QList<double> rules;
    for (int i = 0; i < 8; ++i) {
        rules << 40 + i * (10 + 0.12 * i);
        const QByteArray y = QByteArray::number(rules.last(), 'f', 3);
        content += "20 " + y + " m 180 " + y + " l S\n";
    }
    content += "BT /F1 24 Tf 20 150 Td (Hairline) Tj ET";
    const QString pdf = tree.MakeFile(
        "rules.pdf", RawPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                             "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]/Contents 4 0 R"
                             "/Resources<</Font<</F1 5 0 R>>>>>>",
                             "<</Length " + QByteArray::number(content.size()) + ">>\nstream\n" + content +
                                 "\nendstream",
                             "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"}));
    const int edge = qRound(200 * kScale);
    const QImage drawn = RenderPdfPage(pdf, 0, QSize(edge, edge));
    ASSERT_EQ(drawn.size(), QSize(edge, edge));
    for (const double y : rules) {
        SCOPED_TRACE(y);
        const int row = int((200 - y) * kScale);
        int darkest = 255, inked = 0;
        for (int r = row - 4; r <= row + 4; ++r) {
            const int grey = qGray(drawn.pixel(edge / 2, r));
            darkest = std::min(darkest, grey);
            inked += grey < 250;
        }
        EXPECT_LE(darkest, 32);
        EXPECT_EQ(inked, 1);
    }
    // The word is drawn with shades between ink and paper along its edges.
    int shades = 0;
    for (int y = int(20 * kScale); y < int(60 * kScale); ++y)
        for (int x = 0; x < edge; ++x) {
            const int grey = qGray(drawn.pixel(x, y));
            shades += grey > 40 && grey < 215;
        }
    EXPECT_GT(shades, 50);
}

// Run only as the child of the next test: starts the PDF reader on a sound
// book, says its process, then opens a document the library loops on.
TEST(PdfReaderOrphan, LoopsUntilKilled) {
    const QString folder = qEnvironmentVariable("FOLVANE_PDF_ORPHAN");
    if (folder.isEmpty()) GTEST_SKIP() << "the child of TheReaderEndsWithTheViewer";
    ASSERT_EQ(Book::Open(folder + "/sound.pdf")->Listing().pages.size(), 1);
    std::printf("reader %ld\n", PdfReaderProcess());
    std::fflush(stdout);
    Book::Open(folder + "/loop.pdf");
}

// A viewer killed while the library loops in its reader takes the reader
// with it: nothing is left spinning.
TEST(PdfBook, TheReaderEndsWithTheViewer) {
    ClearArchiveCache();
    TempTree tree;
    ASSERT_TRUE(MakePdf(tree.Path("sound.pdf"), {{{300, 400}, Qt::blue, {}}}));
    tree.MakeFile("loop.pdf", RawPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[2 0 R 2 0 R 2 0 R]/Count 3>>"}));
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FOLVANE_PDF_ORPHAN", tree.Path(""));
    viewer.setProcessEnvironment(env);
    viewer.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PdfReaderOrphan.LoopsUntilKilled"});
    pid_t reader = 0;
    while (reader == 0 && (viewer.canReadLine() || viewer.waitForReadyRead(10000))) {
        const QByteArray line = viewer.readLine().trimmed();
        if (line.startsWith("reader ")) reader = pid_t(line.mid(7).toLong());
    }
    ASSERT_GT(reader, 0);
    QThread::msleep(300); // the library is in its loop
    viewer.kill();
    viewer.waitForFinished();
    // Gone, or a zombie waiting to be reaped: it runs no more.
    const auto running = [reader] {
        QFile stat(QString("/proc/%1/stat").arg(reader));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.mid(close + 2, 1) != "Z";
    };
    QElapsedTimer waited;
    waited.start();
    while (running() && waited.elapsed() < 5000) QThread::msleep(20);
    EXPECT_FALSE(running());
    if (running()) ::kill(reader, SIGKILL);
}

// Thousands of semi-transparent strokes over a blue page: a second or so to
// draw at a reading size.
QString HeavyPdf(TempTree& tree, int strokes = 12000) {
    QByteArray content = "0 0 1 rg 0 0 595 842 re f /G gs 0.5 w";
    for (int i = 0; i < strokes; ++i)
        content += QByteArray(" 1 0 0 RG ") + QByteArray::number(i % 595) + " 0 m " + QByteArray::number((i * 7) % 595) +
                   " 842 l S";
    return tree.MakeFile(
        "heavy.pdf",
        RawPdf({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</ExtGState<</G<</CA 0.02>>>>>>>>",
                "<</Length " + QByteArray::number(content.size()) + ">>\nstream\n" + content + "\nendstream"}));
}

// The first page of pdf drawn at size on a thread of its own, under way
// (a tenth of a second in) once this is made.
class DrawingAside {
public:
    DrawingAside(const QString& pdf, QSize size)
        : thread_([this, pdf, size] {
              started_ = true;
              drawn_ = RenderPdfPage(pdf, 0, size);
              ended_ = true;
          }) {
        while (!started_) std::this_thread::yield();
        QThread::msleep(100); // the drawing is under way
    }
    ~DrawingAside() {
        if (thread_.joinable()) thread_.join();
    }
    bool Ended() const { return ended_; }
    QImage Finish() {
        thread_.join();
        return drawn_;
    }

private:
    std::atomic<bool> started_{false}, ended_{false};
    QImage drawn_;
    std::thread thread_;
};

// A listing goes before a drawing: a heavy page being drawn on a worker is
// let go for the listing of another book (walked into from the window) and
// drawn again after it, whole. Without that, the listing would come back
// only once the drawing had ended.
TEST(PdfBook, AListingNeverWaitsForAHeavyPage) {
    ClearArchiveCache();
    TempTree tree;
    const QString heavy = HeavyPdf(tree);
    const QString light = tree.Path("light.pdf");
    ASSERT_TRUE(MakePdf(light, {{{300, 400}, Qt::green, {}}}));
    ASSERT_EQ(Book::Open(heavy)->Listing().pages.size(), 1);
    const long first = PdfReaderProcess();

    DrawingAside drawing(heavy, QSize(1190, 1684));
    const ArchiveListing listing = Book::Open(light)->Listing();
    const bool drawingEndedFirst = drawing.Ended();
    const QImage drawn = drawing.Finish();
    EXPECT_EQ(listing.pages.size(), 1);
    EXPECT_FALSE(drawingEndedFirst);
    EXPECT_NE(PdfReaderProcess(), first); // the drawing's reader was let go
    ASSERT_EQ(drawn.size(), QSize(1190, 1684)); // drawn again after, whole
    EXPECT_EQ(drawn.pixelColor(5, 5).blue(), 255);
    EXPECT_FALSE(Book::Open(heavy)->BrokeItsReader());
}

// A thumbnail is drawn by a child of its own: a reader's page asked for
// while a heavy page is being drawn as a thumbnail is drawn at once, not
// after it, and the thumbnail comes out whole.
TEST(PdfBook, AThumbnailNeverKeepsAReadersPageWaiting) {
    ClearArchiveCache();
    TempTree tree;
    const QString heavy = HeavyPdf(tree, 48000); // four times the strokes: as long at a thumbnail's size
    const QString light = tree.Path("light.pdf");
    ASSERT_TRUE(MakePdf(light, {{{300, 400}, Qt::green, {}}}));
    ASSERT_EQ(Book::Open(heavy)->Listing().pages.size(), 1);
    ASSERT_EQ(Book::Open(light)->Listing().pages.size(), 1);
    const long reader = PdfReaderProcess();

    DrawingAside drawing(heavy, QSize(181, 256));
    const QImage page = RenderPdfPage(light, 0, QSize(600, 800));
    const bool thumbnailEndedFirst = drawing.Ended();
    const QImage thumb = drawing.Finish();
    EXPECT_FALSE(thumbnailEndedFirst);
    EXPECT_EQ(Middle(page), QColor(Qt::green));
    ASSERT_EQ(thumb.size(), QSize(181, 256));
    EXPECT_EQ(thumb, RenderPdfPage(heavy, 0, QSize(181, 256))); // as it is drawn alone
    EXPECT_EQ(PdfReaderProcess(), reader); // nothing was let go
}

} // namespace
