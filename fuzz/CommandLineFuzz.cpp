// The command line: the path opened is the first argument that is not an
// option, made absolute and cleaned, its bytes kept; nothing else.
#include "FuzzCheck.h"

#include "common/CommandLine.h"
#include "common/NativeNames.h"

#include <QDir>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QList<QByteArray> args = FuzzBytes(data, size).split('\0');
    args.prepend("folvane");
    std::vector<const char*> argv;
    for (const QByteArray& arg : args) argv.push_back(arg.constData());
    const QString path = PathArgument(int(argv.size()), argv.data());

    // The argument it names, as the program's own rules find it.
    const QByteArray* named = nullptr;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size() && !named; ++i) {
        if (!optionsEnded && args[i] == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !args[i].startsWith('-') || args[i] == "-") {
            named = &args[i];
        }
    }
    if (!named) {
        FUZZ_CHECK(path.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!path.isEmpty() && QDir::isAbsolutePath(path));
    FUZZ_CHECK(QDir::cleanPath(path) == path);
    const QByteArray native = NativePath(path);
    FUZZ_CHECK(!native.contains('\0'));
    // An absolute argument with nothing to clean is opened byte for byte.
    const QString given = DecodeKeepingBytes(*named);
    if (QDir::isAbsolutePath(given) && QDir::cleanPath(given) == given)
        FUZZ_CHECK(native == *named);
    return 0;
}
