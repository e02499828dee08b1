#pragma once
// Software prefetch for the passes that walk lists of pointers into cold memory (the physics step, the
// scene's walks, the coroutine phase): asks for a cache line a few entries ahead of its use. Written so
// the compiler keeps it: a function that only prefetches counts as free of side effects, so its calls
// (and a loop of plain prefetches) would be dropped.
#include <cstddef>
#include <cstdint>

namespace engine {

inline void Prefetch(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
    asm volatile("" : : "r"(p));
#endif
}

// Every cache line of the `bytes` bytes at p.
inline void PrefetchLines(const void* p, size_t bytes) {
    auto at = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
    for (auto end = reinterpret_cast<uintptr_t>(p) + bytes; at < end; at += 64) Prefetch(reinterpret_cast<const void*>(at));
}

}  // namespace engine
