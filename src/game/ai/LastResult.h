#pragma once
// The last answer of a pure function of a plain value, kept with the value's bits: asking again with
// exactly the same bits (a heading held frame after frame) gives the kept answer without working it out.
#include <cstring>
#include <type_traits>

namespace game {

template <class Key, class Value>
class LastResult {
    // Keys are compared by their bytes: plain floats without padding.
    static_assert(std::is_trivially_copyable_v<Key>);

public:
    template <class Compute>
    Value Get(const Key& key, Compute compute) {
        if (!known_ || std::memcmp(&key, &key_, sizeof(Key)) != 0) {
            key_ = key;
            value_ = compute(key);
            known_ = true;
        }
        return value_;
    }

private:
    Key key_{};
    Value value_{};
    bool known_ = false;
};

}  // namespace game
