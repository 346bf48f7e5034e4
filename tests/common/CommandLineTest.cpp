/*
 * Checks how PathArgument picks one path out of a program's arguments, comparing the results as
 * bytes so that names that are not valid UTF-8 count too. The first test runs argument lists
 * against the current folder; the second puts a real file and folder on disk and tries paths with
 * ".." around them.
 */
#include "common/CommandLine.h"
#include "common/NativeNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

TEST(PathArgument, KeepsTheBytesOfTheNameItIsGiven) {
    struct Row {
        std::vector<const char*> args;
        QByteArray expected; // relative ones after the current folder
        bool relative;
    };
    // An option such as "-x" is passed over, but a lone "-" is a name, and so is "-dash.png" once
    // "--" stands before it.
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
        // Unlike the argv of main, this array has no closing null pointer, so only the count
        // bounds it.
        const QString path = PathArgument(int(row.args.size()), row.args.data());
        // An empty expectation stays empty even without the folder in front: the program name
        // alone must give no path.
        const QByteArray expected = row.expected.isEmpty() ? QByteArray()
                                    : row.relative         ? here + "/" + row.expected
                                                           : row.expected;
        if (expected.isEmpty())
            EXPECT_TRUE(path.isEmpty());
        else
            EXPECT_EQ(NativePath(path), expected) << row.args.back();
    }
}

// Past a file (a book), ".." names an entry of the book: the path is never
// cleaned out of the book into a file beside it; before the book it is.
TEST(PathArgument, NeverCleansAPathOutOfABook) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile book(dir.filePath("v1.cbz"));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("PK");
    book.close();
    QDir().mkpath(dir.filePath("a"));
    const QByteArray root = QFile::encodeName(dir.path());
    // In the third row "a" is a folder, so "a/./../x.png" shrinks to "x.png".
    const struct {
        QByteArray arg, expected;
    } rows[] = {
        {root + "/v1.cbz/../x.png", root + "/v1.cbz/../x.png"},
        {root + "/a/../v1.cbz/ch1/p1.png", root + "/v1.cbz/ch1/p1.png"},
        {root + "/a/./../x.png", root + "/x.png"},
    };
    for (const auto& row : rows) {
        const char* args[] = {"folvane", row.arg.constData()};
        EXPECT_EQ(NativePath(PathArgument(2, args)), row.expected) << row.arg.constData();
    }
}
