// The INI reader: whatever it reads, writing the document and reading it
// again gives the same document.
#include "FuzzCheck.h"

#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IniFile first;
    first.Parse(FuzzBytes(data, size));
    const QByteArray written = first.Serialize();
    IniFile second;
    second.Parse(written);
    FUZZ_CHECK(second.Serialize() == written);
    FUZZ_CHECK(second.Sections().size() == first.Sections().size());
    for (const auto& section : first.Sections()) {
        FUZZ_CHECK(second.FindSection(section->Name()) != nullptr);
        for (const auto& entry : section->Entries())
            FUZZ_CHECK(second.GetValue(section->Name(), entry->Key()) == entry->value);
    }
    return 0;
}
