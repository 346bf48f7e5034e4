#include "fileops/FileMoves.h"

#include "common/NativeNames.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#endif

#ifdef _WIN32

namespace {

LPCWSTR Wide(const QString& path) {
    return reinterpret_cast<LPCWSTR>(path.utf16());
}

FileOpResult Result(BOOL ok) {
    if (ok) return {};
    switch (::GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {EEXIST};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {ENOENT};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return {EACCES};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {ENOSPC};
    case ERROR_NOT_SAME_DEVICE: return {EXDEV};
    default: return {EIO};
    }
}

} // namespace

FileOpResult MoveFileNoReplace(const QString& source, const QString& destination) {
    // Without REPLACE_EXISTING the move fails on an existing name; across
    // volumes the copy is written through before the source goes.
    return Result(::MoveFileExW(Wide(source), Wide(destination),
                                MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH));
}

FileOpResult CopyFileNoReplace(const QString& source, const QString& destination) {
    return Result(::CopyFileW(Wide(source), Wide(destination), TRUE));
}

FileOpResult WriteFileNoReplace(const QByteArray& bytes, const QString& destination,
                                std::optional<qint64> modifiedSecs) {
    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {QFile::exists(destination) ? EEXIST : EACCES};
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return {ENOSPC};
    }
    if (modifiedSecs) file.setFileTime(QDateTime::fromSecsSinceEpoch(*modifiedSecs), QFileDevice::FileModificationTime);
    return {};
}

std::optional<unsigned> PermissionBits(const QString&) {
    return std::nullopt;
}

void SetPermissionBits(const QString&, unsigned) {}

FileOpResult MoveFolderNoReplace(const QString& source, const QString& destination) {
    return Result(::MoveFileExW(Wide(source), Wide(destination), 0));
}

#else

namespace {

std::string Native(const QString& path) {
    return NativePath(path).toStdString();
}

// rename that fails when the new name exists. EINVAL or ENOSYS: the file
// system or kernel cannot do it atomically.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) ==
        0)
        return 0;
    return errno;
#else
    (void)from;
    (void)to;
    return ENOSYS;
#endif
}

// The file system has no atomic no-replace rename, or no hard links.
bool Unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP ||
           error == EMLINK;
}

std::string FolderOfNative(const std::string& path) {
    const auto at = path.find_last_of('/');
    if (at == std::string::npos) return ".";
    return at == 0 ? "/" : path.substr(0, at);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Why a write to fd failed: some file systems (FAT through FUSE) say EPERM
// when the disk is full, so a disk without room says so itself.
int WriteError(int fd, int error) {
    if (error == EFBIG || error == EDQUOT) return ENOSPC;
    struct statvfs fs {};
    if (error != ENOSPC && ::fstatvfs(fd, &fs) == 0 && fs.f_bavail == 0) return ENOSPC;
    return error;
}

// Copies in to out; the error, or 0.
int CopyBytes(int in, int out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!WriteAll(out, buffer, std::size_t(n))) return WriteError(out, errno);
    }
}

// Gives path the times in st again, where a rename (FAT through FUSE) has
// stamped it anew; the file is in place whatever this does.
void KeepTimes(const std::string& path, const struct stat& st) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Renames from to the name to where the file system has no no-replace
// rename nor hard links (FAT): the name is first taken with O_EXCL, and
// from renamed over that empty file of its own.
int RenameOverReserved(const std::string& from, const std::string& to) {
    const int reserved = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (reserved < 0) return errno;
    ::close(reserved);
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());
    return error;
}

// Puts temp in place under the name to, never replacing: a hard link where
// the file system has them, else over a name reserved for it.
int PutInPlace(const std::string& temp, const std::string& to) {
    if (::link(temp.c_str(), to.c_str()) == 0) return 0;
    if (!Unsupported(errno)) return errno;
    return RenameOverReserved(temp, to);
}

// Writes a new file beside to by fill (an errno value back, 0 when it
// wrote everything), with the permission bits mode, flushed to disk, then
// puts it in place; times, when given, are set on it last.
FileOpResult WriteIntoPlace(const std::string& to, mode_t mode, const std::function<int(int)>& fill,
                            const struct stat* times) {
    // A taken name is refused before anything is written.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return {EEXIST};
    std::string temp = FolderOfNative(to) + "/.folvane-XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) return {errno};
    int error = fill(out);
    // File systems without permission bits (FAT) refuse them: not a failure.
    if (error == 0 && ::fchmod(out, mode) != 0 && !Unsupported(errno)) error = errno;
    if (error == 0 && ::fsync(out) != 0) error = WriteError(out, errno);
    if (::close(out) != 0 && error == 0) error = errno;
    if (error == 0) error = PutInPlace(temp, to);
    ::unlink(temp.c_str()); // after a rename into place, nothing is there
    // The times last, by name, once in place: some file systems (FAT through
    // FUSE) stamp a file when it is closed or renamed.
    if (error == 0 && times) KeepTimes(to, *times);
    return {error};
}

// Copies source into a new file beside destination, with the source's
// permission bits and times.
FileOpResult CopyIntoPlace(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return {errno};
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return {EISDIR};
    }
    const FileOpResult result =
        WriteIntoPlace(to, st.st_mode & 07777, [in](int out) { return CopyBytes(in, out); }, &st);
    ::close(in);
    return result;
}

} // namespace

