#include "common/CommandLine.h"
#include "common/NativeNames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

TEST(PathArgument, KeepsTheBytesOfTheNameItIsGiven) {
    struct Row {
        std::vector<const char*> args;
        QByteArray expected; // relative ones after the current folder
        bool relative;
    };
    const std::vector<Row> rows = {
        {{"folvane"}, "", false},
        {{"folvane", "/books/a\xff\xfe.jpg"}, "/books/a\xff\xfe.jpg", false},
        {{"folvane", "book\xe9/./x/../p 1.png"}, "book\xe9/p 1.png", true},
        {{"folvane", "--", "-dash.png"}, "-dash.png", true},
        {{"folvane", "-x", "/"}, "/", false},
        {{"folvane", "-"}, "-", true},
    };
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    for (const Row& row : rows) {
        const QString path = PathArgument(int(row.args.size()), row.args.data());
        const QByteArray expected = row.expected.isEmpty() ? QByteArray()
                                    : row.relative         ? here + "/" + row.expected
                                                           : row.expected;
        if (expected.isEmpty())
            EXPECT_TRUE(path.isEmpty());
        else
            EXPECT_EQ(NativePath(path), expected) << row.args.back();
    }
}
