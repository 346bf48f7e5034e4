// The image loader on any bytes: the size the header claims is decided
// before anything is allocated, nothing held passes the decode budget, and a
// reduced decode is never larger than the page.
#include "FuzzCheck.h"

#include "render/Image.h"

namespace {

struct Case {
    int divisor; // the fit's minimum: the page over this, per side; 0: whole
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool limited = (InstallDecodeLimit(), true);
    static_cast<void>(limited);
    const QString path = FuzzFile(QStringLiteral("page"), data, size);
    QSize claimed;
    for (const Case c : {Case{1 << 20}, Case{8}, Case{3}, Case{0}}) {
        // After the smallest decode, larger ones only of pages small enough
        // not to slow the search: a huge claim is decoded once, reduced.
        const bool small = claimed.isValid() &&
                           qint64(claimed.width()) * claimed.height() <= qint64(4096) * 4096;
        if (c.divisor != 1 << 20 && !small) continue;
        Image image;
        QSize full;
        const auto minimum = [&c](QSize whole) {
            return c.divisor == 0 ? whole
                                  : QSize(qMax(1, whole.width() / c.divisor),
                                          qMax(1, whole.height() / c.divisor));
        };
        const bool loaded = c.divisor == 0 ? image.Load(Page(path), nullptr, {}, &full)
                                           : image.Load(Page(path), nullptr, minimum, &full);
        if (!loaded) {
            FUZZ_CHECK(!image.IsValid());
            continue;
        }
        claimed = full;
        FUZZ_CHECK(image.IsValid() && FitsBudget(image.Size()));
        FUZZ_CHECK(image.Pixels().format() == QImage::Format_RGB32);
        FUZZ_CHECK(image.Width() <= full.width() && image.Height() <= full.height());
    }
    return 0;
}
