// The natural order is a strict weak order (antisymmetric, transitive) on
// any three names, and the sort keys order names as the comparison does.
#include "FuzzCheck.h"

#include "common/NativeNames.h"
#include "common/NaturalOrder.h"

#include <string>

namespace {
int Sign(int v) {
    return (v > 0) - (v < 0);
}
std::string Key(const QString& text) {
    std::string key;
    AppendNaturalKey(key, text);
    return key;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = FuzzParts(data, size, 3);
    const QString a = DecodeKeepingBytes(parts[0]), b = DecodeKeepingBytes(parts[1]),
                  c = DecodeKeepingBytes(parts[2]);
    FUZZ_CHECK(CompareNatural(a, a) == 0);
    const int ab = CompareNatural(a, b), bc = CompareNatural(b, c), ac = CompareNatural(a, c);
    FUZZ_CHECK(ab == -CompareNatural(b, a));
    if (ab <= 0 && bc <= 0) FUZZ_CHECK(ac <= 0);
    if (ab == 0 && bc == 0) FUZZ_CHECK(ac == 0);
    if (ab != 0) FUZZ_CHECK(Sign(Key(a).compare(Key(b))) == ab);
    // The sort puts them in that order.
    QStringList paths{a, b, c};
    SortPathList(paths);
    FUZZ_CHECK(CompareNatural(paths[0], paths[1]) <= 0 && CompareNatural(paths[1], paths[2]) <= 0);
    return 0;
}
