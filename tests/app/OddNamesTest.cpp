/*
 * Checks that file names which are not valid UTF-8 survive listing, decoding, display and moving
 * with their bytes unchanged. MakeRaw and ExistsRaw go straight to the system calls with byte
 * strings, so the test does not depend on the name conversion it examines.
 */
#include "app/Viewer.h"
#include "common/NativeNames.h"
#include "fileops/FileMoves.h"

#include "support/ViewerFixture.h"

#include <QBuffer>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Names as the file system holds them: bytes, not all of them UTF-8.
class OddNamesTest : public ViewerFixture {
protected:
    // Writes a small red JPEG under raw name bytes inside folder (bytes too).
    void MakeRaw(const QByteArray& folder, const QByteArray& name) {
        // The result of mkdir is not checked, because later calls for the same folder find it
        // already there.
        const QByteArray dir = QFile::encodeName(tree.Path()) + "/" + folder;
        ::mkdir(dir.constData(), 0755);
        const QByteArray jpeg = EncodedImage(40, 30, Qt::red, "JPEG");
        // O_EXCL makes a repeated name fail here instead of overwriting the earlier file.
        const int fd = ::open((dir + "/" + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, jpeg.constData(), std::size_t(jpeg.size())), jpeg.size());
        ::close(fd);
    }
    bool ExistsRaw(const QByteArray& relative) const {
        return ::access((QFile::encodeName(tree.Path()) + "/" + relative).constData(), F_OK) == 0;
    }
};

TEST_F(OddNamesTest, ANameThatIsNotUtf8IsListedShownAndMovedWithItsBytes) {
    MakeRaw("book\xff", "5 bad\xff\xfe.jpg");
    MakeRaw("book\xff", "6 fine.jpg");
    // A line break is legal in a file name and must not keep the file out of the list.
    MakeRaw("book\xff", "line\nbreak.jpg");
    MakeViewer();
    viewer->InitialUpdate(tree.Path()); // the only folder holds such names
    ASSERT_EQ(viewer->Reading().Images().Count(), 3);
    Paint({100, 100});
    EXPECT_EQ(viewer->Reading().Slots().Current().DecodedWidth, 40); // decoded from its bytes
    // Each stray byte shows as its Latin-1 character: ff as ÿ and fe as þ.
    EXPECT_EQ(host.status[StatusPane::Path],
              tree.Path() + PathSeparator() + QString::fromLatin1("book\xff") + PathSeparator() +
                  QString::fromLatin1("5 bad\xff\xfe.jpg")); // readable, not boxes
    const QString current = viewer->Reading().Images().CurrentPath();
    EXPECT_EQ(NativePath(current), QFile::encodeName(tree.Path()) + "/book\xff/5 bad\xff\xfe.jpg");

    ASSERT_TRUE(QDir().mkpath(tree.Path("keep")));
    // The new name is cut from the current path, so it carries the odd bytes in the form the
    // viewer uses.
    EXPECT_TRUE(MoveFileNoReplace(current, tree.Path("keep") + PathSeparator() +
                                               current.mid(current.lastIndexOf(PathSeparator()) + 1))
                    .Done());
    EXPECT_TRUE(ExistsRaw("keep/5 bad\xff\xfe.jpg"));
    EXPECT_FALSE(ExistsRaw("book\xff/5 bad\xff\xfe.jpg"));
}

} // namespace
