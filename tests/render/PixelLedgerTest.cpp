#include "book/Book.h"
#include "render/Image.h"
#include "render/PixelLedger.h"

#include "support/PdfMaker.h"
#include "support/TempTree.h"

namespace {

qint64 Bytes(const Image& image) {
    return qint64(image.Size().width()) * image.Size().height() * 4;
}

// A few hundred bytes claiming pages of 200000 points a side: each page is
// drawn within what the pages held (and the decodes not yet taken in) leave
// of one budget, so that many of them together stay within it, and drawn
// whole again once the room is back.
TEST(PixelLedger, PagesDrawnAtAnySizeShareOneBudget) {
    ClearArchiveCache();
    TempTree tree;
    QList<QByteArray> objects = {"<</Type/Catalog/Pages 2 0 R>>",
                                 "<</Type/Pages/Kids[3 0 R 3 0 R 3 0 R 3 0 R]/Count 4>>",
                                 "<</Type/Page/Parent 2 0 R/MediaBox[0 0 200000 200000]>>"};
    const QString huge = tree.MakeFile("huge.pdf", RawPdf(objects));
    ASSERT_EQ(PixelRoom(), kHeldPixelBudget);
    // Each asked for at a size of 600 MiB.
    const auto asked = [](QSize) { return QSize(12540, 12540); };
    const auto draw = [&](Image& image, int page) {
        return image.Load(ResolvePage(huge + "/p00" + QString::number(page)), nullptr, {}, nullptr, asked);
    };
    Image first, second, third;
    HeldPixels firstHeld, secondHeld; // as the slots holding them say
    ASSERT_TRUE(draw(first, 1));
    EXPECT_EQ(first.Size(), QSize(12540, 12540)); // room for it
    firstHeld.Set(Bytes(first));
    ASSERT_TRUE(draw(second, 2));
    EXPECT_LE(Bytes(second), kHeldPixelBudget - Bytes(first)); // what is left, not what was asked
    EXPECT_GE(Bytes(second), kHeldPixelBudget - Bytes(first) - (8 << 20));
    secondHeld.Set(Bytes(second));
    {
        // A worker's page not yet taken in counts as held.
        PixelClaim mailbox;
        const ClaimScope scope(&mailbox);
        ASSERT_TRUE(draw(third, 3));
        EXPECT_LE(PixelRoom(), 0);
    }
    EXPECT_LE(Bytes(third), kPixelFloor); // the floor: shown, coarser
    EXPECT_GT(Bytes(third), 0);
    EXPECT_LE(Bytes(first) + Bytes(second) + Bytes(third), kHeldPixelBudget + kPixelFloor);
    firstHeld.Set(0);
    secondHeld.Set(0);
    Image again;
    ASSERT_TRUE(draw(again, 4));
    EXPECT_EQ(again.Size(), QSize(12540, 12540));
}

} // namespace
