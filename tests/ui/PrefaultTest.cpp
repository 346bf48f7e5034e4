#include "ui/Prefault.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace {

std::vector<bool> Resident(void* begin, std::size_t pages, std::size_t page) {
    std::vector<unsigned char> flags(pages);
    EXPECT_EQ(mincore(begin, pages * page, flags.data()), 0);
    std::vector<bool> resident;
    for (unsigned char f : flags) resident.push_back(f & 1);
    return resident;
}

TEST(Prefault, MapsTheWholePagesOfARangeAndKeepsWhatTheyHold) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t pages = 8;
    auto* bytes = static_cast<unsigned char*>(
        mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(bytes, MAP_FAILED);
    bytes[2 * page + 5] = 42; // page 2 already holds something
    // Too short to hold a whole page: nothing to do.
    EXPECT_FALSE(PrefaultPages(bytes + 1, page));
    // From inside page 0 to inside page 6: pages 1 to 5 are the whole ones.
    const bool mapped = PrefaultPages(bytes + 1, 6 * page);
    if (!mapped) {
        munmap(bytes, pages * page);
        GTEST_SKIP() << "this kernel cannot map pages ahead";
    }
    const std::vector<bool> expected = {false, true, true, true, true, true, false, false};
    EXPECT_EQ(Resident(bytes, pages, page), expected);
    EXPECT_EQ(bytes[2 * page + 5], 42);
    EXPECT_EQ(bytes[3 * page], 0);
    munmap(bytes, pages * page);
}

} // namespace
#endif
