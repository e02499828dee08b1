#pragma once
// Puts the process's working set on huge pages once it is built: the dense private anonymous memory
// (the heap, the scene's stores, big buffers) is asked to sit on 2 MiB pages now and on later faults,
// so a big scene's frame needs far fewer address translations. A no-op where the system has no such
// thing. Also reports how much anonymous memory is resident and how much of it sits on huge pages.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class HugePages {
public:
    static constexpr size_t kHugePage = size_t{2} << 20;
    static constexpr size_t kPage = size_t{4} << 10;

    // One mapping of the process as the system lists it.
    struct Mapping {
        uintptr_t begin = 0;
        uintptr_t end = 0;
        bool privateAnonymousWritable = false;  // the heap or an anonymous private read-write mapping
        bool refusesHuge = false;               // asked never to sit on huge pages
        size_t residentBytes = 0;
        size_t hugeBytes = 0;  // of the resident bytes, those on huge pages
    };
    struct Range {
        uintptr_t begin;
        uintptr_t end;
        bool operator==(const Range&) const = default;
    };
    struct Usage {
        size_t residentBytes = 0;  // of private anonymous writable memory
        size_t hugeBytes = 0;      // of it on huge pages
        size_t collapsedBytes = 0;  // asked to move by the call that reported this, and now on huge pages
    };

    // Below this much resident anonymous memory the few translations a frame needs are cached anyway.
    static constexpr size_t kWorthWorkingSet = size_t{64} << 20;

    // Asks for huge pages under every dense mapping and moves each of its 2 MiB stretches that is at
    // least half resident onto one now, if at least `worthBytes` are resident. Memory only sparsely
    // touched is left alone, so the resident size grows by at most as much as was already resident.
    // Returns the usage before the move and what was moved (below `worthBytes` only the resident
    // bytes, when turned off or without huge pages nothing). ARENA_HUGE_PAGES=0 in the environment
    // turns it off.
    static Usage MoveWorkingSet(size_t worthBytes = kWorthWorkingSet);
    // The same again once the resident anonymous memory has grown by an eighth, and by at least
    // `stepBytes`, since the last move (or the last look that found it below `worthBytes`); otherwise
    // only a cheap look at the resident size. For a frame loop to call now and then.
    static Usage MoveGrowth(size_t worthBytes = kWorthWorkingSet, size_t stepBytes = kGrowthStep);
    static constexpr size_t kGrowthStep = size_t{16} << 20;
    // Resident private anonymous memory now, and how much of it sits on huge pages.
    static Usage Now();

    // The mappings listed in the text of /proc/<pid>/smaps.
    static std::vector<Mapping> ParseSmaps(std::string_view text);
    // Whether a mapping is dense anonymous memory worth asking huge pages for.
    static bool Worth(const Mapping& mapping);
    // The 2 MiB-aligned stretches inside [begin, end) with at least half of their pages resident, in
    // address order; `resident` holds one byte per 4 KiB page from `begin` (bit 0: resident).
    static std::vector<Range> DenseRanges(uintptr_t begin, uintptr_t end, std::span<const unsigned char> resident);
};

}  // namespace engine