FileOpResult MoveFileNoReplace(const QString& source, const QString& destination) {
    const std::string from = Native(source), to = Native(destination);
    int error = RenameNoReplace(from, to);
    if (error == 0) return {};
    if (Unsupported(error)) {
        // No atomic no-replace rename here: link refuses an existing name.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0) return {};
            error = errno;
            ::unlink(to.c_str());
            return {error};
        }
        error = errno;
        if (Unsupported(error)) {
            // Nor hard links (FAT).
            struct stat st {};
            if (::lstat(from.c_str(), &st) != 0) return {errno};
            error = RenameOverReserved(from, to);
            if (error == 0) {
                KeepTimes(to, st);
                return {};
            }
        }
    }
    if (error != EXDEV) return {error};
    // Another file system: a copy into place, and only then the source goes.
    const FileOpResult copied = CopyIntoPlace(from, to);
    if (!copied.Done()) return copied;
    if (::unlink(from.c_str()) != 0) {
        error = errno;
        ::unlink(to.c_str()); // the source stays: the move did not happen
        return {error};
    }
    return {};
}

FileOpResult CopyFileNoReplace(const QString& source, const QString& destination) {
    return CopyIntoPlace(Native(source), Native(destination));
}

FileOpResult WriteFileNoReplace(const QByteArray& bytes, const QString& destination,
                                std::optional<qint64> modifiedSecs) {
    const auto fill = [&bytes](int out) {
        return WriteAll(out, bytes.constData(), std::size_t(bytes.size())) ? 0 : WriteError(out, errno);
    };
    struct stat times {};
    if (modifiedSecs) times.st_atim = times.st_mtim = {time_t(*modifiedSecs), 0};
    return WriteIntoPlace(Native(destination), 0644, fill, modifiedSecs ? &times : nullptr);
}

std::optional<unsigned> PermissionBits(const QString& path) {
    struct stat st {};
    if (::stat(Native(path).c_str(), &st) != 0) return std::nullopt;
    return unsigned(st.st_mode & 07777);
}

void SetPermissionBits(const QString& path, unsigned bits) {
    ::chmod(Native(path).c_str(), mode_t(bits)); // where there are none (FAT), nothing to give back
}

FileOpResult MoveFolderNoReplace(const QString& source, const QString& destination) {
    std::string from = Native(source), to = Native(destination);
    // A trailing separator names the same folder.
    while (from.size() > 1 && from.back() == '/') from.pop_back();
    while (to.size() > 1 && to.back() == '/') to.pop_back();
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) return {errno};
    if (!S_ISDIR(st.st_mode)) return {ENOTDIR};
    const int error = RenameNoReplace(from, to);
    if (error == 0) return {};
    if (!Unsupported(error)) return {error};
    // Without the atomic form: refuse an existing name, then rename (which
    // itself refuses a folder moved into itself).
    if (::lstat(to.c_str(), &st) == 0) return {EEXIST};
    if (errno != ENOENT) return {errno};
    return {::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno};
}

#endif

namespace {

#ifdef _WIN32
bool SameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16)) return false;
    }
    return fb.atEnd();
}

bool Holds(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

bool Exists(const QString& path) {
    return QFile::exists(path);
}

bool Remove(const QString& path) {
    return QFile::remove(path);
}
#else
// Reads up to size bytes, fewer only at the end; -1 on an error.
ssize_t ReadFull(int fd, char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += std::size_t(n);
    }
    return ssize_t(got);
}

bool SameBytes(const QString& a, const QString& b) {
    const int fa = ::open(Native(a).c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = ::open(Native(b).c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    std::vector<char> bufferA(1 << 16), bufferB(1 << 16);
    while (same) {
        const ssize_t na = ReadFull(fa, bufferA.data(), bufferA.size());
        const ssize_t nb = ReadFull(fb, bufferB.data(), bufferB.size());
        same = na >= 0 && na == nb && std::memcmp(bufferA.data(), bufferB.data(), std::size_t(na)) == 0;
        if (na <= 0) break;
    }
    if (fa >= 0) ::close(fa);
    if (fb >= 0) ::close(fb);
    return same;
}

bool Holds(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && st.st_size == bytes.size();
    if (same) {
        // One byte more than expected shows a copy that has grown since.
        std::vector<char> data(std::size_t(bytes.size()) + 1);
        same = ReadFull(fd, data.data(), data.size()) == bytes.size() &&
               std::memcmp(data.data(), bytes.constData(), std::size_t(bytes.size())) == 0;
    }
    ::close(fd);
    return same;
}

bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(Native(path).c_str(), &st) == 0;
}

bool Remove(const QString& path) {
    return ::unlink(Native(path).c_str()) == 0;
}
#endif

} // namespace

FileOpResult RemoveIdenticalCopy(const QString& copy, const QString& original) {
    if (!Exists(copy)) return {ENOENT};
    if (!SameBytes(copy, original)) return {EBUSY};
    return {Remove(copy) ? 0 : EACCES};
}

FileOpResult RemoveCopyHolding(const QString& copy, const QByteArray& bytes) {
    if (!Exists(copy)) return {ENOENT};
    if (!Holds(copy, bytes)) return {EBUSY};
    return {Remove(copy) ? 0 : EACCES};
}
