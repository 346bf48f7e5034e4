#include "render/BufferPool.h"
#include "render/Image.h"
#include "render/Scaling.h"

#include "imagelist/FolderScan.h"

#include "book/Book.h"
#include "book/Page.h"

#include "support/PngMaker.h"
#include "support/TempTree.h"
#include "support/TiffMaker.h"

#include <QBuffer>
#include <QImageWriter>

#include <png.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <vector>

namespace {

// format "PJPEG": a progressive JPEG.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool progressive = qstrcmp(format, "PJPEG") == 0;
    QImageWriter writer(&buffer, progressive ? "JPEG" : format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A page of horizontal red and blue stripes: every decoded row is one of
// the two, so anything else on a row was not in the file. A stripe is a
// row of JPEG blocks at full chroma subsampling high.
QImage Stripes(int width = 300, int height = 400) {
    QImage page(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const QRgb c = (y / 16) % 2 ? qRgb(220, 0, 0) : qRgb(0, 0, 220);
        std::fill_n(reinterpret_cast<QRgb*>(page.scanLine(y)), width, c);
    }
    return page;
}

// Near enough for JPEG's blending of colour at a stripe's edge, and far from
// both black and the mid-grey a decoder pads with.
bool Close(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 80 && std::abs(qGreen(a) - qGreen(b)) < 80 &&
           std::abs(qBlue(a) - qBlue(b)) < 80;
}

quint32 Crc32(const char* data, qsizetype size) {
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint8(data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(QByteArray& bytes, qsizetype at, quint32 value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = char(value >> (8 * (count - 1 - i)));
}

// A small PNG whose header claims width x height.
QByteArray PngClaiming(quint32 width, quint32 height) {
    QByteArray png = Encoded(Stripes(8, 8), "PNG");
    // IHDR data starts at 16; its CRC covers type and data (12 .. 29).
    PutBigEndian(png, 16, width, 4);
    PutBigEndian(png, 20, height, 4);
    PutBigEndian(png, 29, Crc32(png.constData() + 12, 17), 4);
    return png;
}

// A small JPEG whose frame header claims width x height.
QByteArray JpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg = Encoded(Stripes(16, 16), "JPEG");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    PutBigEndian(jpeg, sof + 5, height, 2);
    PutBigEndian(jpeg, sof + 7, width, 2);
    return jpeg;
}

long PeakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct CutCase {
    const char* format;
    double keep; // share of the file kept
    bool shows;  // false: dropped, as any undecodable file
    int scale = 1; // decoded at 1/scale (the JPEG DCT scales)
};

// The rows at x whose pixels the format's own reader took from the file.
int RowsRead(const QImage& decoded, const QImage& page, int x) {
    int rows = 0;
    for (int y = 0; y < decoded.height(); ++y) rows += Close(decoded.pixel(x, y), page.pixel(x, y));
    return rows;
}

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.format << " cut to " << c.keep << " at 1/" << c.scale;
}

class CutFileTest : public ::testing::TestWithParam<CutCase> {};

// Every row shows the file's own pixels or black, into a fresh buffer and
// into a reused one that held another page. (A PNG this small keeps its
// rows in one chunk: cut, none of it decodes.)
TEST_P(CutFileTest, RowsNotInTheFileAreBlack) {
    const CutCase& c = GetParam();
    TempTree tree;
    const QImage page = Stripes();
    const QByteArray bytes = Encoded(page, c.format);
    const QString path = tree.MakeFile(QString("cut.%1").arg(QString(c.format).toLower()),
                                       bytes.left(qsizetype(bytes.size() * c.keep)));
    const QString other = tree.MakeImage("other.png", 300, 400, Qt::green);
    BufferPool pool;
    for (bool reused : {false, true}) {
        Image image;
        if (reused) {
            ASSERT_TRUE(image.Load(Page(other), &pool));
        }
        const auto minimum = [&](QSize full) { return full / c.scale; };
        ASSERT_EQ(image.Load(Page(path), &pool, minimum), c.shows);
        if (!c.shows) {
            EXPECT_FALSE(image.IsValid());
            continue;
        }
        const QImage& shown = image.Pixels();
        ASSERT_EQ(shown.size(), page.size() / c.scale);
        int real = 0;
        for (int y = 0; y < shown.height(); ++y) {
            const QRgb p = shown.pixel(150 / c.scale, y);
            real += p != qRgb(0, 0, 0);
            ASSERT_TRUE(Close(p, page.pixel(150, y * c.scale)) || p == qRgb(0, 0, 0))
                << "row " << y << (reused ? " reused" : " fresh") << " shows " << std::hex << p;
        }
        // What the format's own reader gets from the file shows, less the
        // row of blocks the file ends in.
        EXPECT_GE(real, (RowsRead(QImage(path), page, 150) - 16) / c.scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CutFileTest,
                         ::testing::Values(CutCase{"PNG", 0.3, true}, CutCase{"PNG", 0.6, true},
                                           CutCase{"PNG", 0.9, true}, CutCase{"BMP", 0.2, true},
                                           CutCase{"BMP", 0.5, true}, CutCase{"BMP", 0.95, true},
                                           CutCase{"GIF", 0.4, false}, CutCase{"GIF", 0.8, false},
                                           CutCase{"JPEG", 0.3, true}, CutCase{"JPEG", 0.7, true},
                                           CutCase{"JPEG", 0.5, true, 2},
                                           // Cut in the first scan, and in a later one.
                                           CutCase{"PJPEG", 0.2, true},
                                           CutCase{"PJPEG", 0.8, true}));

struct BadCase {
    const char* name;
    std::function<QByteArray()> bytes;
    bool decodes;
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class BadFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFileTest, RefusedBeforeAnythingLarge) {
    TempTree tree;
    [[maybe_unused]] const long before = PeakRssKiB();
    const QString path = tree.MakeFile(QString("x.") + (GetParam().name[0] == 'j' ? "jpg" : "png"),
                                       GetParam().bytes());
    BufferPool pool;
    Image image;
    EXPECT_EQ(image.Load(Page(path), &pool), GetParam().decodes);
    EXPECT_EQ(image.IsValid(), GetParam().decodes);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(PeakRssKiB() - before, 300 * 1024); // no bomb went off
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(
        BadCase{"empty", [] { return QByteArray(); }, false},
        BadCase{"text", [] { return QByteArray("not an image at all"); }, false},
        BadCase{"png 40000x40000", [] { return PngClaiming(40000, 40000); }, false},
        BadCase{"png 16384x16384 (exactly 1 GiB)", [] { return PngClaiming(16384, 16385); }, false}));

// The pages of a TIFF book decode each to its own picture, through the
// same reader as any page; one whose directory claims more than the budget
// is refused from its header, before anything is allocated, and the pages
// beside it still decode.
TEST(TiffBookPage, EachDecodesAndAHugeClaimIsRefusedFromItsHeader) {
    ClearArchiveCache();
    TempTree tree;
    const QString path = tree.Path("scan.tif");
    ASSERT_TRUE(MakeTiff({{{30, 20}, Qt::red}, {{8, 8}, Qt::white, {40000, 40000}}, {{40, 50}, Qt::blue}})
                    .Save(path));
    [[maybe_unused]] const long before = PeakRssKiB();
    const struct {
        const char* entry;
        bool decodes;
        QSize size;
        QColor colour;
    } rows[] = {{"p001", true, {30, 20}, Qt::red},
                {"p002", false, {}, {}},
                {"p003", true, {40, 50}, Qt::blue}};
    BufferPool pool;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const Page page = ResolvePage(path + PathSeparator() + row.entry);
        ASSERT_TRUE(page.book);
        Image image;
        QSize full;
        ASSERT_EQ(image.Load(page, &pool, {}, &full), row.decodes);
        if (!row.decodes) {
            EXPECT_FALSE(image.IsValid());
            continue;
        }
        EXPECT_EQ(full, row.size);
        EXPECT_EQ(image.Size(), row.size);
        EXPECT_EQ(image.Pixels().format(), QImage::Format_RGB32);
        EXPECT_EQ(image.Pixels().pixelColor(row.size.width() / 2, row.size.height() / 2), row.colour);
    }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(PeakRssKiB() - before, 300 * 1024); // 40000 x 40000 is 6 GiB
#endif
    ClearArchiveCache();
}

// A PNG the fit shrinks is read row by row at a whole factor, its blocks
// averaged, transparency on black; one beyond the budget at the smallest
// factor within it. An interlaced one is read whole; a cut one keeps the
// rows it holds, black below.
TEST(HugePng, ReadRowByRowAtTheFactorTheFitOrTheBudgetNeeds) {
    const struct {
        quint32 width, height;
        bool interlaced;
        QSize minimum; // what the fit asks; empty: the whole page
        QSize decoded;
    } cases[] = {
        {1200, 900, false, QSize(300, 200), QSize(300, 225)},     // 1/4
        {1200, 900, false, QSize(700, 500), QSize(1200, 900)},    // less than 1/2: whole
        {1200, 900, true, QSize(300, 200), QSize(1200, 900)},     // interlaced: whole
        {17000, 17000, false, QSize(), QSize(8500, 8500)},        // 1.1 GiB: 1/2
    };
    for (const auto& c : cases) {
        TempTree tree;
        const QByteArray png = WrittenPng(c.width, c.height, c.interlaced);
        const QString path = tree.MakeFile("page.png", png);
        [[maybe_unused]] const long before = PeakRssKiB();
        Image image;
        QSize full;
        const Image::MinimumSize minimum = [&](QSize) { return c.minimum.isValid() ? c.minimum : QSize(c.width, c.height); };
        ASSERT_TRUE(image.Load(Page(path), nullptr, minimum, &full)) << c.width;
        EXPECT_EQ(full, QSize(int(c.width), int(c.height)));
        ASSERT_EQ(image.Size(), c.decoded) << c.width << " " << c.interlaced;
        EXPECT_TRUE(Close(image.Pixels().pixel(2, 2), qRgb(200, 0, 0)));
        EXPECT_TRUE(Close(image.Pixels().pixel(image.Width() - 3, 2), qRgb(0, 0, 100)));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LT(PeakRssKiB() - before, image.Pixels().sizeInBytes() / 1024 + 100 * 1024);
#endif
        if (c.decoded != QSize(int(c.width), int(c.height)) && c.width < 10000) {
            Image cut;
            ASSERT_TRUE(cut.Load(Page(tree.MakeFile("cut.png", png.left(png.size() / 2))), nullptr, minimum));
            EXPECT_EQ(cut.Size(), c.decoded);
            EXPECT_TRUE(Close(cut.Pixels().pixel(2, 2), qRgb(200, 0, 0)));
            EXPECT_EQ(cut.Pixels().pixel(2, cut.Height() - 1), qRgb(0, 0, 0));
        }
    }
}

// A JPEG beyond the budget is decoded at a DCT scale: what the fit needs,
// or the largest within the budget; memory follows the decoded size.
TEST(HugeJpeg, DecodedAtTheScaleTheFitNeedsOrTheBudgetAllows) {
    const struct {
        quint16 width, height;
        QSize minimum; // what the fit asks; empty: the whole page
        QSize decoded;
    } cases[] = {
        {20000, 30000, QSize(600, 900), QSize(2500, 3750)},  // fitted to a 1280x900 window
        {20000, 30000, QSize(), QSize(10000, 15000)},        // actual size: 1/2
        {40000, 40000, QSize(), QSize(10000, 10000)},        // 1/4
    };
    for (const auto& c : cases) {
        TempTree tree;
        const QString path = tree.MakeFile("huge.jpg", JpegClaiming(c.width, c.height));
        [[maybe_unused]] const long before = PeakRssKiB();
        Image image;
        QSize full;
        const Image::MinimumSize minimum = [&](QSize) { return c.minimum.isValid() ? c.minimum : QSize(c.width, c.height); };
        ASSERT_TRUE(image.Load(Page(path), nullptr, minimum, &full)) << c.width << "x" << c.height;
        EXPECT_EQ(full, QSize(c.width, c.height));
        EXPECT_EQ(image.Size(), c.decoded) << c.width << "x" << c.height;
        // The data ends (at an end-of-image marker) after the first blocks:
        // the rest is black, not the last block drawn on through the page.
        EXPECT_EQ(image.Pixels().pixel(image.Width() / 2, image.Height() / 2), qRgb(0, 0, 0));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        EXPECT_LT(PeakRssKiB() - before, image.Pixels().sizeInBytes() / 1024 + 100 * 1024);
#endif
    }
}

TEST(FitBudget, ATargetBeyondTheBudgetLeavesTheImageAsDecoded) {
    struct Strip {
        int w, h;
    };
    for (const Strip s : {Strip{1, 60000}, Strip{50, 60000}}) {
        for (int mode = 0; mode < 3; ++mode) {
            Image image;
            image.Create(s.w, s.h);
            FitParams p;
            p.fitWidth = mode == 0;
            p.fitHeight = mode == 1;
            p.fitScreen = mode == 2;
            p.clientWidth = 1024;
            p.clientHeight = 768;
            [[maybe_unused]] const long before = PeakRssKiB();
            FitSlotImage(image, 1, p, nullptr);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            EXPECT_LT(PeakRssKiB() - before, 300 * 1024);
#endif
            if (mode == 0) {
                // 1024 wide would be 61 or 1.2 million rows high: refused.
                EXPECT_EQ(image.Pixels().size(), QSize(s.w, s.h)) << s.w;
            } else {
                EXPECT_LE(image.Height(), 60000);
            }
        }
    }
    EXPECT_TRUE(FitsBudget(QSize(16384, 16384)));
    EXPECT_FALSE(FitsBudget(QSize(16384, 16385)));
    EXPECT_FALSE(FitsBudget(QSize(0, 10)));
}

// A page drawn at any size (a PDF's 200-inch poster at actual size) is drawn
// at the largest size of its shape within the budget.
TEST(WithinBudget, ShrinksToTheLargestSizeThatFits) {
    for (const QSize fits : {QSize(1280, 1810), QSize(16384, 16384), QSize(2000000, 10)})
        EXPECT_EQ(WithinBudget(fits), fits) << fits.width();
    for (const QSize poster : {QSize(20000, 20000), QSize(60000, 30000), QSize(14400, 100000)}) {
        const QSize within = WithinBudget(poster);
        EXPECT_TRUE(FitsBudget(within)) << poster.width();
        // The largest: a pixel more each way does not fit; the shape stays.
        EXPECT_FALSE(FitsBudget(within + QSize(1, 1))) << poster.width();
        EXPECT_NEAR(double(within.width()) / within.height(), double(poster.width()) / poster.height(), 0.001);
    }
}

TEST(BufferPool, LetsAHugeBufferGo) {
    BufferPool pool;
    QImage huge = pool.Take(QSize(8000, 8000)); // 244 MiB
    ASSERT_FALSE(huge.isNull());
    pool.Give(std::move(huge));
    EXPECT_GT(pool.KeptBytes(), 200 << 20);
    QImage page = pool.Take(QSize(1000, 1400)); // an ordinary page next
    EXPECT_LT(pool.KeptBytes(), 20 << 20);
    pool.Give(std::move(page));
    QImage again = pool.Take(QSize(1000, 1400)); // the ordinary one is kept for reuse
    EXPECT_FALSE(again.isNull());
}

TEST(BufferPool, AKeptBufferServesOtherSizesItHolds) {
    // The steps of a window drag: each asks for a slightly smaller image.
    BufferPool pool;
    QImage first = pool.Take(QSize(1900, 2700));
    ASSERT_FALSE(first.isNull());
    const uchar* memory = first.constBits();
    pool.Give(std::move(first));
    QImage step = pool.Take(QSize(1860, 2640));
    ASSERT_EQ(step.size(), QSize(1860, 2640));
    EXPECT_EQ(step.constBits(), memory); // the same memory, no fresh pages
    EXPECT_EQ(step.bytesPerLine(), 1860 * 4);
    step.fill(qRgb(10, 20, 30)); // writable in place, every row
    EXPECT_EQ(step.constBits(), memory);
    EXPECT_EQ(step.pixel(1859, 2639), qRgb(10, 20, 30));
    // Back and out again at yet another size, then larger than any kept.
    pool.Give(std::move(step));
    QImage smaller = pool.Take(QSize(1800, 2600));
    EXPECT_EQ(smaller.constBits(), memory);
    // Wider again, up to the first size: the memory still holds it.
    pool.Give(std::move(smaller));
    QImage wider = pool.Take(QSize(1900, 2700));
    EXPECT_EQ(wider.constBits(), memory);
    pool.Give(std::move(wider));
    QImage larger = pool.Take(QSize(1950, 2760));
    ASSERT_FALSE(larger.isNull());
    EXPECT_NE(larger.constBits(), memory);
    larger.fill(Qt::white);
    EXPECT_GT(pool.KeptBytes(), 0); // the smaller buffer stays for later

    // A long reading of pages of ever other sizes out of one block: the
    // images never stack up over it (going would then recurse once per
    // size ever served).
    QImage page = pool.Take(QSize(1900, 2700));
    const uchar* block = page.constBits();
    for (int i = 0; i < 50'000; ++i) {
        pool.Give(std::move(page));
        page = pool.Take(QSize(1800 + i % 100, 2700));
        ASSERT_EQ(page.constBits(), block);
    }
    page = QImage();
    EXPECT_LT(pool.KeptBytes(), 2 * 22 << 20);
}

TEST(ScanImageFiles, OnlyRegularFilesAreImages) {
    TempTree tree;
    tree.MakeImage("f/real.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.Path("f/pipe.jpg")).constData(), 0600), 0);
    QStringList list;
    ScanImageFiles(list, tree.Path("f"), "*.*", nullptr);
    EXPECT_EQ(list, QStringList{tree.Path("f/real.png")});
    tree.MakeDir("g");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.Path("g/only.jpg")).constData(), 0600), 0);
    EXPECT_EQ(FindImageFolder(tree.Path("g"), +1, nullptr), std::nullopt);
}

} // namespace
