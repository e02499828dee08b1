/*
 * Reads the process's memory map, picks the mappings worth moving and asks the kernel to back
 * their dense 2 MiB stretches with huge pages. MoveWorkingSet and MoveGrowth both end in
 * MoveResident, which parses smaps, filters with Worth and hands each chosen mapping to
 * MoveMapping. They share lastResident, the baseline that MoveGrowth measures growth against. The
 * parsing and selection code builds on any platform, while the parts that make system calls need
 * Linux.
 */
#include "engine/core/HugePages.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <sys/mman.h>
#include <unistd.h>
#define ARENA_HAS_HUGE_PAGES 1
#ifndef MADV_COLLAPSE
// A fallback for system headers that lack the constant. The running kernel may still not know it,
// which MoveMapping notices by EINVAL.
#define MADV_COLLAPSE 25
#endif
#endif

namespace engine {
namespace {

// Mappings this large are address space set aside (sanitizer shadows, reservations), not a working set.
constexpr size_t kLargestWorthMapping = size_t{64} << 30;

// Cuts the first line off text, without its newline. The last line may lack one: then the rest is
// returned and text becomes empty, which ends the loop in ParseSmaps.
std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// Skips leading blanks, returns the next word and leaves line just behind it. An empty result
// means that no words are left.
std::string_view NextField(std::string_view& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const size_t end = line.find_first_of(" \t");
    std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

// The whole text must be a number, so "8kB" fails, as do an empty text and a value too large for
// the type.
bool ParseNumber(std::string_view text, uintptr_t& value, int base) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "55d0c5a00000-55d0c5a21000 rw-p 00000000 00:00 0    [heap]"
bool ParseHeader(std::string_view line, HugePages::Mapping& mapping) {
    std::string_view range = NextField(line);
    const std::string_view perms = NextField(line);
    NextField(line);  // offset
    NextField(line);  // device
    const std::string_view inode = NextField(line);
    const size_t dash = range.find('-');
    if (dash == std::string_view::npos || perms.size() != 4 || inode.empty()) return false;
    if (!ParseNumber(range.substr(0, dash), mapping.begin, 16) || !ParseNumber(range.substr(dash + 1), mapping.end, 16))
        return false;
    const size_t nameStart = line.find_first_not_of(" \t");
    const std::string_view name = nameStart == std::string_view::npos ? std::string_view{} : line.substr(nameStart);
    // Inode 0 means no file lies behind the mapping. Other bracketed names, such as [stack], do
    // not count as anonymous here.
    const bool anonymous = inode == "0" && (name.empty() || name == "[heap]" || name.starts_with("[anon:"));
    // The fourth letter is p for private and s for shared, so "rw-s" is refused, and so is the
    // executable "rwxp".
    mapping.privateAnonymousWritable = anonymous && perms == "rw-p";
    return mapping.begin < mapping.end;
}

// "Rss:                 8 kB"
bool ParseKilobytes(std::string_view line, std::string_view key, size_t& bytes) {
    if (!line.starts_with(key)) return false;
    line.remove_prefix(key.size());
    uintptr_t kilobytes = 0;
    if (!ParseNumber(NextField(line), kilobytes, 10)) return false;
    // The file counts in units of 1024 bytes: 8 kB becomes 8192.
    bytes = kilobytes << 10;
    return true;
}

// Compares whole words, so a longer flag that merely contains the wanted letters does not match.
// The view is a copy, and consuming it leaves the caller's untouched.
bool HasFlag(std::string_view flags, std::string_view flag) {
    for (std::string_view field = NextField(flags); !field.empty(); field = NextField(flags))
        if (field == flag) return true;
    return false;
}

// An address range has its dash before the first space, at 12 against 25 in the example above
// ParseHeader. "Rss:   8 kB" has no dash and is a detail line.
bool IsHeader(std::string_view line) {
    const size_t dash = line.find('-');
    const size_t space = line.find(' ');
    return dash != std::string_view::npos && space != std::string_view::npos && dash < space;
}

// Rounds up to a multiple of step: with 2 MiB, 0x200001 gives 0x400000, while 0x200000 stays as it
// is.
uintptr_t AlignUp(uintptr_t at, size_t step) { return (at + step - 1) / step * step; }
[[maybe_unused]] uintptr_t AlignDown(uintptr_t at, size_t step) { return at / step * step; }

// Leaves collapsedBytes at zero, for MoveMapping to add to.
[[maybe_unused]] HugePages::Usage Sum(const std::vector<HugePages::Mapping>& mappings) {
    HugePages::Usage usage;
    for (const HugePages::Mapping& mapping : mappings) {
        if (!mapping.privateAnonymousWritable) continue;
        usage.residentBytes += mapping.residentBytes;
        usage.hugeBytes += mapping.hugeBytes;
    }
    return usage;
}

#ifdef ARENA_HAS_HUGE_PAGES
// Streams to the end instead of asking for the size first, because files under /proc report a size
// of zero. A file that cannot be opened gives an empty string.
std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string{};
}

// Asked of the system once: the answer does not change while the process runs.
bool SystemHasHugePages() {
    static const bool has = [] {
        // Page counts from statm and the bytes from mincore are all converted with kPage, so a
        // system with another page size is turned away.
        if (sysconf(_SC_PAGESIZE) != static_cast<long>(HugePages::kPage)) return false;
        const std::string size = ReadWhole("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
        // An unreadable file gives an empty text, which parses as 0 and so counts as no huge
        // pages.
        return std::strtoull(size.c_str(), nullptr, 10) == HugePages::kHugePage;
    }();
    return has;
}

// The process's resident anonymous memory as the system counts it (resident less file-backed and
// shared pages), cheap to ask: no walk of the mappings.
size_t ResidentAnonymous() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0, shared = 0;
    // The first three numbers are counts of pages. With 50000 resident and 10000 shared, the
    // result is 40000 pages, or 163840000 bytes.
    if (!(statm >> size >> resident >> shared) || shared > resident) return 0;
    return (resident - shared) * HugePages::kPage;
}

// The resident size at the last move, or at the last look that found too little to move.
std::atomic<size_t> lastResident{0};

bool TurnedOff() {
    const char* setting = std::getenv("ARENA_HUGE_PAGES");
    return setting && std::string_view(setting) == "0";
}

// Moves the mapping's dense stretches; false once the system turns out not to know how.
bool MoveMapping(const HugePages::Mapping& mapping, HugePages::Usage& usage) {
    const uintptr_t begin = AlignUp(mapping.begin, HugePages::kHugePage);
    const uintptr_t end = AlignDown(mapping.end, HugePages::kHugePage);
    // A mapping without a whole aligned 2 MiB stretch has nothing to move. Returning true lets the
    // caller go on to the next one.
    if (begin >= end) return true;
    std::vector<unsigned char> resident((end - begin) / HugePages::kPage);
    // Fills in one byte per 4 KiB page, hence the vector's size. On failure only this mapping is
    // skipped.
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return true;
    // This advice covers the whole mapping and concerns later faults; the loop below moves what is
    // already resident.
    madvise(reinterpret_cast<void*>(mapping.begin), mapping.end - mapping.begin, MADV_HUGEPAGE);
    for (const HugePages::Range& range : HugePages::DenseRanges(begin, end, resident)) {
        // Each range is a single 2 MiB stretch, so one that cannot be moved does not hold back its
        // neighbours. Only EINVAL ends the whole move.
        if (madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_COLLAPSE) == 0)
            usage.collapsedBytes += range.end - range.begin;
        else if (errno == EINVAL)
            return false;
    }
    return true;
}

// The move itself, given the resident size the caller has just read.
HugePages::Usage MoveResident(size_t resident, size_t worthBytes) {
    const auto start = std::chrono::steady_clock::now();
    if (TurnedOff() || !SystemHasHugePages()) return {};
    // Set before the size check, so that a look that finds too little also becomes the baseline
    // for MoveGrowth.
    lastResident = resident;
    if (resident < worthBytes) return {resident, 0, 0};
    const std::vector<HugePages::Mapping> mappings = HugePages::ParseSmaps(ReadWhole("/proc/self/smaps"));
    HugePages::Usage usage = Sum(mappings);
    for (const HugePages::Mapping& mapping : mappings)
        if (HugePages::Worth(mapping) && !MoveMapping(mapping, usage)) break;
    // Read again because collapsing a half-resident stretch makes all of it resident. With the old
    // figure, MoveGrowth would take that for new growth.
    lastResident = ResidentAnonymous();  // with the stretches the move filled up
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    Log::Debug("huge pages: " + std::to_string(usage.collapsedBytes >> 20) + " MiB moved or kept of " +
               std::to_string(usage.residentBytes >> 20) + " MiB resident anonymous memory (" +
               std::to_string(usage.hugeBytes >> 20) + " MiB on huge pages before), in " +
               std::to_string(took.count()) + " ms");
    return usage;
}
#endif

}  // namespace

