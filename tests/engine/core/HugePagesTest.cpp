#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HugePages.h"
#include "support/ScopedEnvironment.h"

using namespace engine;

namespace {

constexpr size_t kHuge = HugePages::kHugePage;
constexpr size_t kPage = HugePages::kPage;
constexpr size_t kPagesPerHuge = kHuge / kPage;

std::string ReadSmaps() {
    std::ifstream in("/proc/self/smaps");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mapping of its own (guard pages on both sides keep the system from joining it with a neighbour),
// with `stretches` whole 2 MiB stretches inside it.
class OwnMapping {
public:
    explicit OwnMapping(size_t stretches) : bytes_((stretches + 1) * kHuge + 2 * kPage) {
        void* at = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return;
        base_ = static_cast<unsigned char*>(at);
        mprotect(base_, kPage, PROT_NONE);
        mprotect(base_ + bytes_ - kPage, kPage, PROT_NONE);
        const uintptr_t inner = reinterpret_cast<uintptr_t>(base_) + kPage;
        first_ = reinterpret_cast<unsigned char*>((inner + kHuge - 1) / kHuge * kHuge);
    }
    ~OwnMapping() {
        if (base_) munmap(base_, bytes_);
    }
    OwnMapping(const OwnMapping&) = delete;
    OwnMapping& operator=(const OwnMapping&) = delete;

    bool Made() const { return base_ != nullptr; }
    unsigned char* Stretch(size_t i) const { return first_ + i * kHuge; }
    // Writes a pattern into the first `pages` pages of a stretch.
    void Touch(size_t stretch, size_t pages) const {
        for (size_t p = 0; p < pages; ++p) std::memset(Stretch(stretch) + p * kPage, Pattern(stretch, p), kPage);
    }
    static unsigned char Pattern(size_t stretch, size_t page) { return static_cast<unsigned char>(1 + stretch * 7 + page); }
    size_t ResidentPages(size_t stretch) const {
        std::vector<unsigned char> resident(kPagesPerHuge);
        if (mincore(Stretch(stretch), kHuge, resident.data()) != 0) return 0;
        size_t count = 0;
        for (unsigned char r : resident) count += r & 1;
        return count;
    }
    // What the system lists for the mapping's inner part.
    HugePages::Mapping Listed() const {
        const uintptr_t at = reinterpret_cast<uintptr_t>(first_);
        for (const HugePages::Mapping& m : HugePages::ParseSmaps(ReadSmaps()))
            if (m.begin <= at && at < m.end) return m;
        return {};
    }

private:
    size_t bytes_;
    unsigned char* base_ = nullptr;
    unsigned char* first_ = nullptr;
};

// Whether this system can move memory onto huge pages on request at all.
bool SystemMovesPages() {
    std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    size_t bytes = 0;
    if (!(size >> bytes) || bytes != kHuge || sysconf(_SC_PAGESIZE) != static_cast<long>(kPage)) return false;
    OwnMapping probe(1);
    if (!probe.Made()) return false;
    probe.Touch(0, kPagesPerHuge);
    return madvise(probe.Stretch(0), kHuge, 25 /* MADV_COLLAPSE */) == 0;
}

}  // namespace

// The system's listing: which mappings count as private anonymous writable memory, their resident and
// huge bytes, and whether they refuse huge pages; lines of other kinds and broken headers are passed over.
TEST(HugePages, ReadsTheSystemsListingOfMappings) {
    const std::string text =
        "55d0c5a00000-55d0c5c00000 rw-p 00000000 00:00 0                          [heap]\n"
        "Size:               2048 kB\n"
        "Rss:                1536 kB\n"
        "AnonHugePages:         0 kB\n"
        "VmFlags: rd wr mr mw me ac sd\n"
        "7f0000000000-7f0000800000 rw-p 00000000 00:00 0 \n"
        "Rss:                8192 kB\n"
        "AnonHugePages:      6144 kB\n"
        "VmFlags: rd wr mr mw me ac sd hg\n"
        "7f0000800000-7f0000a00000 rw-p 00000000 00:00 0\n"
        "Rss:                 100 kB\n"
        "VmFlags: rd wr mr mw me nr nh\n"
        "7f1000000000-7f1000100000 rw-p 00021000 08:01 1234                       /usr/lib/libx.so\n"
        "Rss:                   4 kB\n"
        "7f1000100000-7f1000200000 r--p 00000000 00:00 0\n"
        "7f1000200000-7f1000300000 rw-s 00000000 00:01 99                         /dev/zero (deleted)\n"
        "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
        "7f2000000000-7f2000200000 rw-p 00000000 00:00 0                          [anon:arena]\n"
        "Rss:                2048 kB\n"
        "not a header line\n"
        "zz-7f3 rw-p 00000000 00:00 0\n";
    struct Row {
        uintptr_t begin, end;
        bool anonymous, refuses;
        size_t resident, huge;
    };
    const std::vector<Row> expected = {
        {0x55d0c5a00000, 0x55d0c5c00000, true, false, 1536 << 10, 0},
        {0x7f0000000000, 0x7f0000800000, true, false, 8192 << 10, 6144 << 10},
        {0x7f0000800000, 0x7f0000a00000, true, true, 100 << 10, 0},
        {0x7f1000000000, 0x7f1000100000, false, false, 4 << 10, 0},
        {0x7f1000100000, 0x7f1000200000, false, false, 0, 0},
        {0x7f1000200000, 0x7f1000300000, false, false, 0, 0},
        {0x7ffd00000000, 0x7ffd00021000, false, false, 0, 0},
        {0x7f2000000000, 0x7f2000200000, true, false, 2048 << 10, 0},
    };
    const std::vector<HugePages::Mapping> mappings = HugePages::ParseSmaps(text);
    ASSERT_EQ(mappings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mappings[i].begin, expected[i].begin);
        EXPECT_EQ(mappings[i].end, expected[i].end);
        EXPECT_EQ(mappings[i].privateAnonymousWritable, expected[i].anonymous);
        EXPECT_EQ(mappings[i].refusesHuge, expected[i].refuses);
        EXPECT_EQ(mappings[i].residentBytes, expected[i].resident);
        EXPECT_EQ(mappings[i].hugeBytes, expected[i].huge);
    }
}

