#pragma once
// A set of small indices that finds the lowest member at or after a given index in a few word scans:
// one bit a member, and a summary bit for each word that has any.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class FreeIndexSet {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Empties the set and makes room for indices below `capacity`.
    void Reset(size_t capacity) {
        words_.assign((capacity + 63) / 64, 0);
        summary_.assign((words_.size() + 63) / 64, 0);
    }
    size_t Capacity() const { return words_.size() * 64; }

    void Insert(size_t i) {
        if (i >= Capacity()) return;
        words_[i / 64] |= Bit(i);
        summary_[i / 4096] |= Bit(i / 64);
    }
    void Erase(size_t i) {
        if (i >= Capacity()) return;
        uint64_t& word = words_[i / 64];
        word &= ~Bit(i);
        if (word == 0) summary_[i / 4096] &= ~Bit(i / 64);
    }
    bool Contains(size_t i) const { return i < Capacity() && (words_[i / 64] & Bit(i)) != 0; }

    // The lowest member not below `from`, or kNone.
    size_t First(size_t from = 0) const {
        if (from >= Capacity()) return kNone;
        size_t w = from / 64;
        if (uint64_t rest = words_[w] & (~uint64_t{0} << (from % 64))) return w * 64 + std::countr_zero(rest);
        size_t word = w + 1;
        for (size_t s = word / 64; s < summary_.size(); ++s) {
            uint64_t bits = summary_[s];
            if (s == word / 64) bits &= ~uint64_t{0} << (word % 64);
            if (bits == 0) continue;
            size_t found = s * 64 + std::countr_zero(bits);
            return found * 64 + std::countr_zero(words_[found]);
        }
        return kNone;
    }

private:
    static uint64_t Bit(size_t i) { return uint64_t{1} << (i % 64); }
    std::vector<uint64_t> words_;
    std::vector<uint64_t> summary_;
};

}  // namespace game