// A header line starts a new mapping, and the detail lines after it fill in the last one in the
// list.
std::vector<HugePages::Mapping> HugePages::ParseSmaps(std::string_view text) {
    std::vector<Mapping> mappings;
    while (!text.empty()) {
        const std::string_view line = NextLine(text);
        if (IsHeader(line)) {
            Mapping mapping;
            if (ParseHeader(line, mapping)) mappings.push_back(mapping);
            continue;
        }
        // Detail lines before the first header belong to no mapping.
        if (mappings.empty()) continue;
        Mapping& last = mappings.back();
        if (ParseKilobytes(line, "Rss:", last.residentBytes) || ParseKilobytes(line, "AnonHugePages:", last.hugeBytes))
            continue;
        if (line.starts_with("VmFlags:")) last.refusesHuge = HasFlag(line.substr(8), "nh");
    }
    return mappings;
}

// Asks for at least 1 MiB resident that is not yet on huge pages, and for a quarter of the mapping
// to be resident. An 8 MiB mapping with 3 MiB resident, 2 MiB of it huge, just passes the first
// test and passes the second, as 12 is at least 8.
bool HugePages::Worth(const Mapping& mapping) {
    const size_t size = mapping.end - mapping.begin;
    return mapping.privateAnonymousWritable && !mapping.refusesHuge && size >= kHugePage &&
           size <= kLargestWorthMapping && mapping.residentBytes >= mapping.hugeBytes + kHugePage / 2 &&
           mapping.residentBytes * 4 >= size;
}