// Only dense anonymous memory with something left to move is worth asking for: not file or shared
// memory, not a mapping that refuses huge pages, not one smaller than a huge page, not sparse address
// space (thread stacks, reservations), not one already on huge pages.
TEST(HugePages, OnlyDenseAnonymousMemoryIsWorthMoving) {
    constexpr uintptr_t at = 0x7f0000000000;
    struct Row {
        const char* what;
        size_t size, resident, huge;
        bool anonymous, refuses, worth;
    };
    const std::vector<Row> rows = {
        {"dense heap", 64 * kHuge, 60 * kHuge, 0, true, false, true},
        {"a quarter resident", 64 * kHuge, 16 * kHuge, 0, true, false, true},
        {"under a quarter resident", 64 * kHuge, 16 * kHuge - kPage, 0, true, false, false},
        {"file or shared", 64 * kHuge, 64 * kHuge, 0, false, false, false},
        {"refuses huge pages", 64 * kHuge, 64 * kHuge, 0, true, true, false},
        {"smaller than a huge page", kHuge - kPage, kHuge - kPage, 0, true, false, false},
        {"already on huge pages", 64 * kHuge, 64 * kHuge, 64 * kHuge, true, false, false},
        {"half a huge page left to move", 64 * kHuge, 64 * kHuge, 64 * kHuge - kHuge / 2, true, false, true},
        {"a reservation of terabytes", size_t{16} << 40, size_t{8} << 40, 0, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HugePages::Mapping m;
        m.begin = at;
        m.end = at + row.size;
        m.privateAnonymousWritable = row.anonymous;
        m.refusesHuge = row.refuses;
        m.residentBytes = row.resident;
        m.hugeBytes = row.huge;
        EXPECT_EQ(HugePages::Worth(m), row.worth);
    }
}

// The stretches moved are the whole aligned 2 MiB ones with at least half of their pages resident.
TEST(HugePages, DenseStretchesAreTheAlignedOnesAtLeastHalfResident) {
    constexpr uintptr_t base = uintptr_t{0x7f0000000000};
    struct Row {
        const char* what;
        uintptr_t begin;
        size_t pages;
        std::vector<std::pair<size_t, size_t>> residentRuns;  // [first, last) pages from begin
        std::vector<HugePages::Range> expected;
    };
    const size_t n = kPagesPerHuge;
    const std::vector<Row> rows = {
        {"all resident", base, 3 * n, {{0, 3 * n}}, {{base, base + kHuge}, {base + kHuge, base + 2 * kHuge},
                                                     {base + 2 * kHuge, base + 3 * kHuge}}},
        {"nothing resident", base, 3 * n, {}, {}},
        {"exactly half", base, n, {{0, n / 2}}, {{base, base + kHuge}}},
        {"one page short of half", base, n, {{1, n / 2}}, {}},
        {"half spread over the stretch", base, n, {{0, n / 4}, {3 * n / 4, n}}, {{base, base + kHuge}}},
        {"only the middle stretch", base, 3 * n, {{n, 2 * n}}, {{base + kHuge, base + 2 * kHuge}}},
        // starting a page after a boundary: the first whole stretch begins at the next boundary
        {"unaligned start", base + kPage, 3 * n, {{0, 3 * n}},
         {{base + kHuge, base + 2 * kHuge}, {base + 2 * kHuge, base + 3 * kHuge}}},
        {"a stretch cut short at the end", base, 2 * n - 1, {{0, 2 * n - 1}}, {{base, base + kHuge}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<unsigned char> resident(row.pages, 0);
        for (auto [first, last] : row.residentRuns)
            for (size_t p = first; p < last; ++p) resident[p] = 1;
        EXPECT_EQ(HugePages::DenseRanges(row.begin, row.begin + row.pages * kPage, resident), row.expected);
    }
}

// Through the real system: the dense stretches of a mapping end up on huge pages with their contents
// intact (a half resident one filled up with zeros), a sparsely touched one stays as sparse as it was;
// nothing moves when the setting turns it off or when less is resident than the call finds worth it.
TEST(HugePages, MovesDenseMemoryKeepsItsContentsAndLeavesSparseMemoryAlone) {
    if (!SystemMovesPages()) GTEST_SKIP() << "this system moves no memory onto huge pages";
    struct Row {
        const char* what;
        bool turnedOff;
        size_t worthBytes;
        bool moves;
    };
    const std::vector<Row> rows = {
        {"turned off", true, 0, false},
        {"less resident than worth it", false, size_t{1} << 50, false},
        {"on", false, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OwnMapping mapping(4);
        ASSERT_TRUE(mapping.Made());
        mapping.Touch(0, kPagesPerHuge);
        mapping.Touch(1, kPagesPerHuge);
        mapping.Touch(2, kPagesPerHuge / 2);
        mapping.Touch(3, 1);
        ASSERT_EQ(mapping.Listed().hugeBytes, 0u);

        HugePages::Usage usage;
        {
            std::optional<ScopedEnvironment> off;
            if (row.turnedOff) off.emplace("ARENA_HUGE_PAGES", "0");
            usage = HugePages::MoveWorkingSet(row.worthBytes);
        }
        if (!row.turnedOff) {
            EXPECT_GE(usage.residentBytes, 2 * kHuge + kHuge / 2);
        }
        if (!row.moves) {
            EXPECT_EQ(usage.collapsedBytes, 0u);
            EXPECT_EQ(mapping.Listed().hugeBytes, 0u);
            continue;
        }
        EXPECT_GE(usage.collapsedBytes, 3 * kHuge);
        // The sparse stretch is not moved by the call; once the mapping asks for huge pages, the kernel's
        // own background pass may still fold it into one at any moment, so either state is fine here.
        const size_t huge = mapping.Listed().hugeBytes;
        EXPECT_TRUE(huge == 3 * kHuge || huge == 4 * kHuge) << huge;
        const size_t sparse = mapping.ResidentPages(3);
        EXPECT_TRUE(sparse == 1 || (huge == 4 * kHuge && sparse == kPagesPerHuge)) << sparse;
        EXPECT_GE(HugePages::Now().hugeBytes, 3 * kHuge);
        for (size_t stretch = 0; stretch < 4; ++stretch) {
            const size_t touched = stretch < 2 ? kPagesPerHuge : stretch == 2 ? kPagesPerHuge / 2 : 1;
            for (size_t page = 0; page < kPagesPerHuge; page += 17) {
                if (stretch == 3 && page >= touched) continue;  // not resident: not read, so it stays so
                const unsigned char want = page < touched ? OwnMapping::Pattern(stretch, page) : 0;
                ASSERT_EQ(mapping.Stretch(stretch)[page * kPage + 5], want) << stretch << " " << page;
            }
        }
    }
}

// A look now and then moves what the working set grew by, once it grew by the step and by an eighth
// since the last move; a smaller growth is left as it is.
TEST(HugePages, MovesTheGrowthOnceItIsLargeEnough) {
    if (!SystemMovesPages()) GTEST_SKIP() << "this system moves no memory onto huge pages";
    HugePages::MoveWorkingSet(0);
    // Enough to pass an eighth of what is resident now, whatever the build (a sanitizer's shadow counts).
    const size_t stretches = HugePages::Now().residentBytes / 8 / kHuge + 4;
    OwnMapping grown(stretches);
    ASSERT_TRUE(grown.Made());
    for (size_t i = 0; i < stretches; ++i) grown.Touch(i, kPagesPerHuge);

    EXPECT_EQ(HugePages::MoveGrowth(0, size_t{1} << 40).collapsedBytes, 0u);
    EXPECT_EQ(grown.Listed().hugeBytes, 0u) << "a growth smaller than the step";

    EXPECT_GE(HugePages::MoveGrowth(0, kHuge).collapsedBytes, stretches * kHuge);
    EXPECT_EQ(grown.Listed().hugeBytes, stretches * kHuge);
    EXPECT_EQ(grown.Stretch(stretches - 1)[kHuge - 1], OwnMapping::Pattern(stretches - 1, kPagesPerHuge - 1));

    EXPECT_EQ(HugePages::MoveGrowth(0, kHuge).collapsedBytes, 0u) << "nothing grew since";
}
