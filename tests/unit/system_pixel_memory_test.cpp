// Large surfaces take their memory straight from the system, page by page. A band about to be drawn
// takes all its pages in one request without losing what they hold, and a band given back returns its
// whole pages, keeping the partial pages at its edges for the bands beside it.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "SystemPixelMemory.h"

namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
// Well above the size from which surfaces come from the system rather than the heap.
const std::size_t kBytes = 2048 * kPage;

class SystemPages : public ::testing::Test {
protected:
    SystemPages() : memory_(SystemPixelMemory::Allocator()) {
        pixels_ = static_cast<std::uint8_t*>(memory_.allocate(kBytes));
    }
    ~SystemPages() override { memory_.release(pixels_, kBytes); }

    // Which of the first `pages` pages are resident.
    std::vector<bool> Resident(std::size_t pages) const {
        std::vector<unsigned char> flags(pages);
        EXPECT_EQ(mincore(pixels_, pages * kPage, flags.data()), 0);
        std::vector<bool> resident;
        for (unsigned char flag : flags)
            resident.push_back((flag & 1) != 0);
        return resident;
    }

    static std::vector<bool> OnlyPages(std::size_t pages, std::size_t first, std::size_t last) {
        std::vector<bool> expected(pages, false);
        for (std::size_t page = first; page <= last; ++page)
            expected[page] = true;
        return expected;
    }

    TBitmap::Allocator memory_;
    std::uint8_t* pixels_ = nullptr;
};

TEST_F(SystemPages, PreparingTakesEveryPageTheRangeTouchesAndKeepsWhatTheyHold) {
    ASSERT_NE(pixels_, nullptr);
    ASSERT_NE(memory_.prepare, nullptr);
    EXPECT_EQ(Resident(16), std::vector<bool>(16, false));
    std::memset(pixels_ + 3 * kPage + 5, 7, 100);

    memory_.prepare(pixels_ + 2 * kPage + kPage / 2, 8 * kPage);

    EXPECT_EQ(Resident(16), OnlyPages(16, 2, 10));
    for (std::size_t i = 0; i < 16 * kPage; ++i)
        ASSERT_EQ(pixels_[i], i >= 3 * kPage + 5 && i < 3 * kPage + 105 ? 7 : 0) << "byte " << i;
}

TEST_F(SystemPages, DiscardingGivesBackOnlyTheWholePagesInsideTheRange) {
    ASSERT_NE(pixels_, nullptr);
    std::memset(pixels_, 9, 16 * kPage);

    memory_.discard(pixels_ + 2 * kPage + kPage / 2, 8 * kPage);

    EXPECT_EQ(Resident(16), [] {
        std::vector<bool> expected(16, true);
        for (std::size_t page = 3; page <= 9; ++page)
            expected[page] = false;
        return expected;
    }());
    // The partial pages at both ends belong to neighbours too: their bytes are kept.
    for (std::size_t i = 0; i < 3 * kPage; ++i)
        ASSERT_EQ(pixels_[i], 9) << "byte " << i;
    for (std::size_t i = 10 * kPage; i < 16 * kPage; ++i)
        ASSERT_EQ(pixels_[i], 9) << "byte " << i;
}

}  // namespace