std::vector<HugePages::Range> HugePages::DenseRanges(uintptr_t begin, uintptr_t end,
                                                    std::span<const unsigned char> resident) {
    constexpr size_t kPagesPerHuge = kHugePage / kPage;
    std::vector<Range> ranges;
    for (uintptr_t at = AlignUp(begin, kHugePage); at + kHugePage <= end; at += kHugePage) {
        // The index counts from begin, not from the aligned address: if begin is 0x1ff000, the
        // first stretch starts at 0x200000, which is page 1.
        const size_t first = (at - begin) / kPage;
        // Stops where the resident bytes run out, so a short span is never read past its end.
        if (first + kPagesPerHuge > resident.size()) break;
        size_t present = 0;
        for (size_t page = first; page < first + kPagesPerHuge; ++page) present += resident[page] & 1;
        // There are 512 small pages in a huge one, so 256 resident pages are enough.
        if (present * 2 >= kPagesPerHuge) ranges.push_back({at, at + kHugePage});
    }
    return ranges;
}

HugePages::Usage HugePages::Now() {
#ifdef ARENA_HAS_HUGE_PAGES
    return Sum(ParseSmaps(ReadWhole("/proc/self/smaps")));
#else
    return {};
#endif
}

HugePages::Usage HugePages::MoveGrowth(size_t worthBytes, size_t stepBytes) {
#ifdef ARENA_HAS_HUGE_PAGES
    const size_t resident = ResidentAnonymous();
    const size_t last = lastResident;
    // With a last size of 160 MiB and a step of 16 MiB, the eighth wins and the next move waits
    // for 180 MiB. From 64 MiB the step wins, and it waits for 80 MiB.
    if (resident < worthBytes || resident < last + std::max(last / 8, stepBytes)) return {resident, 0, 0};
    return MoveResident(resident, worthBytes);
#else
    (void)worthBytes;
    (void)stepBytes;
    return {};
#endif
}

HugePages::Usage HugePages::MoveWorkingSet(size_t worthBytes) {
#ifdef ARENA_HAS_HUGE_PAGES
    return MoveResident(ResidentAnonymous(), worthBytes);
#else
    (void)worthBytes;
    return {};
#endif
}

}  // namespace engine
