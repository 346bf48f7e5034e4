#include "ui/StartupStyle.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The arrow is read from its SVG when drawn, for either toolbar direction,
// and the vertical one is the horizontal one turned.
TEST(StartupStyle, TheToolbarExtensionArrowIsDrawnWhenAskedFor) {
    StartupStyle style;
    const QImage right =
        style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16).toImage();
    const QImage down =
        style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).pixmap(16, 16).toImage();
    ASSERT_EQ(right.size(), QSize(16, 16));
    ASSERT_EQ(down.size(), QSize(16, 16));
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) opaque += qAlpha(right.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(down, right.transformed(QTransform().rotate(90)).convertToFormat(down.format()));
}

} // namespace
