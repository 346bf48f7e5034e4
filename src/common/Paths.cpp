#include "common/Paths.h"

#include "common/NativeNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <utility>

#ifdef _WIN32
#include <QSaveFile>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QString FolderOf(const QString& path) {
    const qsizetype at = path.lastIndexOf(PathSeparator());
    // "/a" gives empty text, from which JoinPath makes "/a" again.
    return at < 0 ? QString() : path.left(at);
}

QString JoinPath(const QString& folder, const QString& name) {
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    // The root given as "/" takes no second separator.
    if (!folder.endsWith(PathSeparator())) path += PathSeparator();
    path += name;
    return path;
}

bool HasSeparator(const QString& path) {
    return path.contains(PathSeparator());
}

bool IsWithin(const QString& path, const QString& folder) {
    // The separator test keeps "/ab" out of "/a"; the size test guards at().
    return path == folder || (path.startsWith(folder) && path.size() > folder.size() &&
                              path.at(folder.size()) == PathSeparator());
}

bool MakePrivateFolder(const QString& folder) {
#ifdef _WIN32
    QDir().mkdir(folder);
#else
    ::mkdir(NativePath(folder).constData(), 0700);
#endif
    return IsOwnFolder(folder);
}

bool IsOwnFolder(const QString& folder) {
#ifdef _WIN32
    const QFileInfo info(folder);
    return info.isDir() && !info.isSymLink() && !info.isJunction();
#else
    struct stat st {};
    return ::lstat(NativePath(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
#endif
}

bool IsOwnFile(const QString& path) {
#ifdef _WIN32
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
#else
    struct stat st {};
    return ::lstat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
#endif
}

#ifndef _WIN32
namespace {

// A descriptor closed on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closed now, for its error: a write may only fail at the close.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= n;
    }
    return true;
}

} // namespace
#endif

WriteOutcome WriteFileWhole(const QString& path, const QByteArray& bytes, FileAccess access) {
#ifdef _WIN32
    if (QFileInfo(path).isSymLink() || QFileInfo(path).isJunction()) return WriteOutcome::Link;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a short write (full disk) shows in write()'s result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return WriteOutcome::Failed;
    if (access == FileAccess::Private) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return WriteOutcome::Failed;
    }
    return file.commit() ? WriteOutcome::Written : WriteOutcome::Failed;
#else
    const QByteArray native = NativePath(path);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    const QByteArray name = native.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") return WriteOutcome::Failed;
    // Every step is taken relative to the folder as it was opened: a link
    // swapped in for it half-way redirects nothing.
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return WriteOutcome::Failed;
    // What stands at the name: a link is never written through nor
    // replaced; anything but a regular file is not the file it is meant to be.
    const auto standing = [&](struct stat& old) {
        if (::fstatat(dir.get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? WriteOutcome::Written : WriteOutcome::Failed;
        if (S_ISLNK(old.st_mode)) return WriteOutcome::Link;
        return S_ISREG(old.st_mode) ? WriteOutcome::Written : WriteOutcome::Failed;
    };
    struct stat old {};
    old.st_mode = 0;
    if (const WriteOutcome now = standing(old); now != WriteOutcome::Written) return now;
    const bool existed = S_ISREG(old.st_mode);

    QByteArray temporary;
    Fd file;
    for (int tries = 0; tries < 16 && file.get() < 0; ++tries) {
        temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // A new name, made here: never a link's target, never another's file.
        file.Reset(::openat(dir.get(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            access == FileAccess::Private ? 0600 : 0666));
        if (file.get() < 0 && errno != EEXIST) return WriteOutcome::Failed;
    }
    if (file.get() < 0) return WriteOutcome::Failed;
    const auto drop = [&](WriteOutcome outcome) {
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return outcome;
    };
    // Private whatever the umask; a settings file keeps the mode it had.
    const mode_t mode = access == FileAccess::Private ? 0600 : existed ? (old.st_mode & 07777) : 0;
    if ((mode != 0 && ::fchmod(file.get(), mode) != 0) || !WriteAll(file.get(), bytes) ||
        ::fsync(file.get()) != 0 || !file.Close())
        return drop(WriteOutcome::Failed);
    // Looked at again just before: a link planted meanwhile stays too.
    if (const WriteOutcome now = standing(old); now != WriteOutcome::Written) return drop(now);
    if (::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0)
        return drop(WriteOutcome::Failed);
    return WriteOutcome::Written;
#endif
}
